/*
 * Finds the roles of a rendering's layers by set arithmetic on their tags. The constructor first
 * settles the tag shared by the whole symbol, because the slash, badge, base and enclosure tests
 * are all made against it; without that tag it stops early. It then sorts each layer into one of
 * three groups and looks for the single tag left over in the badge and base groups. Layers are
 * named by position, so the index sets mean something only for the rendering they were read from.
 */
#include "TessaryShared/animation/LayerTagReader.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

namespace TessaryShared {

namespace {

using Tags = std::set<std::string>;

Tags commonTags(const std::vector<const Tags *> &sets)
{
    if (sets.empty())
        return {};
    Tags common = *sets.front();
    for (const Tags *tags : sets) {
        // Both inputs are sorted sets, as set_intersection needs; the result goes to a fresh set
        // because `common` is still being read.
        Tags kept;
        std::set_intersection(common.begin(), common.end(), tags->begin(), tags->end(),
                              std::inserter(kept, kept.end()));
        common = std::move(kept);
    }
    return common;
}

// The one tag left of the common tags of the layers once the given ones are
// taken out; none when no layer is given or not exactly one is left.
std::optional<std::string> soleCommonTag(const std::vector<const Tags *> &sets,
                                         std::initializer_list<std::string_view> removing)
{
    Tags common = commonTags(sets);
    for (std::string_view tag : removing)
        common.erase(std::string(tag));
    if (sets.empty() || common.size() != 1)
        return std::nullopt;
    return *common.begin();
}

std::size_t tableRank(const Enclosure &enclosure)
{
    const std::vector<Enclosure> &known = Enclosure::knownCases();
    // An enclosure outside the table gets the table's size as its rank, which puts it after the
    // known ones; the raw value then orders such enclosures among themselves.
    return static_cast<std::size_t>(std::find(known.begin(), known.end(), enclosure) - known.begin());
}

} // namespace

bool operator<(const LayerTagReader::TaggedEnclosure &a, const LayerTagReader::TaggedEnclosure &b)
{
    return std::forward_as_tuple(tableRank(a.enclosure), a.enclosure.rawValue, a.isFilled)
         < std::forward_as_tuple(tableRank(b.enclosure), b.enclosure.rawValue, b.isFilled);
}

std::optional<std::string> LayerTagReader::wholeSymbolTagOf(const SymbolRenderingInfo *renderingInfo)
{
    if (!renderingInfo || renderingInfo->constructedLayerSet().layers.empty())
        return std::nullopt;
    std::vector<const Tags *> sets;
    for (const auto &layer : renderingInfo->constructedLayerSet().layers)
        sets.push_back(&layer.info.layerTags);
    Tags common = commonTags(sets);
    common.erase(std::string(Enclosure::fillMarkerTag));
    common.erase(std::string(Enclosure::strokeMarkerTag));
    if (common.size() == 1)
        return *common.begin();
    if (common.size() != 2)
        return std::nullopt;
    std::string shorter = *common.begin();
    std::string longer = *std::next(common.begin());
    if (shorter.size() > longer.size())
        std::swap(shorter, longer);
    // Tags `heart` and `heart.fill` give `heart.fill`; two unrelated tags give nothing.
    if (shorter + ".fill" == longer)
        return longer;
    return std::nullopt;
}

LayerTagReader::EnclosureTags LayerTagReader::enclosureTagsOf(const SymbolRenderingInfo &renderingInfo,
                                                              const std::string &wholeSymbolTag)
{
    const std::string fill(Enclosure::fillMarkerTag);
    const std::string stroke(Enclosure::strokeMarkerTag);
    EnclosureTags result;
    const auto &layers = renderingInfo.constructedLayerSet().layers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Tags rest = layers[i].info.layerTags;
        bool filled = false;
        if (rest.contains(fill))
            filled = true;
        else if (!rest.contains(stroke))
            continue;
        // A layer may carry both markers; neither names the enclosure.
        rest.erase(fill);
        rest.erase(stroke);
        rest.erase(wholeSymbolTag);
        // More than one leftover tag does not tell which of them names the enclosure, so the layer
        // is passed over.
        if (rest.size() > 1)
            continue;
        const std::string &name = rest.empty() ? wholeSymbolTag : *rest.begin();
        result[TaggedEnclosure{Enclosure(name), filled}].insert(i);
    }
    return result;
}

LayerTagReader::LayerTagReader(const SymbolRenderingInfo &renderingInfo)
{
    const auto &layers = renderingInfo.constructedLayerSet().layers;
    // Settled before the early return below, so draw guides are reported even when there is no
    // whole-symbol tag.
    hasDrawPath = std::any_of(layers.begin(), layers.end(), [](const auto &layer) {
        return layer.info.drawRailRoadTies && !layer.info.drawRailRoadTies->isEmpty();
    });
    wholeSymbolTag = wholeSymbolTagOf(&renderingInfo);
    if (!wholeSymbolTag)
        return;
    const std::string &whole = *wholeSymbolTag;
    const std::string badge(badgeMarkerTag);
    const std::string slash(slashMarkerTag);

    LayerIndexSet badges, slashes, bases;
    std::vector<const Tags *> badgeTags, baseTags;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Tags &tags = layers[i].info.layerTags;
        // The match is exact: a slash layer with a further tag other than the badge marker falls
        // through to the base layers and takes part in the search for their common tag.
        if (tags == Tags{slash, whole}) {
            slashes.insert(i);
        } else if (tags.size() == 3 && tags.contains(badge) && tags.contains(whole)) {
            badges.insert(i);
            badgeTags.push_back(&tags);
        } else {
            bases.insert(i);
            baseTags.push_back(&tags);
        }
    }
    if (!slashes.empty())
        slashLayerIndices = std::move(slashes);
    if (!badges.empty()) {
        badgeLayerIndices = std::move(badges);
        // Badge layers that disagree on the third tag leave the type absent though their positions
        // are kept, and `isBadged` is then false.
        badgeType = soleCommonTag(badgeTags, {badgeMarkerTag, whole});
    }
    baseSymbolTag = soleCommonTag(baseTags, {whole});
    // With base layers tagged `bell` and `bell.badge` under the whole tag `bell.badge`, the base
    // is `bell`. Layers that carry just the whole tag leave nothing over, so neither base tag nor
    // base positions are set.
    if (baseSymbolTag)
        baseLayerIndices = std::move(bases);
    enclosureTags = enclosureTagsOf(renderingInfo, whole);
}

} // namespace TessaryShared
