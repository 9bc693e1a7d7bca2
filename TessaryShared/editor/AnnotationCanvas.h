// The large picture of a symbol on which its subpaths are picked: the symbol,
// wireframes and highlights of its subpaths, a rubber band, and the layout
// guides. Clicks, shift-clicks, rubber bands and Select All write the shared
// selection; selected subpaths are dragged out under the editing session; the
// context menu offers the layer edits and the draw-guide and rotation-anchor
// commands of the animation being annotated. Owns no model: it reads the
// editing model when it draws or acts and writes every edit back at once.
#pragma once

#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/editor/AnnotationOutlineViewController.h"
#include "TessaryShared/rendering/SymbolRenderer.h"

#include "platform/app/Publisher.h"

#include <QImage>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QMimeData;

namespace TessaryShared {

struct AnnotationCanvasSettings {
    // While no layer exists, every subpath is outlined.
    bool showAutoVectorPaths = false;
    bool showLayoutGuides = false;
    bool animateInLayoutGuides = false;
    // No wireframes and no highlights (the selection stays).
    bool hideWireframePaths = false;
    // Selected subpaths get a thin highlight and hovering highlights nothing.
    bool forceFocusSelectedSubpath = false;
    friend bool operator==(const AnnotationCanvasSettings &, const AnnotationCanvasSettings &) = default;
};

// The new selection when the picked entries are applied to the current one:
// without shift the picked set; with shift one entry is toggled, several are
// added, and an empty pick changes nothing.
AnnotationSelectionSet applyPickedSelection(const AnnotationSelectionSet &current, const AnnotationSelectionSet &picked,
                                            bool shift);

// The width of a subpath's highlight; none when it has none.
std::optional<double> subpathHighlightWidth(bool forceFocusSelectedSubpath, bool selected, bool hovered);

// One subpath on the canvas, with its bounding-box area (hit regions are
// ordered by it: the smallest lies in front).
struct CanvasSubpath {
    SubpathIndex index;
    Platform::GkPathPtr path; // in canvas coordinates
    QPainterPath painterPath;
    QRectF bounds;
    double area = 0;
};

// The subpaths transformed to the canvas (a subpath whose copy cannot be made
// stays untransformed), largest bounding box first.
std::vector<CanvasSubpath> canvasSubpaths(const std::map<SubpathIndex, Platform::GkPathPtr> &subpathsByIndex,
                                          const GkAffineTransform &transform);

// Whether a rubber band picks the subpath: their bounding boxes meet, the
// subpath does not surround the whole band, and the band touches its outline
// or what it fills.
bool marqueePicks(const CanvasSubpath &subpath, const QRectF &band);

class AnnotationCanvas : public QWidget {
public:
    // The model must outlive the canvas.
    AnnotationCanvas(AnnotationEditingModel &model, UnifiedAnnotationHandler handler, QWidget *parent = nullptr);

    // The symbol is drawn centred in the canvas at these metrics.
    void setMetrics(SymbolRenderingMetrics metrics);
    const SymbolRenderingMetrics &metrics() const { return metrics_; }
    void setRenderer(AnySymbolRenderer renderer);
    void setHandler(UnifiedAnnotationHandler handler);
    void setAnimationPreset(std::optional<AnimatingModel::Preset> preset);
    void setSettings(AnnotationCanvasSettings settings);
    const AnnotationCanvasSettings &settings() const { return settings_; }
    // The session put into dragged selections.
    void setSessionID(std::string sessionID);
    const std::string &sessionID() const { return sessionID_; }
    // Called whenever the rubber band changes (starts, moves, ends).
    void setDidSelectCanvas(std::function<void()> action) { didSelectCanvas_ = std::move(action); }
    // Every subpath that lies in a layer.
    void selectAllSubpaths();
    // Whether a rubber band picks the subpaths it touches (it always reports
    // its rectangle). Off while the draw-guide editor lies over the canvas:
    // there the band picks ties, and the layer they belong to stays picked.
    void setMarqueePicksSubpaths(bool picks) { marqueePicksSubpaths_ = picks; }
    bool marqueePicksSubpaths() const { return marqueePicksSubpaths_; }

    // The subpath in front at the point (the smallest that fills it).
    std::optional<SubpathIndex> subpathAt(QPointF point) const;
    const std::vector<CanvasSubpath> &subpaths() const { return rendered().subpaths_; }
    const std::optional<QRectF> &marqueeRect() const { return marquee_; }
    const SubpathIndexSet &hoveredSubpaths() const { return hovered_; }
    const SubpathIndexSet &marqueeSubpaths() const { return marqueePicked_; }
    // Symbol-path coordinates to the canvas; none while nothing is drawn.
    const std::optional<SymbolRenderingInfo> &renderingInfo() const { return rendered().info_; }
    // How often the subpaths' hit regions and wireframes were made anew: only
    // another outline, size or transform makes them, never an annotation edit.
    int geometryBuilds() const { return rendered().geometryBuilds_; }
    // How many of the symbol's layers its last drawing drew anew (the others
    // were composited from their images as drawn before).
    int lastRedrawnLayers() const { return keptLayers_.lastRedrawnLayers(); }

    // What dragging the subpath takes: the whole selection when it holds the
    // subpath, else the subpath alone (nothing when it is in no layer).
    AnnotationSelectionSet dragSelectionFor(SubpathIndex index) const;
    std::unique_ptr<QMimeData> dragDataFor(SubpathIndex index) const;
    // The context menu over the subpath, or over the empty canvas.
    QMenu *contextMenuFor(std::optional<SubpathIndex> index);

    // Brings the canvas up to date now (it does so on the main-loop turn
    // after each change of the model).
    void reread();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    AnnotationListContents contents() const;
    // Renders the symbol again when what it shows changed (always when forced:
    // another size, metrics or renderer). While the canvas is hidden (laid
    // out, sized and set up before it is shown) that waits for the first
    // look at what it draws: every change before it costs one rendering.
    void rerender(bool force);
    void render(bool force);
    const AnnotationCanvas &rendered() const;
    void updateHover(QPointF point);
    void setMarquee(std::optional<QRectF> rect);
    void startDrag(SubpathIndex index);
    void paintSubpaths(QPainter &painter, const AnnotationSelectionSet &selection);
    // Every subpath's thin outline, drawn once per geometry, colour and pixel ratio.
    const QImage &wireframes(const QColor &color);

    AnnotationEditingModel &model_;
    EditorBindings bindings_;
    UnifiedAnnotationHandler handler_;
    AnySymbolRenderer renderer_;
    SymbolRenderingMetrics metrics_ = SymbolRenderingMetrics::defaultValue;
    std::optional<AnimatingModel::Preset> preset_;
    AnnotationCanvasSettings settings_;
    std::string sessionID_;
    std::function<void()> didSelectCanvas_;

    std::optional<SymbolRenderingInfo> info_;
    std::optional<UnifiedSymbolAnnotation> renderedAnnotation_;
    // A rendering put off while hidden, and whether it is forced.
    bool renderPending_ = false;
    bool pendingForce_ = false;
    // The symbol as last drawn, over what its layers cover: hovering,
    // selecting and rubber bands repaint only what lies over it.
    std::optional<OffscreenSymbol> symbolImage_;
    // Each layer as last drawn: an edit draws again only the layers it changed.
    KeptLayerDrawings keptLayers_;
    std::map<SubpathIndex, Platform::GkPathPtr> subpathsByIndex_;
    std::vector<CanvasSubpath> subpaths_;
    // The subpaths in index order (the order wireframes and highlights are drawn in).
    std::map<SubpathIndex, const CanvasSubpath *> subpathsInOrder_;
    int geometryBuilds_ = 0;
    struct Wireframes {
        int geometry = -1;
        QRgb color = 0;
        QImage image;
    } wireframes_;
    SubpathIndexSet hovered_;
    std::optional<QRectF> marquee_;
    SubpathIndexSet marqueePicked_;
    std::optional<QPointF> pressPoint_;
    std::optional<SubpathIndex> pressedSubpath_;
    bool dragged_ = false;
    bool marqueePicksSubpaths_ = true;
    QMenu *menu_ = nullptr;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
