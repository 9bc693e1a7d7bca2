// The draw effect: reveals the stroke-like outlines of a symbol along their
// railroad ties (draw-on) or erases them again (draw-off).
//
// Every layer gets one of three kinds of recipe: a layer drawn by its ties a
// path track of partly drawn strokes, with the draw attachments it owns
// riding on the tips; a layer holding the shape of an attachment that rides
// on another layer a track of that shape following the other layer's tip,
// plus an opacity that shows it once that layer starts; every other layer
// fades and scales in or out as a whole. Motion groups follow one another
// (byLayer, with an overlap), start together (wholeSymbol), or share one
// continuous draw (individually). The animator keeps no state: every plan is
// made afresh from the context, through the context's draw cache.
#pragma once

#include "TessaryShared/animation/DrawPass.h"
#include "TessaryShared/animation/DrawTiming.h"
#include "TessaryShared/animation/SymbolAnimationLayerMode.h"
#include "TessaryShared/animation/SymbolAnimator.h"
#include "TessaryShared/drawguides/DrawPath.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace TessaryShared {

struct DrawAnimator : SpecSymbolAnimator<DrawAnimator> {
    using Operation = SymbolRenderingInfo::Operation;
    using DrawMode = Operation::DrawMode;
    using LayerFilter = DrawSpec::LayerFilter;
    using DrawDurationTable = DrawSpec::DrawDurationTable;

    // Erase the strokes instead of revealing them.
    bool drawOff = false;
    // With drawOff: erase each stroke from its end back to its start, and
    // run the motion groups in the opposite order.
    bool reverseDrawOff = false;
    // Animate the context's second symbol, when it has one.
    bool useSecondSymbol = false;
    SymbolAnimationLayerMode layerMode = SymbolAnimationLayerMode::byLayer;
    SymbolAnimationCurvePoints drawOnCurvePoints{0.2, 0, 0.25, 1};
    SymbolAnimationCurvePoints drawOffCurvePoints{0.4, 0, 0.8, 1};
    // Layers without draw data scale and fade along these.
    SymbolAnimationCurvePoints appearScaleCurvePoints{0.33, 0, 0.2, 1};
    SymbolAnimationCurvePoints appearOpacityCurvePoints{0.33, 0, 0.67, 1};
    SymbolAnimationCurvePoints disappearScaleCurvePoints{0.33, 0, 0.8, 0.7};
    SymbolAnimationCurvePoints disappearOpacityCurvePoints{0.33, 0, 0.67, 1};
    // A layer whose operation it rejects is not drawn by its ties but faded
    // and scaled like a layer without them.
    LayerFilter layerFilter = [](const Operation &) { return true; };

    // None without a draw cache, with animation creation disabled, for a
    // rendering without draw metrics, or when no layer gets a recipe.
    std::optional<SymbolAnimationSpec> makeAnimationSpec(const SymbolAnimationContext &in) const;

    // MARK: Timing of the motion groups

    // Draw and fade durations by motion group, from the layers' motion groups
    // in drawing order, the stroke lengths by group and by layer, and the
    // uncovered subpaths by layer; allDraw tells whether every layer is drawn
    // whole by its ties. In individually mode with allDraw every group's draw
    // becomes its slice of one continuous draw; the draw times by stroke
    // length stay in `shares`, as they set each group's share of the progress.
    struct Durations {
        DrawDurationTable table;
        DrawDurationTable shares;
        bool allDraw = true;
    };
    Durations durations(const std::vector<std::int64_t> &layerMotionGroups,
                        const std::map<std::int64_t, std::vector<double>> &lengthsByMotionGroup,
                        const std::map<std::int64_t, double> &lengthByLayer,
                        const std::map<std::int64_t, std::vector<std::int64_t>> &nonDrawSubpaths,
                        bool reversedOrder) const;
    // The time one continuous draw along the draw curve spends in the group's
    // share of the progress; none unless individually mode and allDraw.
    std::optional<double> individualDrawDuration(std::int64_t motionGroup, const DrawDurationTable &durations,
                                                 bool allDraw, bool reversedOrder) const;
    // The draw curve, or in individually mode with allDraw its part over the
    // group's share of the progress (give it the draw times by stroke length).
    SymbolAnimationCurvePoints drawCurve(std::int64_t motionGroup, const DrawDurationTable &durations, bool allDraw,
                                         bool reversedOrder) const;
    // When the group starts.
    double delay(std::int64_t motionGroup, const DrawDurationTable &durations, bool reversedOrder) const;

    // The opacity of a fill layer, or the draw mode of an erase layer, for a
    // layer without draw data.
    struct FadeTracks {
        std::optional<PropertyAnimationRecipe<double>> opacity;
        std::optional<PropertyAnimationRecipe<DrawMode>> drawMode;
    };
    FadeTracks fadeTracks(std::int64_t motionGroup, const DrawDurationTable &durations, const DrawMode &drawMode,
                          bool reversedOrder) const;
    // A scale about the centre between 0.75 and 1.
    PropertyAnimationRecipe<GkAffineTransform> scaleTrack(std::int64_t motionGroup, GkPoint center,
                                                          const DrawDurationTable &durations,
                                                          bool reversedOrder) const;

private:
    const SymbolAnimationCurvePoints &drawCurvePoints() const
    {
        return drawOff ? drawOffCurvePoints : drawOnCurvePoints;
    }
};

} // namespace TessaryShared
