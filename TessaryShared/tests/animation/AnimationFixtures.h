// Rendering information and requests for recipe tests: a symbol of advance 80
// and cap height 70 at point size 100 (centre (40, -35)) with three layers in
// motion groups 0, 1 and 1.
#pragma once

#include "TessaryShared/animation/LayerAnimationAdjustments.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <cstdint>

namespace TessaryShared::Fixtures {

// The rectangles are 20 wide and start at x = 0, 25 and 50, so the path ends at 70 while the
// advance is 80. The centre therefore comes from the metrics, not from the path bounds.
inline SymbolRenderingInfo recipeRenderingInfo(double pointSize = 100)
{
    const SymbolRenderingMetrics metrics(HaldenWeight::regular, pointSize, HaldenScale::small);
    Platform::GkMutablePathPtr path;
    for (int i = 0; i < 3; ++i) {
        const double x = 25.0 * i;
        path.moveTo(x, 0);
        path.lineTo(x + 20, 0);
        // Up is negative y, so the top edge at -70 matches the cap height of 70.
        path.lineTo(x + 20, -70);
        path.lineTo(x, -70);
        path.close();
    }
    using Operation = SymbolRenderingInfo::Operation;
    std::vector<ConstructedLayer<Operation>> layers;
    const std::int64_t groups[] = {0, 1, 1};
    for (std::int64_t i = 0; i < 3; ++i) {
        Operation operation(Operation::DrawMode::fill(ColorDescriptor(ColorName::labelColor)), groups[i], false, false,
                            {}, std::nullopt, false, false, GradientInfo());
        // Layer i draws subpath i, so the rectangles must be added in the order of the groups.
        layers.emplace_back(operation, ConstructedShape::subpathIndices({SubpathIndex(i)}));
    }
    // Advance and cap height follow the point size, the path does not: at 200 they are 160 and
    // 140.
    const double scale = pointSize / 100;
    return SymbolRenderingInfo(UnifiedSymbolAnnotation(), SymbolPath(metrics, path, 80 * scale, 70 * scale),
                               std::nullopt, SymbolRenderingInfo::LayerSet(std::move(layers)), std::nullopt);
}

using Request = LayerAnimationAdjustments::Request;

inline Request layerRequest(const SymbolRenderingInfo &info, std::int64_t motionGroup, std::int64_t zOrder,
                            Request::SymbolKey symbol = Request::SymbolKey::first)
{
    // Keeps the address of info, which must outlive the request; do not pass a temporary.
    return {symbol, Request::LayerKey::individualLayer(motionGroup, zOrder), &info};
}

inline Request wholeRequest(const SymbolRenderingInfo &info, Request::SymbolKey symbol = Request::SymbolKey::first)
{
    return {symbol, Request::LayerKey::whole(), &info};
}

} // namespace TessaryShared::Fixtures
