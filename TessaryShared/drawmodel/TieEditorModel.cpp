/*
 * Answers a tie editor's questions about one symbol and carries out its edits, nearly all by calls
 * on the shared draw model with the current metrics and rendering data. Adding, moving, deleting
 * and resetting a tie run inside gathered, while the menu edits and attachment edits call the draw
 * model directly. Linking an attachment first turns a tie id into a tie, a layer position and a
 * subpath number, and writes only once every lookup has succeeded. The preview goes the other way:
 * it reads a stored attachment, replays the attaching layer's stroke up to the attaching tie, and
 * picks the moved subpath out of the result.
 */
#include "TessaryShared/drawmodel/TieEditorModel.h"

#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"
#include "TessaryShared/drawguides/DrawPath.h"
#include "TessaryShared/drawguides/TieKeyframes.h"
#include "TessaryShared/drawmodel/DrawModelSupport.h"

#include "VexillaLib/paths/PathClipping.h"

#include <algorithm>
#include <cmath>

namespace TessaryShared {

using namespace DrawModelSupport;

// A null draw model is replaced by an empty one, so the methods below can dereference drawModel_
// without a check.
DrawModelTieEditorModel::DrawModelTieEditorModel(std::shared_ptr<const DrawModel> drawModel, OverlayDocument document,
                                                 RenderingModel renderingModel)
    : drawModel_(drawModel ? std::move(drawModel) : std::make_shared<const DrawModel>()),
      document_(std::move(document)), renderingModel_(std::move(renderingModel))
{
    // Built in the body, once the members it reads are set. It is given the model itself, not the
    // shared pointer, so drawModel_ has to keep that model alive for as long as drawing_ is used.
    drawing_.emplace(*drawModel_, rendering(), metrics_);
}

void DrawModelTieEditorModel::setMetrics(const SymbolRenderingMetrics &metrics)
{
    // The metrics are assigned first because the new drawing is made from them. Without the second
    // step drawing_ would go on answering for the old metrics, so any other code that changes
    // metrics_ must rebuild it too.
    metrics_ = metrics;
    drawing_.emplace(*drawModel_, rendering(), metrics_);
}

// --- Reading ---------------------------------------------------------------

std::vector<LayerDrawGuides> DrawModelTieEditorModel::layerSections() const
{
    std::vector<LayerDrawGuides> result;
    for (auto &[id, section] : sectionsInLayerOrder(drawModel_->annotation(document_.annotationAccess()), metrics_))
        result.push_back({id, std::move(section)});
    return result;
}

// The index counts subpaths across the whole symbol, not within the layer; localSubpathIndex
// translates between the two.
bool DrawModelTieEditorModel::layerHoldsSubpath(const std::string &layerID, std::int64_t subpathIndex) const
{
    return drawModel_->annotation(document_.annotationAccess())
        .layerTree.subpathIndexIsIncluded(SubpathIndex(subpathIndex), layerID);
}

std::optional<std::int64_t> DrawModelTieEditorModel::localSubpathIndex(const std::string &layerID,
                                                                       std::int64_t subpathIndex) const
{
    return drawModel_->layerSubpathIndices(layerID, subpathIndex, metrics_, rendering());
}

// Expects the layer's own numbering, as localSubpathIndex returns it, not the symbol's.
std::optional<std::vector<RailRoadTie>> DrawModelTieEditorModel::tiesForSubpath(const std::string &layerID,
                                                                               std::int64_t localSubpathIndex) const
{
    return drawModel_->tiesForSubpath(layerID, metrics_, localSubpathIndex, rendering());
}

// --- Ties -------------------------------------------------------------------

std::optional<TieEnds> DrawModelTieEditorModel::proposedTie(GkPoint near, const std::string &layerID,
                                                           std::optional<std::int64_t> favoredSubpathIndex,
                                                           bool snapsAngle) const
{
    // Only proposes the two ends; nothing is stored until they are handed to addTie.
    return drawModel_->proposedTie(near, layerID, favoredSubpathIndex, snapsAngle, metrics_, rendering());
}

std::optional<Platform::Uuid> DrawModelTieEditorModel::addTie(GkPoint start, GkPoint end, const std::string &layerID,
                                                             std::optional<std::int64_t> favoredSubpathIndex)
{
    // The edit uses the data that gathered passes in, not a rendering() of its own, and the new
    // tie's id comes back through gathered. The other gathered edits keep to the same pattern.
    return gathered([&](const DrawRenderingData &data) {
        return drawModel_->addTie(start, end, layerID, metrics_, data, false, std::nullopt, favoredSubpathIndex);
    });
}

// The id is optional, so the result of addTie can be passed on without unwrapping it.
void DrawModelTieEditorModel::addArtificialEndTieIfNeeded(std::optional<Platform::Uuid> tieID,
                                                          const std::string &layerID)
{
    drawModel_->addArtificialEndTieIfNeeded(tieID, layerID, metrics_, rendering());
}

void DrawModelTieEditorModel::moveTie(const Platform::Uuid &id, GkPoint start, GkPoint end, const std::string &layerID,
                                      bool mapEndsIndependently)
{
    gathered([&](const DrawRenderingData &data) {
        drawModel_->moveTie(id, start, end, layerID, metrics_, data, mapEndsIndependently);
    });
}

void DrawModelTieEditorModel::deleteTie(const Platform::Uuid &id, const std::string &layerID)
{
    gathered([&](const DrawRenderingData &data) { drawModel_->deleteTie(id, layerID, metrics_, data); });
}

void DrawModelTieEditorModel::resetOverriddenTie(const Platform::Uuid &id, const std::string &layerID)
{
    gathered([&](const DrawRenderingData &data) { drawModel_->resetOverriddenTie(id, layerID, metrics_, data); });
}

// --- A tie's menu -------------------------------------------------------------

void DrawModelTieEditorModel::toggleDirection(const Platform::Uuid &tieID, const std::string &layerID)
{
    drawModel_->toggleDirection(tieID, layerID, metrics_, rendering());
}

void DrawModelTieEditorModel::setStyle(RailRoadTieStyle style, const Platform::Uuid &tieID, const std::string &layerID)
{
    drawModel_->setStyle(style, tieID, layerID, metrics_, rendering());
}

void DrawModelTieEditorModel::setUseSmartEndCap(bool useSmartEndCap, const Platform::Uuid &tieID,
                                                const std::string &layerID)
{
    drawModel_->setUseSmartEndCap(useSmartEndCap, tieID, layerID, metrics_, rendering());
}

bool DrawModelTieEditorModel::isAttachmentTie(const Platform::Uuid &tieID, const std::string &layerID) const
{
    return drawModel_->isAttachmentTie(tieID, layerID, metrics_, rendering());
}

std::optional<HeldAttachment> DrawModelTieEditorModel::attachment(const Platform::Uuid &attachingTieID) const
{
    // The search does not stop at a hit, so the last match in layer order wins: if the first and
    // third layers both hold an attachment for this tie, the third layer's is returned.
    std::optional<HeldAttachment> found;
    for (const LayerDrawGuides &layer : layerSections())
        for (const DrawAttachment &attachment : layer.section.attachments)
            if (attachment.attachingTieId == attachingTieID)
                found = HeldAttachment{layer.layerID, attachment};
    return found;
}

void DrawModelTieEditorModel::removeAttachment(const Platform::Uuid &attachmentID, const std::string &layerID)
{
    drawModel_->removeAttachment(attachmentID, layerID, metrics_, rendering());
}

// --- Attachment linking -------------------------------------------------------

std::set<Platform::Uuid> DrawModelTieEditorModel::tiesInCornerGroups() const
{
    // One corner tie brings in its whole group: a group of one corner tie and two of other styles
    // adds three ids. Groups without a corner add nothing, and a tie found in several groups is
    // kept once.
    std::set<Platform::Uuid> ties;
    for (const auto &[key, group] : drawModel_->allTieSubpathData(metrics_, rendering()))
        if (std::any_of(group.begin(), group.end(),
                        [](const TieSubpathData &d) { return d.tie.style == RailRoadTieStyle::corner; }))
            for (const TieSubpathData &d : group)
                ties.insert(d.tie.id);
    return ties;
}

std::optional<DrawModelTieEditorModel::FoundTie> DrawModelTieEditorModel::findTie(const Platform::Uuid &tieID) const
{
    const UnifiedSymbolAnnotation annotation = drawModel_->annotation(document_.annotationAccess());
    // Counts layers, not weights: a tie in the third layer's second main weight gives index 2. The
    // number ends up in the attachment as its attaching layer, and previewPath uses it as a
    // position in the same identifiedLayers list, so both must count that list alike.
    std::int64_t index = 0;
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers()) {
        for (const MainWeight master : MainWeight::allCases()) {
            const auto &ties = layer.info.drawRailRoadTies[master].ties;
            // The first match ends the search, so of two ties with this id the one in the earlier
            // layer, then the earlier main weight, is returned.
            if (const RailRoadTie *tie = firstTie(ties, tieID))
                return FoundTie{*tie, index, id};
        }
        ++index;
    }
    return std::nullopt;
}

// Links the shape to the tie and to an anchor, the tie nearest the shape's centre. All lookups
// come before the single write, so a failure at any of them leaves the symbol unchanged.
void DrawModelTieEditorModel::attach(const std::string &layerID, std::optional<std::int64_t> subpath,
                                     const Platform::Uuid &tieID)
{
    const std::optional<FoundTie> found = findTie(tieID);
    if (!found)
        return;
    // A whole layer travels as its first subpath (the layer's own subpath 0
    // to the animation), so that its shape is found for the anchor and the
    // preview wherever the layer's subpaths lie in the symbol.
    std::int64_t subpathIndex = subpath.value_or(0);
    // A layer that isn't found, or that has no subpaths, leaves the index at 0. A layer whose
    // first subpath is number 3 in the symbol gives 3.
    if (!subpath) {
        const auto layer = reachableLayer(drawModel_->annotation(document_.annotationAccess()), layerID);
        if (layer && !layer->subpathIndices.empty())
            subpathIndex = layer->subpathIndices.begin()->rawValue;
    }
    const std::optional<SymbolPath> outline = document_.renderable().symbolPath(metrics_);
    if (!outline)
        return;
    // The whole symbol's outline is split here, so subpathIndex must be in the symbol's numbering.
    const SubpathsByIndex subpaths = subpathsByIndex(outline->path().get());
    const auto shape = subpaths.find(SubpathIndex(subpathIndex));
    if (shape == subpaths.end())
        return;
    const GkRect box = GkPathGetPathBoundingBox(shape->second.get());
    // A box at (10, 20) of size 40 by 60 has its centre at (30, 50). That is in symbol space,
    // while ties are stored in the unit square, hence the conversion before the nearest tie is
    // sought.
    const GkPoint centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    const std::optional<GkPoint> normalizedCentre = normalizedPoint(centre, metrics_, document_.renderable());
    const std::optional<Platform::Uuid> anchor =
        normalizedCentre ? drawModel_->nearestTieID(*normalizedCentre, metrics_, rendering()) : std::nullopt;
    // The attaching tie's subpath is also needed in the symbol's numbering, and it is looked up in
    // the layer where findTie found the tie, not in layerID, which is the layer being attached.
    const std::optional<std::int64_t> attachingSubpath =
        drawModel_->symbolSubpathIndex(found->tie, found->layerID, metrics_, rendering());
    if (!anchor || !attachingSubpath)
        return;
    drawModel_->addAttachment(found->layerIndex, *attachingSubpath, subpathIndex, tieID, *anchor, layerID, metrics_,
                              rendering());
}

// Gives an existing attachment a new attaching tie. Only the tie's side is looked up again; no
// anchor or shape is passed on. An unknown tie, or one without a subpath, changes nothing.
void DrawModelTieEditorModel::moveAttachment(const Platform::Uuid &attachmentID, const std::string &layerID,
                                             const Platform::Uuid &tieID)
{
    const std::optional<FoundTie> found = findTie(tieID);
    if (!found)
        return;
    const std::optional<std::int64_t> attachingSubpath =
        drawModel_->symbolSubpathIndex(found->tie, found->layerID, metrics_, rendering());
    if (!attachingSubpath)
        return;
    drawModel_->reattach(attachmentID, tieID, found->layerIndex, *attachingSubpath, layerID, metrics_, rendering());
}

// --- The preview ---------------------------------------------------------------

double attachmentPreviewTiming(double t)
{
    // x(u) = 3u² − 2u³ is flat at both ends, where a Newton step divides by
    // nothing; the solver falls back to bisection there, and t is kept in range.
    const double x = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
    // Solves for u to within 0.00001; the outer clamp takes off any overshoot from that tolerance.
    // A t that is not finite has become 0 by now, so even positive infinity gives the start of the
    // curve, not its end.
    const double u = std::clamp(SymbolAnimationCurvePoints::solveCurveX(x, 0.00001, -2, 3, 0), 0.0, 1.0);
    // The curve's height, 0.85u³ − 0.45u² + 0.6u, runs from 0 to 1 without ever falling. At t =
    // 0.5, u is 0.5 and the result about 0.294, so the motion lags behind time at the middle.
    return u * ((0.85 * u - 0.45) * u + 0.6);
}

std::vector<Platform::GkPathPtr>
DrawModelTieEditorModel::attachmentPreviewPaths(std::span<const HeldAttachment> attachments) const
{
    // One slot for each attachment, in the same order; a slot stays null when its shape can't be
    // found.
    std::vector<Platform::GkPathPtr> paths(attachments.size());
    if (attachments.empty())
        return paths;
    // What every preview reads, read once for all of them.
    const auto shapes = drawModel_->subpathsByLayer(metrics_, rendering());
    // A missing outline doesn't end the preview: the symbol's subpaths are then empty and the
    // metrics rectangle is zero, and previewPath still runs for each attachment.
    const std::optional<SymbolPath> outline = document_.renderable().symbolPath(metrics_);
    const SubpathsByIndex symbolSubpaths = outline ? subpathsByIndex(outline->path().get()) : SubpathsByIndex{};
    const UnifiedSymbolAnnotation annotation = drawModel_->annotation(document_.annotationAccess());
    const auto layers = annotation.layerTree.identifiedLayers();
    const auto sections = sectionsInLayerOrder(annotation, metrics_);
    const GkRect metricsRect = outline ? outline->metricsRect() : GkRect{{0, 0}, {0, 0}};
    // Held here for the whole loop, since previewPath receives the cache itself and not the
    // pointer.
    const std::shared_ptr<DrawCache> drawCache = drawCacheOf(document_.renderable());
    // Filled by previewPath, keyed by attaching layer, so attachments that share a layer compute
    // its draw once. An empty optional is remembered too, which keeps a failed draw from being
    // tried again.
    std::map<std::int64_t, std::optional<AttachmentPreviewDraw>> draws;
    for (std::size_t i = 0; i < attachments.size(); ++i)
        paths[i] =
            previewPath(attachments[i], {shapes, symbolSubpaths, layers, sections, metricsRect, *drawCache, draws});
    return paths;
}

// Falls back in two stages: null when the attached shape can't be found, and the shape where it
// stands when the holder, the attaching layer or the moved subpath can't be.
Platform::GkPathPtr DrawModelTieEditorModel::previewPath(const HeldAttachment &held, const PreviewInputs &in) const
{
    const DrawAttachment &attachment = held.attachment;
    const auto layerShapes = in.shapes.find(held.layerID);
    if (layerShapes == in.shapes.end() || attachment.subpathIndices.empty())
        return {};
    const auto shape = layerShapes->second.find(SubpathIndex(attachment.subpathIndices.front()));
    if (shape == layerShapes->second.end())
        return {};
    const Platform::GkPathPtr unmoved = shape->second;

    const auto holder =
        std::find_if(in.layers.begin(), in.layers.end(), [&](const auto &l) { return l.first == held.layerID; });
    if (holder == in.layers.end())
        return unmoved;
    const VexillaLib::Path holderPath = VexillaLib::Path::from(holder->second.path(in.symbolSubpaths).get());

    // The anchor tie's midpoint; the origin once that tie is gone.
    GkPoint anchor{0, 0};
    for (const auto &[id, section] : in.sections)
        if (const RailRoadTie *tie = firstTie(section.ties, attachment.anchorTieID)) {
            // The anchor is needed in symbol space: ends at (10, 0) and (30, 40) give (20, 20). If
            // either end can't be converted the anchor stays at the origin, and the search still
            // stops at this tie.
            const auto start = denormalizedPoint(tie->start, metrics_, document_.renderable());
            const auto end = denormalizedPoint(tie->end, metrics_, document_.renderable());
            if (start && end)
                anchor = {(start->x + end->x) / 2, (start->y + end->y) / 2};
            break;
        }

    // The stored position may lie outside the present list of layers. The sign is tested before
    // the cast, since a negative number would turn into a huge unsigned one.
    if (attachment.attachingLayerIndex < 0
        || static_cast<std::uint64_t>(attachment.attachingLayerIndex) >= in.layers.size())
        return unmoved;
    const auto &attaching = in.layers[static_cast<std::size_t>(attachment.attachingLayerIndex)].second;
    const Platform::GkPathPtr attachingPath = attaching.path(in.symbolSubpaths);
    auto known = in.draws.find(attachment.attachingLayerIndex);
    if (known == in.draws.end())
        known = in.draws
                    .emplace(attachment.attachingLayerIndex,
                             attachmentPreviewDraw(attaching.info.drawRailRoadTies, attachingPath.get(),
                                                   metrics_.weight, metrics_.scale, in.drawCache, in.metricsRect))
                    .first;
    // Stays valid because map entries don't move when others are added.
    const std::optional<AttachmentPreviewDraw> &draw = known->second;
    // Without a draw, or when the draw has no entry for the tie, this stays empty and both s and
    // the start progress below become 0. Otherwise 0.4 gives s = 0.4001, and 1.0 stays at 1.0.
    std::optional<double> progress;
    if (draw)
        if (const auto found = draw->progress.find(attachment.attachingTieId); found != draw->progress.end())
            progress = found->second;
    // Just past the tie, but never past the end of the stroke.
    const double s = progress ? std::min(*progress + 0.0001, 1.0) : 0.0;
    VexillaLib::Path::ClipStrokeKeyframeStore keyframes{draw ? draw->keyframes : std::vector<ClipStrokeKeyframe>{}};
    const VexillaLib::Path drawPath = VexillaLib::Path::from(attachingPath.get(), keyframes);
    const double values[] = {1.0};
    // Cuts the stroke from its start to s, the same progress at which the attachment is evaluated
    // below; the two must agree for the shape to sit at the stroke's end.
    const auto slices = VexillaLib::mappedSlices(drawPath, {0.0, s}, values, 0, Platform::LineCap::round);

    // Both index fields use local numbering, because drawPath holds only the attaching layer's
    // subpaths and holderPath only the holder's.
    VexillaLib::ClipStrokeAttachment clip;
    clip.flags = VexillaLib::ClipStrokeAttachmentFlags::hasStartProgress;
    clip.attachingLayerIndex = attachment.attachingLayerIndex;
    clip.attachingIndex = attachment.localAttachingSubpathIndex;
    clip.metadataIndex = 0;
    clip.subpathIndices = attachment.localSubpathIndices;
    // The progress is narrowed to float here while s stays a double. For progress between 0 and 1
    // the 0.0001 step is far larger than the rounding, so the start can't land beyond s.
    const VexillaLib::AttachmentMetadata metadata{1.0f, static_cast<float>(progress.value_or(0.0)),
                                                  VexillaLib::Anchor(anchor)};
    const auto timed = DrawPathTiming::timedAttachments(std::span(&clip, 1), std::span(&metadata, 1), 0);
    const auto resolved = VexillaLib::TimedAttachment::applying(
        timed, s, [](std::int64_t, double t) { return attachmentPreviewTiming(t); }, slices, {true, false});
    const VexillaLib::Path moved = VexillaLib::applying(holderPath, resolved);

    // The moved path holds the holder layer alone, so the local number is preferred: a shape that
    // is subpath 4 of the symbol but second in its layer is found under 1. The stored symbol
    // number serves only when no local one exists.
    const std::int64_t index = attachment.localSubpathIndices.empty() ? attachment.subpathIndices.front()
                                                                      : attachment.localSubpathIndices.front();
    const SubpathsByIndex movedSubpaths = subpathsByIndex(moved.gkPath().get());
    const auto result = movedSubpaths.find(SubpathIndex(index));
    return result == movedSubpaths.end() ? unmoved : result->second;
}

} // namespace TessaryShared
