// Drawing rendering information into a painter: fills, erasers and
// clear-behind layers, automatic gradients, the glow, animation adjustments,
// slash masks, partial outlines for variable draw and the exploded view.
//
// Layers are composited through antialiased offscreen coverage masks, our
// own bitmaps drawn without the window toolkit's painting library; only the
// entry points taking a painter composite the result onto the toolkit's
// device. Vector output goes through SymbolImages' path-based road.
#pragma once

#include "TessaryShared/animation/LayerAnimationAdjustments.h"
#include "TessaryShared/animation/SymbolAnimation.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawing/TransparencyLayer.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "TessaryShared/rendering/SystemColors.h"
#include "VexillaLib/paths/ClipStrokeKeyframe.h"
#include "platform/geometry/GkPathPtr.h"
#include "platform/raster/Raster.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QPainter;

namespace TessaryShared {

// The clip-stroke keyframes of one variable-draw layer at the rendered
// weight, or none. Supplied by the draw-guide model
// (SymbolDrawing::clipStrokeKeyframes unless replaced); without a supplier
// every layer is drawn whole.
struct ClipStrokeKeyframesQuery {
    const ConstructedLayer<SymbolRenderingInfo::Operation> *layer = nullptr;
    GkPathRef layerPath = nullptr;
    const SymbolRenderingInfo *renderingInfo = nullptr;
    SymbolRenderingMetrics metrics;
    GkRect metricsRect{};
    std::int64_t motionGroup = 0;
    std::vector<std::int64_t> variableDrawMotionGroups;
    UnifiedSymbolAnnotation::VariableColorOrder variableColorOrder = UnifiedSymbolAnnotation::VariableColorOrder::frontToBack;
    DrawCache *drawCache = nullptr;
};
using ClipStrokeKeyframesFunction =
    std::function<std::optional<std::vector<VexillaLib::PathTypes::RawClipStrokeKeyframe>>(const ClipStrokeKeyframesQuery &)>;

// Where a symbol is drawn: what drawing reaches on the device, the
// transform from the drawing's coordinates to the device's logical ones and
// the opacity of the whole.
struct DrawingTarget {
    DeviceReach reach;
    GkAffineTransform transform = GkAffineTransformIdentity;
    double opacity = 1;
};

// A symbol drawn offscreen for a device, ready to be composited: its image
// covers what the symbol's layers reach on the device.
struct OffscreenSymbol {
    TransparencyLayer area;
    Platform::RasterImage image;
    double opacity = 1;

    // Composites it where it was drawn for (the painter's transform set aside).
    void draw(QPainter &onto) const;
    // Composites it into an image of the device it was drawn for.
    void draw(Platform::RasterImage &onto) const;
};

// The layers of a symbol as the last still rendering through it drew them,
// each with the images it composited: a layer whose drawing, paint and place
// on the device are unchanged is composited again from those images instead
// of being drawn anew, so an edit of one layer redraws that layer only. The
// result is the same, pixel for pixel. Animated or exploded renderings,
// layers drawn variably, and layers past a budget of memory are drawn anew
// every time.
class KeptLayerDrawings {
public:
    KeptLayerDrawings();
    ~KeptLayerDrawings();
    KeptLayerDrawings(const KeptLayerDrawings &) = delete;
    KeptLayerDrawings &operator=(const KeptLayerDrawings &) = delete;

    // How many layers the last rendering through it drew anew.
    int lastRedrawnLayers() const;
    // Lets the images go (they are made again when next drawn).
    void clear();

    struct State;
    State &state() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

struct GraphicsContextRenderableSymbol {
    struct Animation {
        SymbolAnimation animation;
        LayerAnimationAdjustments::Request::SymbolKey symbol = LayerAnimationAdjustments::Request::SymbolKey::first;
        double time = 0;
    };

    SymbolRenderingInfo renderingInfo;
    SystemAppearance::Mode defaultSystemAppearanceMode = SystemAppearance::Mode::light;
    std::optional<Animation> animation;
    ClipStrokeKeyframesFunction clipStrokeKeyframes;

    // Keyframes from the layers' draw guides.
    GraphicsContextRenderableSymbol(SymbolRenderingInfo renderingInfo, SystemAppearance::Mode defaultSystemAppearanceMode,
                                    std::optional<Animation> animation = std::nullopt);

    // Draws with the painter's current transform and opacity; leaves the
    // painter's state as it found it. explodeRatio 0 draws the symbol flat.
    // Without a draw cache each layer that needs one makes its own.
    void render(QPainter &into, double explodeRatio = 0, std::shared_ptr<DrawCache> drawCache = nullptr) const;
    // Draws into an image (at its pixel ratio) through `transform`.
    void render(Platform::RasterImage &into, const GkAffineTransform &transform, double explodeRatio = 0,
                std::shared_ptr<DrawCache> drawCache = nullptr) const;
    // What render() composites, drawn but kept: none when nothing shows.
    // With kept drawings, unchanged layers are taken from them and every
    // layer drawn is kept in them for the next rendering.
    std::optional<OffscreenSymbol> renderOffscreen(const QPainter &into, double explodeRatio = 0,
                                                   std::shared_ptr<DrawCache> drawCache = nullptr,
                                                   KeptLayerDrawings *kept = nullptr) const;
    std::optional<OffscreenSymbol> renderOffscreen(const DrawingTarget &into, double explodeRatio = 0,
                                                   std::shared_ptr<DrawCache> drawCache = nullptr,
                                                   KeptLayerDrawings *kept = nullptr) const;
};

// A resolved paint: plain colour, eraser amount, or the glow.
struct LayerPaint {
    struct Color {
        GkColor color;
        friend bool operator==(const Color &, const Color &) = default;
    };
    struct Erase {
        double amount = 1;
        friend bool operator==(const Erase &, const Erase &) = default;
    };
    struct Glow {
        friend bool operator==(const Glow &, const Glow &) = default;
    };
    std::variant<Color, Erase, Glow> value;
    friend bool operator==(const LayerPaint &, const LayerPaint &) = default;
};

namespace SymbolDrawing {
// The variable-draw keyframes of the query's layer from its railroad ties at
// the rendered weight (interpolated at weights without ties of their own):
// none without a tie store or without variable draw; an empty list where no
// tie can be used, so that the layer is drawn whole.
std::optional<std::vector<VexillaLib::PathTypes::RawClipStrokeKeyframe>>
clipStrokeKeyframes(const ClipStrokeKeyframesQuery &query);

// The paint of a layer's draw mode, or of an animation's mix of two.
LayerPaint resolvePaint(const SymbolRenderingInfo::Operation::DrawMode &mode,
                        SystemAppearance::Mode defaultSystemAppearanceMode);
LayerPaint resolvePaint(const ValueAnimationUnmixed<SymbolRenderingInfo::Operation::DrawMode> &mix,
                        SystemAppearance::Mode defaultSystemAppearanceMode);

// The triangle cut off the bounding box's low corner by the 45° line
// x + y = point.x + point.y.
Platform::GkPathPtr slashMaskTriangle(GkRect box, GkPoint point);

// The start and end of a layer's automatic gradient over rect for an angle in
// whole degrees (0 runs top to bottom).
std::pair<GkPoint, GkPoint> gradientEndPoints(GkRect rect, std::int64_t angleDegrees);
} // namespace SymbolDrawing

} // namespace TessaryShared
