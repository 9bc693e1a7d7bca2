/*
 * Rasterizes a layered symbol into an offscreen image and, for direct rendering, draws that image
 * onto a target. A rendering first places every layer (transform, coverage, bounds), sizes the
 * symbol's image from the united bounds, then shades each layer's coverage mask and composites the
 * results in layer order. An animation, if present, is asked for adjustments to the whole symbol
 * and to single layers. KeptLayerDrawings carries resolved shapes, masks and finished layer images
 * between renderings: beginRendering discards what no longer applies before any lookup, and
 * endRendering makes the new entries current.
 */
#include "TessaryShared/drawing/SymbolDrawing.h"

#include "TessaryShared/annotation/LayerSetMerge.h"
#include "TessaryShared/drawing/TransparencyLayer.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/PathClipping.h"
#include "platform/geometry/PathOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace TessaryShared {

using Platform::GkPathPtr;
using Operation = SymbolRenderingInfo::Operation;
using DrawMode = Operation::DrawMode;
using DrawnLayer = ConstructedLayer<Operation>;
using Request = LayerAnimationAdjustments::Request;
using Platform::RasterImage;
using Platform::Raster::Blend;

LayerPaint SymbolDrawing::resolvePaint(const DrawMode &mode, SystemAppearance::Mode defaultSystemAppearanceMode)
{
    if (auto amount = mode.eraseAmount())
        return {LayerPaint::Erase{*amount}};
    // The dereference counts on a mode without an erase amount having a fill colour.
    const ColorDescriptor &descriptor = *mode.fillColor();
    // This one colour name is painted from an image and not as a flat colour, so it becomes a
    // Glow, which carries no colour value.
    if (const ColorName *name = descriptor.colorName(); name && *name == ColorName::sentira)
        return {LayerPaint::Glow{}};
    return {LayerPaint::Color{descriptor.gkColor(defaultSystemAppearanceMode)}};
}

// Two erasers or two fills are interpolated linearly: erase amounts 0.2 and 0.6 at t = 0.25 give
// 0.3. An eraser mixed with a fill, or colours that do not convert to sRGB, cannot be blended this
// way, so the second mode is used whole, whatever t is.
LayerPaint SymbolDrawing::resolvePaint(const ValueAnimationUnmixed<DrawMode> &mix,
                                       SystemAppearance::Mode defaultSystemAppearanceMode)
{
    const double t = mix.amount;
    auto first = mix.first.eraseAmount(), second = mix.second.eraseAmount();
    if (first && second)
        return {LayerPaint::Erase{*first + (*second - *first) * t}};
    if (mix.first.isFill() && mix.second.isFill()) {
        // Both colours go to sRGB first so that their components mean the same thing and can be
        // mixed one by one, alpha included.
        auto a = mix.first.fillColor()->gkColor(defaultSystemAppearanceMode).convertedToSRGB();
        auto b = mix.second.fillColor()->gkColor(defaultSystemAppearanceMode).convertedToSRGB();
        if (a && b) {
            const std::array<double, 4> ca{a->components[0], a->components[1], a->components[2], a->alpha};
            const std::array<double, 4> cb{b->components[0], b->components[1], b->components[2], b->alpha};
            std::array<double, 4> mixed{};
            for (std::size_t i = 0; i < 4; ++i)
                mixed[i] = ca[i] + (cb[i] - ca[i]) * t;
            return {LayerPaint::Color{GkColor::sRGB(mixed[0], mixed[1], mixed[2], mixed[3])}};
        }
    }
    return SymbolDrawing::resolvePaint(mix.second, defaultSystemAppearanceMode);
}

// The long side of the triangle lies on the line x + y = s through the point, and the right angle
// sits at the box's origin. For an origin of (0, 0) and the point (3, 4), s is 7 and the corners
// are (0, 7), (7, 0) and (0, 0). The box's size plays no part; a point on the line through the
// origin itself gives a triangle without area.
GkPathPtr SymbolDrawing::slashMaskTriangle(GkRect box, GkPoint point)
{
    const double s = point.x + point.y;
    const double minX = box.origin.x, minY = box.origin.y;
    Platform::GkMutablePathPtr path;
    path.moveTo(minX, s - minX);
    path.lineTo(s - minY, minY);
    path.lineTo(minX, minY);
    path.close();
    return path.snapshot();
}

// The two ends are found in opposite directions, 90 degrees to either side of the angle, as
// fractions of the rectangle. A unit point (0.5, 1) in a rectangle at (10, 20) sized 100 by 40
// lands on (60, 60).
std::pair<GkPoint, GkPoint> SymbolDrawing::gradientEndPoints(GkRect rect, std::int64_t angleDegrees)
{
    const double radians = std::numbers::pi / 180.0;
    const UnitPoint p = unitPoint(static_cast<double>(angleDegrees + 90) * radians);
    const UnitPoint q = unitPoint(static_cast<double>(angleDegrees - 90) * radians);
    const double minX = rect.origin.x, minY = rect.origin.y, w = rect.size.width, h = rect.size.height;
    return {GkPoint{minX + p.x * w, minY + p.y * h}, GkPoint{minX + q.x * w, minY + q.y * h}};
}

// An empty result tells layerCoverage to show the layer whole. It comes back when a pointer of the
// query is missing or when the layer has no ties or does not enable variable drawing.
std::optional<std::vector<VexillaLib::PathTypes::RawClipStrokeKeyframe>>
SymbolDrawing::clipStrokeKeyframes(const ClipStrokeKeyframesQuery &query)
{
    if (!query.layer || !query.layerPath || !query.renderingInfo || !query.drawCache)
        return std::nullopt;
    const Operation &operation = query.layer->info;
    if (!operation.drawRailRoadTies || !operation.enableVariableDraw)
        return std::nullopt;
    const SymbolRenderingInfo &info = *query.renderingInfo;
    const std::vector<RailRoadTie> ties =
        tiesAtMetrics(*operation.drawRailRoadTies, query.metrics, query.layer->shape.subpathIndicesIfAny(),
                      info.interpolatableSymbolPathStore, info.symbolPath, *query.drawCache);
    const VariableDrawSlicing slicing{
        query.motionGroup, query.variableDrawMotionGroups,
        query.variableColorOrder == UnifiedSymbolAnnotation::VariableColorOrder::backToFront};
    return variableDrawKeyframes(ties, query.layerPath, query.metricsRect, slicing, *query.drawCache);
}

// The keyframe function is a replaceable member that starts out as the static one above;
// layerCoverage tests it and skips variable drawing when it is empty.
GraphicsContextRenderableSymbol::GraphicsContextRenderableSymbol(SymbolRenderingInfo renderingInfo,
                                                                 SystemAppearance::Mode defaultSystemAppearanceMode,
                                                                 std::optional<Animation> animation)
    : renderingInfo(std::move(renderingInfo)), defaultSystemAppearanceMode(defaultSystemAppearanceMode),
      animation(std::move(animation)), clipStrokeKeyframes(&SymbolDrawing::clipStrokeKeyframes)
{
}

namespace {

// t1 then t2.
GkAffineTransform operator*(const GkAffineTransform &t1, const GkAffineTransform &t2)
{
    return GkAffineTransformConcat(t1, t2);
}

// Decides whether a kept mask or layer image still sits in the same place and may be reused.
bool operator==(const GkAffineTransform &t1, const GkAffineTransform &t2)
{
    return GkAffineTransformEqualToTransform(t1, t2);
}

// The bounds of a rectangle's corners mapped by t.
QRectF mapRect(const GkAffineTransform &t, const QRectF &rect)
{
    // All four corners are mapped because a rotation or skew can make any of them the outermost
    // one.
    const GkPoint corners[4] = {{rect.left(), rect.top()}, {rect.right(), rect.top()},
                                {rect.left(), rect.bottom()}, {rect.right(), rect.bottom()}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const GkPoint p = GkPointApplyAffineTransform(corners[i], t);
        // The first corner sets the extremes. Starting from the zeros would pull the origin into
        // the box: corners with x from 5 to 9 would give a left edge of 0.
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

// Where a path may draw on the device (every point's bounds, control points
// included); none for a path without elements.
std::optional<QRectF> deviceBounds(const GkAffineTransform &transform, GkPathRef path)
{
    const GkRect box = GkPathGetPathBoundingBox(path);
    if (GkRectIsNull(box))
        return std::nullopt;
    return mapRect(transform, QRectF(box.origin.x, box.origin.y, box.size.width, box.size.height));
}

// An absent rectangle adds nothing, and the first present one is taken as it is, so a total stays
// absent until something really covers an area.
void unite(std::optional<QRectF> &into, const std::optional<QRectF> &more)
{
    if (more)
        into = into ? into->united(*more) : *more;
}

// What a composite may cover: what its adding steps cover (subtracting ones
// only take away).
std::optional<QRectF> shapeBounds(const GkAffineTransform &transform, const ConstructedShape &shape,
                                  const std::vector<GkPathPtr> &subpaths)
{
    // A shape either resolves to one path or has steps, and the dereference below relies on that.
    // The result may be larger than what remains after subtraction, which costs some pixels but
    // cuts nothing off.
    if (auto path = shape.resolvePath(subpaths))
        return deviceBounds(transform, path->get());
    std::optional<QRectF> bounds;
    for (const ShapeConstructor &step : *shape.stepsIfAny())
        if (step.action != ShapeConstructor::Action::subtract)
            unite(bounds, shapeBounds(transform, step.source, subpaths));
    return bounds;
}

// Coverage as alpha: the path filled in opaque black (non-zero winding).
void fillCoverage(RasterImage &target, const GkAffineTransform &transform, GkPathRef path, Blend blend)
{
    // The black never shows: shade later replaces the colour and uses the alpha alone. The blend
    // decides whether the path adds to the coverage (sourceOver) or takes from it
    // (destinationOut).
    Platform::Raster::fillPath(target, path, &transform, Platform::FillRule::nonZero, Platform::opaqueBlack, blend);
}

// Draws an image of the same layer over another.
void drawImage(RasterImage &target, const RasterImage &source, Blend blend, double opacity = 1)
{
    Platform::Raster::drawImage(target, source, 0, 0, blend, opacity);
}

// The coverage of a shape: its subpaths filled, or the steps of a composite
// applied in order (subtract removes), nested composites in their own layers.
RasterImage shapeCoverage(const TransparencyLayer &area, const GkAffineTransform &transform,
                          const ConstructedShape &shape, const std::vector<GkPathPtr> &subpaths)
{
    RasterImage image = area.blank();
    if (auto path = shape.resolvePath(subpaths)) {
        fillCoverage(image, transform, path->get(), Blend::sourceOver);
        return image;
    }
    // The order of the steps matters: add A, subtract B, add C leaves C complete even where B
    // overlaps it.
    for (const ShapeConstructor &step : *shape.stepsIfAny()) {
        const auto mode = step.action == ShapeConstructor::Action::subtract ? Blend::destinationOut : Blend::sourceOver;
        // A composite step is built in a blank image first. Filled straight into this one, its own
        // subtracting steps would also cut into what earlier steps drew here.
        if (auto path = step.source.resolvePath(subpaths))
            fillCoverage(image, transform, path->get(), mode);
        else
            drawImage(image, shapeCoverage(area, transform, step.source, subpaths), mode);
    }
    return image;
}

// An empty answer, also the one given without an animation, means that nothing is adjusted. The
// request points at the rendering info without owning it.
std::optional<LayerAnimationAdjustments> ask(const std::optional<GraphicsContextRenderableSymbol::Animation> &animation,
                                             const SymbolRenderingInfo &info, Request::LayerKey layer)
{
    if (!animation)
        return std::nullopt;
    Request request{animation->symbol, layer, &info};
    return animation->animation.runtime.value(request, animation->time);
}

// The weight picks which set of ties is counted, so the same layer can be a candidate at one
// weight and not at another.
bool isVariableDrawCandidate(const Operation &info, MainWeight weight)
{
    return info.drawRailRoadTies && info.enableVariableDraw && (*info.drawRailRoadTies)[weight].ties.size() >= 2;
}

struct PlacedLayer;

// Lives for one rendering. It holds references to the symbol, its info and the subpath list, so it
// must not outlast them.
struct LayerContext {
    const GraphicsContextRenderableSymbol &symbol;
    const SymbolRenderingInfo &info;
    const std::vector<GkPathPtr> &subpaths;
    GkRect symbolBox; // tight
    std::shared_ptr<DrawCache> drawCache;
    // The path of the layer's shape at the index (none for a composite); by
    // default resolved from the subpaths.
    std::function<std::optional<GkPathPtr>(const ConstructedShape &, std::size_t)> resolveShape;
    // The coverage of a placed layer over the area through the transform; by
    // default rasterized anew.
    std::function<RasterImage(const PlacedLayer &, const TransparencyLayer &, const GkAffineTransform &)>
        coverageMask;

    std::optional<GkPathPtr> resolve(const ConstructedShape &shape, std::size_t index) const
    {
        return resolveShape ? resolveShape(shape, index) : shape.resolvePath(subpaths);
    }
};

// What a layer covers, known before anything is drawn: the whole (one path,
// or a composite shape), and when the layer draws variably its drawn part,
// shown over the whole at 30 %.
struct LayerCoverage {
    // layerCoverage sets either path or shape; bounds and mask dereference shape untested when
    // there is no path. The shape belongs to the layer in the rendering info, not to this struct.
    std::optional<GkPathPtr> path;
    const ConstructedShape *shape = nullptr; // when there is no path
    std::optional<GkPathPtr> drawn;

    std::optional<QRectF> bounds(const GkAffineTransform &transform, const std::vector<GkPathPtr> &subpaths) const
    {
        std::optional<QRectF> result =
            path ? deviceBounds(transform, path->get()) : shapeBounds(transform, *shape, subpaths);
        if (drawn)
            unite(result, deviceBounds(transform, drawn->get())); // round caps reach past the outline
        return result;
    }

    RasterImage mask(const TransparencyLayer &area, const GkAffineTransform &transform,
                     const std::vector<GkPathPtr> &subpaths) const
    {
        // The area's image has to reach as far as bounds says, or the coverage drawn here is cut
        // off at its edge.
        RasterImage whole;
        if (path) {
            whole = area.blank();
            fillCoverage(whole, transform, path->get(), Blend::sourceOver);
        } else {
            whole = shapeCoverage(area, transform, *shape, subpaths);
        }
        if (!drawn)
            return whole;
        // The faded whole and the drawn part need an image of their own, as fading applies to one
        // of them. Where the drawn part is opaque it hides the 0.3 beneath; at an edge it covers
        // by half, the alpha is 0.5 + 0.3 * 0.5 = 0.65.
        RasterImage mask = area.blank();
        drawImage(mask, whole, Blend::sourceOver, 0.3);
        fillCoverage(mask, transform, drawn->get(), Blend::sourceOver);
        return mask;
    }
};

// Picks the outline first and then, if the layer draws variably, adds the drawn part. Each early
// return leaves drawn unset, and the layer then appears at full coverage, not at 30 %.
LayerCoverage layerCoverage(const LayerContext &context, const DrawnLayer &layer, std::size_t index,
                            const std::optional<LayerAnimationAdjustments> &adjustments)
{
    const SymbolRenderingInfo &info = context.info;
    LayerCoverage whole;
    // An animation's path wins over the layer's own shape. With kept state behind it, resolve also
    // records the shape for the next rendering, so a layer with an animated path leaves no entry
    // there.
    if (adjustments && adjustments->path)
        whole.path = *adjustments->path;
    else if (auto path = context.resolve(layer.shape, index))
        whole.path = std::move(*path);
    else
        whole.shape = &layer.shape;

    // Metrics that match no main weight are treated as regular when the ties are counted.
    const MainWeight weight = MainWeight::fromMetrics(info.symbolPath.metrics()).value_or(MainWeight::regular);
    const auto &layers = info.constructedLayerSet().layers;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (isVariableDrawCandidate(layers[i].info, weight))
            candidates.push_back(i);
    if (candidates.empty())
        return whole;

    // The request counts positions among the candidates and not among all layers: with candidates
    // 1, 3 and 4, layer 3 has position 1. A layer that is no candidate asks with position 0. An
    // answer that brings a path ends variable drawing for this layer.
    auto found = std::find(candidates.begin(), candidates.end(), index);
    const auto position = found == candidates.end() ? 0 : static_cast<std::int64_t>(found - candidates.begin());
    if (auto answer = ask(context.symbol.animation, info,
                          Request::LayerKey::individualLayer(layer.info.motionGroup, position));
        answer && answer->path)
        return whole;

    // The symbol's default stands in for a layer mode of default_, but not for a missing mode,
    // which ends at the test below.
    std::optional<VariableMode> mode = layer.info.variableMode;
    if (mode == VariableMode::default_ && info.annotation.defaultVariableRendering)
        mode = info.annotation.defaultVariableRendering;
    const SubpathIndexSet *indices = layer.shape.subpathIndicesIfAny();
    // A composite shape has no subpath indices to match with ties, so it is shown whole like a
    // layer without an amount.
    if (mode != VariableMode::draw || !layer.info.variableDrawAmount || !indices || !context.symbol.clipStrokeKeyframes)
        return whole;

    GkPathPtr layerPath = *layer.shape.resolvePath(context.subpaths);
    DrawCache *cache = context.drawCache.get();
    std::shared_ptr<DrawCache> ownCache;
    // Without a cache from the caller, this one serves a single call; ownCache keeps it alive
    // while the query holds its raw pointer.
    if (!cache) {
        ownCache = std::make_shared<DrawCache>();
        cache = ownCache.get();
    }
    ClipStrokeKeyframesQuery query;
    query.layer = &layer;
    query.layerPath = layerPath.get();
    query.renderingInfo = &info;
    query.metrics = info.symbolPath.metrics();
    query.metricsRect = info.symbolPath.metricsRect();
    query.motionGroup = layer.info.motionGroup;
    // The motion groups of all candidates go in, in layer order, because the slicing covers the
    // variable layers together and not just this one.
    for (std::size_t candidate : candidates)
        query.variableDrawMotionGroups.push_back(layers[candidate].info.motionGroup);
    query.variableColorOrder = info.annotation.variableColorOrder;
    query.drawCache = cache;
    auto keyframes = context.symbol.clipStrokeKeyframes(query);
    if (!keyframes || keyframes->empty())
        return whole;

    const VexillaLib::Path::ClipStrokeKeyframeStore store{*keyframes};
    const VexillaLib::Path core = VexillaLib::Path::from(layerPath.get(), store);
    // The amount is a fraction of the stroke, so 1.4 counts as 1 and -0.2 as 0.
    const float amount = std::clamp(layer.info.variableDrawAmount->floatValue, 0.0f, 1.0f);
    const VexillaLib::Path drawn =
        VexillaLib::clipped(core, amount, 0, Platform::LineCap::round, false, VexillaLib::Path::RawClipStrokeFlags{});
    // Set for an amount of 0 as well. The mask then goes through the 30 % path, and
    // renderOffscreen keeps no image of this layer.
    whole.drawn = drawn.gkPath();
    return whole;
}

// Keeps (slashMaskTo) or removes (slashMaskFrom) the triangle of the slash.
void applySlashMask(RasterImage &mask, const GkAffineTransform &transform,
                    const LayerAnimationAdjustments::SpecialTreatment &slash, GkRect box)
{
    // The triangle is in the symbol's coordinates and goes through the layer's transform, so the
    // slash moves with the layer. The two kinds are complements: what one keeps, the other
    // removes.
    GkPathPtr triangle = SymbolDrawing::slashMaskTriangle(box, slash.point);
    if (slash.kind == LayerAnimationAdjustments::SpecialTreatment::Kind::slashMaskTo)
        Platform::Raster::maskWithPath(mask, triangle.get(), &transform);
    else
        fillCoverage(mask, transform, triangle.get(), Blend::destinationOut);
}

// The glow tile: the framework's glow image scaled into the symbol's box,
// centred on a square of the box's diagonal.
std::optional<RasterImage> glowTile(double w, double h, double d)
{
    // The side is the diagonal rounded up. A box of 30 by 40 has a diagonal of 50, so the tile is
    // 50 by 50 and the image sits at (10, 5) inside it. Without the framework's image nothing is
    // drawn, yet a tile is still returned.
    const int side = static_cast<int>(std::ceil(d));
    if (side <= 0 || side > 16384)
        return std::nullopt;
    RasterImage tile(side, side);
    if (tile.isNull())
        return std::nullopt;
    if (const auto &resource = FrameworkResources::rasterImage("sentira-gradient"); resource && !resource->isNull())
        Platform::Raster::drawImageScaled(tile, *resource, GkRect{{std::abs(d - w) / 2, std::abs(d - h) / 2}, {w, h}});
    return tile;
}

// Fills the mask's coverage with the paint (source-in keeps coverage as
// alpha); a gradient's band, when given, first cuts away what lies beyond
// its ends.
void shade(RasterImage &coverage, const GkAffineTransform &transform, const Platform::Raster::Paint &paint,
           GkPathRef band = nullptr)
{
    // The band cuts the mask before the shading, so that the gradient's end colours do not run on
    // past its ends.
    if (band)
        Platform::Raster::maskWithPath(coverage, band, &transform);
    Platform::Raster::shade(coverage, paint, transform);
}

// What a gradient without extension paints: the band between the lines
// through its ends, across it.
GkPathPtr gradientBand(GkPoint start, GkPoint end)
{
    // The direction across is the direction along turned by 90 degrees and stretched to a million
    // units, far enough to pass the symbol on both sides. From (0, 0) to (0, 10) the band spans x
    // from -1e6 to 1e6 and y from 0 to 10.
    const double alongX = end.x - start.x, alongY = end.y - start.y;
    const double length = std::hypot(alongX, alongY);
    // Ends that coincide give no direction and would divide by zero; the null path tells the
    // caller to paint nothing.
    if (length <= 0 || !std::isfinite(length))
        return {};
    const double acrossX = -alongY / length * 1e6, acrossY = alongX / length * 1e6;
    Platform::GkMutablePathPtr band;
    band.moveTo(start.x + acrossX, start.y + acrossY);
    band.lineTo(end.x + acrossX, end.y + acrossY);
    band.lineTo(end.x - acrossX, end.y - acrossY);
    band.lineTo(start.x - acrossX, start.y - acrossY);
    band.close();
    return band.snapshot();
}

// A layer as it will be drawn, in the device's logical coordinates: where it
// lies, how it is painted and what it covers.
struct PlacedLayer {
    // Points into the rendering info's layer list, which has to stay unchanged until the rendering
    // is done.
    const DrawnLayer *layer = nullptr;
    std::size_t index = 0;
    std::optional<LayerAnimationAdjustments> adjustments;
    GkAffineTransform transform = GkAffineTransformIdentity;
    // Kept apart from transform so that an animation can move the outline while its colours or
    // gradient stay in place.
    GkAffineTransform paintTransform = GkAffineTransformIdentity;
    LayerCoverage coverage;
    // Absent when the layer covers nothing; renderOffscreen then passes over it.
    std::optional<QRectF> bounds;
};

// Transforms are put in front of what came before, so a point meets the layer's animation first,
// then the exploded view, then the whole symbol's transform, then the target's.
PlacedLayer placeLayer(const LayerContext &context, const DrawnLayer &layer, std::size_t index, double explodeRatio,
                       const GkAffineTransform &base, const std::optional<LayerAnimationAdjustments> &whole)
{
    const GraphicsContextRenderableSymbol &symbol = context.symbol;
    const SymbolRenderingInfo &info = context.info;
    PlacedLayer placed;
    placed.layer = &layer;
    placed.index = index;
    // This request carries the layer's index in the whole list, unlike the one in layerCoverage,
    // which carries its position among the candidates.
    placed.adjustments = ask(symbol.animation, info,
                             Request::LayerKey::individualLayer(layer.info.motionGroup, static_cast<std::int64_t>(index)));
    const auto &adjustments = placed.adjustments;

    GkAffineTransform transform = base;
    if (explodeRatio > 0) {
        // Each step applies before what came so far, in the layer's own coordinates.
        const double e = explodeRatio;
        // Spreads the layers around the second one: the factor is 1 for layer 0, 0 for layer 1 and
        // -1 for layer 2. With a point size of 100 and a ratio of 1 these are shifts of 10, 0 and
        // -10 units.
        const double c = 1.0 - static_cast<double>(index);
        const SymbolPath &path = info.symbolPath;
        const double advance = path.advance(), capHeight = path.capHeight();
        // Read from the bottom up, a point is moved so that the symbol's centre lies at the
        // origin, turned, flattened, moved back and then shifted by its layer's step. A ratio of 1
        // turns by 45 degrees and halves the height. Centring first keeps the symbol from swinging
        // around its baseline origin.
        transform = GkAffineTransformMakeTranslation(0, c * path.metrics().pointSize / 10 * e) * transform;
        transform = GkAffineTransformMakeTranslation(advance / 2, -capHeight / 2) * transform;
        transform = GkAffineTransformMakeScale(1, 1 - e / 2) * transform;
        transform = GkAffineTransformMakeRotation(45 * e * std::numbers::pi / 180) * transform;
        transform = GkAffineTransformMakeTranslation(-advance / 2, capHeight / 2) * transform;
    }
    if (adjustments && adjustments->transform)
        transform = *adjustments->transform * transform;
    placed.transform = transform;

    GkAffineTransform paintTransform = transform;
    // Strips the animation from the paint, the layer's part before the whole's, since that is the
    // order in which they stand at the front. Without the exploded view, transform is layer *
    // whole * base; the first inverse leaves whole * base and the second leaves base.
    if (symbol.animation && !symbol.animation->animation.options.transformPaints) {
        if (adjustments && adjustments->transform)
            paintTransform = GkAffineTransformInvert(*adjustments->transform) * paintTransform;
        if (whole && whole->transform)
            paintTransform = GkAffineTransformInvert(*whole->transform) * paintTransform;
    }
    placed.paintTransform = paintTransform;
    placed.coverage = layerCoverage(context, layer, index, adjustments);
    // Measured with the outline's transform and not the paint's, since the coverage decides where
    // pixels can appear.
    placed.bounds = placed.coverage.bounds(transform, context.subpaths);
    return placed;
}

// One image of a layer composited into the symbol's image.
struct LayerComposite {
    // The mode and opacity stay beside the image and take effect when it is composited, so a kept
    // image can be replayed without drawing it again.
    RasterImage image;
    Blend mode = Blend::sourceOver;
    double opacity = 1;
};

LayerPaint layerPaint(const GraphicsContextRenderableSymbol &symbol, const PlacedLayer &placed)
{
    // An animation's draw mode replaces the layer's own entirely. The choice is made ahead of
    // drawLayer because looking up a kept drawing needs the paint too.
    const auto &adjustments = placed.adjustments;
    return adjustments && adjustments->drawMode
               ? SymbolDrawing::resolvePaint(*adjustments->drawMode, symbol.defaultSystemAppearanceMode)
               : SymbolDrawing::resolvePaint(placed.layer->info.drawMode, symbol.defaultSystemAppearanceMode);
}

// Draws the layer through images of its own over its area (as large as what
// it covers: everything a layer paints, its shading, its eraser, its
// clearing, stays within its coverage), in the order they are composited
// into the symbol's image.
std::vector<LayerComposite> drawLayer(const LayerContext &context, const TransparencyLayer &area,
                                      const PlacedLayer &placed, const LayerPaint &paint, double explodeRatio)
{
    std::vector<LayerComposite> composites;
    const SymbolRenderingInfo &info = context.info;
    const DrawnLayer &layer = *placed.layer;
    const auto &adjustments = placed.adjustments;
    // Continues from the device's coordinates into those of the area's own image, whose origin is
    // generally not the device's.
    const GkAffineTransform transform = placed.transform * area.fromDevice();
    const GkAffineTransform paintTransform = placed.paintTransform * area.fromDevice();
    auto composite = [&](const RasterImage &image, Blend mode, double opacity) {
        composites.push_back({image, mode, opacity});
    };

    RasterImage mask = context.coverageMask ? context.coverageMask(placed, area, transform)
                                            : placed.coverage.mask(area, transform, context.subpaths);
    // The slash cuts the mask before anything is painted, so clearing, paint and eraser plate all
    // respect it.
    if (adjustments && adjustments->specialTreatment)
        applySlashMask(mask, transform, *adjustments->specialTreatment, context.symbolBox);

    // A colour takes the layered opacity here and the glow in its own branch; an eraser leaves it
    // out.
    const std::optional<double> layered = adjustments ? adjustments->layeredOpacity : std::nullopt;
    double opacity = 1;
    if (std::holds_alternative<LayerPaint::Color>(paint.value) && layered)
        opacity *= *layered;
    // Saved for the accent plate at the end, which must not inherit the reduction that the
    // exploded view applies to an eraser.
    const double opacityBeforeBlend = opacity;

    // The shading works on painted, while the untouched mask is needed again below for clearing
    // and for the plate.
    RasterImage painted = mask;
    bool copy = layer.info.clearBehind;
    Blend mode = Blend::sourceOver;
    double eraseAmount = 0;
    if (auto *color = std::get_if<LayerPaint::Color>(&paint.value)) {
        if (info.showGradients && !layer.info.gradientInfo.optOut) {
            GkRect rect = context.symbolBox;
            // Aligned to the layer, the gradient runs over the box of the layer's own path. A
            // composite has no single path and falls back to the symbol's box.
            if (const SubpathIndexSet *indices = layer.shape.subpathIndicesIfAny();
                indices && layer.info.gradientInfo.alignToLayer)
                rect = GkPathGetBoundingBox(layer.shape.resolvePath(context.subpaths)->get());
            auto [start, end] = SymbolDrawing::gradientEndPoints(rect, layer.info.gradientInfo.angle);
            std::vector<GkColor> colors = AutomaticGradient::gradientColorForColor(color->color);
            Platform::Raster::LinearGradient gradient{start, end, {}};
            const double alphaFactor = layered.value_or(1);
            for (std::size_t i = 0; i < colors.size(); ++i) {
                // Stops are spread evenly: three colours sit at 0, 0.5 and 1. A single colour is
                // set to 0 here because the division would be by zero.
                const double offset = colors.size() == 1 ? 0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1);
                gradient.stops.emplace_back(offset, colors[i].withAlpha(colors[i].alpha * alphaFactor).rasterColor());
            }
            // Repeats a single colour at the far end so that the gradient has a stop at both ends.
            if (colors.size() == 1)
                gradient.stops.emplace_back(1, colors[0].withAlpha(colors[0].alpha * alphaFactor).rasterColor());
            const GkPathPtr band = gradientBand(start, end);
            // Without colours or a direction the paint becomes transparent, but a layer that
            // clears behind itself still does so below.
            if (colors.empty() || !band)
                painted.fill(0);
            else
                shade(painted, paintTransform, gradient, band.get());
        } else {
            shade(painted, paintTransform, color->color.rasterColor().premultiplied());
        }
    } else if (auto *erase = std::get_if<LayerPaint::Erase>(&paint.value)) {
        // An eraser takes away by its own alpha. Clearing first would remove everything beneath,
        // whatever the amount.
        copy = false;
        mode = Blend::destinationOut;
        eraseAmount = erase->amount;
        // Under destinationOut the alpha is the share removed: an amount of 0.25 leaves 75 % of
        // what lies beneath where the coverage is full.
        const Platform::RasterColor eraser{0, 0, 0, std::clamp(eraseAmount, 0.0, 1.0)};
        shade(painted, paintTransform, eraser.premultiplied());
        if (explodeRatio > 0)
            opacity *= 1 - explodeRatio / 2;
    } else {
        const SymbolPath &path = info.symbolPath;
        // This box includes control points, unlike the tight symbol box used for gradients, so it
        // can be larger than the visible outline.
        const GkRect box = GkPathGetPathBoundingBox(path.path().get());
        const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
        const double d = std::hypot(w, h);
        auto tile = GkRectIsNull(box) || !std::isfinite(d) ? std::nullopt : glowTile(w, h, d);
        // Shifts the tile so that its image falls back onto the box. For a box of 30 by 40 at the
        // origin the tile starts at (-10, -5), and the image at (10, 5) inside it lands on (0, 0).
        if (tile)
            shade(painted, paintTransform,
                  Platform::Raster::ImagePattern{
                      std::move(*tile), GkAffineTransformMakeTranslation(x - (d - w) / 2, y - (d - h) / 2)});
        else
            painted.fill(0);
        if (layered)
            opacity = *layered;
    }

    if (copy) {
        // Copy blending inside the mask: what lies beneath goes, the paint takes its place.
        composite(mask, Blend::destinationOut, 1);
        // Adding restores exactly what the clearing took at soft edges. With coverage 0.5, opaque
        // paint and an opaque layer beneath, 0.5 remains and 0.5 is added, giving 1; sourceOver
        // would give 0.75 and let a seam show.
        composite(painted, Blend::plus, opacity);
    } else {
        composite(painted, mode, opacity);
    }

    // In the exploded view an eraser also shows as a plate in the accent colour. As the ratio
    // grows the erasing fades and the plate appears: at 0.5 the eraser works at 0.75 and the plate
    // at 0.25.
    if (std::holds_alternative<LayerPaint::Erase>(paint.value) && explodeRatio > 0) {
        RasterImage plate = mask;
        const GkColor accent = PlatformColor::accentColor().resolvedForCurrentAppearance();
        shade(plate, paintTransform, accent.rasterColor().premultiplied());
        composite(plate, Blend::sourceOver, opacityBeforeBlend * explodeRatio / 2);
    }
    return composites;
}

} // namespace

// --- KeptLayerDrawings -------------------------------------------------------------

struct KeptLayerDrawings::State {
    // What a still drawing of a layer reads of it (its motion group, tags and
    // variable thresholds matter to animations only).
    struct Layer {
        ConstructedShape shape;
        bool clearBehind = false;
        GradientInfo gradientInfo;
        LayerPaint paint;
        GkAffineTransform transform = GkAffineTransformIdentity;
        GkAffineTransform paintTransform = GkAffineTransformIdentity;
        // The device pixels of the layer's area; an image made for another area would have the
        // wrong size or offset.
        QRect pixels;
        double pixelRatio = 1;
        std::vector<LayerComposite> composites;

        // Whatever a still drawLayer reads has to be compared here or reset in beginRendering. A
        // new input left out of both would bring back outdated images.
        bool matches(const PlacedLayer &placed, const LayerPaint &otherPaint, const TransparencyLayer &area) const
        {
            // Cheapest first.
            return pixels == area.pixels() && pixelRatio == area.pixelRatio() && transform == placed.transform
                   && paintTransform == placed.paintTransform && paint == otherPaint
                   && clearBehind == placed.layer->info.clearBehind && gradientInfo == placed.layer->info.gradientInfo
                   && shape == placed.layer->shape;
        }
    };

    // What every layer's drawing depends on besides the layer: the outline
    // (its subpaths, its box for gradients and the glow), whether gradients
    // show, and the appearance.
    GkPathPtr symbolPath;
    // Resolved shapes and masks derive from this list, so replacing it means dropping them too.
    std::vector<GkPathPtr> subpaths;
    bool showGradients = false;
    SystemAppearance::Mode appearance = SystemAppearance::Mode::light;
    // Two lists take turns: lookups read this one while keep fills next, and endRendering swaps
    // next in. An entry that a rendering did not use is dropped that way.
    std::vector<Layer> layers; // as last drawn
    std::vector<Layer> next;   // as being drawn
    // The layers' shapes resolved against the subpaths, as last drawn and as
    // being drawn.
    using ResolvedShape = std::pair<ConstructedShape, std::optional<GkPathPtr>>;
    std::vector<ResolvedShape> shapes;
    std::vector<ResolvedShape> nextShapes;
    // The coverage of each layer an animated rendering drew, by the path and
    // its place on the device: an animation that paints its layers anew but
    // leaves them where they are (a pulse) rasterizes each of them once.
    struct Mask {
        // Holding the path keeps its address in use, which lets mask recognize it by address
        // alone.
        GkPathPtr path;
        GkAffineTransform transform = GkAffineTransformIdentity;
        QRect pixels;
        double pixelRatio = 1;
        RasterImage mask;
    };
    std::vector<Mask> masks;
    std::vector<Mask> nextMasks;
    std::size_t nextMaskBytes = 0;
    // This is 64 MiB, and it applies to the masks and to the layer images separately. At 4 bytes a
    // pixel, sixteen images of 1024 by 1024 fill it.
    static constexpr std::size_t budgetBytes = std::size_t(64) << 20;
    std::size_t nextBytes = 0;
    // Counts the layers drawn anew in the current still rendering; endRendering copies it to
    // lastRedrawn.
    int redrawn = 0;
    int lastRedrawn = 0;

    // A rendering that is not still (animated, exploded) keeps no layer
    // images: only the outline's subpaths and the layers' shapes.
    void beginRendering(const GkPathPtr &path, bool gradients, SystemAppearance::Mode mode, bool still)
    {
        // The address is compared first because it is cheap; the full comparison catches an equal
        // path built anew. A null path never counts as the same outline.
        const bool sameOutline = path && symbolPath
                                 && (path.get() == symbolPath.get() || GkPathEqualToPath(path.get(), symbolPath.get()));
        if (!sameOutline) {
            subpaths = path ? TessaryShared::subpaths(path.get()) : std::vector<GkPathPtr>();
            shapes.clear();
            masks.clear();
        }
        if (still)
            masks.clear();
        // A rendering that is not still drops the layer images as well, so the first still one
        // after an animation draws every layer again.
        if (!still || !sameOutline || gradients != showGradients || mode != appearance)
            layers.clear();
        // Stored after the comparisons above, which need the values of the previous rendering.
        symbolPath = path;
        showGradients = gradients;
        appearance = mode;
        // renderOffscreen can return early without endRendering, so leftovers of such a rendering
        // are thrown away here.
        next.clear();
        nextShapes.clear();
        nextBytes = 0;
        nextMasks.clear();
        nextMaskBytes = 0;
        redrawn = 0;
    }

    // The layer's coverage as the last rendering made it when the layer kept
    // its path (one of the shapes kept, not a path an animation made) and its
    // place; else made now, and kept for the next rendering. A layer drawn
    // variably is made anew every time.
    RasterImage mask(const PlacedLayer &placed, const TransparencyLayer &area, const GkAffineTransform &transform)
    {
        const LayerCoverage &coverage = placed.coverage;
        if (coverage.drawn || !coverage.path || (placed.adjustments && placed.adjustments->path))
            return coverage.mask(area, transform, subpaths);
        const GkPathPtr &path = *coverage.path;
        // Comparing paths by address works because resolve hands out the kept path again for an
        // equal shape.
        const auto same = [&](const Mask &each) {
            return each.path.get() == path.get() && each.pixels == area.pixels() &&
                   each.pixelRatio == area.pixelRatio() && each.transform == transform;
        };
        const auto found = std::find_if(masks.begin(), masks.end(), same);
        RasterImage made = found != masks.end() ? found->mask : coverage.mask(area, transform, subpaths);
        // A mask found is entered again, as endRendering drops the old list. One that exceeds the
        // budget is still returned and is simply made anew next time.
        if (nextMaskBytes + made.sizeInBytes() <= budgetBytes) {
            nextMaskBytes += made.sizeInBytes();
            nextMasks.push_back({path, transform, area.pixels(), area.pixelRatio(), made});
        }
        return made;
    }

    // Looks at the same index first and then through the whole list, so a layer that changed
    // places is still found: with A, B, C kept and X put in front, A is tried against B and then
    // found by the search.
    std::optional<GkPathPtr> resolve(const ConstructedShape &shape, std::size_t index)
    {
        const ResolvedShape *found = nullptr;
        if (index < shapes.size() && shapes[index].first == shape)
            found = &shapes[index];
        for (auto it = shapes.begin(); !found && it != shapes.end(); ++it)
            if (it->first == shape)
                found = &*it;
        // The pointer found refers to shapes, so growing nextShapes does not invalidate it. An
        // empty path is kept as well, so a composite is not resolved again.
        nextShapes.emplace_back(shape, found ? found->second : shape.resolvePath(subpaths));
        return nextShapes.back().second;
    }

    // The pointer returned stays valid until endRendering or the next beginRendering, because keep
    // appends to next and leaves layers alone.
    const std::vector<LayerComposite> *find(const PlacedLayer &placed, const LayerPaint &paint,
                                            const TransparencyLayer &area) const
    {
        // Layers mostly keep their places: look at the same place first.
        if (placed.index < layers.size() && layers[placed.index].matches(placed, paint, area))
            return &layers[placed.index].composites;
        for (const Layer &each : layers)
            if (each.matches(placed, paint, area))
                return &each.composites;
        return nullptr;
    }

    void keep(const PlacedLayer &placed, const LayerPaint &paint, const TransparencyLayer &area,
              const std::vector<LayerComposite> &composites)
    {
        // Symbols of many large layers on a dense display keep only what fits.
        std::size_t bytes = 0;
        for (const LayerComposite &each : composites)
            bytes += each.image.sizeInBytes();
        // A layer that does not fit is passed over, but a later, smaller one may still be kept:
        // after 60 MiB, one of 10 is left out and one of 3 goes in.
        if (nextBytes + bytes > budgetBytes)
            return;
        nextBytes += bytes;
        const Operation &operation = placed.layer->info;
        // The values follow the declaration order of Layer's fields; a field added or moved there
        // has to be matched here.
        next.push_back({placed.layer->shape, operation.clearBehind, operation.gradientInfo, paint, placed.transform,
                        placed.paintTransform, area.pixels(), area.pixelRatio(), composites});
    }

    void endRendering(bool still)
    {
        layers = std::move(next);
        // A vector that was moved from has no promised content, so it is emptied explicitly.
        next.clear();
        shapes = std::move(nextShapes);
        nextShapes.clear();
        nextBytes = 0;
        masks = std::move(nextMasks);
        nextMasks.clear();
        nextMaskBytes = 0;
        // Animated and exploded renderings leave the last still count standing.
        if (still)
            lastRedrawn = redrawn;
    }
};

KeptLayerDrawings::KeptLayerDrawings() : state_(std::make_unique<State>()) {}

// Defined here, where State is a complete type, because unique_ptr needs that to delete it.
KeptLayerDrawings::~KeptLayerDrawings() = default;

int KeptLayerDrawings::lastRedrawnLayers() const { return state_->lastRedrawn; }

void KeptLayerDrawings::clear()
{
    // The count reports on a past rendering and not on what is kept, so it survives the reset.
    const int lastRedrawn = state_->lastRedrawn;
    *state_ = State();
    state_->lastRedrawn = lastRedrawn;
}

void OffscreenSymbol::draw(RasterImage &onto) const
{
    if (area.isEmpty())
        return;
    // The opacity applies once to the finished image. Two overlapping opaque layers at 0.5
    // therefore give 0.5 everywhere, not 0.75 where they overlap.
    Platform::Raster::drawImage(onto, image, area.pixels().x(), area.pixels().y(), Blend::sourceOver, opacity);
}

void GraphicsContextRenderableSymbol::render(RasterImage &into, const GkAffineTransform &transform,
                                             double explodeRatio, std::shared_ptr<DrawCache> drawCache) const
{
    if (into.isNull())
        return;
    // The whole image is the reach and the opacity is 1; no layer drawings are kept on this route.
    const DrawingTarget target{DeviceReach::wholeImage(into.width(), into.height(), into.pixelRatio()), transform, 1};
    if (auto drawn = renderOffscreen(target, explodeRatio, std::move(drawCache)))
        drawn->draw(into);
}

// Returns nothing when the animation's opacity is 0, when no layer covers anything or when nothing
// falls within the reach. The drawn image is not yet on the target; the caller draws it.
std::optional<OffscreenSymbol> GraphicsContextRenderableSymbol::renderOffscreen(const DrawingTarget &into,
                                                                                double explodeRatio,
                                                                                std::shared_ptr<DrawCache> drawCache,
                                                                                KeptLayerDrawings *kept) const
{
    // An infinite ratio would spread through the transforms, and NaN would fail the test for a
    // still rendering below.
    if (!std::isfinite(explodeRatio))
        explodeRatio = 0;

    GkAffineTransform base = renderingInfo.transform * into.transform;
    const GkPathPtr &symbolPath = renderingInfo.symbolPath.path();
    const GkRect symbolBox = GkPathGetBoundingBox(symbolPath.get());
    // Kept images serve still renderings only: an animation moves and paints
    // layers by the time, the exploded view by the ratio. The outline's
    // subpaths and the layers' shapes serve every rendering of the same outline.
    const bool still = !animation && explodeRatio == 0;
    KeptLayerDrawings::State *keptState = kept ? &kept->state() : nullptr;
    if (keptState)
        keptState->beginRendering(symbolPath, renderingInfo.showGradients, defaultSystemAppearanceMode, still);
    std::vector<GkPathPtr> ownSubpaths;
    if (!keptState)
        ownSubpaths = subpaths(symbolPath.get());
    // With kept state this refers to the list that beginRendering has just brought up to date, so
    // that call has to come first.
    const std::vector<GkPathPtr> &subpathList = keptState ? keptState->subpaths : ownSubpaths;

    auto whole = ask(animation, renderingInfo, Request::LayerKey::whole());
    double opacity = into.opacity;
    if (whole) {
        // Put in front of the base, so the animation acts in the symbol's own coordinates before
        // the symbol is placed on the target.
        if (whole->transform)
            base = *whole->transform * base;
        if (whole->layeredOpacity) {
            if (*whole->layeredOpacity == 0)
                return std::nullopt;
            opacity = *whole->layeredOpacity;
        }
    }

    // Every layer placed first: the symbol's own layer covers what its
    // layers reach, however they move, and each layer is worked on over its
    // own part of it, not over the whole device.
    LayerContext context{*this, renderingInfo, subpathList, symbolBox, std::move(drawCache), nullptr};
    // The lambda holds a raw pointer into the caller's object, which is fine as long as the
    // context ends with this call.
    if (keptState)
        context.resolveShape = [keptState](const ConstructedShape &shape, std::size_t index) {
            return keptState->resolve(shape, index);
        };
    // Still renderings keep whole layers' images instead.
    if (keptState && !still)
        context.coverageMask = [keptState](const PlacedLayer &placed, const TransparencyLayer &area,
                                           const GkAffineTransform &transform) {
            return keptState->mask(placed, area, transform);
        };
    const auto &layers = renderingInfo.constructedLayerSet().layers;
    std::vector<PlacedLayer> placed;
    placed.reserve(layers.size());
    std::optional<QRectF> reach;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        placed.push_back(placeLayer(context, layers[i], i, explodeRatio, base, whole));
        unite(reach, placed.back().bounds);
    }
    if (!reach)
        return std::nullopt;
    // Sized by the united bounds of all layers, so an animation or the exploded view can carry a
    // layer beyond the symbol's resting box without cutting it off.
    OffscreenSymbol drawn{TransparencyLayer::onDevice(into.reach, *reach), RasterImage(), opacity};
    if (drawn.area.isEmpty())
        return std::nullopt;
    drawn.image = drawn.area.blank();
    for (const PlacedLayer &layer : placed) {
        if (!layer.bounds)
            continue;
        const TransparencyLayer area = drawn.area.within(*layer.bounds);
        if (area.isEmpty())
            continue;
        const LayerPaint paint = layerPaint(*this, layer);
        // A layer drawn variably depends on more than itself (the ties, the
        // other variable layers).
        const bool keepable = keptState && still && !layer.coverage.drawn;
        const std::vector<LayerComposite> *composites = keepable ? keptState->find(layer, paint, area) : nullptr;
        // Declared outside the branch because composites may point to it until the end of this
        // pass.
        std::vector<LayerComposite> made;
        if (!composites) {
            made = drawLayer(context, area, layer, paint, explodeRatio);
            composites = &made;
            // Counts variably drawn layers too, since they are never taken from the kept drawings.
            if (keptState && still)
                ++keptState->redrawn;
        }
        // Everything goes into the symbol's own image in layer order. An eraser or a clearing
        // layer therefore affects the layers before it and leaves the target's background alone.
        for (const LayerComposite &each : *composites)
            area.composite(drawn.image, drawn.area, each.image, each.mode, each.opacity);
        // Reused drawings are entered again as well; otherwise endRendering would drop them and
        // every second rendering would draw the layer anew.
        if (keepable)
            keptState->keep(layer, paint, area, *composites);
    }
    if (keptState)
        keptState->endRendering(still);
    return drawn;
}

} // namespace TessaryShared
