// Animations as values: anything that answers a value for an input at a time
// in seconds and knows its duration (possibly infinite). Nothing here keeps a
// clock; the caller passes the elapsed time with every question.
//
// Every animation type derives from ValueAnimationOperations, which gives it
// the time combinators (delay, pad, repeat, scrub, speed, scale), value maps
// and sequencing. A combinator copies its receiver when called, so later
// changes to the receiver never reach the result; durations are read anew on
// every question, never cached.
#pragma once

#include "TessaryShared/animationvalues/ValueAnimationMixable.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace TessaryShared {

template <class Input, class Value>
struct AnyValueAnimation;
template <class First, class Second>
struct SequenceValueAnimation;

// The input of animations that are about nothing in particular (keyframe tracks).
using NoAnimationInput = std::tuple<>;

template <class A>
concept ValueAnimation = requires(const A &animation, const typename A::Input &input, double t) {
    typename A::Value;
    { animation.value(input, t) } -> std::convertible_to<typename A::Value>;
    { animation.duration() } -> std::convertible_to<double>;
};

// The time arithmetic of the combinators, each a pure function of the asked
// time t and the base's duration d. Where the plain formula has no number to
// give (a repeat of an empty base, a frozen speed at infinite time), the base
// is asked at its start.
namespace ValueAnimationTiming {
// t - delay from the delay on, else 0 (also when that is not a number).
double delayedTime(double t, double delay);
// min(t, d); d when t is not a number.
double paddedTime(double t, double d);
// The C remainder of t by d (the sign of t); 0 when that is not a number
// (d = 0, t infinite).
double repeatedTime(double t, double d);
// A speed factor that is negative or not a number freezes: 0.
double playbackFactor(double k);
// t * k for the cleaned factor; 0 where that product is not a number.
double speededTime(double t, double k);
// d / k for the cleaned factor; a frozen base lasts forever, unless it is empty.
double speededDuration(double d, double k);

// The longest of durations offered one by one: the first, replaced only by a
// greater one; 0 when none was offered.
class Longest {
public:
    void consider(double duration)
    {
        if (!longest_ || duration > *longest_)
            longest_ = duration;
    }
    double value() const { return longest_.value_or(0); }

private:
    std::optional<double> longest_;
};
} // namespace ValueAnimationTiming

template <class Self, class InputType, class ValueType>
struct ValueAnimationOperations {
    using Input = InputType;
    using Value = ValueType;
    using Erased = AnyValueAnimation<Input, Value>;

    Erased erasedToAnyValueAnimation() const
    {
        if constexpr (std::is_same_v<Self, Erased>) {
            return self();
        } else {
            auto base = std::make_shared<const Self>(self());
            return Erased([base](const Input &input, double t) { return base->value(input, t); },
                          [base] { return base->duration(); });
        }
    }

    // The base at interval(t), lasting duration(d).
    template <class Interval, class Duration>
    Erased adjustingTiming(Interval interval, Duration duration) const
    {
        Erased base = erasedToAnyValueAnimation();
        return Erased([base, interval](const Input &input, double t) { return base.value(input, interval(t)); },
                      [base, duration] { return duration(base.duration()); });
    }

    // Times before the delay show the base's start.
    Erased delayed(double delay) const
    {
        return adjustingTiming([delay](double t) { return ValueAnimationTiming::delayedTime(t, delay); },
                               [delay](double d) { return d + delay; });
    }

    // Times after the base's end show its end, for extra more seconds.
    Erased paddedBy(double extra) const
    {
        auto base = std::make_shared<const Erased>(erasedToAnyValueAnimation());
        return Erased([base](const Input &input, double t) {
                          return base->value(input, ValueAnimationTiming::paddedTime(t, base->duration()));
                      },
                      [base, extra] { return base->duration() + extra; });
    }

    // Padded to at least total seconds; the base's duration is read now.
    Erased paddedTo(double total) const
    {
        const double extra = total - self().duration();
        return paddedBy(extra >= 0 ? extra : 0);
    }

    // Loops the base for ever; each exact multiple of its duration shows its start.
    Erased repeatingForever() const
    {
        auto base = std::make_shared<const Erased>(erasedToAnyValueAnimation());
        return Erased([base](const Input &input, double t) {
                          return base->value(input, ValueAnimationTiming::repeatedTime(t, base->duration()));
                      },
                      [] { return std::numeric_limits<double>::infinity(); });
    }

    // The base held at one position for ever.
    Erased scrubbed(double position) const
    {
        return adjustingTiming([position](double) { return position; },
                               [](double) { return std::numeric_limits<double>::infinity(); });
    }

    // The base played k times as fast; 0 (and anything negative or not a
    // number) freezes it at its start.
    Erased playbackSpeed(double k) const
    {
        return adjustingTiming([k](double t) { return ValueAnimationTiming::speededTime(t, k); },
                               [k](double d) { return ValueAnimationTiming::speededDuration(d, k); });
    }

    // Stretched or squeezed to last total seconds; the base's duration is read now.
    Erased scaled(double total) const { return playbackSpeed(self().duration() / total); }

    template <class F>
    auto mapValues(F transform) const
    {
        using Mapped = std::decay_t<std::invoke_result_t<F &, Value>>;
        Erased base = erasedToAnyValueAnimation();
        return AnyValueAnimation<Input, Mapped>(
            [base, transform](const Input &input, double t) { return transform(base.value(input, t)); },
            [base] { return base.duration(); });
    }

    // The pair at t, blended.
    auto mix() const
        requires requires(const Value &pair) { pair.mix(); }
    {
        return mapValues([](const Value &pair) { return pair.mix(); });
    }

    // Both values of the pair at t mapped; the amount stays.
    template <class F>
    auto mapUnmixed(F transform) const
        requires requires(const Value &pair, F f) { pair.map(f); }
    {
        return mapValues([transform](const Value &pair) { return pair.map(transform); });
    }

    // This animation, then next.
    template <ValueAnimation Next>
        requires std::is_same_v<typename Next::Input, Input> && std::is_same_v<typename Next::Value, Value>
    SequenceValueAnimation<Self, Next> then(Next next) const
    {
        return SequenceValueAnimation<Self, Next>(self(), std::move(next));
    }

    Value value(double t) const
        requires std::is_same_v<Input, NoAnimationInput>
    {
        return self().value(Input{}, t);
    }

private:
    const Self &self() const { return static_cast<const Self &>(*this); }
};

// The erased animation every combinator returns. A default one answers a
// default value and lasts 0 s.
template <class InputType, class ValueType>
struct AnyValueAnimation : ValueAnimationOperations<AnyValueAnimation<InputType, ValueType>, InputType, ValueType> {
    std::function<ValueType(const InputType &, double)> valueGetter;
    std::function<double()> durationGetter;

    AnyValueAnimation() = default;
    AnyValueAnimation(std::function<ValueType(const InputType &, double)> valueGetter,
                      std::function<double()> durationGetter)
        : valueGetter(std::move(valueGetter)), durationGetter(std::move(durationGetter))
    {
    }

    using ValueAnimationOperations<AnyValueAnimation, InputType, ValueType>::value;
    ValueType value(const InputType &input, double t) const { return valueGetter ? valueGetter(input, t) : ValueType{}; }
    double duration() const { return durationGetter ? durationGetter() : 0; }
};

// first, then second. The boundary time, and every time before it, belongs
// to first; after it second answers at t minus first's duration (also when
// t is not a number).
template <class First, class Second>
struct SequenceValueAnimation
    : ValueAnimationOperations<SequenceValueAnimation<First, Second>, typename First::Input, typename First::Value> {
    First first;
    Second second;

    SequenceValueAnimation(First first, Second second) : first(std::move(first)), second(std::move(second)) {}

    using ValueAnimationOperations<SequenceValueAnimation, typename First::Input, typename First::Value>::value;
    typename First::Value value(const typename First::Input &input, double t) const
    {
        const double firstDuration = first.duration();
        if (firstDuration >= t)
            return first.value(input, t);
        return second.value(input, t - firstDuration);
    }
    double duration() const { return first.duration() + second.duration(); }
};

} // namespace TessaryShared
