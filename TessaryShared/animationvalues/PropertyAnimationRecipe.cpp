#include "TessaryShared/animationvalues/PropertyAnimationRecipe.h"

namespace TessaryShared::RecipeTiming {

double segmentProgress(const SymbolAnimationCurvePoints &curve, double t, double start, double duration)
{
    // The solver reads a fraction that is not a number as 0.
    return curve.yValue((t - start) / duration);
}

double durationScale(double total, double target)
{
    const double factor = target / total;
    return std::isfinite(factor) ? factor : 1;
}

double segmentDuration(double duration)
{
    return std::isfinite(duration) && duration > 0 ? duration : 0;
}

} // namespace TessaryShared::RecipeTiming
