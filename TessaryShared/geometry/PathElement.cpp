/*
 * Splits a platform path into subpaths of typed elements and answers questions about their points.
 * `extractSubpaths` walks the path once, gathering elements until a move or a close ends the
 * subpath. The helpers then work on one such subpath and rely on each element to tell its on-curve
 * point from its control points.
 */
#include "TessaryShared/geometry/PathElement.h"

#include "platform/geometry/GkPathPtr.h"

namespace TessaryShared {

using ElementType = PathElement::ElementType;

std::optional<GkPoint> PathElement::onCurvePoint() const
{
    if (points.empty())
        return std::nullopt;
    switch (type) {
    case ElementType::moveTo:
    case ElementType::lineTo: return points.front();
    case ElementType::curveTo:
    case ElementType::quadCurveTo: return points.back();
    case ElementType::close: break;
    }
    return std::nullopt;
}

std::vector<GkPoint> PathElement::controlPoints() const
{
    const bool curve = type == ElementType::curveTo || type == ElementType::quadCurveTo;
    // With at most one point there is nothing before the end point; this also keeps `end() - 1`
    // valid for an empty list.
    if (!curve || points.size() <= 1)
        return {};
    return {points.begin(), points.end() - 1};
}

std::vector<GkPoint> GeometryHelpers::extractOnCurvePoints(const std::vector<PathElement> &subpath)
{
    std::vector<GkPoint> result;
    result.reserve(subpath.size());
    for (const auto &element : subpath)
        if (auto point = element.onCurvePoint())
            result.push_back(*point);
    return result;
}

std::size_t GeometryHelpers::countOnCurvePoints(const std::vector<PathElement> &subpath)
{
    // A close adds nothing, so move, line, line, close counts 3. An explicit line back to the
    // start counts the start point again.
    return extractOnCurvePoints(subpath).size();
}

std::size_t GeometryHelpers::countOffCurvePoints(const std::vector<PathElement> &subpath)
{
    std::size_t count = 0;
    for (const auto &element : subpath)
        count += element.controlPoints().size();
    return count;
}

std::vector<std::vector<PathElement>> PathExtractor::extractSubpaths(GkPathRef path)
{
    std::vector<std::vector<PathElement>> result;
    std::vector<PathElement> current;
    auto finish = [&] {
        result.push_back(std::move(current));
        // A moved-from vector has no guaranteed content, so it is cleared before the next subpath
        // starts filling it.
        current.clear();
    };
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        const GkPoint *p = e.points;
        switch (e.type) {
        case kGkPathElementMoveToPoint:
            // Two moves in a row leave the first as a subpath of its own, holding just that move.
            if (!current.empty())
                finish();
            current.emplace_back(ElementType::moveTo, std::vector<GkPoint>{p[0]});
            break;
        case kGkPathElementAddLineToPoint: current.emplace_back(ElementType::lineTo, std::vector<GkPoint>{p[0]}); break;
        case kGkPathElementAddQuadCurveToPoint:
            current.emplace_back(ElementType::quadCurveTo, std::vector<GkPoint>{p[0], p[1]});
            break;
        case kGkPathElementAddCurveToPoint:
            current.emplace_back(ElementType::curveTo, std::vector<GkPoint>{p[0], p[1], p[2]});
            break;
        case kGkPathElementCloseSubpath:
            current.emplace_back(ElementType::close, std::vector<GkPoint>{});
            // Ending here keeps the close with its subpath: move, line, close, line gives one
            // subpath of three elements and one of a single line.
            finish();
            break;
        default: break;
        }
    });
    if (!current.empty())
        finish();
    return result;
}

} // namespace TessaryShared
