/*
 * Computes the times and durations behind the combinators, replacing an asked time that is not a
 * number.
 */
#include "TessaryShared/animationvalues/ValueAnimation.h"

#include <cmath>

namespace TessaryShared::ValueAnimationTiming {

double delayedTime(double t, double delay)
{
    const double u = t - delay;
    return u >= 0 ? u : 0;
}

double paddedTime(double t, double d)
{
    if (std::isnan(t))
        return d;
    return std::fmin(t, d);
}

double repeatedTime(double t, double d)
{
    const double remainder = std::fmod(t, d);
    return std::isnan(remainder) ? 0 : remainder;
}

double playbackFactor(double k)
{
    // The comparison is also false for NaN, so one test covers both cases.
    return k > 0 ? k : 0;
}

double speededTime(double t, double k)
{
    const double time = t * playbackFactor(k);
    return std::isnan(time) ? 0 : time;
}

double speededDuration(double d, double k)
{
    const double factor = playbackFactor(k);
    // Tested before dividing, because an empty base would give 0 / 0.
    if (factor == 0)
        return d == 0 ? 0 : std::numeric_limits<double>::infinity();
    return d / factor;
}

} // namespace TessaryShared::ValueAnimationTiming
