/*
 * Draws and edits a symbol's rotation anchor on top of the canvas. The layer reads the anchor from
 * the shared view model, places the cross-hair by it and paints the snapping guides. The
 * cross-hair turns mouse events into changes of the model and then has the layer refresh, so its
 * new position comes back by way of the model. Entries in the panel of fields take the same route
 * through a callback. The cross-hair holds a plain reference to the layer, so the layer must
 * outlive it.
 */
#include "TessaryShared/overlays/RotationAnchorView.h"

#include "TessaryShared/overlays/OverlayImages.h"
#include "TessaryShared/overlays/RotationAnchorSnapping.h"
#include "TessaryShared/rendering/NumberFormats.h"
#include "TessaryShared/views/PopoverPlacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace TessaryShared {

namespace {

QString translated(const char *key, const char *comment)
{
    // The comment is Qt's disambiguation and takes part in the lookup, so rewording it can lose an
    // existing translation. Without a translation the key itself is shown.
    return QCoreApplication::translate("tessaryShared", key, comment);
}

QPointF qPoint(GkPoint p) { return {p.x, p.y}; }

} // namespace

// --- The glyph --------------------------------------------------------------

void AnchorScopeView::paint(QPainter &painter, QPointF centre, double opacity)
{
    const QRectF rect(centre - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setOpacity(opacity);
    // A shadow of black at half opacity, one point around the strokes.
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.25f);
    // Four quarter-opaque copies, each half a point off to one side, overlap into a soft edge. The
    // accent glyph is painted last so that it covers their middle.
    for (const QPointF offset : {QPointF(-0.5, 0), QPointF(0.5, 0), QPointF(0, -0.5), QPointF(0, 0.5)})
        OverlayImages::paint(painter, OverlayImages::scope, rect.translated(offset), shadow);
    OverlayImages::paint(painter, OverlayImages::scope, rect, OverlayColors::accent());
    painter.restore();
}

// --- The fields -------------------------------------------------------------

RotationAnchorPopover::RotationAnchorPopover(GkPoint point, std::function<void(GkPoint)> updateValue,
                                             QWidget *parent)
    : QFrame(parent, Qt::Popup), point_(point), updateValue_(std::move(updateValue)),
      formatter_(std::make_unique<NumberFormatter>("#0.##")), xField_(new QLineEdit(this)),
      yField_(new QLineEdit(this)), x_(point_.binding().member(&GkPoint::x)),
      y_(point_.binding().member(&GkPoint::y)), watcher_([this] { reread(); })
{
    setObjectName(QStringLiteral("rotationAnchorPopover"));
    // Closing deletes the panel, which empties the cross-hair's QPointer to it and so lets a later
    // click open a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignVCenter);
    auto *xLabel = new QLabel(translated("X:", "X coordinate of selected vertex."), this);
    auto *yLabel = new QLabel(translated("Y:", "Y coordinate of selected vertex."), this);
    for (QLineEdit *field : {xField_, yField_})
        field->setFixedWidth(fieldWidth);
    layout->addWidget(xLabel);
    layout->addWidget(xField_);
    layout->addWidget(yLabel);
    layout->addWidget(yField_);
    watcher_.watch(x_);
    watcher_.watch(y_);
    reread();
    for (const auto &pair : {std::pair(xField_, &x_), std::pair(yField_, &y_)}) {
        QLineEdit *const field = pair.first;
        // This is the address of the member x_ or y_, not of the loop's pair, so the pointer the
        // lambdas capture stays valid after the loop.
        const Binding<double> *const coordinate = pair.second;
        connect(field, &QLineEdit::editingFinished, this, [this, field, coordinate] { commit(field, *coordinate); });
        // The entry is committed before close(), while the panel and its fields are still in use.
        connect(field, &QLineEdit::returnPressed, this, [this, field, coordinate] {
            commit(field, *coordinate);
            close();
        });
    }
}

RotationAnchorPopover::~RotationAnchorPopover() = default;

void RotationAnchorPopover::reread()
{
    xField_->setText(QString::fromStdString(formatter_->string(x_.get())));
    yField_->setText(QString::fromStdString(formatter_->string(y_.get())));
}

void RotationAnchorPopover::commit(QLineEdit *field, const Binding<double> &coordinate)
{
    // Only a finite number the user changed is stored; a field left as it
    // was stores nothing (and so registers no undo step). Anything else is
    // put back on the next re-read.
    const std::optional<double> value = formatter_->number(field->text().toStdString());
    // The text is compared, not the number, because the field shows a rounded value: 12.3456
    // appears as 12.35, and leaving that untouched must not overwrite the finer value with the
    // rounded one.
    const QString shown = QString::fromStdString(formatter_->string(coordinate.get()));
    if (value && std::isfinite(*value) && field->text() != shown) {
        // The binding writes into point_, so the callback below receives the whole point, with the
        // new coordinate beside the unchanged other one.
        coordinate.set(*value);
        if (updateValue_)
            updateValue_(point_.get());
    }
    // This runs after accepted entries too, so that the field takes on the formatter's own
    // spelling of the number.
    watcher_.setNeedsReread();
}

// --- The layer --------------------------------------------------------------

RotationPointView::RotationPointView(std::shared_ptr<SymbolOverlayViewModel> viewModel,
                                     SymbolOverlayContext context, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), context_(std::move(context)),
      watcher_([this] { refresh(); })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The cross-hair is a child of the parent rather than of this layer, because Qt extends
    // WA_TransparentForMouseEvents to a widget's children and the cross-hair would then get no
    // mouse events.
    anchorCircle_ = new AnchorCircleView(viewModel_, *this, parent);
    anchorCircle_->hide();
    watcher_.watch(viewModel_->objectWillChange());
    refresh();
}

RotationPointView::~RotationPointView()
{
    // As a sibling the cross-hair would not go away with this layer, and its reference to the
    // layer would dangle. If the common parent has already deleted it, the QPointer is null and
    // the delete does nothing.
    delete anchorCircle_.data();
}

void RotationPointView::setContext(SymbolOverlayContext context)
{
    context_ = std::move(context);
    refresh();
}

std::optional<RotationAnchorBinding> RotationPointView::rPointBinding() const
{
    return viewModel_->rotationAnchorBinding(context_.metrics, context_.document, context_.renderingModel);
}

QPointF RotationPointView::transformedPoint() const
{
    const auto binding = rPointBinding();
    return binding ? qPoint(GkPointApplyAffineTransform(binding->get(), context_.transform)) : QPointF();
}

void RotationPointView::refresh()
{
    // The flag is checked first, so while anchors are switched off the binding is not asked for
    // and the layer counts as hidden.
    const auto binding = viewModel_->showRotationAnchors.get() ? rPointBinding() : std::nullopt;
    const bool shown = binding.has_value();
    // The anchor is recorded only on the step from hidden to shown. A drag refreshes on every move
    // while shown_ is already true, so it records nothing here; dragEnded() does that once.
    if (shown && !shown_)
        viewModel_->recordRotationAnchor(context_.metrics, context_.document, context_.renderingModel);
    shown_ = shown;
    if (!shown) {
        // Guides left from an earlier snap are dropped, or they would be painted again when the
        // anchor next appears.
        snappedXPoint_.reset();
        snappedYPoint_.reset();
    }
    if (anchorCircle_) {
        if (shown) {
            // Placed before it is shown, so that it does not appear at its former spot. show() on
            // a visible widget sends no show event, so refreshing during a drag does not restart
            // the growing animation.
            anchorCircle_->placeAt(qPoint(GkPointApplyAffineTransform(binding->get(), context_.transform)));
            anchorCircle_->show();
            anchorCircle_->raise();
        } else {
            anchorCircle_->hide();
        }
    }
    update();
}

void RotationPointView::setSnappedPoints(std::optional<GkPoint> x, std::optional<GkPoint> y)
{
    snappedXPoint_ = x;
    snappedYPoint_ = y;
    update();
}

void RotationPointView::paintEvent(QPaintEvent *)
{
    if (!shown_ || (!snappedXPoint_ && !snappedYPoint_))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = OverlayColors::accent();
    // The guides end at the anchor as the model now holds it, mapped through the same transform as
    // the vertices, so both ends agree after a change of zoom.
    const QPointF anchor = transformedPoint();
    // The x and y guides may lead to different vertices. When one vertex serves both axes, it is
    // simply drawn twice in the same place.
    for (const auto &snapped : {snappedXPoint_, snappedYPoint_}) {
        if (!snapped)
            continue;
        const QPointF vertex = qPoint(GkPointApplyAffineTransform(*snapped, context_.transform));
        painter.setPen(QPen(accent, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawLine(vertex, anchor);
        // The pen is switched off for the dot so that its radius stays 3; the next round sets the
        // pen again for its line.
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(vertex, 3, 3);
    }
}

// --- The cross-hair ---------------------------------------------------------

AnchorCircleView::AnchorCircleView(std::shared_ptr<SymbolOverlayViewModel> viewModel, RotationPointView &owner,
                                   QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), owner_(owner),
      appear_(OverlayMotion::ramp(this, appearMilliseconds, QEasingCurve::OutBack,
                                  [this](double appearance) {
                                      appearance_ = appearance;
                                      update();
                                  }))
{
    setObjectName(QStringLiteral("rotationAnchor"));
    setAttribute(Qt::WA_NoSystemBackground);
    // 14 for the glyph plus 8 on each side makes 30, which leaves room for the shadow and the
    // overshoot and gives a larger area to grab.
    const int side = static_cast<int>(AnchorScopeView::side) + 2 * padding;
    setFixedSize(side, side);
    setCursor(Qt::OpenHandCursor);
}

AnchorCircleView::~AnchorCircleView()
{
    if (popover_)
        popover_->close();
}

void AnchorCircleView::placeAt(QPointF transformedPoint)
{
    // The widget's middle lies on the point: for (100, 60) and a side of 30 the top left corner
    // goes to (85, 45). Fractions are rounded to whole positions.
    move((transformedPoint - QPointF(width() / 2.0, height() / 2.0)).toPoint());
}

void AnchorCircleView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Set to zero before the ramp starts, so that a paint in between does not show the glyph at
    // the size it last had.
    appearance_ = 0;
    appear_->start();
}

void AnchorCircleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The glyph grows into place when it appears.
    painter.translate(centre);
    painter.scale(appearance_, appearance_);
    // Opacity must stay within 0 and 1, so the overshoot that the scale above is allowed to show
    // is clamped here.
    AnchorScopeView::paint(painter, QPointF(), std::clamp(appearance_, 0.0, 1.0));
}

QPointF AnchorCircleView::spacePoint(const QMouseEvent &event) const
{
    // The cross-hair moves under the pointer while it is dragged, so its local positions would
    // shift with it. The global position is mapped into the nearest ancestor bearing the drag
    // space's name, else into the direct parent, and without a parent the local position is used.
    const QWidget *space = parentWidget();
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == QLatin1String(CoordinateSpaceConstants::rotationAnchorDrag)) {
            space = w;
            break;
        }
    return space ? space->mapFromGlobal(event.globalPosition()) : event.position();
}

void AnchorCircleView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // What the gesture needs later is captured at the press. Control counts even if it is let go
    // before the button, and the stored anchor has to be read now because the drag overwrites it
    // before the undo step is registered.
    pressLocation_ = spacePoint(*event);
    controlClick_ = event->modifiers().testFlag(Qt::ControlModifier);
    dragging_ = false;
    anchorBeforeDrag_ = SymbolOverlayViewModel::storedRotationAnchor(owner_.context().metrics,
                                                                     owner_.context().document);
    event->accept();
}

void AnchorCircleView::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressLocation_)
        return;
    const QPointF location = spacePoint(*event);
    if (!dragging_) {
        const QPointF moved = location - *pressLocation_;
        // A move of (6, 8) has length 10 and starts the drag. Once dragging_ is set the distance
        // is no longer tested, so the anchor can be brought back close to where the press was.
        if (std::hypot(moved.x(), moved.y()) < minimumDragDistance)
            return;
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    dragChanged(location);
}

void AnchorCircleView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressLocation_)
        return;
    // Cleared first, so that later moves without a new press are ignored. A release that followed
    // no drag opens the fields only if Control was down at the press.
    pressLocation_.reset();
    if (dragging_)
        dragEnded();
    else if (controlClick_ && event->button() == Qt::LeftButton)
        showPopover();
}

void AnchorCircleView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so pressLocation_ stays empty and the
    // release that follows does nothing.
    if (event->button() == Qt::LeftButton)
        showPopover();
}

void AnchorCircleView::dragChanged(QPointF location)
{
    const SymbolOverlayContext &context = owner_.context();
    const std::optional<GkPoint> p = symbolPoint({location.x(), location.y()}, context.transform);
    if (!p)
        return;
    GkPoint anchor = *p;
    if (!viewModel_->showPathVertices.get()) {
        // Clears guides left over if the vertices were switched off in the middle of a drag.
        owner_.setSnappedPoints(std::nullopt, std::nullopt);
    } else {
        const std::vector<GkPoint> vertices =
            viewModel_->pathVertices(context.metrics, context.renderingModel, context.document.renderable());
        // Snapping starts from the pointer itself, not from the last snapped anchor, so moving out
        // of the tolerance frees the anchor again. At a scale of 4 the 5 view points become 1.25
        // symbol units.
        const RotationAnchorSnap snap = snapRotationAnchor(*p, vertices, snappingTolerance(context.transform));
        anchor = snap.anchor;
        owner_.setSnappedPoints(snap.snappedXPoint, snap.snappedYPoint);
    }
    viewModel_->setRotationPoint(context.metrics, anchor, context.document, context.renderingModel,
                                 context.undoManager);
    // Moves the cross-hair to the anchor the model now returns and repaints the guides.
    owner_.refresh();
}

void AnchorCircleView::dragEnded()
{
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    owner_.setSnappedPoints(std::nullopt, std::nullopt);
    const SymbolOverlayContext &context = owner_.context();
    viewModel_->recordRotationAnchor(context.metrics, context.document, context.renderingModel);
    // The whole drag goes back to the anchor remembered at the press; if none was remembered, no
    // undo step is registered here.
    if (anchorBeforeDrag_)
        viewModel_->registerRotationAnchorUndo(context.metrics, *anchorBeforeDrag_, context.document,
                                               context.undoManager);
    anchorBeforeDrag_.reset();
}

void AnchorCircleView::showPopover()
{
    const SymbolOverlayContext &context = owner_.context();
    const auto binding = owner_.rPointBinding();
    // A panel that is already open is kept, so a double click with Control held does not open a
    // second one.
    if (!binding || popover_)
        return;
    // The fields speak in the units of a symbol drawn at 100 points.
    const double pointSize = context.metrics.pointSize;
    const GkPoint anchor = binding->get();
    // With a point size of 50 an anchor x of 20 is shown as 40; an entered 60 is turned back into
    // 30 by the callback.
    const GkPoint shown{anchor.x * 100 / pointSize, anchor.y * 100 / pointSize};
    // The callback holds the model and the layer weakly, so an open panel keeps neither alive, and
    // an entry made after either is gone is dropped.
    const std::weak_ptr<SymbolOverlayViewModel> model = viewModel_;
    QPointer<RotationPointView> owner(&owner_);
    popover_ = new RotationAnchorPopover(shown, [model, owner](GkPoint entered) {
        const auto viewModel = model.lock();
        if (!viewModel || !owner)
            return;
        // Context and scale are read at the time of the entry, so a change of point size while the
        // panel is open is taken into account.
        const SymbolOverlayContext &context = owner->context();
        const double scale = context.metrics.pointSize / 100;
        viewModel->editRotationPoint(context.metrics, {entered.x * scale, entered.y * scale}, context.document,
                                     context.renderingModel, context.undoManager);
        owner->refresh();
    }, this);
    // The qualified name is needed because the member showPopover() hides the free function.
    TessaryShared::showPopover(*popover_, *this, {}, PopoverEdge::trailing);
    popover_->xField()->setFocus();
}

} // namespace TessaryShared
