/*
 * Turns a template's clip-stroke keyframes and attachment records back into editable ties and
 * attachments. MasterOutlines keeps one Outline per master, which splits and measures its path on
 * demand and maps keyframe distances to normalised points. keyframeTies pairs the three masters'
 * keyframes by list position, with the regular master deciding which ties exist. attachment then
 * works on ties already made, passed in through its context, so the keyframes must be converted
 * first. Input that cannot be placed gives no tie or no attachment rather than an error.
 */
#include "TessaryShared/templates/DrawTemplateImport.h"

#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/PointMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TessaryShared::DrawTemplateImport {

namespace {

using Flags = VexillaLib::PathTypes::RawClipStrokeKeyframeFlags;
using Distance = VexillaLib::PathTypes::KeyframeDistance;

// A point of a glyph outline in units of the master's metrics box; none when
// not finite (a zero advance or cap height).
std::optional<GkPoint> normalized(GkPoint point, double advance, double capHeight)
{
    // Flips y, so the cap height maps to 0 and the baseline to 1. With an advance of 800 and a cap
    // height of 700, the point (400, 175) becomes (0.5, 0.75).
    const GkPoint n{point.x / advance, (capHeight - point.y) / capHeight};
    if (!std::isfinite(n.x) || !std::isfinite(n.y))
        return std::nullopt;
    return n;
}

// Closes a stroke where it began: progress 1 at the place of a progress-0 keyframe.
bool isArtificialEnd(const Keyframe &keyframe, std::span<const Keyframe> list)
{
    // The comparisons are exact, so a stroke end that merely lies close to its start is not taken
    // as artificial.
    return keyframe.progress == 1 && std::any_of(list.begin(), list.end(), [&](const Keyframe &k) {
               return k.progress == 0 && k.distance0.rawValue == keyframe.distance0.rawValue &&
                      k.distance1.rawValue == keyframe.distance1.rawValue;
           });
}

// The first subpath of the outline equal to the given path.
std::optional<std::int64_t> equalSubpath(GkPathRef outline, GkPathRef path)
{
    for (const auto &[index, subpath] : subpathsByIndex(outline))
        if (GkPathEqualToPath(subpath.get(), path))
            return index.rawValue;
    return std::nullopt;
}

} // namespace

// An outline's subpaths by index with their measured forms, split the first
// time a keyframe asks for one.
class MasterOutlines::Outline {
public:
    Outline(GkPathRef outline, double advance, double capHeight)
        : outline_(outline), advance_(advance), capHeight_(capHeight)
    {
    }

    // The normalised point at a keyframe distance; none off the outline.
    std::optional<GkPoint> pointAt(Distance distance)
    {
        if (!distance.hasSubpathIndex())
            return std::nullopt;
        // The split is kept for later calls, so a master whose keyframes are never placed costs
        // nothing here.
        if (!subpaths_)
            subpaths_ = subpathsByIndex(outline_);
        const std::int64_t index = distance.subpathIndex();
        const auto subpath = subpaths_->find(SubpathIndex(index));
        if (subpath == subpaths_->end())
            return std::nullopt;
        // What is left of the distance after taking off the subpath index is the progress along
        // that subpath: a raw value of 2.25 on subpath 2 asks for the point at 0.25.
        const auto point = cache_.constructedPath(subpath->second.get())
                               .pointAtProgress(static_cast<double>(distance.rawValue) - static_cast<double>(index));
        return point ? normalized(*point, advance_, capHeight_) : std::nullopt;
    }

    // Builds the tie between the points at the keyframe's two distances, paired with the subpath
    // it is filed under. Both ends must be found, or there is no tie.
    std::optional<std::pair<std::int64_t, RailRoadTie>> tie(const Keyframe &keyframe, const Platform::Uuid &linkedID,
                                                            bool isArtificialEndTie)
    {
        const auto start = pointAt(keyframe.distance0);
        const auto end = pointAt(keyframe.distance1);
        if (!start || !end)
            return std::nullopt;
        const RailRoadTieStyle style =
            keyframe.flags.contains(Flags::corner) ? RailRoadTieStyle::corner : RailRoadTieStyle::automatic;
        // The key comes from distance0 alone, even if distance1 lies on another subpath. The tie
        // gets an id of its own, while linkedID is what it shares with its counterparts in the
        // other masters.
        return std::pair{keyframe.distance0.subpathIndex(),
                         RailRoadTie::memberwise(Platform::Uuid::random(), linkedID, *start, *end, isArtificialEndTie,
                                                 std::nullopt, keyframe.flags.contains(Flags::invertJoined),
                                                 keyframe.flags.contains(Flags::lineCap), style)};
    }

private:
    GkPathRef outline_;
    double advance_;
    double capHeight_;
    std::optional<std::map<SubpathIndex, Platform::GkPathPtr>> subpaths_;
    // Declared after subpaths_, so it is destroyed first, while the paths handed to it still
    // exist.
    DrawCache cache_;
};

MasterOutlines::MasterOutlines(const Master &ultralight, const Master &regular, const Master &black)
{
    // This order fixes the slots used in keyframeTies: 0 ultralight, 1 regular, 2 black.
    const Master *masters[] = {&ultralight, &regular, &black};
    for (std::size_t m = 0; m < outlines_.size(); ++m)
        outlines_[m] = std::make_unique<Outline>(masters[m]->outline, masters[m]->advance, masters[m]->capHeight);
}

// Defined here because destroying a unique_ptr to Outline needs the complete class.
MasterOutlines::~MasterOutlines() = default;

std::array<SubpathTies, 3> keyframeTies(const Master &ultralight, const Master &regular, const Master &black)
{
    // The temporary lives until the call returns, and the result holds no reference to it. Keeping
    // a MasterOutlines instead lets several keyframe lists share the split and measured outlines.
    return MasterOutlines(ultralight, regular, black).keyframeTies(ultralight.keyframes, regular.keyframes,
                                                                   black.keyframes);
}

// Walks the regular keyframes and looks up the ultralight and black keyframes at the same
// position. Extra keyframes in those lists beyond the regular count are ignored.
std::array<SubpathTies, 3> MasterOutlines::keyframeTies(std::span<const Keyframe> ultralight,
                                                        std::span<const Keyframe> regular,
                                                        std::span<const Keyframe> black)
{
    std::array<SubpathTies, 3> result;
    SubpathTies &regularTies = result[1];
    struct Other {
        std::span<const Keyframe> keyframes;
        Outline &outline;
        SubpathTies &ties;
    };
    const std::array<Other, 2> others{Other{ultralight, *outlines_[0], result[0]},
                                      Other{black, *outlines_[2], result[2]}};

    for (std::size_t i = 0; i < regular.size(); ++i) {
        const Keyframe &keyframe = regular[i];
        // One id per regular keyframe, given to the ties of all three masters so that they can be
        // matched later.
        const Platform::Uuid linkedID = Platform::Uuid::random();
        // Judged on the regular list alone and applied to the counterparts, so linked ties agree
        // on the flag.
        const bool artificial = isArtificialEnd(keyframe, regular);
        auto made = outlines_[1]->tie(keyframe, linkedID, artificial);
        // Without a regular tie the counterparts are skipped as well, so no linked tie exists
        // without its regular partner.
        if (!made)
            continue;
        const std::int64_t key = made->first;
        // Creates the key in all three maps at once, so they hold the same subpaths even where a
        // master ends up with an empty list.
        if (!regularTies.contains(key))
            for (SubpathTies &ties : result)
                ties[key];
        regularTies[key].push_back({keyframe, std::move(made->second)});
        for (const Other &other : others) {
            // A shorter list has no counterpart here.
            if (i >= other.keyframes.size())
                continue;
            const Keyframe &counterpart = other.keyframes[i];
            auto tie = other.outline.tie(counterpart, linkedID, artificial);
            if (!tie)
                continue;
            // A counterpart is filed under its own subpath, and only if a regular tie has already
            // opened that key. Using find rather than operator[] keeps the key sets equal, at the
            // cost of dropping the tie.
            const auto list = other.ties.find(tie->first);
            if (list != other.ties.end())
                list->second.push_back({counterpart, std::move(tie->second)});
        }
    }
    return result;
}

std::optional<std::pair<std::int64_t, RailRoadTie>> tie(const Keyframe &fromKeyframe, GkPathRef outline,
                                                        const Platform::Uuid &linkedID, bool isArtificialEndTie,
                                                        double advance, double capHeight)
{
    return MasterOutlines::Outline(outline, advance, capHeight).tie(fromKeyframe, linkedID, isArtificialEndTie);
}

// Resolves one attachment record in two steps: first the two ties it refers to, then its subpath
// numbers. The second step depends on whether layerIndex is the layer the shape attaches to. None
// is returned as soon as a part cannot be resolved.
std::optional<DrawAttachment> attachment(const VexillaLib::PathTypes::ClipStrokeAttachment &from,
                                         std::int64_t layerIndex, const SubpathIndexSet &layerSubpaths,
                                         const AttachmentContext &context)
{
    // The sign is tested before the cast to unsigned, and the index must be in range before
    // metadata is read below.
    if (from.metadataIndex < 0 || static_cast<std::uint64_t>(from.metadataIndex) >= context.metadata.size() ||
        context.ties.empty())
        return std::nullopt;
    const auto layerTies = context.ties.find(from.attachingLayerIndex);
    if (layerTies == context.ties.end())
        return std::nullopt;
    const VexillaLib::AttachmentMetadata &metadata = context.metadata[static_cast<std::size_t>(from.metadataIndex)];
    const std::vector<KeyframeTieData> &ties = layerTies->second;

    // The shape rides on the tie at which the stroke stands when it appears
    // (the start progress) and is anchored at the tie nearest its centre.
    std::optional<Platform::Uuid> attachingTieId;
    // The progress must match exactly, and the first matching tie wins.
    for (const KeyframeTieData &entry : ties)
        if (entry.keyframe.progress == metadata.startProgress) {
            attachingTieId = entry.tie.id;
            break;
        }
    std::optional<Platform::Uuid> anchorTieID;
    // Ties are stored in normalised units, so the anchor is converted before distances are
    // measured. If it is not finite, anchorTieID stays empty and the record is rejected below.
    if (const auto anchor = normalized(GkPoint{metadata.anchor.x(), metadata.anchor.y()}, context.advance,
                                       context.capHeight)) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const KeyframeTieData &entry : ties) {
            const GkPoint middle = PointMath::lerp(entry.tie.start, entry.tie.end, 0.5);
            const double d = PointMath::distance(middle, *anchor);
            // The strict comparison keeps the earlier tie when two are equally near.
            if (d < nearest) {
                nearest = d;
                anchorTieID = entry.tie.id;
            }
        }
    }
    if (!attachingTieId || !anchorTieID)
        return std::nullopt;

    // The record's shape subpaths must be subpaths of the layer: by number in
    // the outline, or by position among the layer's subpaths.
    const std::vector<SubpathIndex> sorted(layerSubpaths.begin(), layerSubpaths.end());
    auto isLocal = [&sorted](std::int64_t x) { return x >= 0 && static_cast<std::uint64_t>(x) < sorted.size(); };
    auto namesSubpath = [&](std::int64_t x) { return isLocal(x) || layerSubpaths.contains(SubpathIndex(x)); };

    DrawAttachment result;
    result.id = Platform::Uuid::random();
    result.attachingTieId = *attachingTieId;
    result.anchorTieID = *anchorTieID;
    // Within one layer the record's numbers are kept as they are, and positions among the layer's
    // subpaths are worked out beside them.
    if (layerIndex == from.attachingLayerIndex) {
        if (!namesSubpath(from.attachingIndex) ||
            !std::all_of(from.subpathIndices.begin(), from.subpathIndices.end(), namesSubpath))
            return std::nullopt;
        // A number found in the layer becomes its position; any other is taken to be a position
        // already. With layer subpaths 3, 5 and 8, the number 5 becomes 1 and 2 stays 2. Where
        // both readings fit, the outline number wins: with subpaths 1 and 2, the number 1 becomes
        // 0.
        auto local = [&sorted](std::int64_t x) {
            const auto it = std::find(sorted.begin(), sorted.end(), SubpathIndex(x));
            return it == sorted.end() ? x : static_cast<std::int64_t>(it - sorted.begin());
        };
        result.attachingLayerIndex = layerIndex;
        result.attachingSubpathIndex = from.attachingIndex;
        result.subpathIndices = from.subpathIndices;
        for (const std::int64_t index : from.subpathIndices)
            result.localSubpathIndices.push_back(local(index));
        result.localAttachingSubpathIndex = local(from.attachingIndex);
        return result;
    }
    // Attached to another layer: the shape and the attaching subpath found by
    // their outlines.
    if (!std::all_of(from.subpathIndices.begin(), from.subpathIndices.end(), isLocal))
        return std::nullopt;
    const auto shape = equalSubpath(context.outline, context.layerOutline);
    // Held in a variable so that the subpath found in it stays alive for the comparison below.
    const auto byIndex = subpathsByIndex(context.outline);
    const auto attachingSubpath = byIndex.find(SubpathIndex(from.attachingLayerIndex));
    const auto attaching = attachingSubpath == byIndex.end()
                               ? std::nullopt
                               : equalSubpath(context.outline, attachingSubpath->second.get());
    if (!shape || !attaching)
        return std::nullopt;
    // The outline-wide indices come from the path matches, while the local ones are copied from
    // the record.
    result.attachingLayerIndex = from.attachingLayerIndex;
    result.attachingSubpathIndex = *attaching;
    result.subpathIndices = {*shape};
    result.localSubpathIndices = from.subpathIndices;
    result.localAttachingSubpathIndex = from.attachingIndex;
    return result;
}

} // namespace TessaryShared::DrawTemplateImport
