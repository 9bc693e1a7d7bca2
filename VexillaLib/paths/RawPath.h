// The serialisable form of an outline: its points, its element types and its
// keyframes. Glyph data codes outlines this way.
#pragma once

#include "VexillaLib/paths/ClipStrokeKeyframeStore.h"
#include "VexillaLib/paths/stroke/CurveGeometry.h"
#include "platform/geometry/GkPath.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib {

// "M", "L", "Q", "C", "Z" for move, line, quadratic, cubic, close; "?" otherwise.
std::string elementLetter(GkPathElementType type);
// The type of one of the five letters (exact, case-sensitive); none otherwise.
std::optional<GkPathElementType> elementType(std::string_view letter);
// As elementType, for decoders: any other text throws PathCodingError (data
// corrupted) "Invalid path command type '<letter>'".
GkPathElementType decodeElementLetter(std::string_view letter);

struct RawPath {
    // One point for a move or line, two for a quadratic, three for a cubic, none for a close.
    std::vector<Gk::Point> points;
    std::vector<GkPathElementType> elements;
    PathTypes::ClipStrokeKeyframeStore clipStrokeKeyframes;

    RawPath() = default;
    RawPath(std::vector<Gk::Point> points_, std::vector<GkPathElementType> elements_,
            PathTypes::ClipStrokeKeyframeStore keyframes)
        : points(std::move(points_)), elements(std::move(elements_)), clipStrokeKeyframes(std::move(keyframes))
    {
    }
    // All points and element types of path, the store unchanged.
    RawPath(GkPathRef path, PathTypes::ClipStrokeKeyframeStore keyframes);

    // other.points[i] - points[i] for i below the smaller point count.
    std::vector<Gk::Vector> deltas(const RawPath &other) const;
    // points[i] += deltas[i] * scalar (fused multiply-add). Deltas beyond the
    // point list are ignored.
    void apply(const std::vector<Gk::Vector> &deltas, double scalar);
    void apply(const GkAffineTransform &transform);

    // Whether the element list finds every point it needs in the point list.
    bool hasPointsForElements() const;

    friend bool operator==(const RawPath &, const RawPath &) = default;
};

// Keyed coding: {"points": [[x, y]...], "elements": ["M"...], "clipStrokeKeyframes"
// only when some set is non-empty}. Decoding fails with PathCodingError.
void to_json(nlohmann::json &j, const RawPath &raw);
void to_json(nlohmann::ordered_json &j, const RawPath &raw);
void from_json(const nlohmann::json &j, RawPath &raw);
void from_json(const nlohmann::ordered_json &j, RawPath &raw);

} // namespace VexillaLib
