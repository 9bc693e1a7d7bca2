/*
 * Collects ties and attachments from an annotation's layers, converts ties between normalized and
 * symbol space, and translates subpath numbers between a layer's own count and the symbol's.
 * SymbolGeometry takes the symbol's path and subpaths for one set of metrics, and the conversions
 * work from that snapshot. Sections follow the order of the identified layers, so searches for a
 * first match depend on that order. The tie and section lookups return pointers into the caller's
 * containers, which must outlive them.
 */
#include "TessaryShared/drawmodel/DrawModelSupport.h"

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/drawguides/TieCoordinates.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared::DrawModelSupport {

SymbolRenderingMetrics atMaster(const SymbolRenderingMetrics &metrics, MainWeight master)
{
    return SymbolRenderingMetrics(master.haldenWeight(), metrics.pointSize, metrics.scale);
}

std::array<MainWeight, 3> mastersFrom(MainWeight first)
{
    // Every slot starts as the first master, and the later slots are then overwritten by the
    // others in the order of allCases. The array has room for two others, so allCases must not
    // list more than three masters.
    std::array<MainWeight, 3> order{first, first, first};
    std::size_t next = 1;
    for (MainWeight master : MainWeight::allCases())
        if (master != first)
            order[next++] = master;
    return order;
}

LayerSections sectionsInLayerOrder(const UnifiedSymbolAnnotation &annotation, const SymbolRenderingMetrics &metrics)
{
    LayerSections result;
    // A layer without a section at these metrics still gets an entry with an empty one, so each
    // identified layer is present.
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
        result.emplace_back(id, layer.info.drawRailRoadTies.section(metrics).value_or(RailRoadSection{}));
    return result;
}

// Null means that the layer is not listed, which differs from a listed layer whose section is
// empty.
const RailRoadSection *sectionOf(const LayerSections &sections, const std::string &layerID)
{
    const auto it = std::find_if(sections.begin(), sections.end(), [&](const auto &s) { return s.first == layerID; });
    return it == sections.end() ? nullptr : &it->second;
}

// None is kept for a layer that cannot be reached; a reachable layer without a section gives an
// empty one.
std::optional<RailRoadSection> layerSection(const UnifiedSymbolAnnotation &annotation, const std::string &layerID,
                                            const SymbolRenderingMetrics &metrics)
{
    const auto layer = reachableLayer(annotation, layerID);
    if (!layer)
        return std::nullopt;
    return layer->info.drawRailRoadTies.section(metrics).value_or(RailRoadSection{});
}

std::vector<RailRoadTie> allTies(const LayerSections &sections)
{
    std::vector<RailRoadTie> result;
    for (const auto &[id, section] : sections)
        result.insert(result.end(), section.ties.begin(), section.ties.end());
    return result;
}

std::vector<DrawAttachment> allAttachments(const LayerSections &sections)
{
    std::vector<DrawAttachment> result;
    for (const auto &[id, section] : sections)
        result.insert(result.end(), section.attachments.begin(), section.attachments.end());
    return result;
}

const RailRoadTie *firstTie(std::span<const RailRoadTie> ties, const Platform::Uuid &id)
{
    const auto it = std::find_if(ties.begin(), ties.end(), [&](const RailRoadTie &t) { return t.id == id; });
    return it == ties.end() ? nullptr : &*it;
}

// Counterparts on different masters share the linked id, so the span should hold the ties of one
// master; otherwise the first match may be from another.
const RailRoadTie *firstLinkedTie(std::span<const RailRoadTie> ties, const Platform::Uuid &linkedID)
{
    const auto it =
        std::find_if(ties.begin(), ties.end(), [&](const RailRoadTie &t) { return t.linkedID == linkedID; });
    return it == ties.end() ? nullptr : &*it;
}

// Does not return null, so callers dereference the result directly. Without a cache in the symbol,
// each call makes a new one that lasts only while the caller holds it.
std::shared_ptr<DrawCache> drawCacheOf(const RenderableSymbol &symbol)
{
    std::shared_ptr<DrawCache> cache = symbol.drawCache();
    return cache ? cache : std::make_shared<DrawCache>();
}

std::shared_ptr<const ConstructedPath> constructedPathIn(const std::shared_ptr<DrawCache> &cache, GkPathRef path)
{
    // The result points at the path inside the cache but shares ownership of the cache, so the
    // cache lives as long as any such path is held.
    return std::shared_ptr<const ConstructedPath>(cache, &cache->constructedPath(path));
}

SymbolGeometry SymbolGeometry::at(const SymbolRenderingMetrics &metrics, const RenderableSymbol &symbol)
{
    SymbolGeometry geometry;
    geometry.symbolPath = symbol.symbolPath(metrics);
    // Without a symbol path the subpath list stays empty, so code that checks an index against its
    // size rejects every index.
    if (geometry.symbolPath)
        geometry.subpaths = TessaryShared::subpaths(geometry.symbolPath->path().get());
    return geometry;
}

std::optional<GkPoint> SymbolGeometry::toSymbolSpace(GkPoint normalised) const
{
    return denormalizedPoint(normalised, symbolPath);
}

std::optional<GkPoint> SymbolGeometry::toNormalized(GkPoint point) const
{
    return normalizedPoint(point, symbolPath);
}

namespace {

template <class Convert>
std::optional<RailRoadTie> converted(const RailRoadTie &tie, Convert &&convert)
{
    // Both ends must convert or the tie is dropped. Only the two points change; id, linked id and
    // favored subpath are carried over.
    const std::optional<GkPoint> start = convert(tie.start), end = convert(tie.end);
    if (!start || !end)
        return std::nullopt;
    RailRoadTie result = tie;
    result.start = *start;
    result.end = *end;
    return result;
}

template <class Convert>
std::vector<RailRoadTie> allConverted(std::span<const RailRoadTie> ties, Convert &&convert)
{
    std::vector<RailRoadTie> result;
    result.reserve(ties.size());
    // Ties that cannot be converted are left out, so the result may be shorter than the input.
    // Match the two by id, not by position.
    for (const RailRoadTie &tie : ties)
        if (auto tieThere = converted(tie, convert))
            result.push_back(std::move(*tieThere));
    return result;
}

} // namespace

std::optional<RailRoadTie> SymbolGeometry::toSymbolSpace(const RailRoadTie &tie) const
{
    return converted(tie, [this](GkPoint p) { return toSymbolSpace(p); });
}

std::optional<RailRoadTie> SymbolGeometry::toNormalized(const RailRoadTie &tie) const
{
    return converted(tie, [this](GkPoint p) { return toNormalized(p); });
}

std::vector<RailRoadTie> SymbolGeometry::toSymbolSpace(std::span<const RailRoadTie> ties) const
{
    return allConverted(ties, [this](GkPoint p) { return toSymbolSpace(p); });
}

std::vector<RailRoadTie> SymbolGeometry::toNormalized(std::span<const RailRoadTie> ties) const
{
    return allConverted(ties, [this](GkPoint p) { return toNormalized(p); });
}

std::optional<Platform::GkPathPtr> layerPath(const UnifiedSymbolAnnotation &annotation, const std::string &layerID,
                                             const SymbolGeometry &geometry)
{
    const std::optional<SubpathIndexSet> indices = annotation.layerTree.subpathIndices(layerID);
    if (!indices)
        return std::nullopt;
    return pathFromSubpaths(*indices, geometry.subpaths);
}

std::optional<Layer<UnifiedLayerInfo>> reachableLayer(const UnifiedSymbolAnnotation &annotation,
                                                      const std::string &layerID)
{
    for (auto &[id, layer] : annotation.layerTree.identifiedLayers())
        if (id == layerID)
            return std::move(layer);
    return std::nullopt;
}

namespace {

bool isSymbolSubpath(std::int64_t index, std::size_t symbolSubpaths)
{
    return index >= 0 && static_cast<std::uint64_t>(index) < symbolSubpaths;
}

} // namespace

std::int64_t localSubpathIndex(std::int64_t index, const SubpathIndexSet &layerSubpaths, std::size_t symbolSubpaths)
{
    // An index that is outside the symbol or not in this layer is returned unchanged.
    if (!isSymbolSubpath(index, symbolSubpaths) || !layerSubpaths.contains(SubpathIndex(index)))
        return index;
    // Ascending: every index below this one that the layer holds is a symbol subpath.
    return std::count_if(layerSubpaths.begin(), layerSubpaths.end(),
                         [index](SubpathIndex s) { return s.rawValue >= 0 && s.rawValue < index; });
}

std::vector<RailRoadTie> withSymbolWideFavoredSubpaths(std::vector<RailRoadTie> ties,
                                                       const SubpathIndexSet &layerSubpaths,
                                                       std::size_t symbolSubpaths)
{
    // The reverse of localSubpathIndex: position n holds the n-th symbol subpath of the layer.
    // Both leave out indices that are not symbol subpaths, or their counts would not agree.
    std::vector<std::int64_t> symbolWide;
    for (SubpathIndex s : layerSubpaths)
        if (isSymbolSubpath(s.rawValue, symbolSubpaths))
            symbolWide.push_back(s.rawValue);
    for (RailRoadTie &tie : ties) {
        if (!tie.favoredSubpathIndex)
            continue;
        const std::int64_t local = *tie.favoredSubpathIndex;
        const bool named = local >= 0 && static_cast<std::uint64_t>(local) < symbolWide.size();
        // In a layer holding 2, 5 and 7, local 1 becomes 5, while local 3 names nothing and
        // becomes -1. That keeps an unmatched favorite distinct from a tie that has none.
        tie.favoredSubpathIndex = named ? symbolWide[static_cast<std::size_t>(local)] : -1;
    }
    return ties;
}

bool isFinite(GkPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

} // namespace TessaryShared::DrawModelSupport
