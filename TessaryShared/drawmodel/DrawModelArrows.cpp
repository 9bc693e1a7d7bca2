// The arrows of the tie editor: on the first tie of every run of a layer, the
// directions in which the draw-on runs from it.
#include "TessaryShared/drawmodel/DrawModel.h"

#include "TessaryShared/drawmodel/DrawModelSupport.h"

#include <cmath>
#include <numbers>

namespace TessaryShared {

using namespace DrawModelSupport;

namespace {

// The direction from one point to another in degrees, in [0, 360).
double direction(GkPoint from, GkPoint to)
{
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

// How far along the outline the probe for its direction looks, as a fraction of its length.
constexpr double probeStep = 0.005;

// The arrows of a run on one subpath, from its start tie: the forward arrow
// when the next tie end met going forward is the tie's own end, then the
// backward arrow likewise. Of the two directions across the tie, the one
// nearer the outline's direction at the tie's start points forward (plain
// differences, not wrapped at 360). None when the tie's start cannot be placed.
std::optional<std::vector<double>> singleSubpathArrows(const RailRoadTie &tie, std::span<const RailRoadTie> run,
                                                       const ConstructedPath &path)
{
    const double across = direction(tie.start, tie.end);
    const double x0 = across + 90, x1 = across + 270;
    const auto start = path.nearestPosition(tie.start);
    if (!start)
        return std::nullopt;
    const auto [forwardOrder, backwardOrder] = path.tieOrder(tie, run, path.length);
    auto reachesOwnEnd = [&tie](const std::vector<SortableRailRoadTiePoint> &order) {
        return order.size() >= 2 && order[1].tieId == tie.id;
    };
    double forwardArrow = x1, backwardArrow = x0;
    const auto probe = path.pointAtProgress(path.progress(start->segment, start->parameter, path.length) + probeStep);
    if (probe) {
        const double along = direction(start->point, *probe);
        if (!(std::abs(along - x1) <= std::abs(along - x0)))
            std::swap(forwardArrow, backwardArrow);
    }
    std::vector<double> arrows;
    if (reachesOwnEnd(forwardOrder))
        arrows.push_back(forwardArrow);
    if (reachesOwnEnd(backwardOrder))
        arrows.push_back(backwardArrow);
    return arrows;
}

} // namespace

std::optional<TieArrowAngles> DrawModel::tieRenderingData(std::span<const RailRoadTie> ties,
                                                          const std::string &layerID,
                                                          const SymbolRenderingMetrics &metrics,
                                                          const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto path = layerPath(annotation(rendering.annotationAccess), layerID, geometry);
    if (!path)
        return std::nullopt;
    const auto cache = drawCacheOf(rendering.renderableSymbol);
    const SubpathsByIndex bySubpath = subpathsByIndex(path->get());
    const TieSubpathTable table =
        TessaryShared::tieSubpathData(geometry.toSymbolSpace(ties), subpaths(path->get()), false, *cache);
    auto subpathAt = [&](std::int64_t index) -> const ConstructedPath * {
        const auto it = bySubpath.find(SubpathIndex(index));
        return it == bySubpath.end() ? nullptr : &cache->constructedPath(it->second.get());
    };

    TieArrowAngles result;
    for (const auto &[key, run] : table) {
        if (run.empty())
            continue;
        const TieSubpathData &first = run.front();
        const RailRoadTie &tie = first.tie;
        if (first.startIndex != first.endIndex) {
            // Filed with its start on the lower subpath: the arrow points
            // across the pair, turned by 180 degrees when inverted.
            const ConstructedPath *lower = subpathAt(first.startIndex), *upper = subpathAt(first.endIndex);
            if (!lower || !upper)
                continue;
            if (lower->segments.empty() || upper->segments.empty())
                return std::nullopt;
            const auto a = lower->nearestPosition(tie.start), b = upper->nearestPosition(tie.end);
            if (a && b)
                result[tie.id] = {direction(a->point, b->point) + (tie.pairedPathsInverted ? 270 : 90)};
            continue;
        }
        const ConstructedPath *own = subpathAt(key);
        if (!own)
            continue;
        if (own->segments.empty())
            return std::nullopt;
        if (auto arrows = singleSubpathArrows(tie, tiesOf(run), *own))
            result[tie.id] = std::move(*arrows);
    }
    return result;
}

} // namespace TessaryShared
