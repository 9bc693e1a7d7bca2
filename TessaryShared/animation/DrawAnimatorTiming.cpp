// DrawAnimator's timing of the motion groups: durations, delays, draw curves
// and the tracks of layers without draw data.
#include "TessaryShared/animation/DrawAnimator.h"
#include "TessaryShared/animation/LayerTransforms.h"

#include <algorithm>
#include <numeric>

namespace TessaryShared {

namespace {

using DrawSpec::DrawDurationTable;

// Seconds a layer without draw data takes to fade and scale.
constexpr double drawOnNonDrawDuration = 0.25;
constexpr double drawOffNonDrawDuration = 0.167;
constexpr double drawOnStagger = 0.18;
constexpr double drawOffStagger = 0.38;
constexpr double hiddenScale = 0.75;

// An empty list gives 0 instead of a division by zero.
double mean(const std::vector<double> &values)
{
    if (values.empty())
        return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Counts draw times only; a group that merely fades adds nothing.
double totalDraw(const DrawDurationTable &durations)
{
    double total = 0;
    for (const auto &[group, entry] : durations)
        total += entry.draw.value_or(0);
    return total;
}

double nonDrawOf(std::int64_t motionGroup, const DrawDurationTable &durations)
{
    const auto found = durations.find(motionGroup);
    return found == durations.end() ? 0 : found->second.nonDraw.value_or(0);
}

double effectiveOf(std::int64_t motionGroup, const DrawDurationTable &durations)
{
    const auto found = durations.find(motionGroup);
    return found == durations.end() ? 0 : found->second.effectiveDuration();
}

} // namespace

DrawAnimator::Durations
DrawAnimator::durations(const std::vector<std::int64_t> &layerMotionGroups,
                        const std::map<std::int64_t, std::vector<double>> &lengthsByMotionGroup,
                        const std::map<std::int64_t, double> &lengthByLayer,
                        const std::map<std::int64_t, std::vector<std::int64_t>> &nonDrawSubpaths,
                        bool reversedOrder) const
{
    const double nonDraw = drawOff ? drawOffNonDrawDuration : drawOnNonDrawDuration;
    Durations result;
    for (std::size_t i = 0; i < layerMotionGroups.size(); ++i) {
        const auto layer = static_cast<std::int64_t>(i);
        const std::int64_t group = layerMotionGroups[i];
        // Layers of one group share this entry, so it can end up with both a draw and a fade time
        // when one layer is drawn and another is not. Each drawn layer writes the same draw time
        // again, as the mean is taken over the whole group.
        DrawSpec::DrawDurations &entry = result.table[group];
        const auto lengths = lengthsByMotionGroup.find(group);
        if (lengthByLayer.contains(layer) && lengths != lengthsByMotionGroup.end()) {
            entry.draw = DrawSpec::drawDuration(mean(lengths->second));
            // A drawn layer with subpaths its ties do not cover needs the fade time as well, and
            // it rules out one continuous draw for the whole symbol.
            if (nonDrawSubpaths.contains(layer)) {
                entry.nonDraw = nonDraw;
                result.allDraw = false;
            }
        } else {
            entry.nonDraw = nonDraw;
            result.allDraw = false;
        }
    }
    // Every group's slice comes from the same draw times, so the slices join
    // up into one draw whatever order they are visited in.
    result.shares = result.table;
    // The new times are written to the table while the shares are read. Reading from the table
    // itself would let each finished slice change the total and the ranges of the groups after it.
    if (layerMode == SymbolAnimationLayerMode::individually && result.allDraw)
        for (auto &[group, entry] : result.table)
            entry.draw = individualDrawDuration(group, result.shares, true, reversedOrder);
    return result;
}

std::optional<double> DrawAnimator::individualDrawDuration(std::int64_t motionGroup, const DrawDurationTable &durations,
                                                           bool allDraw, bool reversedOrder) const
{
    if (layerMode != SymbolAnimationLayerMode::individually || !allDraw)
        return std::nullopt;
    const SymbolAnimationCurvePoints &curve = drawCurvePoints();
    const DrawSpec::ProgressRange range = DrawSpec::progressRange(motionGroup, durations, reversedOrder);
    // xValue turns progress into the fraction of time at which the curve reaches it. Say the draw
    // times add up to 4 s and a group covers progress 0 to 0.25: if the curve gets to 0.25 after a
    // tenth of its time, the group draws for 0.4 s. Adjoining ranges share a border, so the slices
    // add up without gaps.
    return (curve.xValue(range.end) - curve.xValue(range.start)) * totalDraw(durations);
}

SymbolAnimationCurvePoints DrawAnimator::drawCurve(std::int64_t motionGroup, const DrawDurationTable &durations,
                                                   bool allDraw, bool reversedOrder) const
{
    // The same condition as in individualDrawDuration(); the two must agree, or a sliced duration
    // would be paired with the full curve.
    if (layerMode != SymbolAnimationLayerMode::individually || !allDraw)
        return drawCurvePoints();
    // A group whose share starts at 1 has nothing of the curve left: the
    // slice is the identity curve (and its draw takes no time).
    const DrawSpec::ProgressRange range = DrawSpec::progressRange(motionGroup, durations, reversedOrder);
    return drawCurvePoints().sliceFromY1(range.start, range.end);
}

double DrawAnimator::delay(std::int64_t motionGroup, const DrawDurationTable &durations, bool reversedOrder) const
{
    double sum = 0;
    switch (layerMode) {
    case SymbolAnimationLayerMode::wholeSymbol:
        return 0;
    case SymbolAnimationLayerMode::individually:
        // Groups run strictly one after another here, as the full durations of all preceding
        // groups are added. This needs the table with the sliced times, so that each slice starts
        // where the one before it ends.
        for (const auto &[group, entry] : durations)
            if (DrawSpec::precedes(group, motionGroup, reversedOrder))
                sum += entry.effectiveDuration();
        return sum;
    case SymbolAnimationLayerMode::byLayer:
        // Each group waits for a share of the group numbered next before it.
        for (const auto &[group, entry] : durations) {
            // Adds up the steps from group to group. With groups 0, 1 and 2 of 1 s each, drawing
            // on, group 2 collects the durations of 0 and 1 and starts at 0.18 * 2 = 0.36 s, while
            // group 0 starts at 0. A group without a neighbour numbered one lower adds no step.
            if (!reversedOrder && group >= 1 && group <= motionGroup && durations.contains(group - 1))
                sum += effectiveOf(group - 1, durations);
            // This is the highest group as long as the groups are numbered from 0 without gaps. In
            // reversed order it starts first, and with the same three groups it is group 0 that
            // waits 0.36 s.
            const auto last = static_cast<std::int64_t>(durations.size()) - 1;
            if (reversedOrder && group >= motionGroup && group != last && durations.contains(group + 1))
                sum += effectiveOf(group + 1, durations);
        }
        return (drawOff ? drawOffStagger : drawOnStagger) * sum;
    }
    return 0;
}

DrawAnimator::FadeTracks DrawAnimator::fadeTracks(std::int64_t motionGroup, const DrawDurationTable &durations,
                                                  const DrawMode &drawMode, bool reversedOrder) const
{
    using Opacity = PropertyAnimationRecipe<double>;
    using Mode = PropertyAnimationRecipe<DrawMode>;
    const double fade = nonDrawOf(motionGroup, durations);
    const SymbolAnimationCurvePoints &curve = drawOff ? disappearOpacityCurvePoints : appearOpacityCurvePoints;
    const bool whole = layerMode == SymbolAnimationLayerMode::wholeSymbol;
    const double wait = whole ? 0 : delay(motionGroup, durations, reversedOrder);

    FadeTracks tracks;
    // An erase layer gets no opacity track; its erase amount switches at once instead of fading.
    // Drawing on, it switches to full when the group starts; drawing off, it holds until the
    // group's fade is over: a wait of 0.38 s and a fade of 0.167 s put the switch at 0.547 s. When
    // drawing on in wholeSymbol mode neither track is set, so the layer erases from the start.
    if (const auto amount = drawMode.eraseAmount()) {
        const DrawMode full = DrawMode::erase(*amount), none = DrawMode::erase(0);
        if (!drawOff && !whole)
            tracks.drawMode = Mode(none, {Mode::Segment::delay(wait), Mode::Segment::cut(full)});
        else if (drawOff)
            tracks.drawMode = Mode(full, {Mode::Segment::delay(wait + fade), Mode::Segment::cut(none)});
        return tracks;
    }
    Opacity opacity(drawOff ? 1.0 : 0.0);
    if (!whole)
        opacity.segments.push_back(Opacity::Segment::delay(wait));
    opacity.segments.push_back(Opacity::Segment::animate(drawOff ? 0.0 : 1.0, curve, fade));
    tracks.opacity = std::move(opacity);
    return tracks;
}

PropertyAnimationRecipe<GkAffineTransform> DrawAnimator::scaleTrack(std::int64_t motionGroup, GkPoint center,
                                                                    const DrawDurationTable &durations,
                                                                    bool reversedOrder) const
{
    using Track = PropertyAnimationRecipe<GkAffineTransform>;
    // A scale of 1 about the same centre, so both ends of the track are built alike and the centre
    // stays in place. With the centre at x = 10, a point at x = 30 lies at 25 when hidden.
    const GkAffineTransform shown = LayerTransforms::scaling(center, 1);
    const GkAffineTransform hidden = LayerTransforms::scaling(center, hiddenScale);
    Track track(drawOff ? shown : hidden);
    // Uses the same wait and duration as the opacity in fadeTracks(); a change to one has to be
    // made in the other to keep fade and scale together.
    if (layerMode != SymbolAnimationLayerMode::wholeSymbol)
        track.segments.push_back(Track::Segment::delay(delay(motionGroup, durations, reversedOrder)));
    track.segments.push_back(Track::Segment::animate(drawOff ? hidden : shown,
                                                     drawOff ? disappearScaleCurvePoints : appearScaleCurvePoints,
                                                     nonDrawOf(motionGroup, durations)));
    return track;
}

} // namespace TessaryShared
