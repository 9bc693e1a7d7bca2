// Attachments: shapes of a symbol (an arrow head, a dot) that travel with the
// drawing tip while another layer's stroke is drawn on or off, and moving a
// path's subpaths by resolved attachments.
//
// Reached as Path::ClipStrokeAttachment and so on (types in PathTypes);
// applying(path, attachments) is path.applying(attachments:).
#pragma once

#include "VexillaLib/paths/OptionSet.h"
#include "VexillaLib/paths/Path.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

namespace PathTypes {

struct ClipStrokeAttachmentFlags : OptionSet<ClipStrokeAttachmentFlags> {
    using OptionSet::OptionSet;
    // The shape does not move with the tip.
    static const ClipStrokeAttachmentFlags ignoreTranslation;
    // The shape does not turn with the tip.
    static const ClipStrokeAttachmentFlags ignoreRotation;
    // The shape is shown (and scaled in or out) only inside a timing window.
    static const ClipStrokeAttachmentFlags hasStartProgress;
};
inline constexpr ClipStrokeAttachmentFlags ClipStrokeAttachmentFlags::ignoreTranslation{1u};
inline constexpr ClipStrokeAttachmentFlags ClipStrokeAttachmentFlags::ignoreRotation{2u};
inline constexpr ClipStrokeAttachmentFlags ClipStrokeAttachmentFlags::hasStartProgress{4u};

// Which subpaths form the shape and which stroke it rides on.
struct ClipStrokeAttachment {
    static constexpr int64_t currentFormat = 1;

    ClipStrokeAttachmentFlags flags;
    // The layer whose stroke the shape rides on.
    int64_t attachingLayerIndex = 0;
    // The subpath of that layer's path whose drawing tip the shape follows.
    int64_t attachingIndex = 0;
    // The shape's draw-attachment data in the glyph's list.
    int64_t metadataIndex = 0;
    // The subpaths of the shape's own path that are moved.
    std::vector<int64_t> subpathIndices;

    // "1 <flags> <layer> <attaching> <metadata> <subpath>..."; a trailing blank without subpaths.
    std::string svgString() const;
    // None unless text is that form: format 1, at least five integer tokens.
    static std::optional<ClipStrokeAttachment> fromSvgString(std::string_view text);

    friend bool operator==(const ClipStrokeAttachment &, const ClipStrokeAttachment &) = default;
};

// Coded as its text; decoding text that does not read throws PathCodingError
// (dataCorrupted, "Invalid ClipStrokeAttachment string").
void to_json(nlohmann::json &j, const ClipStrokeAttachment &attachment);
void to_json(nlohmann::ordered_json &j, const ClipStrokeAttachment &attachment);
void from_json(const nlohmann::json &j, ClipStrokeAttachment &attachment);
void from_json(const nlohmann::ordered_json &j, ClipStrokeAttachment &attachment);
void to_json(nlohmann::json &j, const ClipStrokeAttachmentFlags &flags);
void from_json(const nlohmann::json &j, ClipStrokeAttachmentFlags &flags);

// An attachment at one moment: how to move its subpaths, or hide them (no transform).
struct ResolvedClipStrokeAttachment {
    std::vector<int64_t> subpathIndices;
    std::optional<GkAffineTransform> transform;
    double xValue = 0;
};

} // namespace PathTypes

using ClipStrokeAttachment = PathTypes::ClipStrokeAttachment;
using ClipStrokeAttachmentFlags = PathTypes::ClipStrokeAttachmentFlags;
using ResolvedClipStrokeAttachment = PathTypes::ResolvedClipStrokeAttachment;

// A copy of path whose subpaths named by the attachments are transformed, or
// hidden (left as a move to the origin and a close, which keeps the closed
// subpath count and with it every later subpath's keyframes). The earlier
// attachment wins where two name the same subpath. Keyframes are kept.
Path applying(const Path &path, std::span<const ResolvedClipStrokeAttachment> attachments);

} // namespace VexillaLib

VEXILLA_OPTION_SET_HASH(VexillaLib::PathTypes::ClipStrokeAttachmentFlags);

template <>
struct std::hash<VexillaLib::PathTypes::ClipStrokeAttachment> {
    size_t operator()(const VexillaLib::PathTypes::ClipStrokeAttachment &a) const noexcept
    {
        size_t h = std::hash<uint32_t>()(a.flags.rawValue);
        auto mix = [&h](int64_t v) { h ^= std::hash<int64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(a.attachingLayerIndex);
        mix(a.attachingIndex);
        mix(a.metadataIndex);
        for (int64_t i : a.subpathIndices)
            mix(i);
        return h;
    }
};
