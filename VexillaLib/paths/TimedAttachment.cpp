/*
 * Works out where each attachment is at one moment of a draw animation, and at what scale. The
 * public functions differ in how a layer index leads to a progress value and slices; resolve does
 * the rest. It checks layer and progress, asks windowScale for the scale when the attachment has a
 * start progress, picks the slice to ride on and builds the transform. An attachment ends up left
 * out, hidden or placed.
 */
#include "VexillaLib/paths/TimedAttachment.h"

#include <cmath>
#include <optional>

namespace VexillaLib {

// Expands the Bézier form; the three coefficients of an axis sum to 1, so the curve ends at (1,
// 1). Controls (0.42, 0) and (0.58, 1) give cx = 1.26, bx = -0.78, ax = 0.52 and cy = 0, by = 3,
// ay = -2, so x(0.5) and y(0.5) are both 0.5.
AttachmentTiming::Curve::Curve(Gk::Point c1, Gk::Point c2)
{
    cx = 3 * c1.x;
    bx = 3 * (c2.x - c1.x) - cx;
    ax = 1 - cx - bx;
    cy = 3 * c1.y;
    by = 3 * (c2.y - c1.y) - cy;
    ay = 1 - cy - by;
}

// Tries up to eight Newton steps from t = forX, then falls back to bisection, which is slower but
// stays between 0 and 1. Bisection counts on x(t) rising over that range.
double AttachmentTiming::Curve::parameter(double forX, double epsilon) const
{
    double t = forX;
    for (int i = 0; i < 8; ++i) {
        double error = x(t) - forX;
        if (std::abs(error) < epsilon)
            return t;
        double slope = (3 * ax * t + 2 * bx) * t + cx;
        if (std::abs(slope) < epsilon)
            break;
        t -= error / slope;
    }
    if (forX < 0)
        return 0;
    if (forX > 1)
        return 1;
    double lo = 0, hi = 1;
    t = forX;
    // The count ends the search once lo and hi are neighbouring doubles: the midpoint then rounds
    // to one of them and lo < hi can stay true.
    for (int i = 0; i < 1024 && lo < hi; ++i) {
        double error = x(t) - forX;
        if (std::abs(error) < epsilon)
            return t;
        if (error < 0)
            lo = t;
        else
            hi = t;
        t = lo + (hi - lo) / 2;
    }
    return t;
}

namespace {

constexpr double kCurveEpsilon = 9.5367431640625e-7; // 2^-20
constexpr float kProgressMatch = 1e-4f;

// The scale of an attachment inside its timing window; none when it is hidden.
std::optional<double> windowScale(const TimedAttachment &timed, int64_t layer, double progress,
                                  const TimedAttachment::Converter &converter, DrawAnimationType type)
{
    // h is the present moment on the converter's axis and g to j is the window; each case anchors
    // one end and finds the other from the duration. The tests are negated so that NaN counts as
    // hidden.
    double h = converter(layer, progress);
    double sp = timed.attachmentData.startProgress;
    double d = timed.timing.duration, s = timed.timing.introOutroScale;
    double g = 0, j = 0;
    if (type.isOn && !type.isReverse) {
        g = converter(layer, sp);
        if (!(h > g))
            return std::nullopt;
        // The window is cut short where the layer ends, so the scale still gets to 1 by then.
        j = std::min(g + d, converter(layer, 1));
    } else if (type.isOn) {
        g = converter(layer, 0);
        if (!(h > g))
            return std::nullopt;
        j = g + d;
    } else if (!type.isReverse) {
        j = converter(layer, 1);
        if (!(j > h))
            return std::nullopt;
        g = j - d;
    } else {
        j = converter(layer, static_cast<float>(1 - timed.attachmentData.startProgress));
        if (!(j > h))
            return std::nullopt;
        double start = converter(layer, 0);
        g = !(start > j - d) ? j - d : start;
    }
    // Past this test g < h < j holds in both directions, so the division below has no zero
    // divisor. A duration of 0 returns here too, at full size.
    if (type.isOn ? !(j > h) : !(h > g))
        return 1.0; // the window has passed (drawing on) or is still ahead (drawing off)
    double f = (h - g) / (j - g);
    double eased = f <= 0 ? 0 : f >= 1 ? 1 : timed.timing.curve.y(timed.timing.curve.parameter(f, kCurveEpsilon));
    // With s = 0.5 and eased = 0.25, drawing on gives 0.625 on the way up to 1, and drawing off
    // gives 0.875 on the way down to 0.5.
    double u = type.isOn ? (1 - s) * eased + s : (s - 1) * eased + 1;
    if (!(u > 0))
        return std::nullopt;
    return u;
}

GkAffineTransform attachmentTransform(const ClipStrokeMappedSlice &slice, ClipStrokeAttachmentFlags flags, double u)
{
    GkAffineTransform m = slice.transform;
    GkPoint c = slice.center;
    GkPoint moved = GkPointApplyAffineTransform(c, m);
    // How far the slice moves its own center, taken before m is changed. Subtracting it leaves the
    // center where it was; with both flags set the result is the identity.
    GkPoint o{moved.x - c.x, moved.y - c.y};
    if (flags.contains(ClipStrokeAttachmentFlags::ignoreRotation))
        m = GkAffineTransformMakeTranslation(o.x, o.y);
    if (flags.contains(ClipStrokeAttachmentFlags::ignoreTranslation)) {
        m.tx -= o.x;
        m.ty -= o.y;
    }
    // A u above 1, which an overshooting curve can give, is drawn at full size.
    if (u > 0 && u < 1) {
        // p ↦ M(c + u·(p − c))
        double k = 1 - u;
        // Scaling about c is u·p + k·c, put through m. With m the identity, c = (10, 0) and u =
        // 0.5, the point (20, 0) goes to x = 10 + 5 = 15.
        GkAffineTransform scaled{m.a * u, m.b * u, m.c * u, m.d * u,
                                 m.a * k * c.x + m.c * k * c.y + m.tx, m.b * k * c.x + m.d * k * c.y + m.ty};
        m = scaled;
    }
    return m;
}

template <class ProgressAt, class SlicesAt>
std::vector<ResolvedClipStrokeAttachment> resolve(std::span<const TimedAttachment> attachments, ProgressAt progressAt,
                                                  SlicesAt slicesAt, const TimedAttachment::Converter &converter,
                                                  DrawAnimationType type)
{
    std::vector<ResolvedClipStrokeAttachment> result;
    for (const TimedAttachment &timed : attachments) {
        const ClipStrokeAttachment &attachment = timed.attachment;
        int64_t layer = attachment.attachingLayerIndex;
        std::optional<double> k = progressAt(layer);
        std::span<const ClipStrokeMappedSlice> slices;
        if (!k || !slicesAt(layer, slices))
            continue; // no such layer: nothing to ride on
        if (type.isOn ? !(*k < 1) : !(*k > 0))
            continue; // finished: the shape stays where it is
        double u = 1;
        if (attachment.flags.contains(ClipStrokeAttachmentFlags::hasStartProgress)) {
            std::optional<double> scale = windowScale(timed, layer, *k, converter, type);
            if (!scale) {
                // An entry without a transform marks the attachment as hidden; a skipped one has
                // no entry at all.
                result.push_back({attachment.subpathIndices, std::nullopt, 0});
                continue;
            }
            u = *scale;
        }
        const ClipStrokeMappedSlice *best = nullptr;
        double bestDistance = 0;
        Gk::Point anchor = timed.attachmentData.anchor.point;
        for (const ClipStrokeMappedSlice &slice : slices) {
            if (slice.subpathIndex() != attachment.attachingIndex
                || !(std::abs(slice.progress() - timed.attachmentData.progress) <= kProgressMatch))
                continue;
            double distance = (slice.center - anchor).squared_length();
            // The center nearest the anchor wins; on a tie the earlier slice stays.
            if (!best || distance < bestDistance) {
                best = &slice;
                bestDistance = distance;
            }
        }
        if (!best)
            continue;
        result.push_back({attachment.subpathIndices, attachmentTransform(*best, attachment.flags, u), 0});
    }
    return result;
}

} // namespace

std::vector<ResolvedClipStrokeAttachment> TimedAttachment::applying(std::span<const TimedAttachment> attachments,
                                                                    double progressValue, const Converter &converter,
                                                                    std::span<const ClipStrokeMappedSlice> slices,
                                                                    DrawAnimationType animationType)
{
    return resolve(
        attachments, [&](int64_t) { return std::optional<double>(progressValue); },
        [&](int64_t, std::span<const ClipStrokeMappedSlice> &out) {
            out = slices;
            return true;
        },
        converter, animationType);
}

std::vector<ResolvedClipStrokeAttachment>
TimedAttachment::applying(std::span<const TimedAttachment> attachments, std::span<const double> progressValues,
                          const Converter &converter, std::span<const std::vector<ClipStrokeMappedSlice>> slices,
                          DrawAnimationType animationType)
{
    return resolvedAttachments(attachments, progressValues, converter, slices, animationType);
}

std::vector<ResolvedClipStrokeAttachment>
TimedAttachment::resolvedAttachments(std::span<const TimedAttachment> attachments,
                                     std::span<const double> progressValues, const Converter &converter,
                                     std::span<const std::vector<ClipStrokeMappedSlice>> slices,
                                     DrawAnimationType animationType)
{
    return resolve(
        attachments,
        [&](int64_t layer) -> std::optional<double> {
            if (layer < 0 || static_cast<uint64_t>(layer) >= progressValues.size())
                return std::nullopt;
            return progressValues[static_cast<size_t>(layer)];
        },
        [&](int64_t layer, std::span<const ClipStrokeMappedSlice> &out) {
            // Checked apart from the progress values, as the two lists can differ in length.
            if (layer < 0 || static_cast<uint64_t>(layer) >= slices.size())
                return false;
            out = slices[static_cast<size_t>(layer)];
            return true;
        },
        converter, animationType);
}

} // namespace VexillaLib
