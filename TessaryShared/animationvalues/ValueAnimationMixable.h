// Values that blend with another of their kind, and a pair of values waiting
// to be blended.
//
// A type is mixable when `ValueMixing<T>::mixed(self, other, amount)` exists:
// class types get it by declaring `mixed(const T &other, double amount) const`;
// numbers, points, sizes and affine transforms are mixable here. The result
// type of a blend (`MixedValue<T>`) may differ from T.
#pragma once

#include "platform/geometry/GkPath.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace TessaryShared {

// No blend unless specialised, or given by a member `mixed`.
template <class T>
struct ValueMixing {};

template <class T>
concept MixesThroughMember = requires(const T &value, double amount) { value.mixed(value, amount); };

template <MixesThroughMember T>
struct ValueMixing<T> {
    static auto mixed(const T &self, const T &other, double amount) { return self.mixed(other, amount); }
};

// Linear blends, component by component: (other - self) * amount + self,
// neither clamped nor checked, so amounts outside 0...1 extrapolate.
namespace LinearMixing {
inline double mixed(double self, double other, double amount) { return (other - self) * amount + self; }
} // namespace LinearMixing

template <>
struct ValueMixing<double> {
    static double mixed(double self, double other, double amount) { return LinearMixing::mixed(self, other, amount); }
};

template <>
struct ValueMixing<GkPoint> {
    static GkPoint mixed(GkPoint self, GkPoint other, double amount)
    {
        return {LinearMixing::mixed(self.x, other.x, amount), LinearMixing::mixed(self.y, other.y, amount)};
    }
};

template <>
struct ValueMixing<GkSize> {
    static GkSize mixed(GkSize self, GkSize other, double amount)
    {
        const GkPoint blend = ValueMixing<GkPoint>::mixed({self.width, self.height}, {other.width, other.height}, amount);
        return {blend.x, blend.y};
    }
};

// Each of the six numbers on its own: no decomposition into rotation and scale.
template <>
struct ValueMixing<GkAffineTransform> {
    static GkAffineTransform mixed(const GkAffineTransform &self, const GkAffineTransform &other, double amount)
    {
        using LinearMixing::mixed;
        return {mixed(self.a, other.a, amount),   mixed(self.b, other.b, amount),
                mixed(self.c, other.c, amount),   mixed(self.d, other.d, amount),
                mixed(self.tx, other.tx, amount), mixed(self.ty, other.ty, amount)};
    }
};

template <class T>
concept ValueAnimationMixable = requires(const T &value, double amount) {
    ValueMixing<T>::mixed(value, value, amount);
};

template <ValueAnimationMixable T>
using MixedValue = std::decay_t<decltype(ValueMixing<T>::mixed(std::declval<const T &>(), std::declval<const T &>(), 0.0))>;

// self blended with other: all self at 0, all other at 1.
template <ValueAnimationMixable T>
MixedValue<T> mixedValue(const T &self, const T &other, double amount)
{
    return ValueMixing<T>::mixed(self, other, amount);
}

// Two values and the weight of the second, blended later (or never: a draw
// mode cannot be blended numerically, so its pair goes to the renderer).
template <class T>
struct ValueAnimationUnmixed {
    T first;
    T second;
    double amount = 0; // the share of `second`

    template <class F>
    auto map(F &&transform) const -> ValueAnimationUnmixed<std::decay_t<std::invoke_result_t<F &, const T &>>>
    {
        auto mappedFirst = transform(first);
        auto mappedSecond = transform(second);
        return {std::move(mappedFirst), std::move(mappedSecond), amount};
    }

    auto mix() const
        requires ValueAnimationMixable<T>
    {
        return mixedValue(first, second, amount);
    }

    friend bool operator==(const ValueAnimationUnmixed &, const ValueAnimationUnmixed &) = default;
};

} // namespace TessaryShared
