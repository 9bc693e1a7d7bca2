// What a running animation answers for one layer, or the whole symbol, at one
// time, and the question that asks for it. Absent fields leave that aspect of
// drawing as it would be without animation.
#pragma once

#include "TessaryShared/animationvalues/ValueAnimationMixable.h"
#include "TessaryShared/geometry/DrawGuideHash.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace TessaryShared {

struct LayerAnimationAdjustments {
    // A mask along the 45° line through point (x + y = point.x + point.y), in
    // the symbol's drawing coordinates (y down).
    struct SpecialTreatment {
        // slashMaskTo keeps the north-west side (x + y below the line's),
        // slashMaskFrom the other side.
        enum class Kind { slashMaskTo, slashMaskFrom };
        Kind kind = Kind::slashMaskTo;
        GkPoint point{0, 0};

        static SpecialTreatment slashMaskTo(GkPoint point) { return {Kind::slashMaskTo, point}; }
        static SpecialTreatment slashMaskFrom(GkPoint point) { return {Kind::slashMaskFrom, point}; }
    };

    struct Request {
        // The main symbol, or the incoming symbol of a replacement.
        enum class SymbolKey { first, second };
        // The whole symbol, or one layer by its motion group and its place in
        // drawing order (0 first). Keys are equal by case, and by both numbers
        // for layers.
        struct LayerKey {
            bool wholeSymbol = true;
            std::int64_t motionGroup = 0;
            std::int64_t zOrder = 0;

            static LayerKey whole() { return {}; }
            static LayerKey individualLayer(std::int64_t motionGroup, std::int64_t zOrder)
            {
                return {false, motionGroup, zOrder};
            }

            friend bool operator==(const LayerKey &a, const LayerKey &b)
            {
                if (a.wholeSymbol || b.wholeSymbol)
                    return a.wholeSymbol == b.wholeSymbol;
                return a.motionGroup == b.motionGroup && a.zOrder == b.zOrder;
            }
        };

        SymbolKey symbol = SymbolKey::first;
        LayerKey layer;
        const SymbolRenderingInfo *renderingInfo = nullptr; // borrowed for the call
    };

    // Replaces the layer's outline.
    std::optional<Platform::GkPathPtr> path;
    // Multiplies the layer's opacity (the whole symbol's: replaces it).
    std::optional<double> layeredOpacity;
    // The draw modes before and after a transition and how far it has gone.
    std::optional<ValueAnimationUnmixed<SymbolRenderingInfo::Operation::DrawMode>> drawMode;
    // Applied to the layer (or the whole symbol) before drawing.
    std::optional<GkAffineTransform> transform;
    std::optional<SpecialTreatment> specialTreatment;
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::LayerAnimationAdjustments::Request::LayerKey> {
    std::size_t operator()(const TessaryShared::LayerAnimationAdjustments::Request::LayerKey &key) const noexcept
    {
        std::size_t seed = key.wholeSymbol ? 1 : 0;
        if (!key.wholeSymbol) {
            TessaryShared::DrawGuideHash::combine(seed, std::hash<std::int64_t>{}(key.motionGroup));
            TessaryShared::DrawGuideHash::combine(seed, std::hash<std::int64_t>{}(key.zOrder));
        }
        return seed;
    }
};
