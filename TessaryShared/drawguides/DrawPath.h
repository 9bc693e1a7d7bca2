// The animatable values of the draw effects: a partly drawn stroke (DrawPath)
// and a shape of another layer that rides on the tip of such a stroke
// (DrawPathAttachment). Mixing two values does not blend outlines: it moves
// the drawn fraction and carries the attached subpaths to where the tip is at
// that fraction; the outline is clipped at the fraction afterwards, when it is
// drawn.
#pragma once

#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/ClipStrokeAttachment.h"
#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/TimedAttachment.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace TessaryShared {

struct DrawPath {
    // The layer outline; keyframe set 0 of its store drives the reveal.
    VexillaLib::Path path;
    // The drawn fraction of the stroke, 0...1.
    double percentage = 0;
    // The visible part is the stroke beyond `percentage` instead of up to it.
    bool inverse = false;
    // Subpaths of this outline carried along with the tip.
    std::optional<std::vector<VexillaLib::ClipStrokeAttachment>> attachments;
    // One record per attachment, at the same positions.
    std::vector<VexillaLib::AttachmentMetadata> metadata;
    // The value belongs to a draw-off, which runs from the end of the stroke
    // back to its start when `reverse` is set.
    bool drawOff = false;
    bool reverse = false;

    // This value moved amount of the way towards other: the drawn fraction
    // interpolated (and kept within 0...1), other's outline with this value's
    // attachments placed at the tip, other's metadata.
    DrawPath mixed(const DrawPath &other, double amount) const;

    friend bool operator==(const DrawPath &, const DrawPath &) = default;
};

struct DrawPathAttachment {
    // The attaching stroke's outline with its keyframes.
    VexillaLib::Path path;
    double percentage = 0;
    bool inverse = false;
    // The attached shape.
    VexillaLib::Path attachmentPath;
    std::vector<VexillaLib::ClipStrokeAttachment> attachments;
    std::vector<VexillaLib::AttachmentMetadata> metadata;
    bool drawOff = false;
    bool reverse = false;

    // As DrawPath::mixed, the shape placed on the tip of other's stroke.
    DrawPathAttachment mixed(const DrawPathAttachment &other, double amount) const;

    friend bool operator==(const DrawPathAttachment &, const DrawPathAttachment &) = default;
};

namespace DrawPathTiming {

// Flags of timedAttachments: bit 0 a draw-off, bit 8 a reversed draw.
inline constexpr std::uint32_t drawOffFlag = 1u << 0;
inline constexpr std::uint32_t reverseFlag = 1u << 8;

// The timing every attachment gets: a window of 0.2 (0.033 for a draw-off
// that is not reversed) in which it scales from half size along the default
// draw-on curve.
VexillaLib::AttachmentTiming defaultTiming(std::uint32_t flags);

// One timed attachment per attachment that has a metadata record at its
// position; attachments beyond the metadata are left out.
std::vector<VexillaLib::TimedAttachment> timedAttachments(std::span<const VexillaLib::ClipStrokeAttachment> attachments,
                                                          std::span<const VexillaLib::AttachmentMetadata> metadata,
                                                          std::uint32_t flags);

// The time fraction at which the default attachment curve reaches a
// progress: the parameter where 3t² − 2t³ reaches it, put into that curve's x.
// The attachment index plays no part.
double inverseDrawTiming(std::int64_t attachmentIndex, double progress);

} // namespace DrawPathTiming

} // namespace TessaryShared
