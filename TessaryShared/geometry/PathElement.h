// The element vocabulary of subpath analysis: a platform path split into
// subpaths of elements (kind and points), and counts over their points.
#pragma once

#include "platform/geometry/GkPath.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace TessaryShared {

struct PathElement {
    enum class ElementType { moveTo, lineTo, curveTo, quadCurveTo, close };

    ElementType type = ElementType::moveTo;
    // A move's or line's point; a curve's controls, then its end.
    std::vector<GkPoint> points;

    PathElement() = default;
    PathElement(ElementType type, std::vector<GkPoint> points) : type(type), points(std::move(points)) {}

    // A move's or line's point, a curve's last point; none for a close or
    // an element without points.
    std::optional<GkPoint> onCurvePoint() const;
    // A curve's points but the last; none for the other kinds.
    std::vector<GkPoint> controlPoints() const;
    bool isOnCurvePoint() const { return type != ElementType::close; }
};

namespace GeometryHelpers {
// The on-curve point of every element that has one, in order.
std::vector<GkPoint> extractOnCurvePoints(const std::vector<PathElement> &subpath);
std::size_t countOnCurvePoints(const std::vector<PathElement> &subpath);
// Two per cubic, one per quadratic curve.
std::size_t countOffCurvePoints(const std::vector<PathElement> &subpath);
} // namespace GeometryHelpers

namespace PathExtractor {
// A new subpath at every move after elements, one ending after every close
// (the close included), and an unfinished last one at the end. Elements drawn
// after a close without a move form a subpath of their own.
std::vector<std::vector<PathElement>> extractSubpaths(GkPathRef path);
} // namespace PathExtractor

} // namespace TessaryShared
