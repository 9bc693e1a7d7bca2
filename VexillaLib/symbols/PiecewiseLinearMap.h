// A sorted key-value map that interpolates linearly between its keys, and the
// interpolation rule of the values it can hold.
#pragma once

#include "VexillaLib/symbols/Symbol.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace VexillaLib {

// Number rule: equal ends give start itself (whatever at is), otherwise
// at * (end - start) + start, in that order.
inline double interpolate(double start, double end, double at)
{
    const double d = end - start;
    if (d == 0)
        return start;
    return at * d + start;
}

template <class T>
concept Interpolatable = std::same_as<T, double> || requires(const T &a, double t) {
    { T::interpolate(a, a, t) } -> std::convertible_to<T>;
};

template <Interpolatable T>
T interpolateValue(const T &start, const T &end, double at)
{
    if constexpr (std::same_as<T, double>)
        return interpolate(start, end, at);
    else
        return T::interpolate(start, end, at);
}

template <Interpolatable V>
class PiecewiseLinearMap;

template <class T>
inline constexpr bool isPiecewiseLinearMap = false;
template <class V>
inline constexpr bool isPiecewiseLinearMap<PiecewiseLinearMap<V>> = true;

template <Interpolatable V>
class PiecewiseLinearMap {
public:
    using Value = V;
    using Element = std::pair<double, V>;

    PiecewiseLinearMap() = default;
    // Sorted by ascending key; pairs with equal keys all stay, in their given order.
    PiecewiseLinearMap(std::initializer_list<Element> pairs) : elements_(pairs) { sortByKey(); }
    explicit PiecewiseLinearMap(std::vector<Element> pairs) : elements_(std::move(pairs)) { sortByKey(); }

    const std::vector<Element> &elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    std::vector<double> keys() const
    {
        std::vector<double> k;
        k.reserve(elements_.size());
        for (const auto &e : elements_)
            k.push_back(e.first);
        return k;
    }

    // Removes every pair whose key equals key exactly.
    void remove(double key)
    {
        std::erase_if(elements_, [key](const Element &e) { return e.first == key; });
    }

    // The value at x: clamped to the end values, or with extrapolate set the end
    // segments continued. An empty map gives a value-initialised V; a key that
    // is not a number gives the first value.
    V lookup(double x, bool extrapolate) const
    {
        const std::size_t n = elements_.size();
        if (n == 0)
            return V{};
        if (n == 1)
            return elements_[0].second;
        const Element &first = elements_.front();
        const Element &last = elements_.back();
        if (x <= first.first) {
            if (extrapolate && x < first.first) {
                const Element &second = elements_[1];
                return interpolateValue(first.second, second.second, (x - first.first) / (second.first - first.first));
            }
            return first.second;
        }
        if (x >= last.first) {
            if (extrapolate && x > last.first) {
                const Element &before = elements_[n - 2];
                return interpolateValue(last.second, before.second, (x - last.first) / (before.first - last.first));
            }
            return last.second;
        }
        auto it = std::upper_bound(elements_.begin(), elements_.end(), x,
                                   [](double key, const Element &e) { return key < e.first; });
        // Only a NaN key gets here without a greater key inside the table.
        if (it == elements_.begin() || it == elements_.end())
            return first.second;
        const Element &hi = *it;
        const Element &lo = *(it - 1);
        return interpolateValue(lo.second, hi.second, (x - lo.first) / (hi.first - lo.first));
    }

    V lookup(double x, bool extrapolate, const V &defaultValue) const
    {
        if (elements_.empty())
            return defaultValue;
        return lookup(x, extrapolate);
    }

    // Insert or replace: the first pair with an equal key gets the value,
    // otherwise the pair goes before the first greater key (or at the end).
    void set(double x, V value)
    {
        for (auto it = elements_.begin(); it != elements_.end(); ++it) {
            if (it->first == x) {
                it->second = std::move(value);
                return;
            }
            if (it->first > x) {
                elements_.insert(it, Element{x, std::move(value)});
                return;
            }
        }
        elements_.push_back(Element{x, std::move(value)});
    }

    // Reads the value at x, lets f change it and writes it back at x.
    template <class F>
    void modify(double x, bool extrapolate, F &&f)
    {
        V value = lookup(x, extrapolate);
        f(value);
        set(x, std::move(value));
    }

    // Pairs side by side up to the shorter map; keys by the number rule,
    // values by their own rule, collected with set().
    static PiecewiseLinearMap interpolate(const PiecewiseLinearMap &start, const PiecewiseLinearMap &end, double at)
    {
        PiecewiseLinearMap result;
        const std::size_t n = std::min(start.elements_.size(), end.elements_.size());
        result.elements_.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Element &a = start.elements_[i];
            const Element &b = end.elements_[i];
            result.set(VexillaLib::interpolate(a.first, b.first, at), interpolateValue(a.second, b.second, at));
        }
        return result;
    }

    // Two-level lookup of a scalar table: the scale in this map, then the weight
    // in the inner map found there, with the same extrapolation at both levels.
    auto lookup(const Symbol::ContinuousConfiguration &c, bool extrapolate) const
        requires isPiecewiseLinearMap<V>
    {
        return lookup(c.scale.rawValue, extrapolate).lookup(c.weight.rawValue, extrapolate);
    }

    friend bool operator==(const PiecewiseLinearMap &, const PiecewiseLinearMap &) = default;

private:
    void sortByKey()
    {
        // NaN keys sort last so the comparison stays a strict weak order.
        std::stable_sort(elements_.begin(), elements_.end(), [](const Element &a, const Element &b) {
            return a.first < b.first || (!std::isnan(a.first) && std::isnan(b.first));
        });
    }

    std::vector<Element> elements_;
};

} // namespace VexillaLib
