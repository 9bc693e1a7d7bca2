/*
 * Passes a layer request to the recipe of the symbol it names and works out how long the plan
 * plays, with or without a second symbol.
 */
#include "TessaryShared/animation/SymbolAnimationSpec.h"

#include "TessaryShared/animation/SymbolAnimation.h"

namespace TessaryShared {

double SymbolAnimationSpec::duration() const
{
    // The padding replaces the measured length even where the recipes run longer.
    if (paddedDuration)
        return *paddedDuration;
    ValueAnimationTiming::Longest longest;
    longest.consider(mainSymbol.effectiveDuration());
    if (secondSymbol)
        longest.consider(secondSymbol->effectiveDuration());
    return longest.value();
}

std::optional<LayerAnimationAdjustments> SymbolAnimationSpec::layerAdjustments(const Request &request, double t) const
{
    if (request.symbol == Request::SymbolKey::second)
        return secondSymbol ? secondSymbol->layerAdjustments(request, t) : std::nullopt;
    return mainSymbol.layerAdjustments(request, t);
}

std::optional<std::string> SymbolAnimationSpec::name(const SymbolAnimationCurvePoints &curve) const
{
    // The map is walked in key order, so the result is definite when two names hold equal curves:
    // "a" wins over "b".
    for (const auto &[name, kept] : timingCurves)
        if (kept == curve)
            return name;
    return std::nullopt;
}

SymbolAnimation SymbolAnimationSpec::asAnimation() const
{
    return SymbolAnimation(*this);
}

} // namespace TessaryShared
