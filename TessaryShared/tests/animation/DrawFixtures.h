// Renderings with draw guides for the draw-effect tests: a symbol at 100 pt
// (advance 100, the cap height of the symbol fonts) whose layers are listed
// back to front, each built from one subpath. Bars are 80 points long and 10
// thick, drawn left to right by ties across them; the outline at the draw
// metrics is the same as the rendered one, so a bar's stroke is 90 points.
#pragma once

#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace TessaryShared::DrawFixtures {

using Operation = SymbolRenderingInfo::Operation;
using DrawMode = Operation::DrawMode;

inline constexpr double advance = 100;
inline constexpr double capHeight = symbolCapHeightAt100;

// A tie end given in symbol space at 100 pt, normalised.
inline GkPoint normalised(GkPoint p) { return {p.x / advance, (p.y + capHeight) / capHeight}; }

// A tie across a horizontal bar at x, from its top edge to its bottom edge.
inline RailRoadTie across(double x, double top)
{
    return RailRoadTie(normalised({x, top}), normalised({x, top + 10}));
}

// The regular ties of a layer, at the master of the 100 pt rendering.
inline RailRoadTieStore ties(std::vector<RailRoadTie> list)
{
    RailRoadTieStore store;
    store.regular.ties = std::move(list);
    return store;
}

struct LayerSpec {
    enum class Shape { bar, square, composite };
    Shape shape = Shape::bar;
    double x = 10;   // left edge
    double top = -40;
    std::int64_t motionGroup = 0;
    std::optional<RailRoadTieStore> store;
    DrawMode drawMode = DrawMode::fill(ColorDescriptor(ColorName::labelColor));
};

inline LayerSpec bar(double top, std::int64_t motionGroup, RailRoadTieStore store)
{
    return {LayerSpec::Shape::bar, 10, top, motionGroup, std::move(store)};
}
inline LayerSpec square(double x, std::int64_t motionGroup, std::optional<RailRoadTieStore> store = std::nullopt)
{
    return {LayerSpec::Shape::square, x, -15, motionGroup, std::move(store)};
}

// One subpath per layer, in layer order; a composite layer unites its own
// subpath with nothing.
inline SymbolRenderingInfo rendering(const std::vector<LayerSpec> &layers,
                                     UnifiedSymbolAnnotation::VariableColorOrder order =
                                         UnifiedSymbolAnnotation::VariableColorOrder::frontToBack,
                                     bool withDrawMetrics = true)
{
    Platform::GkMutablePathPtr path;
    std::vector<ConstructedLayer<Operation>> constructed;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerSpec &spec = layers[i];
        const double width = spec.shape == LayerSpec::Shape::bar ? 80 : 10;
        path.moveTo(spec.x, spec.top);
        path.lineTo(spec.x + width, spec.top);
        path.lineTo(spec.x + width, spec.top + 10);
        path.lineTo(spec.x, spec.top + 10);
        path.close();
        const SubpathIndexSet own{SubpathIndex(static_cast<std::int64_t>(i))};
        ConstructedShape shape = spec.shape == LayerSpec::Shape::composite
                                     ? ConstructedShape::composite({ShapeConstructor(
                                           ConstructedShape::subpathIndices(own), ShapeConstructor::Action::add)})
                                     : ConstructedShape::subpathIndices(own);
        Operation operation(spec.drawMode, spec.motionGroup, false, false, {}, spec.store, false, false,
                            GradientInfo());
        constructed.emplace_back(std::move(operation), std::move(shape));
    }
    UnifiedSymbolAnnotation annotation;
    annotation.variableColorOrder = order;
    const SymbolPath rendered(SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::small), path.get(),
                              advance, capHeight);
    std::optional<SymbolPath> drawMetrics;
    if (withDrawMetrics)
        drawMetrics = SymbolPath(SymbolRenderingMetrics(HaldenWeight::regular, 100, HaldenScale::medium), path.get(),
                                 advance, capHeight);
    return SymbolRenderingInfo(std::move(annotation), rendered, std::nullopt,
                               SymbolRenderingInfo::LayerSet(std::move(constructed)), std::move(drawMetrics));
}

inline SymbolAnimationContext context(SymbolRenderingInfo main, std::optional<SymbolRenderingInfo> second = std::nullopt)
{
    return SymbolAnimationContext(std::move(main), std::move(second), std::make_shared<DrawCache>(), false);
}

// An attachment owned by the layer of the given index (its only subpath),
// riding on subpath 0 of another layer at the tie with the given id.
inline DrawAttachment attachment(std::int64_t ownerSubpath, std::int64_t attachingLayer, const RailRoadTie &attachingTie,
                                 const RailRoadTie &anchorTie)
{
    DrawAttachment result;
    result.id = Platform::Uuid::random();
    result.attachingLayerIndex = attachingLayer;
    result.attachingSubpathIndex = attachingLayer;
    result.subpathIndices = {ownerSubpath};
    result.attachingTieId = attachingTie.id;
    result.anchorTieID = anchorTie.id;
    result.localSubpathIndices = {0};
    result.localAttachingSubpathIndex = 0;
    return result;
}

} // namespace TessaryShared::DrawFixtures
