// A keyframed track of one animatable value: an initial value and segments
// (waits, jumps and moves along a timing curve) played in order.
#pragma once

#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"

#include <utility>
#include <variant>
#include <vector>

namespace TessaryShared {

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

        static Segment delay(double duration) { return {Delay{duration}}; }
        static Segment cut(T toValue) { return {Cut{std::move(toValue)}}; }
        static Segment animate(T toValue, SymbolAnimationCurvePoints curvePoints, double duration)
        {
            return {Animate{std::move(toValue), curvePoints, duration}};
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
    bool evaluateToEndIfOvershoots = false;

    explicit PropertyAnimationRecipe(T initialValue, std::vector<Segment> segments = {})
        : initialValue(std::move(initialValue)), segments(std::move(segments)) {}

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

    friend bool operator==(const PropertyAnimationRecipe &, const PropertyAnimationRecipe &) = default;
};

} // namespace TessaryShared
