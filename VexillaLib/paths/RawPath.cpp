/*
 * Converts outlines between a path, flat lists of points and element types, and JSON. The points
 * carry no mark of the element they belong to, so the two lists must be read side by side, taking
 * pointCount points per element. deltas and apply work on the points alone, and
 * hasPointsForElements tells whether the lists fit together. Both JSON flavours share one encode
 * and one decode template.
 */
#include "VexillaLib/paths/RawPath.h"

#include "platform/geometry/GkPathPtr.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace VexillaLib {

std::string elementLetter(GkPathElementType type)
{
    switch (type) {
    case kGkPathElementMoveToPoint: return "M";
    case kGkPathElementAddLineToPoint: return "L";
    case kGkPathElementAddQuadCurveToPoint: return "Q";
    case kGkPathElementAddCurveToPoint: return "C";
    case kGkPathElementCloseSubpath: return "Z";
    default: return "?";
    }
}

std::optional<GkPathElementType> elementType(std::string_view letter)
{
    if (letter == "M") return kGkPathElementMoveToPoint;
    if (letter == "L") return kGkPathElementAddLineToPoint;
    if (letter == "Q") return kGkPathElementAddQuadCurveToPoint;
    if (letter == "C") return kGkPathElementAddCurveToPoint;
    if (letter == "Z") return kGkPathElementCloseSubpath;
    return std::nullopt;
}

GkPathElementType decodeElementLetter(std::string_view letter)
{
    auto type = elementType(letter);
    if (!type)
        throw PathCodingError(PathCodingError::Kind::dataCorrupted,
                              "Invalid path command type '" + std::string(letter) + "'");
    return *type;
}

// M L Q Z gives four elements and 1 + 1 + 2 + 0 = 4 points.
RawPath::RawPath(GkPathRef path, PathTypes::ClipStrokeKeyframeStore keyframes)
    : clipStrokeKeyframes(std::move(keyframes))
{
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        elements.push_back(e.type);
        for (int i = 0; i < Platform::pointCount(e.type); ++i)
            points.push_back(e.points[i]);
    });
}

// Element types are not compared, so the deltas are meaningful only between outlines of the same
// structure. Passed to apply with 0.5 they lead halfway: from x = 2 to x = 6 the delta is 4 and
// the result 4.
std::vector<Gk::Vector> RawPath::deltas(const RawPath &other) const
{
    const size_t n = std::min(points.size(), other.points.size());
    std::vector<Gk::Vector> result;
    result.reserve(n);
    for (size_t i = 0; i < n; ++i)
        result.push_back(other.points[i] - points[i]);
    return result;
}

void RawPath::apply(const std::vector<Gk::Vector> &deltas, double scalar)
{
    // Points without a delta stay where they are.
    const size_t n = std::min(deltas.size(), points.size());
    for (size_t i = 0; i < n; ++i) {
        points[i].x = std::fma(deltas[i].x, scalar, points[i].x);
        points[i].y = std::fma(deltas[i].y, scalar, points[i].y);
    }
}

// Only the points move; element types and keyframes stay as they are.
void RawPath::apply(const GkAffineTransform &t)
{
    for (Gk::Point &p : points)
        p = GkPointApplyAffineTransform(p, t);
}

// Surplus points are accepted: M L Z needs two, so three points pass and one fails.
bool RawPath::hasPointsForElements() const
{
    size_t needed = 0;
    for (GkPathElementType type : elements)
        needed += static_cast<size_t>(Platform::pointCount(type));
    return needed <= points.size();
}

namespace {

template <class Json>
void encode(Json &j, const RawPath &raw)
{
    Json points = Json::array();
    for (const Gk::Point &p : raw.points)
        points.push_back(Json::array({p.x, p.y}));
    Json elements = Json::array();
    for (GkPathElementType type : raw.elements)
        elements.push_back(elementLetter(type));
    j = Json::object();
    j["points"] = std::move(points);
    j["elements"] = std::move(elements);
    // The key is left out for an empty store, and decode accepts its absence.
    if (!raw.clipStrokeKeyframes.isEmpty())
        j["clipStrokeKeyframes"] = raw.clipStrokeKeyframes;
}

// Everything is read into a local result and moved to raw at the end, so a throw midway leaves raw
// as it was.
template <class Json>
void decode(const Json &j, RawPath &raw)
{
    using Kind = PathCodingError::Kind;
    RawPath result;
    const Json &points = PathTypes::detail::requireKey(j, "points");
    if (!points.is_array())
        throw PathCodingError(Kind::typeMismatch, "Expected a list of points");
    result.points.reserve(points.size());
    for (const Json &p : points) {
        // The size is tested before p[0] and p[1] are read, because indexing a const array out of
        // range is undefined. A third coordinate is rejected too.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw PathCodingError(Kind::typeMismatch, "Expected a point as an array of two numbers");
        result.points.emplace_back(p[0].template get<double>(), p[1].template get<double>());
    }
    const Json &elements = PathTypes::detail::requireKey(j, "elements");
    if (!elements.is_array())
        throw PathCodingError(Kind::typeMismatch, "Expected a list of path commands");
    result.elements.reserve(elements.size());
    for (const Json &e : elements) {
        if (!e.is_string())
            throw PathCodingError(Kind::typeMismatch, "Expected a path command letter");
        result.elements.push_back(decodeElementLetter(e.template get_ref<const std::string &>()));
    }
    // Unlike the two keys above, this one is optional; without it the store stays
    // default-constructed.
    if (auto it = j.find("clipStrokeKeyframes"); it != j.end())
        from_json(*it, result.clipStrokeKeyframes);
    raw = std::move(result);
}

} // namespace

// The JSON library finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of RawPath.
void to_json(nlohmann::json &j, const RawPath &raw) { encode(j, raw); }
void to_json(nlohmann::ordered_json &j, const RawPath &raw) { encode(j, raw); }
void from_json(const nlohmann::json &j, RawPath &raw) { decode(j, raw); }
void from_json(const nlohmann::ordered_json &j, RawPath &raw) { decode(j, raw); }

} // namespace VexillaLib
