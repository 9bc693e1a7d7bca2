/*
 * Draws a symbol with its subpaths and turns mouse, key and menu input into new values of the
 * model's annotation and selection bindings. A change of either binding comes back through the
 * watcher to reread(), and render() then rebuilds the outline, in symbol space and in widget
 * coordinates, if it differs. While the widget is hidden a render is only noted as pending, so
 * methods that read the outline call rendered() first. A left press records its point and subpath,
 * moves turn it into a drag or a rubber band, and the release writes the selection.
 */
#include "TessaryShared/editor/AnnotationCanvas.h"

#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/editor/OutlineCommands.h"
#include "TessaryShared/views/LayerModePickers.h"
#include "TessaryShared/views/LayoutGuides.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/OverlayMenuSupport.h"
#include "TessaryShared/views/SymbolView.h"

#include "platform/geometry/PathOps.h"
#include "platform/geometry/QtPath.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

QString text(const char *key, const char *comment) { return frameworkText(key, comment); }

// A rubber band starts after this many points.
constexpr double marqueeMinimumDistance = 10;

// One finiteness test covers a, b, c and d: an infinity or NaN in any of them makes the
// determinant infinite or NaN. The translation does not enter the determinant and is tested on its
// own.
bool isInvertible(const GkAffineTransform &t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

QRectF qRect(const GkRect &rect)
{
    return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

bool isShift(Qt::KeyboardModifiers modifiers) { return modifiers.testFlag(Qt::ShiftModifier); }

// The accent blended a fifth of the way toward the label colour, opaque.
QColor highlightColor(const QPalette &palette)
{
    const QColor accent = palette.color(QPalette::Highlight);
    const QColor label = palette.color(QPalette::WindowText);
    auto mix = [](double a, double b) { return a + (b - a) * 0.2; };
    return QColor::fromRgbF(float(mix(accent.redF(), label.redF())), float(mix(accent.greenF(), label.greenF())),
                            float(mix(accent.blueF(), label.blueF())), 1.0f);
}

QColor tertiaryLabelColor(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.26f);
    return color;
}

QPen roundPen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

bool isDrawPreset(const std::optional<AnimatingModel::Preset> &preset)
{
    return preset == AnimatingModel::Preset::drawOn || preset == AnimatingModel::Preset::drawOff;
}

} // namespace

// With shift, one picked entry toggles while several are only added. From {1, 2}, picking {2}
// gives {1}, but picking {2, 3} gives {1, 2, 3}. Without shift the pick replaces the selection, so
// an empty pick clears it.
AnnotationSelectionSet applyPickedSelection(const AnnotationSelectionSet &current, const AnnotationSelectionSet &picked,
                                            bool shift)
{
    if (!shift)
        return picked;
    if (picked.empty())
        return current;
    AnnotationSelectionSet result = current;
    if (picked.size() == 1) {
        const AnnotationSelection &entry = *picked.begin();
        // erase returns how many entries it removed; zero means the entry was not selected yet, so
        // it goes in.
        if (!result.erase(entry))
            result.insert(entry);
        return result;
    }
    result.insert(picked.begin(), picked.end());
    return result;
}

// While the focus on the selected subpath is forced, hovering changes nothing: a selected subpath
// gets 3 and a merely hovered one gets no highlight.
std::optional<double> subpathHighlightWidth(bool forceFocusSelectedSubpath, bool selected, bool hovered)
{
    if (forceFocusSelectedSubpath)
        return selected ? std::optional(3.0) : std::nullopt;
    if (selected)
        return hovered ? 8.0 : 5.0;
    if (hovered)
        return 3.0;
    return std::nullopt;
}

// Returns the subpaths in the transform's target space, largest bounding box first. subpathAt()
// relies on that order, as it walks the list from the back to find the smallest subpath under a
// point.
std::vector<CanvasSubpath> canvasSubpaths(const std::map<SubpathIndex, Platform::GkPathPtr> &subpathsByIndex,
                                          const GkAffineTransform &transform)
{
    std::vector<CanvasSubpath> result;
    result.reserve(subpathsByIndex.size());
    for (const auto &[index, path] : subpathsByIndex) {
        CanvasSubpath subpath{index, Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(path.get(), &transform)),
                              {}, {}, 0};
        if (!subpath.path)
            subpath.path = path;
        subpath.painterPath = Platform::toQPainterPath(subpath.path.get());
        // QPainterPath fills odd-even by default, which would turn overlaps of contours running
        // the same way into holes and make contains() miss them.
        subpath.painterPath.setFillRule(Qt::WindingFill);
        const GkRect box = GkPathGetBoundingBox(subpath.path.get());
        // An empty path has a null box, whose origin is infinite. It keeps empty bounds, which
        // contain no point, and the area 0.
        if (!GkRectIsNull(box)) {
            subpath.bounds = qRect(box);
            subpath.area = box.size.width * box.size.height;
        }
        // A NaN area would break the strict weak ordering that the sort's comparison must provide.
        if (!std::isfinite(subpath.area))
            subpath.area = 0;
        result.push_back(std::move(subpath));
    }
    // Subpaths of equal area stay in index order, so walking from the back meets the higher index
    // first.
    std::stable_sort(result.begin(), result.end(),
                     [](const CanvasSubpath &a, const CanvasSubpath &b) { return a.area > b.area; });
    return result;
}

bool marqueePicks(const CanvasSubpath &subpath, const QRectF &band)
{
    // Cheapest first: boxes, then the band's corners, then the exact test.
    if (!subpath.bounds.intersects(band) && !band.contains(subpath.bounds))
        return false;
    // Only the corners are looked at: a subpath that contains all four counts as surrounding the
    // band, even if it has a hole within it.
    const std::array<GkPoint, 4> corners{GkPoint{band.left(), band.top()}, GkPoint{band.left(), band.bottom()},
                                         GkPoint{band.right(), band.bottom()}, GkPoint{band.right(), band.top()}};
    if (std::all_of(corners.begin(), corners.end(),
                    [&](GkPoint corner) { return Platform::containsPoint(subpath.path.get(), corner); }))
        return false; // the subpath surrounds the whole band
    return Platform::intersectsRect(subpath.path.get(),
                                    GkRect{{band.x(), band.y()}, {band.width(), band.height()}});
}

// --- AnnotationCanvas ------------------------------------------------------------------

AnnotationCanvas::AnnotationCanvas(AnnotationEditingModel &model, UnifiedAnnotationHandler handler, QWidget *parent)
    : QWidget(parent), model_(model), bindings_(EditorBindings::of(model)), handler_(std::move(handler)),
      renderer_(SymbolViewEnvironment::defaultSymbolRenderer()), sessionID_(model.editingSessionID()),
      watcher_([this] { reread(); })
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // highlight anything.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Both bindings lead to reread(). A change of the selection alone ends early in render(),
    // where the annotation is found unchanged, and needs just the repaint.
    watcher_.watch(bindings_.annotation);
    watcher_.watch(bindings_.selection);
}

void AnnotationCanvas::setMetrics(SymbolRenderingMetrics metrics)
{
    if (metrics == metrics_)
        return;
    metrics_ = metrics;
    // Forced, because render() compares annotations only and would take a change of metrics for no
    // change at all.
    rerender(true);
    update();
}

void AnnotationCanvas::setRenderer(AnySymbolRenderer renderer)
{
    renderer_ = std::move(renderer);
    rerender(true);
    update();
}

void AnnotationCanvas::setHandler(UnifiedAnnotationHandler handler)
{
    handler_ = std::move(handler);
    update();
}

// Does not repaint: the preset is read when contents() or the context menu is put together, not
// while painting.
void AnnotationCanvas::setAnimationPreset(std::optional<AnimatingModel::Preset> preset) { preset_ = preset; }

void AnnotationCanvas::setSettings(AnnotationCanvasSettings settings)
{
    if (settings == settings_)
        return;
    settings_ = settings;
    update();
}

void AnnotationCanvas::setSessionID(std::string sessionID) { sessionID_ = std::move(sessionID); }

AnnotationListContents AnnotationCanvas::contents() const
{
    AnnotationListContents contents{model_.annotatedSymbol(), bindings_, handler_, sessionID_, std::nullopt,
                                    false, false, model_.editingUndoManager()};
    contents.metrics = metrics_;
    contents.animationPreset = preset_;
    return contents;
}

void AnnotationCanvas::reread()
{
    // Not forced, so render() can skip the work for an equal annotation. The update that follows
    // is needed anyway, since highlights depend on the selection.
    rerender(false);
    update();
}

void AnnotationCanvas::rerender(bool force)
{
    // A hidden canvas only notes the request. The force flag adds up over several requests, so a
    // later unforced one cannot cancel an earlier forced one.
    if (!isVisible()) {
        renderPending_ = true;
        pendingForce_ = pendingForce_ || force;
        return;
    }
    renderPending_ = false;
    render(force || std::exchange(pendingForce_, false));
}

// Catches up on a render put off while hidden, also if the widget is still hidden. It is const so
// that queries such as subpathAt() can call it, hence the cast; the flags are cleared before
// render() runs.
const AnnotationCanvas &AnnotationCanvas::rendered() const
{
    if (renderPending_) {
        auto &self = const_cast<AnnotationCanvas &>(*this);
        self.renderPending_ = false;
        self.render(std::exchange(self.pendingForce_, false));
    }
    return *this;
}

void AnnotationCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rendered();
}

void AnnotationCanvas::render(bool force)
{
    UnifiedSymbolAnnotation annotation = bindings_.annotation.get();
    // Without info_ the attempt is repeated even for an equal annotation, because the last one may
    // have failed for want of a size.
    if (!force && info_ && renderedAnnotation_ == annotation)
        return; // only the selection changed
    renderedAnnotation_ = std::move(annotation);
    // The drawn image can change with the annotation even where the outline does not, so it goes
    // in either case and paintEvent() makes it again.
    symbolImage_.reset();
    const std::shared_ptr<const RenderableSymbol> symbol = model_.annotatedSymbol();
    std::optional<SymbolRenderingInfo> info;
    // With no symbol, an empty widget or an unusable point size, info stays empty. The canvas then
    // paints nothing and ignores left presses.
    if (symbol && width() > 0 && height() > 0 && std::isfinite(metrics_.pointSize) && metrics_.pointSize > 0)
        info = renderer_.centered(GkRect{{0, 0}, {double(width()), double(height())}}).render(*symbol, metrics_);
    // After this check a present info_ has a path and an invertible transform, which the code
    // below and paintEvent() use without asking again.
    if (info && (!info->symbolPath.path() || !isInvertible(info->transform)))
        info.reset();
    // Identical path pointers settle the question cheaply; otherwise the outlines are compared in
    // full. An equal outline under an equal transform keeps the hover, the subpath lists and the
    // cached wireframes.
    const bool sameGeometry = info && info_ && info->symbolPath.path() && info_->symbolPath.path()
                              && GkAffineTransformEqualToTransform(info->transform, info_->transform)
                              && (info->symbolPath.path().get() == info_->symbolPath.path().get()
                                  || GkPathEqualToPath(info->symbolPath.path().get(), info_->symbolPath.path().get()));
    info_ = std::move(info);
    if (sameGeometry)
        return; // the annotation changed, the outline did not
    // Hovered indices refer to the old outline and could name a different subpath in the new one.
    hovered_.clear();
    // This map holds pointers into subpaths_, so it has to be emptied before that vector is
    // replaced or cleared.
    subpathsInOrder_.clear();
    // The count is part of the key of the cached wireframes; raising it makes wireframes() draw
    // them again.
    ++geometryBuilds_;
    if (!info_) {
        subpathsByIndex_.clear();
        subpaths_.clear();
        return;
    }
    // subpathsByIndex_ stays in the symbol's own space, while subpaths_ holds the same outlines in
    // widget coordinates, ready for hit tests and painting.
    subpathsByIndex_ = subpathsByIndex(info_->symbolPath.path().get());
    subpaths_ = canvasSubpaths(subpathsByIndex_, info_->transform);
    // Filled once the vector is complete and sorted, since growing or reordering it would make the
    // pointers wrong.
    for (const CanvasSubpath &subpath : subpaths_)
        subpathsInOrder_.emplace(subpath.index, &subpath);
}

// Tests the filled area, with the bounds as a cheap first check; the width of a highlight does not
// enlarge the target. For a dot inside a disc, the disc comes first in subpaths_ and the dot last,
// so the backward walk returns the dot.
std::optional<SubpathIndex> AnnotationCanvas::subpathAt(QPointF point) const
{
    rendered();
    // The smallest lies in front.
    for (auto it = subpaths_.rbegin(); it != subpaths_.rend(); ++it)
        if (it->bounds.contains(point) && it->painterPath.contains(point))
            return it->index;
    return std::nullopt;
}

void AnnotationCanvas::selectAllSubpaths()
{
    rendered();
    const UnifiedLayerTree tree = bindings_.layerTree.get();
    AnnotationSelectionSet selection;
    // An entry of the selection names a layer as well as a subpath, so subpaths that no layer
    // holds are left out.
    for (const auto &[index, path] : subpathsByIndex_)
        if (const auto layer = layerIDContainingSubpath(tree, index))
            selection.insert(AnnotationSelection::subpath(*layer, index));
    bindings_.selection.set(std::move(selection));
}

// Grabbing a selected subpath drags the whole selection, grabbing another drags that one alone.
// The selection itself is not changed, and a subpath without a layer yields nothing to drag.
AnnotationSelectionSet AnnotationCanvas::dragSelectionFor(SubpathIndex index) const
{
    rendered();
    const std::optional<std::string> layer = layerIDContainingSubpath(bindings_.layerTree.get(), index);
    if (!layer)
        return {};
    const AnnotationSelection entry = AnnotationSelection::subpath(*layer, index);
    AnnotationSelectionSet selection = bindings_.selection.get();
    if (selection.contains(entry))
        return selection;
    return {entry};
}

std::unique_ptr<QMimeData> AnnotationCanvas::dragDataFor(SubpathIndex index) const
{
    const AnnotationSelectionSet selection = dragSelectionFor(index);
    return pasteboardItem(std::vector<AnnotationSelection>(selection.begin(), selection.end()), sessionID_);
}

void AnnotationCanvas::startDrag(SubpathIndex index)
{
    rendered();
    std::unique_ptr<QMimeData> data = dragDataFor(index);
    if (!data)
        return;
    // The preview: the dragged subpaths' outline, centred on the grabbed one.
    QPainterPath dragged;
    for (const AnnotationSelection &entry : dragSelectionFor(index))
        if (entry.subpathIndex())
            for (const CanvasSubpath &subpath : subpaths_)
                if (subpath.index == *entry.subpathIndex())
                    dragged.addPath(subpath.painterPath);
    auto *drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release().
    drag->setMimeData(data.release());
    // Half of the 5-wide pen, 2.5, reaches beyond the outline; the margin of 4 leaves room for it
    // and for antialiasing.
    const QRectF box = dragged.boundingRect().adjusted(-4, -4, 4, 4);
    // An outline of 4096 or more in either direction is dragged without a picture rather than
    // allocating a huge pixmap.
    if (box.isValid() && box.width() < 4096 && box.height() < 4096) {
        // toSize() rounds to the nearest integer, so the extra pixel keeps the edge from being
        // cut: a width of 20.4 becomes 20, then 21.
        QPixmap preview(box.size().toSize() + QSize(1, 1));
        preview.fill(Qt::transparent);
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-box.topLeft());
        painter.strokePath(dragged, QPen(palette().color(QPalette::WindowText), 5, Qt::SolidLine, Qt::FlatCap,
                                         Qt::MiterJoin));
        // Painting has to end before the drag takes its copy of the pixmap.
        painter.end();
        drag->setPixmap(preview);
        // Keeps the outline where it was under the pointer. With the press at (30, 40) and the box
        // starting at (22, 31), the hot spot is (8, 9).
        if (pressPoint_)
            drag->setHotSpot((*pressPoint_ - box.topLeft()).toPoint());
    }
    // exec() returns only when the drag has ended and handles events in the meantime, so the
    // canvas can be called again before this line is done.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// --- Painting ---------------------------------------------------------------------------

const QImage &AnnotationCanvas::wireframes(const QColor &color)
{
    rendered();
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels: a 300 by 200 widget at a ratio of 1.5 needs 450 by 300.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    Wireframes &cached = wireframes_;
    // The image is reused while outline, colour, pixel size and ratio all match, so hovering does
    // not stroke every subpath again.
    if (cached.geometry == geometryBuilds_ && cached.color == color.rgba() && cached.image.size() == pixels
        && cached.image.devicePixelRatio() == ratio)
        return cached.image;
    cached = Wireframes{geometryBuilds_, color.rgba(), QImage(pixels, QImage::Format_ARGB32_Premultiplied)};
    // Set before the painter is made, so that the paths can be drawn in widget coordinates.
    cached.image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents until it is filled.
    cached.image.fill(Qt::transparent);
    QPainter painter(&cached.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(color, 1));
    for (const auto &[index, subpath] : subpathsInOrder_)
        painter.drawPath(subpath->painterPath);
    return cached.image;
}

void AnnotationCanvas::paintSubpaths(QPainter &painter, const AnnotationSelectionSet &selection)
{
    rendered();
    // Hides the hover and selection highlights along with the wireframes.
    if (settings_.hideWireframePaths)
        return;
    if (handler_.showAdvancedOptions())
        painter.drawImage(QPointF(0, 0), wireframes(tertiaryLabelColor(palette())));
    // Highlights over every wireframe, in index order.
    SubpathIndexSet marked = hovered_;
    SubpathIndexSet selected;
    for (const AnnotationSelection &entry : selection)
        if (entry.subpathIndex())
            selected.insert(*entry.subpathIndex()); // whatever the layer
    // Hovered and selected indices are merged so that a subpath in both sets is stroked once, at
    // the width for that combination.
    marked.insert(selected.begin(), selected.end());
    const QColor highlight = highlightColor(palette());
    painter.setBrush(Qt::NoBrush);
    for (SubpathIndex index : marked) {
        const auto found = subpathsInOrder_.find(index);
        // The selection lives outside the canvas and may name an index that the current outline
        // does not have.
        if (found == subpathsInOrder_.end())
            continue;
        const std::optional<double> width = subpathHighlightWidth(settings_.forceFocusSelectedSubpath,
                                                                  selected.contains(index), hovered_.contains(index));
        if (width) {
            painter.setPen(roundPen(highlight, *width));
            painter.drawPath(found->second->painterPath);
        }
    }
}

void AnnotationCanvas::paintEvent(QPaintEvent *)
{
    rendered();
    if (!info_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // 1. The symbol (drawn through the rendering's own transform).
    if (!symbolImage_ || symbolImage_->area.pixelRatio() != devicePixelRatioF())
        symbolImage_ = GraphicsContextRenderableSymbol(*info_, SymbolViewEnvironment{}.effectiveColorScheme())
                           .renderOffscreen(painter, 0, nullptr, &keptLayers_);
    if (symbolImage_)
        symbolImage_->draw(painter);
    // 2. Every subpath while there is no layer.
    const AnnotationSelectionSet selection = bindings_.selection.get();
    if (settings_.showAutoVectorPaths && isLayerSetEmpty(bindings_.layerTree.get())) {
        QPainterPath all;
        // These paths are still in symbol space, so the transform is applied here, unlike for the
        // entries of subpaths_.
        for (const auto &[index, path] : subpathsByIndex_)
            all.addPath(Platform::toQPainterPath(path.get(), &info_->transform));
        painter.setPen(roundPen(palette().color(QPalette::WindowText), 1));
        painter.drawPath(all);
    }
    // 3. Wireframes and highlights.
    paintSubpaths(painter, selection);
    // 4. The rubber band.
    if (marquee_) {
        QColor fill = highlightColor(palette());
        fill.setAlphaF(0.3f);
        painter.fillRect(*marquee_, fill);
        painter.setPen(QPen(highlightColor(palette()), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRect(*marquee_);
    }
    // 5. The layout guides.
    if (settings_.showLayoutGuides)
        paintLayoutGuides(painter, rect(), LayoutGuideGeometry::make(*info_), true, LayoutGuides::guideColor());
}

void AnnotationCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Forced because the rendering is centred in the widget: a new size moves the outline although
    // the annotation is the same.
    rerender(true);
}

// --- Mouse and keys -----------------------------------------------------------------------

void AnnotationCanvas::setMarquee(std::optional<QRectF> rect)
{
    if (rect == marquee_)
        return;
    marquee_ = rect;
    // Called for each change of the band, its removal at the end of the gesture included.
    if (didSelectCanvas_)
        didSelectCanvas_();
    update();
}

void AnnotationCanvas::updateHover(QPointF point)
{
    SubpathIndexSet hovered;
    if (const auto index = subpathAt(point))
        hovered.insert(*index);
    // Repaints only when another subpath, or none, comes under the pointer, not for each mouse
    // move.
    if (hovered != hovered_) {
        hovered_ = std::move(hovered);
        update();
    }
}

void AnnotationCanvas::mousePressEvent(QMouseEvent *event)
{
    rendered();
    if (event->button() != Qt::LeftButton || !info_) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressPoint_ = event->position();
    // What was pressed decides the gesture: a subpath can be clicked or dragged, the empty canvas
    // can be clicked or start a band. The selection waits for the release, so a drag can still
    // carry all of it.
    pressedSubpath_ = subpathAt(event->position());
    dragged_ = false;
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent *event)
{
    rendered();
    const QPointF point = event->position();
    // The button is checked as well as the point, because a drag and drop can swallow the release
    // and leave pressPoint_ set. Such a move counts as hovering.
    if (!pressPoint_ || !event->buttons().testFlag(Qt::LeftButton)) {
        updateHover(point);
        return;
    }
    const QPointF moved = point - *pressPoint_;
    const double distance = std::hypot(moved.x(), moved.y());
    if (pressedSubpath_) {
        if (!dragged_ && distance >= QApplication::startDragDistance()) {
            // Set before startDrag(), which handles events while it runs; a move arriving then
            // must not start a second drag.
            dragged_ = true;
            startDrag(*pressedSubpath_);
        }
        return;
    }
    // The threshold holds only until the band exists, after which it may shrink below it. A move
    // by (6, 8) has length 10 and starts the band.
    if (!marquee_ && distance < marqueeMinimumDistance)
        return;
    // Dragging up or left gives negative sizes, which normalized() turns round: from (50, 50) to
    // (20, 30) the band starts at (20, 30) and measures 30 by 20.
    const QRectF band = QRectF(*pressPoint_, point).normalized();
    const UnifiedLayerTree tree = bindings_.layerTree.get();
    SubpathIndexSet picked;
    // The picks are worked out afresh for each move, so subpaths the band no longer touches drop
    // out. With picking switched off the band is still drawn but picks nothing.
    if (marqueePicksSubpaths_)
        for (const CanvasSubpath &subpath : subpaths_)
            if (marqueePicks(subpath, band) && layerIDContainingSubpath(tree, subpath.index))
                picked.insert(subpath.index);
    marqueePicked_ = std::move(picked);
    setMarquee(band);
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    rendered();
    if (event->button() != Qt::LeftButton || !pressPoint_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool shift = isShift(event->modifiers());
    const UnifiedLayerTree tree = bindings_.layerTree.get();
    if (marquee_) {
        AnnotationSelectionSet picked;
        for (SubpathIndex index : marqueePicked_)
            if (const auto layer = layerIDContainingSubpath(tree, index))
                picked.insert(AnnotationSelection::subpath(*layer, index));
        // A band that caught nothing clears the selection, or keeps it if shift is held. With
        // picking switched off the selection is left alone.
        if (marqueePicksSubpaths_)
            bindings_.selection.set(applyPickedSelection(bindings_.selection.get(), picked, shift));
        marqueePicked_.clear();
        setMarquee(std::nullopt);
    } else if (pressedSubpath_) {
        // After a drag the release selects nothing. A click on a subpath without a layer also
        // leaves the selection as it is.
        if (!dragged_)
            if (const auto layer = layerIDContainingSubpath(tree, *pressedSubpath_))
                bindings_.selection.set(applyPickedSelection(
                    bindings_.selection.get(), {AnnotationSelection::subpath(*layer, *pressedSubpath_)}, shift));
    } else {
        // A click on the empty canvas, or a move too short to start a band, clears the selection
        // even with shift held.
        bindings_.selection.set({});
    }
    pressPoint_.reset();
    pressedSubpath_.reset();
    dragged_ = false;
}

void AnnotationCanvas::leaveEvent(QEvent *event)
{
    // No further moves arrive once the pointer is outside, so the highlight would otherwise stay.
    if (!hovered_.empty()) {
        hovered_.clear();
        update();
    }
    QWidget::leaveEvent(event);
}

void AnnotationCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllSubpaths();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- The context menu --------------------------------------------------------------------

QMenu *AnnotationCanvas::contextMenuFor(std::optional<SubpathIndex> index)
{
    rendered();
    if (!menu_)
        menu_ = new QMenu(this);
    // The menu object is reused. clear() deletes the actions it owns, and a picker from the last
    // time goes with its widget action.
    menu_->clear();
    const AnnotationListContents current = contents();
    const AnnotationSelectionSet selection = current.selection();
    // 1. The mode of the subpath's layer.
    if (index) {
        const SubpathIndex subpath = *index;
        const Binding<UnifiedLayerTree> tree = bindings_.layerTree;
        // Makes a binding to one member of the info of the layer that holds the subpath. It
        // captures copies, because the picker goes on using it after this function has returned.
        auto field = [tree, subpath](auto member) {
            using Value = std::remove_reference_t<decltype(std::declval<UnifiedLayerInfo &>().*member)>;
            return Binding<Value>([tree, subpath, member] { return layerInfoForSubpath(tree.get(), subpath).*member; },
                                  [tree, subpath, member](Value value) {
                                      // Reads the tree again at the time of writing and changes
                                      // one member, so edits made since the menu was built are
                                      // kept. The tree is written back only if the info could be
                                      // set.
                                      UnifiedLayerTree edited = tree.get();
                                      UnifiedLayerInfo info = layerInfoForSubpath(edited, subpath);
                                      info.*member = std::move(value);
                                      if (setLayerInfoForSubpath(edited, subpath, info))
                                          tree.set(std::move(edited));
                                  });
        };
        QWidget *picker = nullptr;
        switch (handler_.controlsMode()) {
        case UnifiedAnnotationHandler::ControlsMode::monochrome:
            picker = new MonochromePicker(field(&UnifiedLayerInfo::monochrome), false);
            break;
        case UnifiedAnnotationHandler::ControlsMode::hierarchical:
            picker = new HierarchicalPicker(field(&UnifiedLayerInfo::hierarchical), false);
            break;
        case UnifiedAnnotationHandler::ControlsMode::multicolor:
            break;
        }
        if (picker) {
            auto *action = new QWidgetAction(menu_);
            // The action takes ownership of the picker, which was created without a parent.
            action->setDefaultWidget(picker);
            menu_->addAction(action);
        }
    }
    // 2. The layer edits.
    if (!selection.empty()) {
        menu_->addSection(QString());
        menu_->addAction(text("Move Selection to New Layer", "menu item title for moving the selected subpaths into one new layer"),
                         this, [this] {
                             // The group lasts until the end of the lambda and so spans both
                             // writes below.
                             UndoGroup gesture(model_.editingUndoManager());
                             // Annotation and selection are read when the item is chosen, not when
                             // the menu was built, as they may have changed in between.
                             UnifiedSymbolAnnotation annotation = bindings_.annotation.get();
                             AnnotationSelectionSet moved = moveSelectionToNewLayers(
                                 annotation, bindings_.selection.get(), NewLayerPlacement::append,
                                 masterDrawOutlines(model_.annotatedSymbol().get()));
                             // The annotation goes first, because the new selection refers to
                             // layers that exist only in the edited annotation.
                             bindings_.annotation.set(std::move(annotation));
                             bindings_.selection.set(std::move(moved));
                         });
        menu_->addAction(text("Split Selection into New Layers", "menu item title for giving each selected subpath a layer of its own"),
                         this, [this] {
                             UndoGroup gesture(model_.editingUndoManager());
                             const std::shared_ptr<const RenderableSymbol> symbol = model_.annotatedSymbol();
                             const auto rendering = symbol ? symbol->renderingAnnotation() : std::nullopt;
                             // A symbol without a rendering annotation, or no symbol at all,
                             // counts as not front to back.
                             const bool frontToBack =
                                 rendering
                                 && rendering->variableColorOrder == UnifiedSymbolAnnotation::VariableColorOrder::frontToBack;
                             UnifiedSymbolAnnotation annotation = bindings_.annotation.get();
                             AnnotationSelectionSet split =
                                 splitSelectionIntoNewLayers(annotation, bindings_.selection.get(), frontToBack,
                                                             masterDrawOutlines(symbol.get()));
                             bindings_.annotation.set(std::move(annotation));
                             bindings_.selection.set(std::move(split));
                         });
    }
    // 3.-5. What the animation being annotated needs.
    if (isDrawPreset(preset_) && metrics_.weight == HaldenWeight::regular)
        menu_->addAction(QString::fromStdString(OverlayMenuTitles::resetGuidePoints()), this, [this] {
            UndoGroup gesture(model_.editingUndoManager());
            UnifiedSymbolAnnotation annotation = bindings_.annotation.get();
            annotation.clearAllDrawRailRoadTies();
            bindings_.annotation.set(std::move(annotation));
        });
    // Offered only for the ultralight and black weights at the small scale, whereas the reset of
    // all guide points above needs the regular weight.
    if (preset_ && isDrawPreset(preset_) && metrics_.scale == HaldenScale::small
        && (metrics_.weight == HaldenWeight::ultralight || metrics_.weight == HaldenWeight::black)) {
        const UnifiedLayerTree tree = current.layerTree();
        if (hasOverriddenTies(tree, tree.rootID(), *preset_, metrics_.weight, false))
            menu_->addAction(QString::fromStdString(OverlayMenuTitles::resetOverridenTies()), this, [this] {
                // The first call fetches the handler's function, the second runs it. It is looked
                // up when the item is chosen, and nothing happens if none is set.
                if (handler_.resetOverriddenTieAction())
                    handler_.resetOverriddenTieAction()();
            });
    }
    if (preset_ == AnimatingModel::Preset::rotate && MetricsConfig::isTemplateWeight(metrics_.weight)
        && !selection.empty())
        menu_->addAction(QString::fromStdString(OverlayMenuTitles::centerRotationAnchorOnLayer()), this, [this] {
            // Every subpath of a selected group's layers, however deep.
            const AnnotationListContents now = contents();
            // Uses contents taken at the moment of the choice rather than those the menu was built
            // from.
            centerRotationAnchor(now, subpathIndicesOfSelection(now.layerTree(), now.selection()));
        });
    return menu_;
}

void AnnotationCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    rendered();
    if (!info_)
        return;
    // Over empty canvas there is no subpath, so the menu has no layer mode picker and can turn out
    // empty, in which case it is not shown.
    QMenu *menu = contextMenuFor(subpathAt(event->pos()));
    // popup() returns at once, which is why the menu is kept in a member and not on the stack.
    if (!menu->isEmpty())
        menu->popup(event->globalPos());
}

} // namespace TessaryShared
