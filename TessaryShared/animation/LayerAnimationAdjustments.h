// What a running animation answers for one layer, or the whole symbol, at one
// time, and the question that asks for it.
#pragma once

#include "TessaryShared/animationvalues/ValueAnimation.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"
#include "platform/geometry/GkPathPtr.h"

#include <cstdint>
#include <optional>

namespace TessaryShared {

struct LayerAnimationAdjustments {
    struct SpecialTreatment {
        enum class Kind { slashMaskTo, slashMaskFrom };
        Kind kind = Kind::slashMaskTo;
        GkPoint point{0, 0}; // on the 45° line dividing the symbol

        static SpecialTreatment slashMaskTo(GkPoint point) { return {Kind::slashMaskTo, point}; }
        static SpecialTreatment slashMaskFrom(GkPoint point) { return {Kind::slashMaskFrom, point}; }
    };

    struct Request {
        enum class SymbolKey { first, second };
        struct LayerKey {
            bool wholeSymbol = true;
            std::int64_t motionGroup = 0;
            std::int64_t zOrder = 0;

            static LayerKey whole() { return {}; }
            static LayerKey individualLayer(std::int64_t motionGroup, std::int64_t zOrder)
            {
                return {false, motionGroup, zOrder};
            }
        };

        SymbolKey symbol = SymbolKey::first;
        LayerKey layer;
        const SymbolRenderingInfo *renderingInfo = nullptr; // borrowed for the call
    };

    std::optional<Platform::GkPathPtr> path;
    std::optional<double> layeredOpacity;
    std::optional<ValueAnimationUnmixed<SymbolRenderingInfo::Operation::DrawMode>> drawMode;
    std::optional<GkAffineTransform> transform;
    std::optional<SpecialTreatment> specialTreatment;
};

} // namespace TessaryShared
