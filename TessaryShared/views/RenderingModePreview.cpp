/*
 * Lays out four child cells on a rounded, outlined background and turns a tap on one into a new
 * rendering model. The strip holds the snapshot, model and environment; a cell keeps a reference
 * to the strip and reads them in refresh(), so a change to one of them has to be followed by
 * updateCells(). A resize runs through layoutCells(), which places the cells and then refreshes
 * them, since the symbol area depends on the cell's size. A tap runs through selectMode(), which
 * stores the model, refreshes the cells and last tells the owner.
 */
#include "TessaryShared/views/RenderingModePreview.h"

#include "TessaryShared/views/UILayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>

#include <cmath>

namespace TessaryShared {

namespace {

QColor accentColor()
{
    return PlatformColor::accentColor().resolvedForCurrentAppearance().qColor();
}

QPainterPath roundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

RenderingModel::Mode AllRenderingModePreviewSelectionView::effectiveMode(
    const RenderingModel &model, std::optional<RenderingMode> defaultRenderingMode)
{
    using Mode = RenderingModel::Mode;
    if (model.mode != Mode::automatic)
        return model.mode;
    if (!defaultRenderingMode)
        return Mode::monochrome;
    switch (*defaultRenderingMode) {
    case RenderingMode::hierarchical:
        return Mode::hierarchical;
    case RenderingMode::multicolor:
        return Mode::multicolor;
    case RenderingMode::monochrome:
    case RenderingMode::palette: // a palette symbol previews as monochrome
        return Mode::monochrome;
    }
    // Reached only by a value outside the enumerators; the switch has no default label, so a
    // compiler can still warn when a new mode is not handled.
    return Mode::monochrome;
}

// With an automatic model and a hierarchical default, the hierarchical cell gets the ring and the
// other three nothing; a model set to hierarchical fills that same dot. The palette cell is never
// ringed, because automatic resolves a palette default to monochrome.
AllRenderingModePreviewSelectionView::Mark AllRenderingModePreviewSelectionView::mark() const
{
    if (mode != effectiveMode(renderingModel, defaultRenderingMode))
        return Mark::none;
    return renderingModel.mode == RenderingModel::Mode::automatic ? Mark::ring : Mark::filled;
}

void AllRenderingModePreviewSelectionView::paint(QPainter &painter, const QRectF &frame) const
{
    const Mark m = mark();
    if (m == Mark::none)
        return;
    QRectF dot(0, 0, dotSize, dotSize);
    dot.moveCenter(frame.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m == Mark::filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accentColor());
        painter.drawEllipse(dot);
    } else {
        QPen pen(accentColor(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is 1 wide and centred on its path, so the inset of 0.5 keeps the ring inside the
        // square: a 7-wide ellipse plus half a pen on both sides is 8, as wide as the filled dot.
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

// One cell: the symbol view over the selection dot; a tap selects the mode.
class AllRenderingModePreview::Cell : public QWidget {
public:
    static constexpr double verticalPadding = 4;

    Cell(AllRenderingModePreview &strip, RenderingModel::Mode mode)
        : QWidget(&strip), strip_(strip), mode_(mode), symbolView_(new SymbolView(strip.snapshot_, this))
    {
    }

    RenderingModel::Mode mode() const { return mode_; }
    SymbolView &symbolView() const { return *symbolView_; }

    AllRenderingModePreviewSelectionView selectionView() const
    {
        return {strip_.renderingModel_, mode_, strip_.snapshot_.defaultRenderingMode()};
    }

    QRectF dotFrame() const
    {
        // The side is 8 + 2 × 4 = 16. In a strip 90 high the frame runs from y = 90 - 4 - 16 = 70
        // to 86, which leaves the cell's padding of 4 below it.
        const double side = AllRenderingModePreviewSelectionView::dotSize
                          + 2 * AllRenderingModePreviewSelectionView::padding;
        return QRectF(0, height() - verticalPadding - side, width(), side);
    }

    // The symbol view fills what the dot leaves, inset by the cell's and the
    // symbol area's paddings; its renderer centres the symbol in it.
    void refresh()
    {
        // With the dot frame at 70 the area starts at 8 and ends at 66, so it is 58 high. The max
        // keeps the height from going negative in a cell too low for both.
        const QRectF dot = dotFrame();
        const double top = 2 * verticalPadding;
        const double bottom = dot.top() - verticalPadding;
        const QRect area(0, static_cast<int>(top), width(), std::max(0, static_cast<int>(bottom - top)));
        symbolView_->setGeometry(area);
        // The mask is in the symbol view's own coordinates, hence the origin at 0, 0 rather than
        // at the area's position. An empty area leaves the earlier mask in place.
        if (!area.isEmpty())
            symbolView_->setMask(QRegion(roundedRect(QRectF(0, 0, area.width(), area.height()),
                                                     AllRenderingModePreview::symbolCornerRadius)
                                             .toFillPolygon()
                                             .toPolygon()));

        // A copy of the strip's model with the mode replaced: the cells share its other settings
        // and differ in mode alone, whatever mode the strip has in effect.
        RenderingModel model = strip_.renderingModel_;
        model.mode = mode_;
        const GkRect bounds{{0, 0}, {static_cast<double>(area.width()), static_cast<double>(area.height())}};
        SymbolViewEnvironment environment = strip_.environment_
                                                 .withSymbolRenderer(model.centered(bounds))
                                                 .withSymbolRenderingPointSize(AllRenderingModePreview::cellPointSize)
                                                 .withSymbolRenderingScale(HaldenScale::small);
        symbolView_->setSnapshot(strip_.snapshot_);
        symbolView_->setEnvironment(std::move(environment));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        selectionView().paint(painter, dotFrame());
    }

    // QWidget ignores a press by default, which would pass it on to the strip; accepting it here
    // makes the cell the one that gets the matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the pressed widget even when the pointer has left it, so the
        // position is tested: dragging out of the cell before letting go selects nothing.
        if (event->button() == Qt::LeftButton && rect().contains(mapFromGlobal(event->globalPosition().toPoint())))
            strip_.selectMode(mode_);
        event->accept();
    }

private:
    AllRenderingModePreview &strip_;
    RenderingModel::Mode mode_;
    SymbolView *symbolView_;
};

AllRenderingModePreview::AllRenderingModePreview(RenderableSymbolSnapshot snapshot, RenderingModel renderingModel,
                                                 QWidget *parent)
    : QWidget(parent), snapshot_(std::move(snapshot)), renderingModel_(std::move(renderingModel))
{
    setFixedHeight(stripHeight);
    // layoutCells() uses these pointers without a null check, so the array has to be filled before
    // it runs. The cells copy the snapshot out of the strip, whose members are initialised by now.
    for (std::size_t i = 0; i < cells_.size(); ++i)
        cells_[i] = new Cell(*this, cellModes[i]);
    layoutCells();
}

// The cells are the strip's children, so QWidget's destructor deletes them after the strip's own
// members are gone. A cell must therefore not use strip_ while it is being destroyed.
AllRenderingModePreview::~AllRenderingModePreview() = default;

// Does not call onRenderingModelChange, so an owner can hand its model over without being called
// back. The strip repaints too, because its background colour comes from the model.
void AllRenderingModePreview::setRenderingModel(RenderingModel model)
{
    renderingModel_ = std::move(model);
    updateCells();
    update();
}

void AllRenderingModePreview::setSnapshot(RenderableSymbolSnapshot snapshot)
{
    snapshot_ = std::move(snapshot);
    updateCells();
}

void AllRenderingModePreview::setEnvironment(SymbolViewEnvironment environment)
{
    environment_ = std::move(environment);
    updateCells();
}

// Runs also for the mode already in effect: under automatic, a tap on the ringed cell makes that
// mode explicit and its dot turns filled.
void AllRenderingModePreview::selectMode(RenderingModel::Mode mode)
{
    RenderingModel model = renderingModel_;
    model.mode = mode;
    setRenderingModel(model);
    if (onRenderingModelChange)
        onRenderingModelChange(renderingModel_);
}

// An index of 4 or more throws std::out_of_range from at(), here and in the two accessors below.
QWidget &AllRenderingModePreview::cell(std::size_t index) const
{
    return *cells_.at(index);
}

SymbolView &AllRenderingModePreview::symbolView(std::size_t index) const
{
    return cells_.at(index)->symbolView();
}

AllRenderingModePreviewSelectionView AllRenderingModePreview::selectionView(std::size_t index) const
{
    return cells_.at(index)->selectionView();
}

void AllRenderingModePreview::layoutCells()
{
    // gap, cell, gap, cell, gap, cell, gap, cell, gap
    const double cellWidth = std::max(0.0, (width() - gapWidth * (cells_.size() + 1)) / cells_.size());
    // Both edges are rounded, not the width, so rounding errors do not add up along the strip. A
    // width of 361 gives cells of (361 - 40) / 4 = 80.25; the second runs from 96.25 to 176.5, so
    // from 96 to 177, and the last ends at 353, leaving the closing gap of 8.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const double x = gapWidth + i * (cellWidth + gapWidth);
        const int left = static_cast<int>(std::round(x));
        const int right = static_cast<int>(std::round(x + cellWidth));
        cells_[i]->setGeometry(left, 0, right - left, height());
    }
    updateCells();
}

void AllRenderingModePreview::updateCells()
{
    for (Cell *cell : cells_)
        if (cell)
            cell->refresh();
}

void AllRenderingModePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide outline on whole pixels within the widget. Without a
    // background colour just the outline is drawn.
    const QPainterPath outline = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), UILayout::groupedFormSectionCornerRadius);
    if (auto background = renderingModel_.backgroundColor.effectivePlatformColor())
        painter.fillPath(outline, background->resolvedForCurrentAppearance().qColor());
    QPen pen(palette().color(QPalette::Mid), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(outline, pen);
}

void AllRenderingModePreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCells();
}

} // namespace TessaryShared
