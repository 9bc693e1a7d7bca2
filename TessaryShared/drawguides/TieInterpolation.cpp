/*
 * Computes the ties of a symbol at a requested weight and scale from those placed in the
 * ultralight, regular and black masters. Ties are matched by linked id and moved into symbol
 * space, and each end becomes a subpath index plus a fraction along that subpath. The ends are
 * then oriented alike across the masters and passed as keyframes through a mutator, whose result
 * is read back as points on the rendered outline. The regular master sets the order, grouping and
 * orientation, so its table is built first and the others are fitted to it. Masters whose linked
 * ids or subpaths disagree give no result.
 */
#include "TessaryShared/drawguides/TieInterpolation.h"

#include "TessaryShared/drawguides/TieCoordinates.h"
#include "TessaryShared/geometry/PointMath.h"

#include "VexillaLib/paths/Path.h"
#include "VexillaLib/symbols/KeyframeMutator.h"
#include "VexillaLib/symbols/SimpleSymbol.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

namespace TessaryShared {

namespace {

using Keyframe = VexillaLib::Path::RawClipStrokeKeyframe;
using KeyframeStore = VexillaLib::Path::ClipStrokeKeyframeStore;

std::int64_t count(std::span<const ConstructedPath> subpaths) { return static_cast<std::int64_t>(subpaths.size()); }

bool inRange(std::int64_t index, std::span<const ConstructedPath> subpaths)
{
    return index >= 0 && index < count(subpaths);
}

// Whether a tie whose ends lie on subpaths a and b can be drawn: one subpath,
// or two of the list of which one encloses the other.
bool joinable(std::int64_t a, std::int64_t b, std::span<const ConstructedPath> subpaths)
{
    // Equal indices pass without a range test, so two ends that keyframeDistance could not place,
    // both reported on subpath 0, still count as joinable.
    if (a == b)
        return true;
    return inRange(a, subpaths) && inRange(b, subpaths) &&
           boundingBoxesNest(subpaths[static_cast<std::size_t>(a)].gkPath.get(),
                             subpaths[static_cast<std::size_t>(b)].gkPath.get());
}

// Both ends of a tie, each on its subpath.
std::pair<SubpathKeyframeDistance, SubpathKeyframeDistance> tieEnds(const RailRoadTie &tie,
                                                                    std::span<const ConstructedPath> subpaths)
{
    // A favoured index turns the search off and sends both ends to that one subpath. The 0 is a
    // filler that is not read while searching.
    const bool searchAll = !tie.favoredSubpathIndex;
    const std::int64_t preferred = tie.favoredSubpathIndex.value_or(0);
    return {keyframeDistance(tie.start, preferred, searchAll, subpaths),
            keyframeDistance(tie.end, preferred, searchAll, subpaths)};
}

float fractionalPart(float x) { return x - std::floor(x); }

// How far apart two fractions of one closed subpath lie, the shorter way round.
float wrappedGap(float x)
{
    // x is a difference of two distances on one subpath and so lies between -1 and 1: 0.9 apart
    // one way is 0.1 apart the other way.
    const float a = std::fabs(x);
    return a > 0.5f ? 1 - a : a;
}

// Each end carries its subpath index along with its fraction, so the two stay consistent.
void exchangeEnds(InterpolationFractionData &data) { std::swap(data.start, data.end); }

// The ties with their ends moved from normalised points into the metrics
// rectangle of the symbol path; none when a point cannot be placed.
std::optional<std::vector<RailRoadTie>> placed(std::span<const RailRoadTie> ties, const SymbolPath &path)
{
    std::vector<RailRoadTie> result;
    result.reserve(ties.size());
    for (const RailRoadTie &tie : ties) {
        const auto start = denormalizedPoint(tie.start, path);
        const auto end = denormalizedPoint(tie.end, path);
        // One point that cannot be placed rejects the whole list. Skipping the tie would shift the
        // later positions, by which the masters are paired.
        if (!start || !end)
            return std::nullopt;
        RailRoadTie moved = tie;
        moved.start = *start;
        moved.end = *end;
        result.push_back(std::move(moved));
    }
    return result;
}

// The layer's outline in one master with keyframe set 0 made of the ends of
// every tie, in tie order.
VexillaLib::Path keyframedOutline(std::span<const ConstructedPath> subpaths,
                                  std::span<const InterpolationFractionData> fractions)
{
    // The raw refs are borrowed from `subpaths`, which keeps them alive during the call. Their
    // order has to be the one the distances were numbered by.
    std::vector<GkPathRef> paths;
    paths.reserve(subpaths.size());
    for (const ConstructedPath &subpath : subpaths)
        paths.push_back(subpath.gkPath.get());
    KeyframeStore::Set set;
    set.reserve(fractions.size());
    for (const InterpolationFractionData &data : fractions) {
        // All keyframes share progress 0, so a tie is told from the others by its position in the
        // set alone.
        Keyframe keyframe;
        keyframe.progress = 0;
        keyframe.distance0 = VexillaLib::Path::KeyframeDistance(data.start.fraction);
        keyframe.distance1 = VexillaLib::Path::KeyframeDistance(data.end.fraction);
        set.push_back(keyframe);
    }
    return VexillaLib::Path::from(std::span<const GkPathRef>(paths), KeyframeStore{set});
}

// The point at a keyframe distance on the subpaths; none off them.
std::optional<GkPoint> pointAt(VexillaLib::Path::KeyframeDistance distance, std::span<const ConstructedPath> subpaths)
{
    const std::int64_t index = distance.subpathIndex();
    if (!inRange(index, subpaths))
        return std::nullopt;
    // Taking the index off leaves the progress within the subpath: 2.25 is a quarter of the way
    // along subpath 2.
    return subpaths[static_cast<std::size_t>(index)].pointAtProgress(
        static_cast<double>(distance.rawValue) - static_cast<double>(index));
}

} // namespace

float subpathDistance(std::int64_t subpath, float fraction)
{
    // The negated test also catches a fraction that is not a number. A fraction of 1 becomes 0,
    // which on a closed subpath is the same place.
    if (!(fraction >= 0 && fraction < 1))
        fraction = 0;
    const float base = static_cast<float>(subpath);
    const float distance = base + fraction;
    // The sum can round up to the next whole number and would then name the next subpath. For
    // subpath 1 and the largest float below 1 it rounds to 2, so 1 is returned instead.
    return std::floor(distance) == base ? distance : base;
}

// Reorders `ties` so that position i holds the tie with the linked id of reference[i]: C, A, B
// against A, B, C comes back as A, B, C. Differing sizes, a linked id repeated in `ties` or one
// that `reference` lacks give none.
std::optional<std::vector<RailRoadTie>> matchTiesByLinkedID(std::span<const RailRoadTie> ties,
                                                            std::span<const RailRoadTie> reference)
{
    if (ties.size() != reference.size())
        return std::nullopt;
    std::unordered_set<Platform::Uuid> seen;
    for (const RailRoadTie &tie : ties)
        if (!seen.insert(tie.linkedID).second)
            return std::nullopt;
    std::vector<std::optional<RailRoadTie>> slots(reference.size());
    for (const RailRoadTie &tie : ties) {
        const auto it = std::find_if(reference.begin(), reference.end(),
                                     [&tie](const RailRoadTie &r) { return r.linkedID == tie.linkedID; });
        if (it == reference.end())
            return std::nullopt;
        slots[static_cast<std::size_t>(it - reference.begin())] = tie;
    }
    std::vector<RailRoadTie> result;
    result.reserve(slots.size());
    for (auto &slot : slots) {
        // A reference list that repeats a linked id leaves a slot empty.
        if (!slot)
            return std::nullopt;
        result.push_back(std::move(*slot));
    }
    return result;
}

SubpathKeyframeDistance keyframeDistance(GkPoint point, std::int64_t preferredSubpath, bool searchAll,
                                         std::span<const ConstructedPath> subpaths)
{
    std::optional<std::int64_t> chosen;
    std::size_t segment = 0;
    double parameter = 0;
    if (searchAll) {
        double best = std::numeric_limits<double>::max();
        for (std::size_t k = 0; k < subpaths.size(); ++k) {
            if (subpaths[k].segments.empty())
                continue;
            const auto near = subpaths[k].nearestPosition(point);
            if (!near)
                continue;
            const double d = PointMath::distance(point, near->point);
            // Of equally near subpaths the last one wins. A distance that is not a number fails
            // the test and leaves the choice as it was.
            if (d <= best) {
                best = d;
                chosen = static_cast<std::int64_t>(k);
                segment = near->segment;
                parameter = near->parameter;
            }
        }
    } else if (inRange(preferredSubpath, subpaths)) {
        // The preferred subpath stands even if it yields no nearest position; segment 0 and
        // parameter 0 are then used.
        chosen = preferredSubpath;
        if (const auto near = subpaths[static_cast<std::size_t>(preferredSubpath)].nearestPosition(point)) {
            segment = near->segment;
            parameter = near->parameter;
        }
    }
    if (!chosen)
        return {0, 0};
    const ConstructedPath &path = subpaths[static_cast<std::size_t>(*chosen)];
    // Narrowing to float can turn a progress just below 1 into 1, which subpathDistance folds back
    // to 0.
    const float fraction = static_cast<float>(path.progress(segment, parameter, path.length));
    return {*chosen, subpathDistance(*chosen, fraction)};
}

// Files each tie under the lower of its two subpath indices, with the end on that subpath first; a
// tie within one subpath keeps its own start and end. Each entry remembers its position in `ties`,
// so the list order can be restored later. One tie that cannot be joined empties the whole table,
// the same result as for no ties.
InterpolationFractionTable interpolationFractions(std::span<const RailRoadTie> ties,
                                                  std::span<const ConstructedPath> subpaths)
{
    InterpolationFractionTable table;
    for (std::size_t i = 0; i < ties.size(); ++i) {
        const auto [a, b] = tieEnds(ties[i], subpaths);
        if (!joinable(a.subpathIndex, b.subpathIndex, subpaths))
            return {};
        InterpolationFractionData data;
        if (a.subpathIndex <= b.subpathIndex)
            data = {{a.distance, a.subpathIndex}, {b.distance, b.subpathIndex}};
        else
            data = {{b.distance, b.subpathIndex}, {a.distance, a.subpathIndex}};
        table[std::min(a.subpathIndex, b.subpathIndex)].push_back(
            {static_cast<std::int64_t>(i), ties[i].linkedID, data});
    }
    return table;
}

// Unlike the table form, this leaves the ends as the tie has them, whichever subpath index is
// lower.
std::optional<InterpolationFractionData> interpolationFraction(const RailRoadTie &tie,
                                                               std::span<const ConstructedPath> subpaths)
{
    const auto [a, b] = tieEnds(tie, subpaths);
    if (!joinable(a.subpathIndex, b.subpathIndex, subpaths))
        return std::nullopt;
    return InterpolationFractionData{{a.distance, a.subpathIndex}, {b.distance, b.subpathIndex}};
}

// Rebuilds the table `adding` for another master: same keys, entry order and positions, with
// fractions measured from the tie of the same linked id. It gives none if a tie is absent or
// cannot be joined.
std::optional<InterpolationFractionTable> interpolationFractions(std::span<const RailRoadTie> ties,
                                                                 std::span<const ConstructedPath> subpaths,
                                                                 const InterpolationFractionTable &adding)
{
    InterpolationFractionTable table;
    for (const auto &[key, entries] : adding) {
        std::vector<InterpolationFractionEntry> &list = table[key];
        for (const InterpolationFractionEntry &entry : entries) {
            const auto tie = std::find_if(ties.begin(), ties.end(),
                                          [&entry](const RailRoadTie &t) { return t.linkedID == entry.linkedID; });
            if (tie == ties.end())
                return std::nullopt;
            std::optional<InterpolationFractionData> data = interpolationFraction(*tie, subpaths);
            if (!data)
                return std::nullopt;
            if (data->start.subpathIndex != data->end.subpathIndex &&
                data->end.subpathIndex < data->start.subpathIndex)
                exchangeEnds(*data);
            // Fractions can be blended between masters only along the same subpath. A tie on
            // subpaths 0 and 2 in `adding` has to lie on 0 and 2 here as well.
            if (data->start.subpathIndex != entry.data.start.subpathIndex ||
                data->end.subpathIndex != entry.data.end.subpathIndex)
                return std::nullopt;
            list.push_back({entry.index, entry.linkedID, *data});
        }
    }
    return table;
}

// Turns the later ties of each list to agree with the first, which is never changed itself. Ties
// between two subpaths must start on the subpath where the first one starts.
InterpolationFractionTable groupedInterpolationFractions(InterpolationFractionTable table)
{
    for (auto &[key, list] : table) {
        if (list.size() < 2)
            continue;
        const InterpolationFractionData::End &first = list.front().data.start;
        const float f0 = fractionalPart(first.fraction);
        // Ties within one subpath must meet their start before their end when going forward from
        // the first tie's start. With that at 0.2, a tie from 0.1 to 0.5 measures 0.9 and 0.3, so
        // its ends are exchanged.
        auto fromFirst = [f0](float x) {
            const float q = fractionalPart(x) - f0;
            return q < 0 ? q + 1 : q;
        };
        for (std::size_t j = 1; j < list.size(); ++j) {
            InterpolationFractionData &data = list[j].data;
            const bool exchange = data.start.subpathIndex != data.end.subpathIndex
                                      ? data.start.subpathIndex != first.subpathIndex
                                      : !(fromFirst(data.end.fraction) > fromFirst(data.start.fraction));
            if (exchange)
                exchangeEnds(data);
        }
    }
    return table;
}

// Turns the first tie of each list to match the regular master's first tie under the same key.
// Grouping has to come after this, since it orients the rest of the list by that first tie.
InterpolationFractionTable mergedInterpolationFractions(const InterpolationFractionTable &regular,
                                                        InterpolationFractionTable other)
{
    for (auto &[key, list] : other) {
        const auto reference = regular.find(key);
        if (list.empty() || reference == regular.end() || reference->second.empty())
            continue;
        const InterpolationFractionData &r = reference->second.front().data;
        InterpolationFractionData &o = list.front().data;
        bool same;
        if (r.start.subpathIndex == r.end.subpathIndex && o.start.subpathIndex == o.end.subpathIndex) {
            const float dR = r.end.fraction - r.start.fraction;
            const float dO = o.end.fraction - o.start.fraction;
            // Summed gaps cannot tell the direction of short ties that have moved: regular 0.10 to
            // 0.15 against 0.30 to 0.35 gives about 0.4 both straight and crossed.
            if (wrappedGap(dO) < 0.2f && wrappedGap(dR) < 0.2f) {
                // Short ties: compare the directions they run in.
                auto forward = [](float d) { return std::fabs(d) > 0.5f ? d < 0 : d >= 0; };
                // A difference above half the subpath is read as passing its start point: 0.95 to
                // 0.05 gives -0.9 and counts as forward.
                same = forward(dR) == forward(dO);
            } else {
                const float straight = wrappedGap(o.start.fraction - r.start.fraction) +
                                       wrappedGap(o.end.fraction - r.end.fraction);
                const float crossed = wrappedGap(o.start.fraction - r.end.fraction) +
                                      wrappedGap(o.end.fraction - r.start.fraction);
                // Equal sums keep the ends as they are. Regular 0.1 to 0.6 against 0.55 to 0.12
                // gives 0.93 straight and 0.07 crossed, so those ends are exchanged.
                same = !(straight > crossed);
            }
        } else {
            same = r.start.subpathIndex == o.start.subpathIndex;
        }
        if (!same)
            exchangeEnds(o);
    }
    return groupedInterpolationFractions(std::move(other));
}

// Undoes the grouping by subpath: entries 0 and 2 under one key and 1 under another come back as
// 0, 1, 2. This relies on the indices running from 0 to the total less one without repeats.
std::vector<InterpolationFractionData> interpolationFractionArray(const InterpolationFractionTable &table)
{
    std::size_t total = 0;
    for (const auto &[key, list] : table)
        total += list.size();
    std::vector<InterpolationFractionData> result(total);
    for (const auto &[key, list] : table)
        for (const InterpolationFractionEntry &entry : list)
            if (entry.index >= 0 && static_cast<std::size_t>(entry.index) < total)
                result[static_cast<std::size_t>(entry.index)] = entry.data;
    return result;
}

// On success position i holds the same linked id in all three lists, which the later steps rely
// on. A linked id repeated in `regular` also ends in none, as the other lists need distinct ids
// and equal size.
std::optional<MainWeightMap<std::vector<RailRoadTie>>> matchedPlacedTies(std::span<const RailRoadTie> ultralight,
                                                                         std::span<const RailRoadTie> regular,
                                                                         std::span<const RailRoadTie> black,
                                                                         const SymbolPathStore &masters)
{
    auto regularTies = placed(regular, masters.regular);
    if (!regularTies)
        return std::nullopt;
    auto matched = [&](std::span<const RailRoadTie> ties, const SymbolPath &path) {
        const auto reordered = matchTiesByLinkedID(ties, regular);
        return reordered ? placed(*reordered, path) : std::nullopt;
    };
    auto ultralightTies = matched(ultralight, masters.ultralight);
    auto blackTies = matched(black, masters.black);
    if (!ultralightTies || !blackTies)
        return std::nullopt;
    return MainWeightMap<std::vector<RailRoadTie>>(std::move(*ultralightTies), std::move(*regularTies),
                                                   std::move(*blackTies));
}

std::optional<PlacedMasterTies> placedMasterTies(std::span<const RailRoadTie> ultralight,
                                                 std::span<const RailRoadTie> regular,
                                                 std::span<const RailRoadTie> black, const SymbolPathStore &masters,
                                                 const SubpathIndexSet &paths)
{
    auto ties = matchedPlacedTies(ultralight, regular, black, masters);
    if (!ties)
        return std::nullopt;
    PlacedMasterTies result;
    result.ultralight.ties = std::move(ties->ultralight);
    result.regular.ties = std::move(ties->regular);
    result.black.ties = std::move(ties->black);
    // One index set selects the subpaths in all three masters, because the tables compare subpath
    // indices between them.
    result.ultralight.subpaths = masters.ultralight.constructedSubpaths(paths);
    result.regular.subpaths = masters.regular.constructedSubpaths(paths);
    result.black.subpaths = masters.black.constructedSubpaths(paths);

    // An empty table stands for no regular ties as well as for one that cannot be joined.
    const InterpolationFractionTable C = interpolationFractions(result.regular.ties, result.regular.subpaths);
    if (C.empty())
        return std::nullopt;
    const auto FU = interpolationFractions(result.ultralight.ties, result.ultralight.subpaths, C);
    const auto FB = interpolationFractions(result.black.ties, result.black.subpaths, C);
    if (!FU || !FB)
        return std::nullopt;
    const InterpolationFractionTable D = groupedInterpolationFractions(C);
    // Flattening puts fraction i beside tie i again in each master, the order in which the
    // keyframes are built.
    result.ultralight.fractions = interpolationFractionArray(mergedInterpolationFractions(D, *FU));
    result.regular.fractions = interpolationFractionArray(D);
    result.black.fractions = interpolationFractionArray(mergedInterpolationFractions(D, *FB));
    return result;
}

std::optional<std::vector<RailRoadTie>>
interpolatedTies(std::span<const RailRoadTie> ultralight, std::span<const RailRoadTie> regular,
                 std::span<const RailRoadTie> black, const SubpathIndexSet &paths, HaldenWeight weight,
                 HaldenScale scale, const std::optional<SymbolPathStore> &masters, const SymbolPath &rendered)
{
    if (!masters)
        return std::nullopt;
    const auto placedTies = placedMasterTies(ultralight, regular, black, *masters, paths);
    if (!placedTies)
        return std::nullopt;
    const auto &[U, R, B] = *placedTies;
    // The regular outline goes first, ahead of ultralight and black, unlike the parameter order
    // used elsewhere here.
    const auto mutator = VexillaLib::SimpleSymbol::GlyphMutator::KeyframeMutator::make(
        keyframedOutline(R.subpaths, R.fractions), keyframedOutline(U.subpaths, U.fractions),
        keyframedOutline(B.subpaths, B.fractions));
    if (!mutator)
        return std::nullopt;
    const auto scalars = VexillaLib::SimpleSymbol::scalars(
        VexillaLib::Symbol::Configuration(scale.vxlScale(), weight.vxlWeight()));
    // The rendered subpaths are taken with the same index set, so a keyframe's subpath index can
    // be looked up in this list.
    const std::vector<ConstructedPath> cN = rendered.constructedSubpaths(paths);
    std::vector<Platform::GkPathPtr> renderedSubpaths;
    renderedSubpaths.reserve(cN.size());
    for (const ConstructedPath &subpath : cN)
        renderedSubpaths.push_back(subpath.gkPath);
    const KeyframeStore keyframes = mutator->extractKeyframes(compoundPath(renderedSubpaths).get(), scalars);
    // One keyframe per regular tie, in regular order, or nothing: normalising
    // a keyframe set may have dropped ties, and then the positions no longer
    // say which keyframe belongs to which tie.
    if (keyframes.isEmpty() || keyframes[0].size() != R.ties.size())
        return std::nullopt;

    std::vector<RailRoadTie> result;
    result.reserve(R.ties.size());
    for (std::size_t i = 0; i < R.ties.size(); ++i) {
        const Keyframe &k = keyframes[0][i];
        const auto p0 = pointAt(k.distance0, cN);
        const auto p1 = pointAt(k.distance1, cN);
        const auto start = p0 ? normalizedPoint(*p0, rendered) : std::nullopt;
        const auto end = p1 ? normalizedPoint(*p1, rendered) : std::nullopt;
        // A tie whose end has no usable point is left out alone, so the result can be shorter than
        // the regular list.
        if (!start || !end)
            continue;
        // Ids, style and the remaining flags come from the regular tie. Start and end follow the
        // keyframe, so if grouping exchanged the ends they are exchanged here too.
        RailRoadTie tie = R.ties[i];
        tie.start = *start;
        tie.end = *end;
        tie.isOverridden = false;
        tie.articialLinkedStartTieId.reset();
        result.push_back(std::move(tie));
    }
    return result;
}

} // namespace TessaryShared
