// Effects: what an animator is given, what it makes, and the erased animator
// that requests carry.
//
// An animator derives from SymbolAnimator<Self> and defines
// `makeAnimation(const SymbolAnimationContext &) const` (and, for replace
// effects, `secondSymbol() const`); one written as a plan derives from
// SpecSymbolAnimator<Self> and defines `makeAnimationSpec` instead.
#pragma once

#include "TessaryShared/animation/SymbolAnimation.h"
#include "TessaryShared/animation/SymbolAnimationSpec.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace TessaryShared {

// What an animator gets to build an animation from.
struct SymbolAnimationContext {
    // The rendered main symbol, and the incoming symbol of a replacement.
    SymbolRenderingInfo mainInput;
    std::optional<SymbolRenderingInfo> secondInput;
    // The main symbol's draw cache, for the draw effects.
    std::shared_ptr<DrawCache> mainDrawCache;
    // Keeps the draw effects from building draw data.
    bool disableAnimationCreation = false;

    SymbolAnimationContext(SymbolRenderingInfo mainInput, std::optional<SymbolRenderingInfo> secondInput,
                           std::shared_ptr<DrawCache> mainDrawCache, bool disableAnimationCreation)
        : mainInput(std::move(mainInput)), secondInput(std::move(secondInput)),
          mainDrawCache(std::move(mainDrawCache)), disableAnimationCreation(disableAnimationCreation) {}
};

struct AnySymbolAnimator;

template <class Self>
struct SymbolAnimator {
    // The symbol a replace effect swaps in; none for the others.
    std::optional<RenderableSymbolSnapshot> secondSymbol() const { return std::nullopt; }

    // A copy of this animator behind closures.
    AnySymbolAnimator erasedToAnySymbolAnimator() const;
    // The animator whose animations have transform(runtime) as their runtime.
    template <class F>
    AnySymbolAnimator mapAnimationRuntime(F transform) const;

private:
    const Self &self() const { return static_cast<const Self &>(*this); }
};

// An effect written as a plan: no plan plays the empty one, which answers
// nothing and lasts 0 s.
template <class Self>
struct SpecSymbolAnimator : SymbolAnimator<Self> {
    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const
    {
        const std::optional<SymbolAnimationSpec> spec = static_cast<const Self &>(*this).makeAnimationSpec(in);
        if (spec)
            return SymbolAnimation(*spec);
        return SymbolAnimation(SymbolAnimationSpec());
    }
};

// An effect, erased: how to make its animation for a context, and the
// incoming symbol of a replace effect (none for the others).
struct AnySymbolAnimator : SymbolAnimator<AnySymbolAnimator> {
    std::function<SymbolAnimation(const SymbolAnimationContext &)> animationMaker;
    std::function<std::optional<RenderableSymbolSnapshot>()> secondSymbolGetter;

    AnySymbolAnimator() = default;
    AnySymbolAnimator(std::function<SymbolAnimation(const SymbolAnimationContext &)> animationMaker,
                      std::function<std::optional<RenderableSymbolSnapshot>()> secondSymbolGetter)
        : animationMaker(std::move(animationMaker)), secondSymbolGetter(std::move(secondSymbolGetter))
    {
    }

    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const
    {
        return animationMaker ? animationMaker(in) : SymbolAnimation{};
    }
    std::optional<RenderableSymbolSnapshot> secondSymbol() const
    {
        return secondSymbolGetter ? secondSymbolGetter() : std::nullopt;
    }
};

template <class Self>
AnySymbolAnimator SymbolAnimator<Self>::erasedToAnySymbolAnimator() const
{
    if constexpr (std::is_same_v<Self, AnySymbolAnimator>) {
        return self();
    } else {
        auto animator = std::make_shared<const Self>(self());
        return AnySymbolAnimator([animator](const SymbolAnimationContext &in) { return animator->makeAnimation(in); },
                                 [animator] { return animator->secondSymbol(); });
    }
}

template <class Self>
template <class F>
AnySymbolAnimator SymbolAnimator<Self>::mapAnimationRuntime(F transform) const
{
    auto animator = std::make_shared<const Self>(self());
    return AnySymbolAnimator(
        [animator, transform](const SymbolAnimationContext &in) {
            return animator->makeAnimation(in).mapRuntime(transform);
        },
        [animator] { return animator->secondSymbol(); });
}

} // namespace TessaryShared
