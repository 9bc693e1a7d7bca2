// Writes a track segment by segment, in the order it plays:
//   RecipeBuilder<double>(1.0).delay(c).animate(1.25, curve, 0.25 - c).recipe()
// Lengths are kept as tracks keep them (RecipeTiming::segmentDuration).
#pragma once

#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"

#include <utility>

namespace TessaryShared {

template <class T>
class RecipeBuilder {
public:
    using Segment = typename PropertyAnimationRecipe<T>::Segment;

    explicit RecipeBuilder(T initialValue) : recipe_(std::move(initialValue)) {}

    RecipeBuilder &delay(double duration) { return add(Segment::delay(duration)); }
    // A wait only when duration is above 0.
    RecipeBuilder &delayIfPositive(double duration) { return duration > 0 ? delay(duration) : *this; }
    RecipeBuilder &cut(T toValue) { return add(Segment::cut(std::move(toValue))); }
    RecipeBuilder &animate(T toValue, SymbolAnimationCurvePoints curvePoints, double duration)
    {
        return add(Segment::animate(std::move(toValue), curvePoints, duration));
    }
    // A wait up to total seconds, where the track is shorter.
    RecipeBuilder &padTo(double total)
    {
        recipe_.padDuration(total);
        return *this;
    }
    RecipeBuilder &add(Segment segment)
    {
        recipe_.segments.push_back(std::move(segment));
        return *this;
    }

    double totalDuration() const { return recipe_.totalDuration(); }
    const PropertyAnimationRecipe<T> &recipe() const { return recipe_; }

private:
    PropertyAnimationRecipe<T> recipe_;
};

} // namespace TessaryShared
