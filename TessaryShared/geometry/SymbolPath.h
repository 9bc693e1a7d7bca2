// A symbol's outline at one metrics value with the two font measures that
// place it, the masters' outlines at one size, and the small operations on
// platform paths the framework shares: subpaths and their numbering, compound
// paths, point lists, path text and runs of a collection.
//
// Coordinates: points at the metrics' point size, y down, baseline at y = 0,
// cap line at y = -capHeight, x from 0 to the advance.
#pragma once

#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SendablePath.h"
#include "TessaryShared/geometry/SymbolMetrics.h"

#include "platform/geometry/GkPath.h"
#include "platform/geometry/GkPathPtr.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace TessaryShared {

// The position of a subpath in a path's subpath list, from 0. Coded as the bare integer.
struct SubpathIndex {
    std::int64_t rawValue = 0;

    constexpr SubpathIndex() = default;
    constexpr SubpathIndex(std::int64_t rawValue) : rawValue(rawValue) {}

    constexpr SubpathIndex advanced(std::int64_t n) const { return SubpathIndex(rawValue + n); }
    constexpr std::int64_t distance(SubpathIndex to) const { return to.rawValue - rawValue; }

    MetricsJson encode() const { return rawValue; }
    // An integer (a whole-valued number is taken); anything else throws MetricsDecodingError.
    static SubpathIndex decode(const MetricsJson &json);

    friend constexpr bool operator==(SubpathIndex, SubpathIndex) = default;
    friend constexpr auto operator<=>(SubpathIndex, SubpathIndex) = default;
};

using SubpathIndexSet = std::set<SubpathIndex>;

// One symbol's outline at one metrics value. Immutable; copies share the outline.
class SymbolPath {
public:
    // The path's elements are kept in order, exactly (quadratics and closes stay).
    SymbolPath(const SymbolRenderingMetrics &metrics, GkPathRef path, double advance, double capHeight);
    SymbolPath(const SymbolRenderingMetrics &metrics, const SendablePath &path, double advance, double capHeight);

    const SymbolRenderingMetrics &metrics() const { return metrics_; }
    // The outline. Shared and immutable, so no copy is made.
    const Platform::GkPathPtr &path() const { return path_; }
    double advance() const { return advance_; }
    double capHeight() const { return capHeight_; }
    // The outline as a list of segments.
    SendablePath sendablePath() const { return SendablePath(path_.get()); }

    // Origin (0, -capHeight), size (advance, capHeight): the advance across,
    // from the cap line down to the baseline.
    GkRect metricsRect() const;
    GkRect symbolBoundsRect() const { return metricsRect(); }
    GkPoint metricsCenter() const;

    // The point in units of the metrics rectangle: (0, 0) top left on the cap
    // line, (1, 1) bottom right on the baseline. None when the result is not
    // finite (a zero advance or cap height), so no such value gets stored.
    std::optional<GkPoint> normalize(GkPoint point) const;
    GkPoint unnormalize(GkPoint point) const;

    // Outline, advance and cap height scaled about the origin by new size / old
    // size. Equal sizes give the path itself; a factor that is not finite
    // (from or to a zero, infinite or NaN size) leaves the path as it is.
    SymbolPath scaledToPointSize(double pointSize) const;

    // One length-measured path per subpath whose index is in the set, in
    // ascending order; indices naming no subpath are ignored.
    std::vector<ConstructedPath> constructedSubpaths(const SubpathIndexSet &including) const;

    // Metrics, segments, advance, cap height.
    friend bool operator==(const SymbolPath &a, const SymbolPath &b);
    std::size_t hashValue() const;

private:
    SymbolRenderingMetrics metrics_;
    Platform::GkPathPtr path_;
    double advance_ = 0;
    double capHeight_ = 0;
};

// The outlines of the three template masters at one point size.
struct SymbolPathStore {
    SymbolPath ultralight;
    SymbolPath regular;
    SymbolPath black;

    const SymbolPath &operator[](MainWeight master) const
    {
        switch (master) {
        case MainWeight::ultralight: return ultralight;
        case MainWeight::black: return black;
        default: return regular;
        }
    }
    friend bool operator==(const SymbolPathStore &, const SymbolPathStore &) = default;
};

// MARK: - Platform path utilities

// A new subpath begins at every move; other elements join the latest one (and
// are dropped before the first move). A close does not begin a subpath.
std::vector<Platform::GkPathPtr> subpaths(GkPathRef path);
std::map<SubpathIndex, Platform::GkPathPtr> subpathsByIndex(GkPathRef path);
// The subpaths whose index is in the set, in ascending order; unknown indices are skipped.
Platform::GkPathPtr compoundPath(GkPathRef path, const SubpathIndexSet &including);

// On-curve points: each move and line point, each curve's end; closes add none.
std::vector<GkPoint> vertices(GkPathRef path);
// Every point, control points included, in element order.
std::vector<GkPoint> points(GkPathRef path);
// "M 0.00 0.00 L 10.00 2.50 Z": command letters and "x y" pairs with two
// decimals, one space between parts; independent of the user's locale.
std::string roundedPathDString(GkPathRef path);
// "M", "L", "Q", "C", "Z"; empty for anything else.
std::string_view pathDString(GkPathElementType type);
// Over element kinds and points in order, zero of either sign alike; equal
// paths (GkPathEqualToPath) hash alike.
std::size_t pathHash(GkPathRef path);
// Whether the tight bounding box of one path contains that of the other
// (edges may touch): the test for the outer and inner outline of one stroke.
// False when either path has no elements.
bool boundingBoxesNest(GkPathRef a, GkPathRef b);

// All paths, in order.
Platform::GkPathPtr compoundPath(std::span<const Platform::GkPathPtr> paths);
// The paths whose position (from 0) is in the set.
Platform::GkPathPtr compoundPath(std::span<const Platform::GkPathPtr> paths, const SubpathIndexSet &including);
// By ascending index.
Platform::GkPathPtr compoundPath(const std::map<SubpathIndex, Platform::GkPathPtr> &paths);
Platform::GkPathPtr compoundPath(const std::map<SubpathIndex, Platform::GkPathPtr> &paths,
                                 const SubpathIndexSet &including);

// MARK: - Runs

template <class Key, class Elements>
struct Subsequence {
    Key grouping;
    Elements elements;
};

// The maximal runs of consecutive elements with equal keys, in order. A key
// that comes back after another starts a new run. An exception of groupedBy
// ends the walk with no result.
// The slices point into range, so a temporary collection is refused.
template <std::ranges::forward_range Range, class GroupedBy>
    requires std::is_lvalue_reference_v<Range> || std::ranges::borrowed_range<Range>
auto subsequences(Range &&range, GroupedBy &&groupedBy)
{
    using Iterator = std::ranges::iterator_t<Range>;
    using Key = std::decay_t<std::invoke_result_t<GroupedBy &, std::ranges::range_reference_t<Range>>>;
    using Slice = std::ranges::subrange<Iterator>;
    std::vector<Subsequence<Key, Slice>> result;
    std::optional<Key> current;
    Iterator start = std::ranges::begin(range);
    Iterator it = start;
    for (; it != std::ranges::end(range); ++it) {
        Key key = groupedBy(*it);
        if (current && *current == key)
            continue;
        if (current && start != it)
            result.push_back({std::move(*current), Slice(start, it)});
        current = std::move(key);
        start = it;
    }
    if (current && start != it)
        result.push_back({std::move(*current), Slice(start, it)});
    return result;
}

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::SubpathIndex> {
    std::size_t operator()(TessaryShared::SubpathIndex i) const noexcept { return std::hash<std::int64_t>{}(i.rawValue); }
};
template <>
struct std::hash<TessaryShared::SymbolPath> {
    std::size_t operator()(const TessaryShared::SymbolPath &p) const noexcept { return p.hashValue(); }
};
