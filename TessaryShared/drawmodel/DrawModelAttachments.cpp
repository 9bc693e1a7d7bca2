// The draw model's attachments, tie styles and end caps.
#include "TessaryShared/drawmodel/DrawModel.h"

#include "TessaryShared/drawmodel/DrawModelSupport.h"
#include "TessaryShared/geometry/DrawLog.h"

#include <algorithm>

namespace TessaryShared {

using namespace DrawModelSupport;

namespace {

// The first argument is a copy, so it can take the other's id and let the type's own equality
// compare every remaining field. The caller's attachment is not changed.
bool sameButID(DrawAttachment a, const DrawAttachment &b)
{
    a.id = b.id;
    return a == b;
}

// The id of the first tie with the linked id; none without a linked id or such a tie.
std::optional<Platform::Uuid> counterpartID(std::span<const RailRoadTie> ties,
                                            const std::optional<Platform::Uuid> &linkedID)
{
    const RailRoadTie *tie = linkedID ? firstLinkedTie(ties, *linkedID) : nullptr;
    return tie ? std::optional(tie->id) : std::nullopt;
}

// Looks a tie up by its own id and gives the linked id that it shares with its counterparts on the
// other masters; none when the list has no such tie.
std::optional<Platform::Uuid> linkedIDOf(std::span<const RailRoadTie> ties, Platform::Uuid id)
{
    const RailRoadTie *tie = firstTie(ties, id);
    return tie ? std::optional(tie->linkedID) : std::nullopt;
}

} // namespace

void DrawModel::addAttachment(std::int64_t attachingLayerIndex, std::int64_t attachingSubpathIndex,
                              std::int64_t subpathIndex, Platform::Uuid attachingTieID,
                              Platform::Uuid anchorTieID, const std::string &layerID,
                              const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    // Regular is the source from which the ultralight and black entries are derived further down,
    // so a call for another weight ends before anything is changed.
    if (metrics.weight != HaldenWeight::regular) {
        drawLogger().error("Attachments can only be added to the regular weight.");
        return;
    }
    if (!MainWeight::fromMetrics(metrics))
        return;
    const std::size_t symbolSubpaths = SymbolGeometry::at(metrics, rendering.renderableSymbol).subpaths.size();
    const UnifiedSymbolAnnotation current = annotation(rendering.annotationAccess);
    const auto owner = reachableLayer(current, layerID);
    const auto layers = current.layerTree.allLayers();
    // The sign is tested before the cast, because -1 as an unsigned number would be huge. With 3
    // layers, only the indices 0, 1 and 2 get through.
    if (!owner || attachingLayerIndex < 0 || static_cast<std::uint64_t>(attachingLayerIndex) >= layers.size())
        return;
    const auto &attachingLayer = layers[static_cast<std::size_t>(attachingLayerIndex)];

    DrawAttachment attachment;
    attachment.id = Platform::Uuid::random();
    attachment.attachingLayerIndex = attachingLayerIndex;
    attachment.attachingSubpathIndex = attachingSubpathIndex;
    attachment.subpathIndices = {subpathIndex};
    attachment.attachingTieId = attachingTieID;
    attachment.anchorTieID = anchorTieID;
    // Both numberings are stored: the symbol-wide index and its place among the layer's own
    // subpaths. In a layer holding subpaths 2, 5 and 7, symbol-wide 5 becomes local 1. This index
    // counts within the owning layer, the next one within the attaching layer.
    attachment.localSubpathIndices = {localSubpathIndex(subpathIndex, owner->subpathIndices, symbolSubpaths)};
    attachment.localAttachingSubpathIndex =
        localSubpathIndex(attachingSubpathIndex, attachingLayer.subpathIndices, symbolSubpaths);

    // A shape carries at most one attachment, the newest.
    for (const DrawAttachment &old : owner->info.drawRailRoadTies.regular.attachments)
        if (old.subpathIndices == attachment.subpathIndices)
            removeAttachment(old.id, layerID, metrics, rendering);

    // Set inside the callback and read after it. The comparison leaves out the id because the new
    // one was just made at random and would differ from every stored one. A duplicate also ends
    // the call before the other masters get a copy.
    bool duplicate = false;
    modifyAttachments(layerID, metrics, rendering.annotationAccess, [&](std::vector<DrawAttachment> &list) {
        duplicate = std::any_of(list.begin(), list.end(),
                                [&](const DrawAttachment &a) { return sameButID(a, attachment); });
        if (!duplicate)
            list.push_back(attachment);
    });
    if (duplicate)
        return;
    // Ties of all layers are searched, as the attaching tie may sit in a different layer from the
    // one that stores the attachment.
    const auto regularTies = allTies(sectionsInLayerOrder(annotation(rendering.annotationAccess), metrics));
    const auto attachingLinked = linkedIDOf(regularTies, attachingTieID);
    const auto anchorLinked = linkedIDOf(regularTies, anchorTieID);
    for (MainWeight master : {MainWeight::ultralight, MainWeight::black}) {
        const SymbolRenderingMetrics there = atMaster(metrics, master);
        const auto ties = allTies(sectionsInLayerOrder(annotation(rendering.annotationAccess), there));
        // The copy keeps the attachment's id, which is how reattach and removeAttachment find it
        // on each master. Only the tie ids are swapped: a regular tie with linked id L becomes the
        // first tie with L on this master. Without a counterpart the regular tie's id is kept.
        DrawAttachment copy = attachment;
        copy.attachingTieId = counterpartID(ties, attachingLinked).value_or(attachingTieID);
        copy.anchorTieID = counterpartID(ties, anchorLinked).value_or(anchorTieID);
        modifyAttachments(layerID, there, rendering.annotationAccess,
                          [&](std::vector<DrawAttachment> &list) { list.push_back(copy); });
    }
}

// Points an existing attachment at another tie on all three masters. Unlike addAttachment it may
// be called for any main weight; toTie is then a tie of that weight.
void DrawModel::reattach(Platform::Uuid attachmentID, Platform::Uuid toTie,
                         std::int64_t attachingLayerIndex, std::int64_t attachingSubpathIndex,
                         const std::string &layerID, const SymbolRenderingMetrics &metrics,
                         const DrawRenderingData &rendering) const
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return;
    const std::size_t symbolSubpaths = SymbolGeometry::at(metrics, rendering.renderableSymbol).subpaths.size();
    const auto layers = annotation(rendering.annotationAccess).layerTree.allLayers();
    if (attachingLayerIndex < 0 || static_cast<std::uint64_t>(attachingLayerIndex) >= layers.size())
        return;
    // Worked out once, from the subpath count at the given metrics, and then stored on all three
    // masters.
    const std::int64_t localAttaching = localSubpathIndex(
        attachingSubpathIndex, layers[static_cast<std::size_t>(attachingLayerIndex)].subpathIndices, symbolSubpaths);

    // The metrics' master names the new tie; the others take its counterparts.
    std::optional<Platform::Uuid> linked;
    // The metrics' own master has to come first: its pass fills in the linked id that the two
    // later passes use to find their counterparts.
    for (MainWeight weight : mastersFrom(*master)) {
        const SymbolRenderingMetrics there = atMaster(metrics, weight);
        const auto ties = allTies(sectionsInLayerOrder(annotation(rendering.annotationAccess), there));
        const bool isOwnMaster = weight == *master;
        bool found = false;
        modifyAttachments(layerID, there, rendering.annotationAccess, [&](std::vector<DrawAttachment> &list) {
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const DrawAttachment &a) { return a.id == attachmentID; });
            // A master whose list lacks this attachment is left as it is; nothing is added there.
            if (it == list.end())
                return;
            found = true;
            it->attachingLayerIndex = attachingLayerIndex;
            it->attachingSubpathIndex = attachingSubpathIndex;
            it->localAttachingSubpathIndex = localAttaching;
            // The indices above are already updated at this point. If another master has no
            // counterpart of the new tie, its attachment keeps the tie id it had.
            if (isOwnMaster)
                it->attachingTieId = toTie;
            else if (const auto counterpart = counterpartID(ties, linked))
                it->attachingTieId = *counterpart;
        });
        // The linked id is taken only if the attachment was found on the own master. Otherwise it
        // stays empty and the other masters keep their attaching ties.
        if (isOwnMaster && found)
            linked = linkedIDOf(ties, toTie);
    }
}

void DrawModel::removeAttachment(Platform::Uuid id, const std::string &layerID,
                                 const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return;
    // One id serves all three masters, so the same search runs on each. The order is of no
    // importance here, and a list without the id stays unchanged.
    for (MainWeight weight : mastersFrom(*master))
        modifyAttachments(layerID, atMaster(metrics, weight), rendering.annotationAccess,
                          [&](std::vector<DrawAttachment> &list) {
                              const auto it = std::find_if(list.begin(), list.end(),
                                                           [&](const DrawAttachment &a) { return a.id == id; });
                              if (it != list.end())
                                  list.erase(it);
                          });
}

// The callback empties the tie lists of the one layer on all three masters; it does not touch
// attachments.
void DrawModel::removeAllTies(const std::string &layerID, const SymbolRenderingMetrics &metrics,
                              const DrawRenderingData &rendering) const
{
    const auto master = MainWeight::fromMetrics(metrics);
    if (!master)
        return;
    for (MainWeight weight : mastersFrom(*master))
        modifyTies(layerID, atMaster(metrics, weight), rendering.annotationAccess,
                   [](std::vector<RailRoadTie> &ties) { ties.clear(); });
}

// Runs the edit once on the regular tie and once on the first counterpart on each other master.
// The edit can therefore run up to three times and should depend only on the tie it is given. An
// edit that toggles a value could leave the masters unlike each other.
void DrawModel::editWithCounterparts(Platform::Uuid tieID, const std::string &layerID,
                                     const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering,
                                     const TieEdit &edit) const
{
    if (metrics.weight != HaldenWeight::regular || !MainWeight::fromMetrics(metrics))
        return;
    std::optional<Platform::Uuid> linked;
    modifyTie(tieID, layerID, metrics, rendering.annotationAccess, [&](RailRoadTie &tie) {
        edit(tie);
        // Counterparts have ids of their own, so the linked id is noted here for the search below.
        // If the callback does not run, it stays empty and the other masters are not edited.
        linked = tie.linkedID;
    });
    if (!linked)
        return;
    for (MainWeight master : {MainWeight::ultralight, MainWeight::black})
        modifyTies(layerID, atMaster(metrics, master), rendering.annotationAccess, [&](std::vector<RailRoadTie> &ties) {
            const auto it = std::find_if(ties.begin(), ties.end(),
                                         [&](const RailRoadTie &t) { return t.linkedID == *linked; });
            if (it != ties.end())
                edit(*it);
        });
}

void DrawModel::setUseSmartEndCap(bool useSmartEndCap, Platform::Uuid tieID, const std::string &layerID,
                                  const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    // Sets a fixed value instead of flipping the flag, so the three masters agree afterwards even
    // if they differed before.
    editWithCounterparts(tieID, layerID, metrics, rendering,
                         [useSmartEndCap](RailRoadTie &tie) { tie.useSmartEndCap = useSmartEndCap; });
}

void DrawModel::setStyle(RailRoadTieStyle style, Platform::Uuid tieID, const std::string &layerID,
                         const SymbolRenderingMetrics &metrics, const DrawRenderingData &rendering) const
{
    editWithCounterparts(tieID, layerID, metrics, rendering, [style](RailRoadTie &tie) { tie.style = style; });
}

} // namespace TessaryShared
