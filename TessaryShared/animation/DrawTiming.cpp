/*
 * Converts a stroke length into draw seconds, and the draw seconds of all motion groups into the
 * share of one continuous draw that a single group covers.
 */
#include "TessaryShared/animation/DrawTiming.h"

#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TessaryShared {

namespace DrawSpec {

namespace {

constexpr double framesPerSecond = 60;
constexpr double shortestDrawFrames = 8;
constexpr double drawFrameRange = 52;

} // namespace

double DrawDurations::effectiveDuration() const
{
    if (draw && nonDraw)
        return std::max(*draw, *nonDraw);
    return draw.value_or(nonDraw.value_or(0));
}

double drawDuration(double strokeLength)
{
    // Relative length to relative draw time along the curve
    // (0.19, 0.27)-(0.29, 0.86), from its coefficients as written.
    const double x = std::isfinite(strokeLength) ? std::clamp(strokeLength / longestStrokeLength, 0.0, 1.0) : 0.0;
    // Finds the curve parameter at which x equals the relative length; y is then evaluated at that
    // same parameter.
    const double t = SymbolAnimationCurvePoints::solveCurveX(x, SymbolAnimationCurvePoints::solverEpsilon, 0.7, -0.27,
                                                             0.57);
    const double y = ((-0.77 * t + 0.96) * t + 0.81) * t;
    // A y of 0.5 gives 34 frames, about 0.57 s. Part frames are dropped, not rounded.
    const double frames = std::trunc(shortestDrawFrames + drawFrameRange * y);
    return frames / framesPerSecond;
}

// Draws of 1, 2 and 1 s for groups 0 to 2 put group 1 at (0.25, 0.75). A group missing from the
// table gets a range of zero width.
ProgressRange progressRange(std::int64_t motionGroup, const DrawDurationTable &durations, bool reversedOrder)
{
    double total = 0, before = 0, own = 0;
    for (const auto &[group, entry] : durations) {
        const double draw = entry.draw.value_or(0);
        total += draw;
        if (precedes(group, motionGroup, reversedOrder))
            before += draw;
        else if (group == motionGroup)
            own = draw;
    }
    if (!(total > 0))
        return {1, 1};
    const double start = before / total;
    return {start, start + own / total};
}

} // namespace DrawSpec

} // namespace TessaryShared
