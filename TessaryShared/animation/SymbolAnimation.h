// A symbol's animation as the renderer plays it: a runtime answering layer
// adjustments over time, the plan it was made from, and how the symbols are
// composited.
#pragma once

#include "TessaryShared/animation/LayerAnimationAdjustments.h"
#include "TessaryShared/animation/SymbolAnimationOptions.h"
#include "TessaryShared/animation/SymbolAnimationSpec.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace TessaryShared {

using SymbolAnimationRuntime =
    AnyValueAnimation<LayerAnimationAdjustments::Request, std::optional<LayerAnimationAdjustments>>;

template <class A>
concept SymbolAnimationRuntimeLike = ValueAnimation<A>
    && std::is_same_v<typename A::Input, LayerAnimationAdjustments::Request>
    && std::is_same_v<typename A::Value, std::optional<LayerAnimationAdjustments>>;

struct SymbolAnimation {
    using Options = SymbolAnimationOptions;

    // Its duration is the animation's length in seconds (infinite for endless ones).
    SymbolAnimationRuntime runtime;
    // The declarative form, when the animation was made from one; for display.
    // Immutable, so copies of the animation share it.
    std::shared_ptr<const SymbolAnimationSpec> visualizable;
    Options options;

    // Answers nothing and lasts 0 s.
    SymbolAnimation() = default;
    template <SymbolAnimationRuntimeLike Runtime>
    SymbolAnimation(const Runtime &runtime, std::optional<SymbolAnimationSpec> visualizable, Options options)
        : runtime(runtime.erasedToAnyValueAnimation()), options(options)
    {
        if (visualizable)
            this->visualizable = std::make_shared<const SymbolAnimationSpec>(std::move(*visualizable));
    }
    // The plan as runtime and as visualizable, with its options.
    explicit SymbolAnimation(const SymbolAnimationSpec &spec);

    // A copy whose runtime is transform(runtime), erased; the rest unchanged.
    template <class F>
    SymbolAnimation mapRuntime(F &&transform) const
    {
        SymbolAnimation copy = *this;
        copy.runtime = transform(runtime).erasedToAnyValueAnimation();
        return copy;
    }
};

} // namespace TessaryShared
