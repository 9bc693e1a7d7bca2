/*
 * Makes a plan playable by copying it once into shared storage; both runtime functions hold a
 * share of that copy, so the caller's plan may go away.
 */
#include "TessaryShared/animation/SymbolAnimation.h"

namespace TessaryShared {

SymbolAnimation::SymbolAnimation(const SymbolAnimationSpec &spec)
    : visualizable(std::make_shared<const SymbolAnimationSpec>(spec)), options(spec.options)
{
    // The runtime reads the same immutable copy.
    runtime = SymbolAnimationRuntime(
        [spec = visualizable](const LayerAnimationAdjustments::Request &request, double t) {
            return spec->layerAdjustments(request, t);
        },
        [spec = visualizable] { return spec->duration(); });
}

} // namespace TessaryShared
