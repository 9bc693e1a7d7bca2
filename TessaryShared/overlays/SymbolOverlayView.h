// The overlay that the editing canvas of a custom symbol lays over the symbol
// while it is edited: from back to front the path vertices, the rotation
// anchor and, while the draw-annotation editor is on, the tie editor. And its
// read-only companion for animation previews, which shows the rotate
// effect's anchor and the draw effects' ties without taking any input.
//
// Hosting: the canvas makes the overlay a child covering the content it
// draws the symbol in, hands it the symbol-to-overlay transform of its
// current layout (setContext whenever layout, symbol, metrics or rendering
// change) and the path vertices of the model, and handles the clicks that
// the overlay leaves (they reach the canvas, the overlay's parent).
#pragma once

#include "TessaryShared/animation/AnimatingModel.h"
#include "TessaryShared/drawmodel/DrawModel.h"
#include "TessaryShared/overlays/SymbolOverlayContext.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

class PathVerticesView;
class RotationPointView;

struct SymbolOverlaySettings {
    // The canvas sets it for the presets draw on and draw off with a layer selected.
    bool showDrawAnnotationEditor = false;
    friend bool operator==(const SymbolOverlaySettings &, const SymbolOverlaySettings &) = default;
};

class SymbolOverlayView final : public QWidget {
public:
    SymbolOverlayView(std::shared_ptr<SymbolOverlayViewModel> viewModel, SymbolOverlayContext context,
                      QWidget *parent = nullptr);
    ~SymbolOverlayView() override;

    const std::shared_ptr<SymbolOverlayViewModel> &viewModel() const { return viewModel_; }
    const SymbolOverlayContext &context() const { return context_; }
    void setContext(SymbolOverlayContext context);
    // In symbol coordinates, from the model's pathVertices().
    void setPathVertices(std::vector<GkPoint> pathVertices);
    void setSettings(SymbolOverlaySettings settings);
    const SymbolOverlaySettings &settings() const { return settings_; }
    // Handed to the tie editor.
    void setShowAdvancedControls(bool show) { showAdvancedControls_ = show; }
    bool showAdvancedControls() const { return showAdvancedControls_; }

    // The tie editor, laid over the other layers (the overlay owns it); shown
    // only while the settings ask for it.
    void setTieEditor(QWidget *tieEditor);
    QWidget *tieEditor() const { return tieEditor_; }

    PathVerticesView *pathVerticesView() const { return pathVertices_; }
    RotationPointView *rotationPointView() const { return rotationPoint_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
    SymbolOverlayContext context_;
    SymbolOverlaySettings settings_;
    bool showAdvancedControls_ = false;
    PathVerticesView *pathVertices_;
    RotationPointView *rotationPoint_;
    QPointer<QWidget> tieEditor_;
};

// One tie the read-only overlay shows, with the arrows of a start tie.
struct ReadOnlyTie {
    std::string layerID;
    RailRoadTie tie;
    std::optional<std::vector<double>> angles;
};

class SymbolOverlayReadOnlyView final : public QWidget {
public:
    // Draws one tie in the overlay's coordinates (the tie view's drawing).
    using TiePainter = std::function<void(QPainter &, const ReadOnlyTie &, const GkAffineTransform &)>;

    struct Content {
        std::optional<OverlayDocument> document;
        GkAffineTransform transform = GkAffineTransformIdentity;
        SymbolRenderingMetrics metrics;
        std::shared_ptr<const DrawModel> drawModel;
        // Symbol coordinates.
        std::optional<GkPoint> rotationAnchorPoint;
        AnimatingModel::Preset preset = AnimatingModel::Preset::appear;
        RenderingModel renderingModel;
    };

    explicit SymbolOverlayReadOnlyView(Content content, QWidget *parent = nullptr);

    void setContent(Content content);
    const Content &content() const { return content_; }
    void setTiePainter(TiePainter painter);

    // The anchor in overlay coordinates, while the preset is rotate and an anchor is given.
    std::optional<QPointF> shownAnchor() const;
    // Every tie of every layer at the metrics' master, while the preset is a
    // draw effect and a draw model is given; a start tie carries its arrows.
    std::vector<ReadOnlyTie> shownTies() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Content content_;
    TiePainter tiePainter_;
    std::vector<ReadOnlyTie> ties_;
};

} // namespace TessaryShared
