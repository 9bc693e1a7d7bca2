/*
 * Computes the in-between values of a draw animation. Both mixed methods take the same route:
 * interpolate the drawn fraction, map the metadata's progress values onto slices of other's
 * stroke, pair attachments with metadata and apply the outcome to an outline. DrawPathTiming
 * supplies the attachments' timing curve and its inverse, which must keep describing the same
 * curve. Results start as a copy of this value, so flags such as drawOff and reverse come from it
 * and not from other.
 */
#include "TessaryShared/drawguides/DrawPath.h"

#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"
#include "VexillaLib/paths/PathClipping.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

namespace {

using VexillaLib::AttachmentMetadata;
using VexillaLib::ClipStrokeAttachment;
using VexillaLib::ClosedRange;
using VexillaLib::Path;

// The drawn fraction between two values, kept within 0...1 (an amount that
// is not a number counts as 0), so that the range the tip is mapped over is
// never empty or upside down.
double mixedPercentage(double from, double to, double amount)
{
    // An amount outside 0...1 extrapolates first and is clamped after: from 0.2 to 0.6, amount 1.5
    // gives 0.8 and amount 3 gives 1.4, cut to 1.
    const double p = from + (to - from) * amount;
    // The NaN test has to come first, because std::clamp hands a NaN back unchanged.
    return std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
}

// The part of the stroke the tip moves over: what is left of a draw-off
// that is not reversed, else what has been drawn.
ClosedRange<double> mappingRange(double p, bool drawOff, bool reverse)
{
    // With p = 0.3 a plain draw-off maps over 0.3...1, the other three flag combinations over
    // 0...0.3.
    if (drawOff && !reverse)
        return {p, 1};
    return {0, p};
}

std::uint32_t timingFlags(bool drawOff, bool reverse)
{
    return (drawOff ? DrawPathTiming::drawOffFlag : 0u) | (reverse ? DrawPathTiming::reverseFlag : 0u);
}

// Where the tip of the stroke is for each record's progress, over the range.
std::vector<VexillaLib::ClipStrokeMappedSlice> tipSlices(const Path &stroke, ClosedRange<double> range,
                                                         std::span<const AttachmentMetadata> metadata)
{
    std::vector<double> values;
    values.reserve(metadata.size());
    for (const AttachmentMetadata &record : metadata)
        values.push_back(static_cast<double>(record.progress));
    return VexillaLib::mappedSlices(stroke, range, values, 0, Platform::LineCap::round);
}

// The attached subpaths of `path` moved to the tip at one progress value.
Path placedOnTip(const Path &path, std::span<const ClipStrokeAttachment> attachments,
                 std::span<const AttachmentMetadata> metadata, std::uint32_t flags, double progressValue,
                 std::span<const VexillaLib::ClipStrokeMappedSlice> slices, bool drawOff, bool reverse)
{
    // Attachments and metadata pair up by position, so both spans must come in the same order.
    const std::vector<VexillaLib::TimedAttachment> timed =
        DrawPathTiming::timedAttachments(attachments, metadata, flags);
    // The first member is the opposite of drawOff: true stands for drawing on.
    const VexillaLib::DrawAnimationType type{!drawOff, reverse};
    const auto resolved =
        VexillaLib::TimedAttachment::applying(timed, progressValue, &DrawPathTiming::inverseDrawTiming, slices, type);
    return VexillaLib::applying(path, resolved);
}

} // namespace

DrawPath DrawPath::mixed(const DrawPath &other, double amount) const
{
    DrawPath result = *this;
    result.percentage = mixedPercentage(percentage, other.percentage, amount);
    result.metadata = other.metadata;
    // Without attachments there is nothing to carry, so other's outline is taken as it is.
    if (!attachments || attachments->empty()) {
        result.path = other.path;
        return result;
    }
    const double p = result.percentage;
    // This is still this value's metadata, the list that matches its attachments by position; only
    // the result has received other's.
    const auto slices = tipSlices(other.path, mappingRange(p, drawOff, reverse), metadata);
    // A reversed draw passes the complement of the fraction: p = 0.3 becomes 0.7.
    result.path = placedOnTip(other.path, *attachments, metadata, timingFlags(drawOff, reverse), reverse ? 1 - p : p,
                              slices, drawOff, reverse);
    return result;
}

DrawPathAttachment DrawPathAttachment::mixed(const DrawPathAttachment &other, double amount) const
{
    DrawPathAttachment result = *this;
    result.path = other.path;
    result.percentage = mixedPercentage(percentage, other.percentage, amount);
    result.attachments = other.attachments;
    result.metadata = other.metadata;
    const double p = result.percentage;
    const auto slices = tipSlices(other.path, mappingRange(p, drawOff, reverse), other.metadata);
    // With no slices there is no tip to place the shape on, so it stays where other has it.
    if (slices.empty()) {
        result.attachmentPath = other.attachmentPath;
        return result;
    }
    result.attachmentPath = placedOnTip(other.attachmentPath, attachments, metadata, timingFlags(drawOff, reverse),
                                        drawOff || reverse ? 1 - p : p, slices, drawOff, reverse);
    return result;
}

namespace DrawPathTiming {

VexillaLib::AttachmentTiming defaultTiming(std::uint32_t flags)
{
    VexillaLib::AttachmentTiming timing;
    // Both flags together do not count as plain: 0, 256 and 257 give 0.2, only 1 gives 0.033.
    const bool plainDrawOff = (flags & drawOffFlag) && !(flags & reverseFlag);
    timing.duration = plainDrawOff ? 0.033 : 0.2;
    timing.introOutroScale = 0.5;
    // The draw-on curve (0.2, 0)-(0.25, 1) as coefficients.
    timing.curve.ax = 0.85;
    // From the control points' x: cx = 3 · 0.2 = 0.6, bx = 3 · (0.25 − 0.2) − 0.6 = −0.45, ax = 1
    // − 0.6 + 0.45 = 0.85. inverseDrawTiming repeats these numbers, so change both together.
    timing.curve.bx = -0.45;
    timing.curve.cx = 0.6;
    timing.curve.ay = -2;
    timing.curve.by = 3;
    timing.curve.cy = 0;
    return timing;
}

std::vector<VexillaLib::TimedAttachment> timedAttachments(std::span<const ClipStrokeAttachment> attachments,
                                                          std::span<const AttachmentMetadata> metadata,
                                                          std::uint32_t flags)
{
    // The shorter list decides, which keeps both lookups below in bounds; surplus metadata records
    // are dropped too.
    const std::size_t count = std::min(attachments.size(), metadata.size());
    std::vector<VexillaLib::TimedAttachment> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        result.push_back({attachments[i], metadata[i], defaultTiming(flags)});
    return result;
}

double inverseDrawTiming(std::int64_t, double progress)
{
    // The solver gets the curve's y coefficients, so it finds the parameter for a progress and not
    // for a time. Progress 0.5 gives t = 0.5, and the x polynomial below turns that into about
    // 0.294.
    const double t = SymbolAnimationCurvePoints::solveCurveX(progress, 1e-5, -2, 3, 0);
    return ((0.85 * t - 0.45) * t + 0.6) * t;
}

} // namespace DrawPathTiming

} // namespace TessaryShared
