// Draw attachments: a shape that rides the tip of a draw-on or draw-off
// animation, described by two progress values and an anchor point.
#pragma once

#include "VexillaLib/paths/Anchor.h"

#include <string>
#include <vector>

namespace VexillaLib {

struct AttachmentMetadata {
    float progress = 0;
    float startProgress = 0;
    Anchor anchor;

    AttachmentMetadata applying(const GkAffineTransform &t) const { return {progress, startProgress, anchor.applying(t)}; }

    // "0 " then per record: progress and start progress in compact decimal
    // form, anchor x and y in "%g" form, all separated by single blanks.
    static std::string svgStrings(const std::vector<AttachmentMetadata> &records);

    // {"progress", "startProgress", "anchor": [x, y]}
    Coding::Json encode() const;
    static AttachmentMetadata decode(const Coding::Json &json);

    friend bool operator==(const AttachmentMetadata &, const AttachmentMetadata &) = default;
};

// One float per master.
struct FloatSource {
    float ultralight = 0;
    float regular = 0;
    float black = 0;

    Coding::Json encode() const;
    static FloatSource decode(const Coding::Json &json);

    friend bool operator==(const FloatSource &, const FloatSource &) = default;
};

struct AttachmentMetadataSource {
    FloatSource progress;
    FloatSource startProgress;
    AnchorSource anchor;

    AttachmentMetadata ultralight() const { return {progress.ultralight, startProgress.ultralight, anchor.ultralight}; }
    AttachmentMetadata regular() const { return {progress.regular, startProgress.regular, anchor.regular}; }
    AttachmentMetadata black() const { return {progress.black, startProgress.black, anchor.black}; }

    Coding::Json encode() const;
    static AttachmentMetadataSource decode(const Coding::Json &json);

    friend bool operator==(const AttachmentMetadataSource &, const AttachmentMetadataSource &) = default;
};

} // namespace VexillaLib
