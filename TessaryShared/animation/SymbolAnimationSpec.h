// The plan of a symbol's animation: the recipes of the main symbol and
// of the incoming symbol of a replacement, named curves and options. As a
// value animation it answers a layer request with that layer's adjustments.
#pragma once

#include "TessaryShared/animation/SymbolAnimationOptions.h"
#include "TessaryShared/animation/SymbolAnimationRecipe.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <map>
#include <optional>
#include <string>

namespace TessaryShared {

struct SymbolAnimation;

struct SymbolAnimationSpec
    : ValueAnimationOperations<SymbolAnimationSpec, LayerAnimationAdjustments::Request,
                               std::optional<LayerAnimationAdjustments>> {
    using Request = LayerAnimationAdjustments::Request;

    // When present, the plan's duration whatever the tracks say.
    std::optional<double> paddedDuration;
    SymbolAnimationRecipe mainSymbol;
    std::optional<SymbolAnimationRecipe> secondSymbol;
    // The curves the effect uses, under short names; for display and lookup only.
    std::map<std::string, SymbolAnimationCurvePoints> timingCurves;
    SymbolAnimationOptions options;

    SymbolAnimationSpec() = default;
    explicit SymbolAnimationSpec(SymbolAnimationRecipe mainSymbol) : mainSymbol(std::move(mainSymbol)) {}

    // paddedDuration, else the longer of the two symbols' recipes.
    double duration() const;
    // The request's symbol picks the recipe (none for a second symbol the plan
    // lacks), which answers for the request's layer.
    std::optional<LayerAnimationAdjustments> layerAdjustments(const Request &request, double t) const;
    std::optional<LayerAnimationAdjustments> value(const Request &request, double t) const
    {
        return layerAdjustments(request, t);
    }
    // The first name (in name order) under which an equal curve is kept.
    std::optional<std::string> name(const SymbolAnimationCurvePoints &curve) const;

    // The plan played as a symbol animation.
    SymbolAnimation asAnimation() const;
};

} // namespace TessaryShared
