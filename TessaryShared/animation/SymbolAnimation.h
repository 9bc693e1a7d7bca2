// A symbol's animation as the renderer plays it: a runtime answering layer
// adjustments over time, and how the symbols are composited.
#pragma once

#include "TessaryShared/animation/LayerAnimationAdjustments.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <optional>

namespace TessaryShared {

struct SymbolAnimation {
    struct Options {
        bool isolateMultipleSymbols = false;
        bool invertZOrder = false;
        bool transformPaints = false;
    };

    AnyValueAnimation<LayerAnimationAdjustments::Request, std::optional<LayerAnimationAdjustments>> runtime;
    Options options;
};

} // namespace TessaryShared
