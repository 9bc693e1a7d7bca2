// Effects, erased: what an animator is given and what it makes.
#pragma once

#include "TessaryShared/animation/SymbolAnimation.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/SymbolRenderingInfo.h"

#include <functional>
#include <memory>
#include <optional>

namespace TessaryShared {

// What an animator gets to build an animation from.
struct SymbolAnimationContext {
    SymbolRenderingInfo mainInput;
    std::optional<SymbolRenderingInfo> secondInput;
    std::shared_ptr<DrawCache> mainDrawCache;
    bool disableAnimationCreation = false;

    SymbolAnimationContext(SymbolRenderingInfo mainInput, std::optional<SymbolRenderingInfo> secondInput,
                           std::shared_ptr<DrawCache> mainDrawCache, bool disableAnimationCreation)
        : mainInput(std::move(mainInput)), secondInput(std::move(secondInput)),
          mainDrawCache(std::move(mainDrawCache)), disableAnimationCreation(disableAnimationCreation) {}
};

// An effect, erased: how to make its animation for a context, and the
// incoming symbol of a replace effect (none for the others).
struct AnySymbolAnimator {
    std::function<SymbolAnimation(const SymbolAnimationContext &)> animationMaker;
    std::function<std::optional<RenderableSymbolSnapshot>()> secondSymbolGetter;

    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const
    {
        return animationMaker ? animationMaker(in) : SymbolAnimation{};
    }
    std::optional<RenderableSymbolSnapshot> secondSymbol() const
    {
        return secondSymbolGetter ? secondSymbolGetter() : std::nullopt;
    }
};

} // namespace TessaryShared
