// Animations as values: a value for an input at a time in seconds, with a
// duration; and a pair of values with the share of the second still to apply.
#pragma once

#include <functional>

namespace TessaryShared {

template <class T>
struct ValueAnimationUnmixed {
    T first;
    T second;
    double amount = 0; // the share of `second`
};

// A value over time for an input; running while the elapsed time does not
// exceed its duration.
template <class Input, class Output>
struct AnyValueAnimation {
    std::function<Output(const Input &, double)> valueFunction;
    std::function<double()> durationFunction;

    Output value(const Input &input, double at) const { return valueFunction ? valueFunction(input, at) : Output{}; }
    double duration() const { return durationFunction ? durationFunction() : 0; }
};

} // namespace TessaryShared
