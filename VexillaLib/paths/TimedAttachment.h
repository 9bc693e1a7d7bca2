// Placing attachments at one moment of a draw animation: shown or hidden,
// moved and turned with the drawing tip of the stroke they ride on, and scaled
// in or out along a timing curve inside their timing window.
#pragma once

#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/paths/PathClipping.h"

#include <functional>
#include <span>
#include <vector>

namespace VexillaLib {

struct AttachmentTiming {
    // A cubic Bézier timing curve from (0, 0) to (1, 1) as polynomial
    // coefficients: x(t) = ((ax·t + bx)·t + cx)·t, likewise y.
    struct Curve {
        double ax = 0, bx = 0, cx = 0;
        double ay = 0, by = 0, cy = 0;

        Curve() = default;
        // From the two inner control points.
        Curve(Gk::Point c1, Gk::Point c2);

        double x(double t) const { return ((ax * t + bx) * t + cx) * t; }
        double y(double t) const { return ((ay * t + by) * t + cy) * t; }
        // The t at which x(t) is forX, within epsilon.
        double parameter(double forX, double epsilon) const;

        friend bool operator==(const Curve &, const Curve &) = default;
    };

    // Length of the timing window, on the converter's axis.
    double duration = 0;
    // The scale at the window's open end.
    double introOutroScale = 0;
    Curve curve;
};

struct DrawAnimationType {
    bool isOn = true; // drawing on; false while drawing off
    bool isReverse = false;
};

struct TimedAttachment {
    ClipStrokeAttachment attachment;
    AttachmentMetadata attachmentData;
    AttachmentTiming timing;

    // Position on the timing axis of a progress value of a layer.
    using Converter = std::function<double(int64_t layerIndex, double progress)>;

    // One progress value and one slice list for every attachment.
    static std::vector<ResolvedClipStrokeAttachment> applying(std::span<const TimedAttachment> attachments,
                                                              double progressValue, const Converter &converter,
                                                              std::span<const ClipStrokeMappedSlice> slices,
                                                              DrawAnimationType animationType);
    // Per layer progress values and slice lists, each attachment taking the
    // entries at its attaching layer index. An attachment whose index names
    // no entry of either list is left out.
    static std::vector<ResolvedClipStrokeAttachment>
    applying(std::span<const TimedAttachment> attachments, std::span<const double> progressValues,
             const Converter &converter, std::span<const std::vector<ClipStrokeMappedSlice>> slices,
             DrawAnimationType animationType);
    static std::vector<ResolvedClipStrokeAttachment>
    resolvedAttachments(std::span<const TimedAttachment> attachments, std::span<const double> progressValues,
                        const Converter &converter, std::span<const std::vector<ClipStrokeMappedSlice>> slices,
                        DrawAnimationType animationType);
};

} // namespace VexillaLib
