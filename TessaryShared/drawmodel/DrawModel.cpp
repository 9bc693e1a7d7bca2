// The draw model's reading of layers and its edit primitives.
#include "TessaryShared/drawmodel/DrawModel.h"

#include "TessaryShared/drawmodel/DrawModelSupport.h"

#include <algorithm>

namespace TessaryShared {

using namespace DrawModelSupport;

// Answers questions about one layer's outline and ties, and carries out the read, change and write
// step behind each edit. The outline queries take a fresh annotation, find the layer's path at a
// SymbolGeometry for the metrics, and work on it in symbol space, using constructed paths from the
// symbol's draw cache where they need distances or tie filing. Edits all pass through editSection,
// which changes a copy and hands it back to the symbol. The model keeps no state between calls, so
// a query made after an edit reads the annotation again.
DrawRenderingData::DrawRenderingData(const RenderableSymbol &renderableSymbol, AnnotationAccess &annotationAccess,
                                     RenderingModel renderingModel)
    : renderableSymbol(renderableSymbol), annotationAccess(annotationAccess), renderingModel(std::move(renderingModel))
{
}

// The outline queries and editSection read through this virtual method instead of asking the
// symbol directly, so an override changes what all of them see.
UnifiedSymbolAnnotation DrawModel::annotation(const AnnotationAccess &symbol) const { return symbol.annotation(); }

std::shared_ptr<const ConstructedPath> DrawModel::constructedPath(const std::string &layerID,
                                                                  std::optional<std::int64_t> subpathIndex,
                                                                  const SymbolRenderingMetrics &metrics,
                                                                  const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto path = layerPath(annotation(rendering.annotationAccess), layerID, geometry);
    if (!path)
        return nullptr;
    const auto cache = drawCacheOf(rendering.renderableSymbol);
    if (subpathIndex) {
        // An index the layer lacks is not an error: with subpaths 0 and 1, asking for 5 misses
        // here and falls through to the whole outline below. A caller that must tell the two apart
        // has to check the index itself.
        const auto bySubpath = subpathsByIndex(path->get());
        if (const auto it = bySubpath.find(SubpathIndex(*subpathIndex)); it != bySubpath.end())
            return constructedPathIn(cache, it->second.get());
    }
    return constructedPathIn(cache, path->get());
}

std::optional<GkPoint> DrawModel::snappedPoint(GkPoint point, const std::string &layerID,
                                               const SymbolRenderingMetrics &metrics,
                                               const DrawRenderingData &rendering) const
{
    // Passing no subpath index lets every subpath of the layer compete for the nearest point.
    const auto path = constructedPath(layerID, std::nullopt, metrics, rendering);
    if (!path || path->segments.empty())
        return std::nullopt;
    // The outline is in symbol space while callers pass normalised points, so the point is
    // converted on the way in and the result on the way out, with the same geometry. Either
    // conversion may give none, which becomes the result.
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto there = geometry.toSymbolSpace(point);
    const auto near = there ? path->nearestPosition(*there) : std::nullopt;
    return near ? geometry.toNormalized(near->point) : std::nullopt;
}

std::vector<GkPoint> DrawModel::pathVertices(const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                             const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto path = layerPath(annotation(rendering.annotationAccess), layerID, geometry);
    return path ? vertices(path->get()) : std::vector<GkPoint>{};
}

TieSubpathTable DrawModel::tieSubpathData(std::span<const RailRoadTie> ties, bool normalized,
                                          const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                          const DrawRenderingData &rendering) const
{
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto path = layerPath(annotation(rendering.annotationAccess), layerID, geometry);
    if (!path)
        return {};
    // Conversion leaves out ties whose ends cannot be placed, so the table may cover fewer ties
    // than were given. Ties already in symbol space are copied unchanged.
    const std::vector<RailRoadTie> placed =
        normalized ? geometry.toSymbolSpace(ties) : std::vector<RailRoadTie>(ties.begin(), ties.end());
    const auto cache = drawCacheOf(rendering.renderableSymbol);
    // The namespace must be spelled out: inside this method the plain name finds the member, which
    // hides the free function.
    return TessaryShared::tieSubpathData(placed, subpaths(path->get()), false, *cache);
}

namespace {

// The first element filed for a single tie.
std::optional<TieSubpathData> filedAlone(const TieSubpathTable &table)
{
    // A key may hold an empty list, so the search goes on to the first list with an element. The
    // answer is only meaningful for a table built from one tie, as both callers below do.
    for (const auto &[key, list] : table)
        if (!list.empty())
            return list.front();
    return std::nullopt;
}

} // namespace

// Files the tie by itself and compares the two subpath indices it received: 0 and 1 give true, 2
// and 2 give false. A missing layer or a tie that was not filed also gives false, so false does
// not prove that the tie lies on one subpath.
bool DrawModel::isPairedTie(const RailRoadTie &tie, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                            const DrawRenderingData &rendering) const
{
    const auto filed = filedAlone(tieSubpathData(std::span(&tie, 1), true, layerID, metrics, rendering));
    return filed && filed->startIndex != filed->endIndex;
}

std::optional<std::int64_t> DrawModel::startSubpathIndex(const RailRoadTie &tie, const std::string &layerID,
                                                         const SymbolRenderingMetrics &metrics,
                                                         const DrawRenderingData &rendering) const
{
    // The index comes from the filed entry, not from the argument, so it follows the orientation
    // that filing gave the tie.
    const auto filed = filedAlone(tieSubpathData(std::span(&tie, 1), true, layerID, metrics, rendering));
    return filed ? std::optional(filed->startIndex) : std::nullopt;
}

std::optional<std::vector<RailRoadTie>> DrawModel::tiesForSubpath(const std::string &layerID,
                                                                  const SymbolRenderingMetrics &metrics,
                                                                  std::int64_t subpathIndex,
                                                                  const DrawRenderingData &rendering) const
{
    // Read once and used for both the ties and the path, so the two belong to the same state of
    // the symbol.
    const UnifiedSymbolAnnotation current = annotation(rendering.annotationAccess);
    const auto sections = current.drawRailRoadTiesPerLayer(metrics);
    const auto section = sections.find(layerID);
    if (section == sections.end())
        return std::nullopt;
    const SymbolGeometry geometry = SymbolGeometry::at(metrics, rendering.renderableSymbol);
    const auto path = layerPath(current, layerID, geometry);
    const auto layerSubpaths = path ? subpaths(path->get()) : std::vector<Platform::GkPathPtr>{};
    const TieSubpathTable table = TessaryShared::tieSubpathData(geometry.toSymbolSpace(section->second.ties),
                                                                layerSubpaths, false,
                                                                *drawCacheOf(rendering.renderableSymbol));
    const auto entry = table.find(subpathIndex);
    if (entry == table.end())
        return std::nullopt;
    std::vector<RailRoadTie> result;
    // Hands back the filed copies, converted to normalised points again, not the stored ties. One
    // that cannot be converted is skipped, so the result can be present and still be shorter than
    // the entry, or empty.
    for (const TieSubpathData &filed : entry->second)
        if (auto tie = geometry.toNormalized(filed.tie))
            result.push_back(std::move(*tie));
    return result;
}

std::vector<RailRoadTie> DrawModel::symbolSpaceTies(std::span<const RailRoadTie> ties,
                                                    const SymbolRenderingMetrics &metrics,
                                                    const DrawRenderingData &rendering) const
{
    return SymbolGeometry::at(metrics, rendering.renderableSymbol).toSymbolSpace(ties);
}

// MARK: - Edit primitives

namespace {

// Reads the annotation, hands the layer's section at the metrics' master to
// `edit` and writes the annotation back when the edit says so. Nothing
// happens off a master or for a layer the tree does not reach.
template <class Edit>
void editSection(const DrawModel &model, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                 AnnotationAccess &symbol, Edit &&edit)
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return;
    // A working copy: nothing reaches the symbol until setAnnotation, so leaving early drops
    // whatever was changed.
    UnifiedSymbolAnnotation changed = model.annotation(symbol);
    auto layer = reachableLayer(changed, layerID);
    // The layer is tested first, so `edit` never runs for one that was not reached. A false result
    // from `edit` skips the write.
    if (!layer || !edit(layer->info.drawRailRoadTies[*master]))
        return;
    // The edited layer has to go back into the tree before the annotation is handed over. Both are
    // moved from, so neither may be used afterwards.
    changed.layerTree.setLayer(layerID, std::move(layer));
    symbol.setAnnotation(std::move(changed));
}

// Returns false to editSection when no tie matches, which is what prevents the write. If two ties
// match, only the earlier in the list is edited; once one is found, the annotation is written even
// if `edit` leaves it as it was.
template <class Matches>
void modifyFirstTie(const DrawModel &model, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                    AnnotationAccess &symbol, Matches &&matches, const DrawModel::TieEdit &edit)
{
    editSection(model, layerID, metrics, symbol, [&](RailRoadSection &section) {
        const auto tie = std::find_if(section.ties.begin(), section.ties.end(), matches);
        if (tie == section.ties.end())
            return false;
        edit(*tie);
        return true;
    });
}

} // namespace

void DrawModel::modifyTie(Platform::Uuid id, const std::string &layerID, const SymbolRenderingMetrics &metrics,
                          AnnotationAccess &symbol, const TieEdit &edit) const
{
    // The capture by reference is sound because the predicate runs before this call returns.
    modifyFirstTie(*this, layerID, metrics, symbol, [&](const RailRoadTie &t) { return t.id == id; }, edit);
}

// Counterparts share the linked id across masters, so the metrics decide which of them is changed:
// the same id with black metrics edits the black tie.
void DrawModel::modifyLinkedTie(Platform::Uuid linkedID, const std::string &layerID,
                                const SymbolRenderingMetrics &metrics, AnnotationAccess &symbol,
                                const TieEdit &edit) const
{
    modifyFirstTie(*this, layerID, metrics, symbol, [&](const RailRoadTie &t) { return t.linkedID == linkedID; },
                   edit);
}

void DrawModel::modifyTies(const std::string &layerID, const SymbolRenderingMetrics &metrics, AnnotationAccess &symbol,
                           const TiesEdit &edit) const
{
    // The callback gets the list itself and may add, remove or reorder ties. The attachments in
    // the same section are not passed to it.
    editSection(*this, layerID, metrics, symbol, [&](RailRoadSection &section) {
        edit(section.ties);
        return true;
    });
}

void DrawModel::modifyAttachments(const std::string &layerID, const SymbolRenderingMetrics &metrics,
                                  AnnotationAccess &symbol, const AttachmentsEdit &edit) const
{
    // Ties and attachments are edited by separate calls, so a change that touches both makes two
    // writes, and the symbol holds the half-done state in between.
    editSection(*this, layerID, metrics, symbol, [&](RailRoadSection &section) {
        edit(section.attachments);
        return true;
    });
}

} // namespace TessaryShared
