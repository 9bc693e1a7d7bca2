// The rotate effect: the symbol, or its layers marked as rotatable, turn once
// around in 2 s or spin endlessly. Outside the wholeSymbol mode only the
// rotatable layers turn (the single turn about the rotation anchor in byLayer
// and about the centre in individually, the spin about the anchor in both);
// without rotatable layers the symbol turns as a whole about its centre.
#pragma once

#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/annotation/UnifiedLayerInfo.h"

#include <optional>

namespace TessaryShared {

struct RotateAnimator : SymbolAnimator<RotateAnimator> {
    using Request = LayerAnimationAdjustments::Request;

    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    // Else the annotation's preference, else clockwise.
    std::optional<RotationDirection> rotationDirection;
    // Spin endlessly.
    bool willLoop = false;
    SymbolAnimationCurvePoints onceCurve{0.25, 0.25, 0.25, 1};

    RotateAnimator() = default;

    // Reads only the main input. A single turn leaves the paint of the fill
    // where it is (transformPaints false).
    SymbolAnimation makeAnimation(const SymbolAnimationContext &in) const;

    // The endless spins at t: a first turn in 2.5 s that ends at full speed,
    // then a turn every 2 s. The whole symbol turns about its centre; a
    // layer about the rotation anchor, the motion groups a little apart
    // until all complete their first turn together.
    static std::optional<LayerAnimationAdjustments> wholeSymbolSpinAdjustments(const Request &request, bool clockwise,
                                                                               double t);
    static std::optional<LayerAnimationAdjustments> layerSpinAdjustments(const Request &request, bool clockwise,
                                                                         double t);

private:
    SymbolAnimationSpec layerTurnSpec(const SymbolRenderingInfo &info, double fullTurn) const;
};

} // namespace TessaryShared
