/*
 * Stacks the editing layers of a symbol over its canvas, and offers a separate widget that only
 * displays ties or an anchor. The editing overlay passes each new context on to its layers and
 * gives them its full size, so they share one coordinate system and one symbol-to-view transform.
 * The read-only widget works out its ties when the content is set and reuses them for each paint.
 */
#include "TessaryShared/overlays/SymbolOverlayView.h"

#include "TessaryShared/overlays/PathVerticesView.h"
#include "TessaryShared/overlays/RotationAnchorView.h"

#include <QPainter>
#include <QResizeEvent>

namespace TessaryShared {

// Both layers are created from the members, as the parameters have been moved from. The anchor
// layer puts its cross-hair directly into this widget, which is why layOut() has to order the
// cross-hair separately.
SymbolOverlayView::SymbolOverlayView(std::shared_ptr<SymbolOverlayViewModel> viewModel,
                                     SymbolOverlayContext context, QWidget *parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), context_(std::move(context)),
      pathVertices_(new PathVerticesView(viewModel_, this)),
      rotationPoint_(new RotationPointView(viewModel_, context_, this))
{
    // The anchor's drag reads its locations in the overlay's coordinates.
    setObjectName(QString::fromLatin1(CoordinateSpaceConstants::rotationAnchorDrag));
    setAttribute(Qt::WA_NoSystemBackground);
    pathVertices_->setTransform(context_.transform);
    pathVertices_->setPointSize(context_.metrics.pointSize);
    layOut();
}

SymbolOverlayView::~SymbolOverlayView() = default;

void SymbolOverlayView::setContext(SymbolOverlayContext context)
{
    context_ = std::move(context);
    // The vertex layer takes just the transform and the point size, while the anchor layer stores
    // its own copy of the whole context. Both must be updated here, or vertices and anchor would
    // be drawn at different scales.
    pathVertices_->setTransform(context_.transform);
    pathVertices_->setPointSize(context_.metrics.pointSize);
    rotationPoint_->setContext(context_);
}

void SymbolOverlayView::setPathVertices(std::vector<GkPoint> pathVertices)
{
    pathVertices_->setPathVertices(std::move(pathVertices));
}

void SymbolOverlayView::setSettings(SymbolOverlaySettings settings)
{
    settings_ = settings;
    layOut();
}

void SymbolOverlayView::setTieEditor(QWidget *tieEditor)
{
    // Without this check, passing the current editor again would delete it and then go on using
    // it.
    if (tieEditor_ == tieEditor)
        return;
    // The overlay owns its editor: a replaced one is deleted, and passing null just removes it.
    delete tieEditor_.data();
    tieEditor_ = tieEditor;
    if (tieEditor_)
        tieEditor_->setParent(this);
    // Qt hides a widget when its parent is set, so the new editor becomes visible only through
    // layOut(), and only if the settings ask for it.
    layOut();
}

void SymbolOverlayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void SymbolOverlayView::layOut()
{
    // The layers start at (0, 0) and fill the overlay, so a point in a layer has the same
    // coordinates in the overlay. The cross-hair keeps its fixed size and is only raised.
    const QRect whole(QPoint(), size());
    pathVertices_->setGeometry(whole);
    rotationPoint_->setGeometry(whole);
    // Back to front: vertices, the anchor's guides, the cross-hair, the tie editor.
    pathVertices_->lower();
    if (AnchorCircleView *anchor = rotationPoint_->anchorCircle())
        anchor->raise();
    if (tieEditor_) {
        tieEditor_->setGeometry(whole);
        tieEditor_->setVisible(settings_.showDrawAnnotationEditor);
        // Raised after the cross-hair, since each raise() puts its widget above the siblings
        // raised before.
        tieEditor_->raise();
    }
}

// --- Read-only --------------------------------------------------------------

SymbolOverlayReadOnlyView::SymbolOverlayReadOnlyView(Content content, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setContent(std::move(content));
}

void SymbolOverlayReadOnlyView::setContent(Content content)
{
    content_ = std::move(content);
    // Ties depend on the content alone, so they are computed once here and not on each repaint.
    ties_ = shownTies();
    update();
}

void SymbolOverlayReadOnlyView::setTiePainter(TiePainter painter)
{
    tiePainter_ = std::move(painter);
    update();
}

std::optional<QPointF> SymbolOverlayReadOnlyView::shownAnchor() const
{
    // The anchor belongs to the rotate preset only; with another preset a point left in the
    // content is ignored.
    if (content_.preset != AnimatingModel::Preset::rotate || !content_.rotationAnchorPoint)
        return std::nullopt;
    // With a scale of 2 and an offset of (10, 10), an anchor at (5, 5) is drawn at (20, 20).
    const GkPoint p = GkPointApplyAffineTransform(*content_.rotationAnchorPoint, content_.transform);
    return QPointF(p.x, p.y);
}

std::vector<ReadOnlyTie> SymbolOverlayReadOnlyView::shownTies() const
{
    std::vector<ReadOnlyTie> result;
    // Ties need a draw model, a document and a draw preset; if one is missing the list stays empty
    // and paintEvent() draws no ties.
    if (!content_.drawModel || !content_.document || !AnimatingModel::isDraw(content_.preset))
        return result;
    const DrawModel &model = *content_.drawModel;
    const DrawRenderingData rendering = content_.document->drawRenderingData(content_.renderingModel);
    const UnifiedSymbolAnnotation annotation = model.annotation(content_.document->annotationAccess());
    for (const auto &[layerID, section] : annotation.drawRailRoadTiesPerLayer(content_.metrics)) {
        if (section.ties.empty())
            continue;
        const std::optional<TieArrowAngles> starts =
            model.tieRenderingData(section.ties, layerID, content_.metrics, rendering);
        for (const RailRoadTie &tie : section.ties) {
            // A tie starts out without angles and is kept that way when the model returns no
            // angles for the layer or none under the tie's id, so the painter has to cope with
            // their absence.
            ReadOnlyTie shown{layerID, tie, std::nullopt};
            if (starts)
                if (const auto it = starts->find(tie.id); it != starts->end())
                    shown.angles = it->second;
            result.push_back(std::move(shown));
        }
    }
    return result;
}

void SymbolOverlayReadOnlyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a painter the ties are skipped, but the anchor is still drawn, after the ties and so
    // above them.
    if (tiePainter_)
        for (const ReadOnlyTie &tie : ties_)
            tiePainter_(painter, tie, content_.transform);
    if (const auto anchor = shownAnchor())
        AnchorScopeView::paint(painter, *anchor);
}

} // namespace TessaryShared
