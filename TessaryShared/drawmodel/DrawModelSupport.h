// What the draw model's operations share: the masters an edit visits, the
// sections of a master in layer order, a symbol's outline at some metrics
// with the conversions of tie points, layer outlines and subpath numbering.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "TessaryShared/renderable/RenderableSymbol.h"

#include "platform/geometry/GkPathPtr.h"
#include "platform/support/Uuid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace TessaryShared::DrawModelSupport {

// The same point size and scale at a master's weight.
SymbolRenderingMetrics atMaster(const SymbolRenderingMetrics &metrics, MainWeight master);

// The three masters, `first` first and then the other two in master order:
// an edit made at any master reaches each master exactly once.
std::array<MainWeight, 3> mastersFrom(MainWeight first);

// The section of every layer reachable from the root at the metrics (empty
// off a master), in tree order.
using LayerSections = std::vector<std::pair<std::string, RailRoadSection>>;
LayerSections sectionsInLayerOrder(const UnifiedSymbolAnnotation &annotation, const SymbolRenderingMetrics &metrics);
const RailRoadSection *sectionOf(const LayerSections &sections, const std::string &layerID);
// One layer's section at the metrics; none when the tree does not reach the layer.
std::optional<RailRoadSection> layerSection(const UnifiedSymbolAnnotation &annotation, const std::string &layerID,
                                            const SymbolRenderingMetrics &metrics);
// Section after section, each in list order.
std::vector<RailRoadTie> allTies(const LayerSections &sections);
std::vector<DrawAttachment> allAttachments(const LayerSections &sections);

const RailRoadTie *firstTie(std::span<const RailRoadTie> ties, const Platform::Uuid &id);
const RailRoadTie *firstLinkedTie(std::span<const RailRoadTie> ties, const Platform::Uuid &linkedID);

// The symbol's draw cache; a fresh one for a symbol that has none.
std::shared_ptr<DrawCache> drawCacheOf(const RenderableSymbol &symbol);
// The constructed path of an outline from the cache, keeping the cache alive.
std::shared_ptr<const ConstructedPath> constructedPathIn(const std::shared_ptr<DrawCache> &cache, GkPathRef path);

// A symbol's outline at one metrics value and its subpaths (none without an
// outline), with tie points converted between normalised and symbol space.
// A conversion that gives no finite point gives none.
struct SymbolGeometry {
    std::optional<SymbolPath> symbolPath;
    std::vector<Platform::GkPathPtr> subpaths;

    static SymbolGeometry at(const SymbolRenderingMetrics &metrics, const RenderableSymbol &symbol);

    std::optional<GkPoint> toSymbolSpace(GkPoint normalised) const;
    std::optional<GkPoint> toNormalized(GkPoint point) const;
    std::optional<RailRoadTie> toSymbolSpace(const RailRoadTie &tie) const;
    std::optional<RailRoadTie> toNormalized(const RailRoadTie &tie) const;
    // Ties that cannot be converted are left out.
    std::vector<RailRoadTie> toSymbolSpace(std::span<const RailRoadTie> ties) const;
    std::vector<RailRoadTie> toNormalized(std::span<const RailRoadTie> ties) const;
};

// A layer's outline: the subpaths of the symbol path that the layer (or, for
// a group, its layers) holds, joined in symbol order. None when the tree
// resolves the id to no subpaths; empty when the symbol has no outline.
std::optional<Platform::GkPathPtr> layerPath(const UnifiedSymbolAnnotation &annotation, const std::string &layerID,
                                             const SymbolGeometry &geometry);

// The layer of that id among the layers reachable from the root.
std::optional<Layer<UnifiedLayerInfo>> reachableLayer(const UnifiedSymbolAnnotation &annotation,
                                                      const std::string &layerID);

// The position of a symbol-wide subpath index among those of the layer's
// subpaths that the symbol has (`symbolSubpaths` of them, numbered from 0);
// the index itself when it is not one of them.
std::int64_t localSubpathIndex(std::int64_t index, const SubpathIndexSet &layerSubpaths, std::size_t symbolSubpaths);

// The ties of a layer ready to be filed over all subpaths of the symbol: a
// favoured subpath, stored as a position within the layer, becomes its
// symbol-wide index; one the layer does not have names no subpath (-1).
std::vector<RailRoadTie> withSymbolWideFavoredSubpaths(std::vector<RailRoadTie> ties,
                                                       const SubpathIndexSet &layerSubpaths,
                                                       std::size_t symbolSubpaths);

bool isFinite(GkPoint point);

} // namespace TessaryShared::DrawModelSupport
