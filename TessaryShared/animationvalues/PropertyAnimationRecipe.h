// A keyframed track of one animatable value: an initial value and segments
// (waits, jumps and moves along a timing curve) played in order; and the
// keyframe animation that wraps one track.
#pragma once

#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace TessaryShared {

namespace RecipeTiming {
// How far along an animated segment of the given start and duration t lies,
// as the curve's progress (not clamped: curves may overshoot). A time that
// gives no fraction (a zero or infinite length reached exactly) counts as
// the segment's start.
double segmentProgress(const SymbolAnimationCurvePoints &curve, double t, double start, double duration);
// The factor that takes a total duration to a new one; 1 where there is none
// (a track without length, or a target that is not a number).
double durationScale(double total, double target);
// A segment's length as tracks keep it: negative and non-finite lengths are
// 0, so no track runs backwards or never ends.
double segmentDuration(double duration);
} // namespace RecipeTiming

template <class T>
struct PropertyAnimationRecipe {
    struct Segment {
        struct Delay {
            double duration = 0;
            friend bool operator==(const Delay &, const Delay &) = default;
        };
        struct Cut {
            T toValue;
            friend bool operator==(const Cut &, const Cut &) = default;
        };
        struct Animate {
            T toValue;
            SymbolAnimationCurvePoints curvePoints;
            double duration = 0;
            friend bool operator==(const Animate &, const Animate &) = default;
        };

        std::variant<Delay, Cut, Animate> value;

        // Lengths below 0 or not finite become 0 (RecipeTiming::segmentDuration).
        static Segment delay(double duration) { return {Delay{RecipeTiming::segmentDuration(duration)}}; }
        static Segment cut(T toValue) { return {Cut{std::move(toValue)}}; }
        static Segment animate(T toValue, SymbolAnimationCurvePoints curvePoints, double duration)
        {
            return {Animate{std::move(toValue), curvePoints, RecipeTiming::segmentDuration(duration)}};
        }

        // Cuts take no time.
        double duration() const
        {
            if (auto d = std::get_if<Delay>(&value))
                return d->duration;
            if (auto a = std::get_if<Animate>(&value))
                return a->duration;
            return 0;
        }
        // The value a cut or move ends at; none for a wait.
        const T *target() const
        {
            if (auto c = std::get_if<Cut>(&value))
                return &c->toValue;
            if (auto a = std::get_if<Animate>(&value))
                return &a->toValue;
            return nullptr;
        }

        friend bool operator==(const Segment &, const Segment &) = default;
    };

    T initialValue;
    std::vector<Segment> segments;
    // Whether times after the end report the amount 1 (else 0).
    bool evaluateToEndIfOvershoots = false;

    explicit PropertyAnimationRecipe(T initialValue, std::vector<Segment> segments = {})
        : initialValue(std::move(initialValue)), segments(std::move(segments)) {}

    // Waits and moves; cuts add nothing.
    double totalDuration() const
    {
        double total = 0;
        for (const auto &segment : segments)
            total += segment.duration();
        return total;
    }

    // The target of the last cut or move; trailing waits do not change it.
    const T &lastValue() const
    {
        for (auto it = segments.rbegin(); it != segments.rend(); ++it)
            if (const T *value = it->target())
                return *value;
        return initialValue;
    }

    // The two values around t and how far from the first to the second t lies.
    // Times up to 0, and times that are not a number, give the initial value.
    ValueAnimationUnmixed<T> mixableValues(double t) const
    {
        if (!(t > 0))
            return {initialValue, initialValue, 0};
        if (t == totalDuration())
            return {lastValue(), lastValue(), 0};
        double start = 0;
        const T *current = &initialValue;
        for (const auto &segment : segments) {
            const double end = start + segment.duration();
            if (t > end) {
                if (const T *target = segment.target())
                    current = target;
                start = end;
                continue;
            }
            if (const auto *animate = std::get_if<typename Segment::Animate>(&segment.value))
                return {*current, animate->toValue,
                        RecipeTiming::segmentProgress(animate->curvePoints, t, start, animate->duration)};
            if (const auto *cut = std::get_if<typename Segment::Cut>(&segment.value))
                return {*current, cut->toValue, 0};
            return {*current, *current, 0};
        }
        return {lastValue(), lastValue(), evaluateToEndIfOvershoots ? 1.0 : 0.0};
    }

    // The blended value at t.
    auto value(double t) const
        requires ValueAnimationMixable<T>
    {
        return mixableValues(t).mix();
    }

    // The same track over other values: transform runs on the initial value,
    // then on every target in order; what it throws ends the mapping.
    template <class F>
    auto map(F &&transform) const -> PropertyAnimationRecipe<std::decay_t<std::invoke_result_t<F &, const T &>>>
    {
        using U = std::decay_t<std::invoke_result_t<F &, const T &>>;
        using Mapped = typename PropertyAnimationRecipe<U>::Segment;
        PropertyAnimationRecipe<U> result(transform(initialValue));
        result.segments.reserve(segments.size());
        for (const auto &segment : segments) {
            if (const auto *cut = std::get_if<typename Segment::Cut>(&segment.value))
                result.segments.push_back(Mapped::cut(transform(cut->toValue)));
            else if (const auto *animate = std::get_if<typename Segment::Animate>(&segment.value))
                result.segments.push_back(
                    Mapped::animate(transform(animate->toValue), animate->curvePoints, animate->duration));
            else
                result.segments.push_back(Mapped::delay(segment.duration()));
        }
        return result;
    }

    // Every wait and move lasts factor times as long (0 where that is
    // negative or not finite).
    void scaleTime(double factor)
    {
        for (auto &segment : segments) {
            if (auto *delay = std::get_if<typename Segment::Delay>(&segment.value))
                delay->duration = RecipeTiming::segmentDuration(delay->duration * factor);
            else if (auto *animate = std::get_if<typename Segment::Animate>(&segment.value))
                animate->duration = RecipeTiming::segmentDuration(animate->duration * factor);
        }
    }

    // Stretched or squeezed to last total seconds.
    void scaleDuration(double total) { scaleTime(RecipeTiming::durationScale(totalDuration(), total)); }

    // A closing wait up to total seconds, where the track is shorter.
    void padDuration(double total)
    {
        const double extra = total - totalDuration();
        if (extra > 0)
            segments.push_back(Segment::delay(extra));
    }

    friend bool operator==(const PropertyAnimationRecipe &, const PropertyAnimationRecipe &) = default;
};

// One track as a value animation about nothing in particular. O is the
// blended value of K (the track's values are mixed), or the unblended pair
// ValueAnimationUnmixed<K>.
template <class K, class O>
    requires std::is_same_v<O, ValueAnimationUnmixed<K>>
          || (ValueAnimationMixable<K> && std::is_same_v<O, MixedValue<K>>)
struct KeyframeValueAnimation : ValueAnimationOperations<KeyframeValueAnimation<K, O>, NoAnimationInput, O> {
    using Recipe = PropertyAnimationRecipe<K>;

    Recipe backing;
    std::function<O(const Recipe &, double)> valueGetter;

    explicit KeyframeValueAnimation(K initialValue) : backing(std::move(initialValue))
    {
        if constexpr (std::is_same_v<O, ValueAnimationUnmixed<K>>)
            valueGetter = [](const Recipe &recipe, double t) { return recipe.mixableValues(t); };
        else
            valueGetter = [](const Recipe &recipe, double t) { return recipe.mixableValues(t).mix(); };
    }

    // Copies with one more segment at the end.
    KeyframeValueAnimation animate(K to, SymbolAnimationCurvePoints points, double duration) const
    {
        return appending(Recipe::Segment::animate(std::move(to), points, duration));
    }
    KeyframeValueAnimation cut(K to) const { return appending(Recipe::Segment::cut(std::move(to))); }
    KeyframeValueAnimation wait(double duration) const { return appending(Recipe::Segment::delay(duration)); }

    using ValueAnimationOperations<KeyframeValueAnimation, NoAnimationInput, O>::value;
    O value(const NoAnimationInput &, double t) const { return valueGetter(backing, t); }
    double duration() const { return backing.totalDuration(); }

private:
    KeyframeValueAnimation appending(typename Recipe::Segment segment) const
    {
        KeyframeValueAnimation copy = *this;
        copy.backing.segments.push_back(std::move(segment));
        return copy;
    }
};

} // namespace TessaryShared
