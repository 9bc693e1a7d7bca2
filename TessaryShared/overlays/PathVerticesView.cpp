/*
 * Draws the outline's vertices as dots, lets a click toggle the selected one and keeps a
 * coordinate label above it. The selection lives in the view model: a press only writes it there,
 * and the model's change signal leads back through reread, which updates fade, label and dots.
 * Setters from the host refresh just what their value affects. The label's measured size is state
 * as well, since placeLabel needs it and a change of it runs reread again.
 */
#include "TessaryShared/overlays/PathVerticesView.h"

#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/views/GeometryViewModifiers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <array>
#include <charconv>

namespace TessaryShared {

namespace {

// Fixed notation with two decimals, as "%.2f" in the C locale.
std::string twoDecimals(double value)
{
    // A value too long for the buffer comes out as "nan": 1e70 would need 74 characters.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(buffer.data(), result.ptr) : std::string("nan");
}

} // namespace

std::string vertexLabelText(GkPoint vertex, double pointSize)
{
    // The point size must not be zero. At 50 points the scale is 2, so a vertex at (12.5, -3)
    // reads "X:25.00, Y:-6.00".
    const double scale = 100 / pointSize;
    return "X:" + twoDecimals(vertex.x * scale) + ", Y:" + twoDecimals(vertex.y * scale);
}

// --- Label ------------------------------------------------------------------

PathVertexLabel::PathVertexLabel(QWidget *parent) : QWidget(parent)
{
    // Lets a press on the label reach a dot that lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PathVertexLabel::setText(const QString &text)
{
    // updateLabel comes here on every model change and on every change of the stored label size,
    // so equal text must end here without another resize.
    if (text == text_)
        return;
    text_ = text;
    // adjustSize goes by sizeHint, which measures text_, so the new text has to be stored first.
    adjustSize();
    update();
}

QSize PathVertexLabel::sizeHint() const
{
    // Padding counts on both sides: text of 80 by 16 gives a label of 104 by 32.
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text_);
    return textSize + QSize(2 * horizontalPadding, 2 * verticalPadding);
}

void PathVertexLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor panel = palette().color(QPalette::Window);
    panel.setAlphaF(0.92f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panel);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

// --- Vertices ---------------------------------------------------------------

PathVerticesView::PathVerticesView(std::shared_ptr<SymbolOverlayViewModel> viewModel, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), label_(new PathVertexLabel(this)),
      fadeIn_(OverlayMotion::ramp(this, fadeInMilliseconds, QEasingCurve::InQuad,
                                  [this](double opacity) {
                                      opacity_ = opacity;
                                      update();
                                  })),
      watcher_([this] { reread(); })
{
    setAttribute(Qt::WA_NoSystemBackground);
    label_->hide();
    new GeometrySizeViewModifier(*label_, vertexLabelSize_.binding());
    watcher_.watch(viewModel_->objectWillChange());
    // The label's position depends on its size, so a new size must place it again.
    watcher_.watch(vertexLabelSize_.changes());
    // Taken from the model so that the first reread does not start a fade by itself, while a view
    // made during an animation still fades in when that ends.
    wasAnimating_ = viewModel_->isAnimating.get() == true;
    updateLabel();
}

PathVerticesView::~PathVerticesView() = default;

void PathVerticesView::setPathVertices(std::vector<GkPoint> pathVertices)
{
    // The selected index is left alone and from now on means the vertex at that place in the new
    // list.
    pathVertices_ = std::move(pathVertices);
    updateLabel();
    update();
}

void PathVerticesView::setTransform(const GkAffineTransform &transform)
{
    transform_ = transform;
    // The label's text does not depend on the transform, only its place does.
    placeLabel();
    update();
}

void PathVerticesView::setPointSize(double pointSize)
{
    pointSize_ = pointSize;
    updateLabel();
}

bool PathVerticesView::showsVertices() const
{
    return viewModel_->showPathVertices.get() && viewModel_->isAnimating.get() != true;
}

// The index must lie within pathVertices_; it is not checked here.
QPointF PathVerticesView::viewPoint(std::int64_t index) const
{
    const GkPoint p = GkPointApplyAffineTransform(pathVertices_[static_cast<std::size_t>(index)], transform_);
    return {p.x, p.y};
}

std::optional<std::int64_t> PathVerticesView::vertexAt(QPointF point) const
{
    if (!showsVertices())
        return std::nullopt;
    // The clickable square is larger than the dot: for a centre at (20, 20) it spans 15 to 25 on
    // both axes, edges included.
    const double half = vertexFrame / 2;
    // Last to first, because paintEvent draws later dots on top. The signed index lets the loop
    // end at -1, and at once for an empty list.
    for (auto i = static_cast<std::int64_t>(pathVertices_.size()) - 1; i >= 0; --i) {
        const QPointF centre = viewPoint(i);
        if (std::abs(point.x() - centre.x()) <= half && std::abs(point.y() - centre.y()) <= half)
            return i;
    }
    return std::nullopt;
}

void PathVerticesView::reread()
{
    const bool animating = viewModel_->isAnimating.get() == true;
    if (animating) {
        // A ramp still running would raise opacity_ again after the reset below.
        fadeIn_->stop();
        opacity_ = 0;
    } else if (wasAnimating_) {
        // Reached only on the change from animating to not animating, so other model changes do
        // not restart the fade.
        opacity_ = 0;
        fadeIn_->start();
    }
    wasAnimating_ = animating;
    updateLabel();
    update();
}

void PathVerticesView::updateLabel()
{
    const std::optional<std::int64_t> shown =
        showsVertices() ? viewModel_->vertexLabelToShow(pathVertices_, true) : std::nullopt;
    if (!shown) {
        label_->hide();
        return;
    }
    // Text, then place, then show: the text sets the size that placing uses, and the label must
    // not appear at its old spot.
    label_->setText(QString::fromStdString(
        vertexLabelText(pathVertices_[static_cast<std::size_t>(*shown)], pointSize_)));
    placeLabel();
    label_->show();
}

void PathVerticesView::placeLabel()
{
    // Asked again here because setTransform calls this without going through updateLabel.
    const std::optional<std::int64_t> shown = viewModel_->vertexLabelToShow(pathVertices_, true);
    if (!shown)
        return;
    const QPointF vertex = viewPoint(*shown);
    const QSizeF size = vertexLabelSize_.get();
    // With the vertex at (100, 80) and a label of 104 by 32, the centre is (100, 58) and the top
    // left corner (48, 42); the bottom edge at 74 leaves the gap of 6.
    const QPointF centre = vertex - QPointF(0, size.height() * 0.5 + labelGap);
    label_->move((centre - QPointF(size.width() / 2, size.height() / 2)).toPoint());
}

void PathVerticesView::paintEvent(QPaintEvent *)
{
    if (!showsVertices() || pathVertices_.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OverlayColors::secondary(palette()));
    const double radius = vertexDiameter / 2;
    for (std::size_t i = 0; i < pathVertices_.size(); ++i)
        painter.drawEllipse(viewPoint(static_cast<std::int64_t>(i)), radius, radius);
    const auto &selected = viewModel_->selectedVertexIndex.get();
    // The list may have been replaced since the vertex was selected, so the index is checked
    // before use. The ring comes after all the dots so that none covers it.
    if (selected && selected->rawValue >= 0 &&
        selected->rawValue < static_cast<std::int64_t>(pathVertices_.size())) {
        painter.setPen(QPen(OverlayColors::accent(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(viewPoint(selected->rawValue), radius, radius);
    }
}

void PathVerticesView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons count as a miss even on a dot, so those presses are passed on too.
    const std::optional<std::int64_t> hit =
        event->button() == Qt::LeftButton ? vertexAt(event->position()) : std::nullopt;
    if (!hit) {
        event->ignore();
        return;
    }
    const auto &selected = viewModel_->selectedVertexIndex.get();
    if (selected && selected->rawValue == *hit)
        viewModel_->selectedVertexIndex.set(std::nullopt);
    else
        viewModel_->selectedVertexIndex.set(PathVertexIndex{*hit});
    event->accept();
}

} // namespace TessaryShared
