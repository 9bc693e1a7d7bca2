/*
 * Pairs the subpaths of one symbol with those of another by element kinds and bounding box. A
 * helper class first reduces each subpath to a small record and groups the candidates by kind
 * list, then runs a first-fit search under a given shift. The plain match is one run without a
 * shift that tolerates leftovers. The aligned match repeats the run for shifts taken from the
 * largest source subpath until one places every source subpath. Loading a symbol's subpaths and
 * ranking boxes by area are helpers shared with the annotation code.
 */
#include "TessaryShared/generators/PathMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace TessaryShared {

namespace {

struct Edges {
    double minX, minY, maxX, maxY;

    static Edges of(const GkRect &box, double dx = 0, double dy = 0)
    {
        return {box.origin.x + dx, box.origin.y + dy, box.origin.x + box.size.width + dx,
                box.origin.y + box.size.height + dy};
    }
};

// The bound is inclusive: a difference equal to the tolerance still passes.
bool within(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

bool edgesWithin(const Edges &a, const Edges &b, double tolerance)
{
    return within(a.minX, b.minX, tolerance) && within(a.minY, b.minY, tolerance)
        && within(a.maxX, b.maxX, tolerance) && within(a.maxY, b.maxY, tolerance);
}

std::vector<GkPathElementType> elementTypesOf(GkPathRef path)
{
    std::vector<GkPathElementType> types;
    types.reserve(GkPathGetElementCount(path));
    Platform::forEachElement(path, [&](const GkPathElement &element) { types.push_back(element.type); });
    return types;
}

// What matching needs of a record: its box and, in place of its element
// kinds, the number of its kind list among all the lists seen.
struct Entry {
    // This is the subpath's number in its symbol. The groups and the taken flags use positions in
    // the candidate list instead, and the two can differ.
    SubpathIndex index;
    GkRect box;
    std::size_t kinds;
};

// The records of both symbols, made once, and the augmented ones grouped by
// element kinds (ascending index within a group), so that a source subpath
// only looks at candidates built like it.
class Matcher {
public:
    Matcher(const SubpathsByIndex &source, const SubpathsByIndex &augmented)
    {
        for (const auto &[index, path] : source)
            sources_.push_back(entry(index, path));
        for (const auto &[index, path] : augmented) {
            candidates_.push_back(entry(index, path));
            // Sources are numbered first, so a candidate's kind number can be past the end of the
            // groups, and numbers used only by sources leave empty groups. If the only candidate
            // has kind 1, there are two groups and the first is empty.
            if (groups_.size() <= candidates_.back().kinds)
                groups_.resize(candidates_.back().kinds + 1);
            groups_[candidates_.back().kinds].push_back(candidates_.size() - 1);
        }
    }

    const std::vector<Entry> &sources() const { return sources_; }
    const std::vector<Entry> &candidates() const { return candidates_; }

    // First fit with the augmented boxes moved by (dx, dy). With
    // requireAll, none as soon as a source subpath finds no match.
    std::optional<PathMatch> run(double dx, double dy, double tolerance, bool requireAll, PathMatch match) const
    {
        // A candidate once taken is not released during the run, so no two source subpaths share a
        // target.
        std::vector<bool> taken(candidates_.size(), false);
        for (const Entry &s : sources_) {
            const Edges wanted = Edges::of(s.box);
            std::optional<std::size_t> found;
            // A kind list that occurs only among the sources may have a number beyond the last
            // group, so it has to be checked before indexing.
            if (s.kinds < groups_.size()) {
                for (std::size_t position : groups_[s.kinds]) {
                    if (!taken[position] && edgesWithin(wanted, Edges::of(candidates_[position].box, dx, dy), tolerance)) {
                        found = position;
                        break;
                    }
                }
            }
            if (found) {
                taken[*found] = true;
                match.subpathIndexMap.emplace(s.index, candidates_[*found].index);
            } else if (requireAll) {
                // Giving up at the first miss saves the rest of the search when aligned() tries
                // many shifts. A result returned with requireAll therefore has no unmatched source
                // subpaths.
                return std::nullopt;
            } else {
                match.unmatchedSourceIndices.insert(s.index);
            }
        }
        for (std::size_t position = 0; position < candidates_.size(); ++position)
            if (!taken[position])
                match.unmatchedAugmentedIndices.insert(candidates_[position].index);
        return match;
    }

private:
    Entry entry(SubpathIndex index, const Platform::GkPathPtr &path)
    {
        // The map's size is read before the insertion, so a new kind list gets the next free
        // number and a known one keeps its own: lists A, B, A give 0, 1, 0. Equal numbers thus
        // mean equal lists, and the search can compare integers instead of sequences.
        auto [it, added] = kinds_.try_emplace(elementTypesOf(path.get()), kinds_.size());
        return {index, GkPathGetBoundingBox(path.get()), it->second};
    }

    std::map<std::vector<GkPathElementType>, std::size_t> kinds_;
    std::vector<Entry> sources_;
    std::vector<Entry> candidates_;
    std::vector<std::vector<std::size_t>> groups_;
};

} // namespace

double sortableArea(const GkRect &box)
{
    const double area = box.size.width * box.size.height;
    // NaN arises for example from a zero width times an infinite height. Mapping it to minus
    // infinity keeps comparisons between areas consistent for sorting and for choosing the largest
    // box.
    return std::isnan(area) ? -std::numeric_limits<double>::infinity() : area;
}

PathMatch::SymbolCompare::SymbolCompare(SubpathIndex index, Platform::GkPathPtr path)
    : index(index), path(std::move(path))
{
    // The parameter of the same name has been moved from by now, so the member has to be read
    // through this.
    boundingBoxOfPath = GkPathGetBoundingBox(this->path.get());
    elementTypes = elementTypesOf(this->path.get());
}

bool PathMatch::SymbolCompare::matches(const SymbolCompare &other, double tolerance) const
{
    return elementTypes == other.elementTypes
        && edgesWithin(Edges::of(boundingBoxOfPath), Edges::of(other.boundingBoxOfPath), tolerance);
}

bool operator==(const PathMatch::SymbolCompare &a, const PathMatch::SymbolCompare &b)
{
    auto sameRect = [](const GkRect &x, const GkRect &y) {
        return x.origin.x == y.origin.x && x.origin.y == y.origin.y && x.size.width == y.size.width
            && x.size.height == y.size.height;
    };
    return a.index == b.index && GkPathEqualToPath(a.path.get(), b.path.get())
        && sameRect(a.boundingBoxOfPath, b.boundingBoxOfPath) && a.elementTypes == b.elementTypes;
}

// Without requireAll the run always returns a value, so the result is dereferenced unchecked. The
// empty match is made here and passed in because the default constructor is private and Matcher
// cannot call it.
PathMatch::PathMatch(const SubpathsByIndex &source, const SubpathsByIndex &augmented, double tolerance)
{
    *this = *Matcher(source, augmented).run(0, 0, tolerance, false, PathMatch());
}

PathMatch PathMatch::aligned(const SubpathsByIndex &alignedSource, const SubpathsByIndex &augmented, double tolerance)
{
    // The answer for failure is prepared first: every index on both sides is listed as unmatched
    // and the map is empty.
    PathMatch none;
    for (const auto &[index, path] : alignedSource)
        none.unmatchedSourceIndices.insert(index);
    for (const auto &[index, path] : augmented)
        none.unmatchedAugmentedIndices.insert(index);
    // Without a source there is no anchor, and taking the front of the source list below would be
    // undefined.
    if (alignedSource.empty())
        return none;

    const Matcher matcher(alignedSource, augmented);
    // The largest source subpath; among equal areas the lowest index.
    const Entry *anchor = &matcher.sources().front();
    for (const Entry &s : matcher.sources())
        if (sortableArea(s.box) > sortableArea(anchor->box))
            anchor = &s;
    const Edges target = Edges::of(anchor->box);

    for (const Entry &c : matcher.candidates()) {
        // The shift makes the two origins coincide, so the edge test that follows effectively
        // compares sizes. An anchor at (10, 10) and a candidate at (12, 7) give dx = -2 and dy =
        // 3. With an anchor 50 wide and a tolerance of 0.2, a candidate 50.1 wide passes and one
        // 50.3 wide is skipped.
        const double dx = anchor->box.origin.x - c.box.origin.x;
        const double dy = anchor->box.origin.y - c.box.origin.y;
        if (!edgesWithin(target, Edges::of(c.box, dx, dy), tolerance))
            continue;
        // Element kinds were not compared for this candidate; the run checks them. It also matches
        // the anchor afresh, along with all other source subpaths, under this one shift.
        if (auto match = matcher.run(dx, dy, tolerance, true, PathMatch()))
            return *match;
    }
    return none;
}

std::optional<SubpathIndex> PathMatch::augmentedIndex(SubpathIndex source) const
{
    const auto it = subpathIndexMap.find(source);
    if (it == subpathIndexMap.end())
        return std::nullopt;
    return it->second;
}

// Callers treat a missing path differently: carriedReference() gives up, while the generator that
// splits by size continues with an empty set.
std::optional<SubpathsByIndex> referenceSubpaths(const RenderableSymbol &symbol)
{
    const std::optional<SymbolPath> path = symbol.symbolPath(SymbolRenderingMetrics::defaultValue);
    if (!path)
        return std::nullopt;
    return subpathsByIndex(path->path().get());
}

} // namespace TessaryShared
