/*
 * Carries tie attachments through drag and drop: a held attachment becomes a small JSON payload,
 * and a drag or drop over the canvas becomes calls on the tie model. The hovered tie ID in the
 * shared view model links the steps: dropUpdated writes it, performDrop and moveOrRelease read it,
 * and dropExited clears it. A drop therefore lands on the tie chosen by the latest dropUpdated,
 * not on one searched for at drop time. Previews supply the attachments whose payloads come back
 * through moveOrRelease.
 */
#include "TessaryShared/overlays/RailRoadTieLinkView.h"
#include "platform/support/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <set>

namespace TessaryShared {

// --- The payload -------------------------------------------------------------

const ContentType &TransferableDrawAttachment::contentType()
{
    static const ContentType type{"com.orthane.tessary.draw-attachment", {"public.data"}};
    return type;
}

QByteArray TransferableDrawAttachment::exportedData() const
{
    nlohmann::ordered_json object;
    object["attachmentID"] = attachmentID.uuidString();
    object["layerID"] = layerID;
    object["subpathIndex"] = subpathIndex;
    // The replace handler matters because dump throws by default on a string that is not valid
    // UTF-8; here a bad byte in the layer ID becomes a replacement character. An indent of -1
    // keeps the output on one line.
    const std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<TransferableDrawAttachment> TransferableDrawAttachment::imported(const QByteArray &data)
{
    // The size is tested before parsing, so oversized data costs no parse; exactly 65536 bytes
    // still pass.
    if (data.size() > maximumDataSize)
        return std::nullopt;
    const nlohmann::json json = Platform::parseJsonOrDiscarded(std::string_view(data.constData(), std::size_t(data.size())));
    if (!json.is_object())
        return std::nullopt;
    const auto id = json.find("attachmentID");
    const auto layer = json.find("layerID");
    const auto index = json.find("subpathIndex");
    // The types are checked before any get, which would throw on a mismatch. An index written as
    // 5.0 is a floating-point number and is refused.
    if (id == json.end() || layer == json.end() || index == json.end() || !id->is_string() || !layer->is_string()
        || !(index->is_number_integer() || index->is_number_unsigned()))
        return std::nullopt;
    const std::optional<Platform::Uuid> uuid = Platform::Uuid::fromString(id->get<std::string>());
    if (!uuid)
        return std::nullopt;
    // Compared while still unsigned, since the signed conversion below would turn
    // 18446744073709551615 into -1. The limit itself, 16777216, is accepted and 16777217 is not.
    if (index->is_number_unsigned() && index->get<std::uint64_t>() > static_cast<std::uint64_t>(maximumSubpathIndex))
        return std::nullopt;
    const std::int64_t subpath = index->get<std::int64_t>();
    if (subpath < 0 || subpath > maximumSubpathIndex)
        return std::nullopt;
    return TransferableDrawAttachment{*uuid, layer->get<std::string>(), subpath};
}

// The caller owns the returned item. It carries one format, the one carriesAttachment looks for.
std::unique_ptr<QMimeData> dragItem(const TransferableDrawAttachment &attachment)
{
    auto item = std::make_unique<QMimeData>();
    item->setData(TransferableDrawAttachment::contentType().mimeType(), attachment.exportedData());
    return item;
}

TransferableDrawAttachment AttachmentPreview::payload() const
{
    // The emptiness test comes first because front() on an empty list is undefined. The index is
    // informative only: moveOrRelease finds the attachment by its ID and layer.
    const auto &indices = attachment.attachment.subpathIndices;
    return {attachment.attachment.id, attachment.layerID, indices.empty() ? 0 : indices.front()};
}

// --- Drops ---------------------------------------------------------------------

namespace {

bool carriesSelection(const QMimeData *data)
{
    // Looks only at the advertised format and gives false for null data; the content itself is
    // read when the drop is performed.
    return data && data->hasFormat(ContentType::annotationSelection().mimeType());
}

bool carriesAttachment(const QMimeData *data)
{
    return data && data->hasFormat(TransferableDrawAttachment::contentType().mimeType());
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

} // namespace

bool RailRoadTieLinkView::isNear(const Context &context, const RailRoadTie &tie, QPointF point) const
{
    // Only the ends count, not the bar: with ends at (0, 0) and (200, 0), the point (100, 0) is
    // 100 away from both and so not near. An end without a view point is passed over, and a
    // distance of exactly 50 is too far.
    for (const GkPoint end : {tie.start, tie.end})
        if (const auto p = context.viewPoint(end); p && distance(*p, point) < nearDistance)
            return true;
    return false;
}

RailRoadTieLinkView::Proposal RailRoadTieLinkView::dropUpdated(const Context &context, const QMimeData *data,
                                                               QPointF point) const
{
    std::optional<Platform::Uuid> hovered;
    if (context.model) {
        // The last eligible near tie wins; a near tie whose group holds a
        // corner tie ends the search.
        std::optional<std::set<Platform::Uuid>> cornerGroups; // asked once, when a tie is near
        bool stop = false;
        for (const LayerDrawGuides &layer : context.model->layerSections()) {
            for (const RailRoadTie &tie : layer.section.ties) {
                if (!isNear(context, tie, point))
                    continue;
                // The groups are fetched at the first near tie and kept for the rest of this call,
                // so a pointer far from every tie does not ask for them.
                if (!cornerGroups)
                    cornerGroups = context.model->tiesInCornerGroups();
                // Stopping keeps what was found before. With near ties in the order eligible,
                // corner group, eligible, the first one stays hovered and the third is not looked
                // at.
                if (cornerGroups->contains(tie.id)) {
                    stop = true;
                    break;
                }
                // A paired tie is skipped without ending the search, so an eligible tie before or
                // after it can still be hovered.
                if (!context.model->drawing().isPairedTie(tie, layer.layerID))
                    hovered = tie.id;
            }
            if (stop)
                break;
        }
    }
    // Written only on a change, so repeated moves over the same tie do not set the value again.
    if (viewModel_->hoveredAttachmentTieID.get() != hovered)
        viewModel_->hoveredAttachmentTieID.set(hovered);
    // The selection is tested first, so data carrying both formats is proposed as a copy;
    // performDrop gives it the same precedence when a tie is hovered.
    if (carriesSelection(data))
        return Proposal::copy;
    if (carriesAttachment(data))
        return Proposal::move;
    return Proposal::cancel;
}

void RailRoadTieLinkView::dropExited() const
{
    if (viewModel_->hoveredAttachmentTieID.get())
        viewModel_->hoveredAttachmentTieID.set(std::nullopt);
}

bool RailRoadTieLinkView::performDrop(const Context &context, const QMimeData *data, QPointF point) const
{
    const std::optional<Platform::Uuid> hovered = viewModel_->hoveredAttachmentTieID.get();
    bool changed = false;
    if (context.model) {
        if (hovered && carriesSelection(data))
            changed = attachSelection(context, data, *hovered);
        else if (carriesAttachment(data))
            changed = moveOrRelease(context, data, point);
    }
    // Clearing must come last, because moveOrRelease reads the hovered tie from the view model
    // itself.
    dropExited();
    return changed;
}

// Expects a model and non-null data, both established by performDrop before the call.
bool RailRoadTieLinkView::attachSelection(const Context &context, const QMimeData *data,
                                          const Platform::Uuid &tie) const
{
    const QString type = ContentType::annotationSelection().mimeType();
    // Without a session there is nothing to match the selection against, so it is refused; the
    // size limit is applied before the selection is read.
    if (!context.sessionID || data->data(type).size() > TransferableDrawAttachment::maximumDataSize)
        return false;
    const std::optional<AnnotationSelectionSet> selection = readSelection(data, *context.sessionID);
    if (!selection)
        return false;
    // Layers and subpaths, in a fixed order; groups and shape groups carry no
    // shape of their own and are passed over.
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> items;
    for (const AnnotationSelection &item : *selection) {
        if (item.kind() == AnnotationSelection::Case::layer)
            items.emplace_back(item.layerID(), std::nullopt);
        else if (item.kind() == AnnotationSelection::Case::subpath)
            items.emplace_back(item.layerID(), item.subpathIndex()->rawValue);
    }
    // An empty optional sorts before any value, so a whole layer is attached ahead of its own
    // subpaths: (b, 0), (a, 2), (a, none) become (a, none), (a, 2), (b, 0).
    std::sort(items.begin(), items.end());
    for (const auto &[layerID, subpath] : items)
        context.model->attach(layerID, subpath, tie);
    return !items.empty();
}

// Three outcomes: far from every tie the attachment is released, on a hovered tie it is moved, and
// near ties with none hovered the drop is refused. Like attachSelection, it relies on performDrop
// for the model and the data.
bool RailRoadTieLinkView::moveOrRelease(const Context &context, const QMimeData *data, QPointF point) const
{
    const std::optional<TransferableDrawAttachment> payload =
        TransferableDrawAttachment::imported(data->data(TransferableDrawAttachment::contentType().mimeType()));
    if (!payload)
        return false;
    bool held = false, near = false;
    // Every layer is visited even after the attachment is found, because a near tie in any layer
    // prevents a release.
    for (const LayerDrawGuides &layer : context.model->layerSections()) {
        if (layer.layerID == payload->layerID)
            held = std::any_of(layer.section.attachments.begin(), layer.section.attachments.end(),
                               [&](const DrawAttachment &a) { return a.id == payload->attachmentID; });
        near = near || std::any_of(layer.section.ties.begin(), layer.section.ties.end(),
                                   [&](const RailRoadTie &tie) { return isNear(context, tie, point); });
    }
    // Only an attachment of this symbol, where the payload says it is.
    if (!held)
        return false;
    // Tested with near rather than with the hovered tie: near a paired tie or a corner group there
    // may be no hovered tie, and treating that as a release would drop the attachment although the
    // pointer is beside a tie.
    if (!near) {
        context.model->removeAttachment(payload->attachmentID, payload->layerID);
        return true;
    }
    const std::optional<Platform::Uuid> hovered = viewModel_->hoveredAttachmentTieID.get();
    if (!hovered)
        return false;
    context.model->moveAttachment(payload->attachmentID, payload->layerID, *hovered);
    return true;
}

// --- Previews --------------------------------------------------------------------

std::vector<AttachmentPreview> RailRoadTieLinkView::previews(const Context &context) const
{
    std::vector<AttachmentPreview> result;
    if (!context.model || viewModel_->isAnimating.get() == true || !context.exactlyOneSelected
        || !context.shownSelectedTies || context.shownSelectedTies->empty())
        return result;
    const auto &shown = *context.shownSelectedTies;
    std::vector<HeldAttachment> hanging;
    for (const LayerDrawGuides &layer : context.model->layerSections())
        for (const DrawAttachment &attachment : layer.section.attachments) {
            // Matched by tie ID, so an attachment from any layer section is included when its tie
            // is among the shown ones.
            const bool hangsOnShownTie = std::any_of(shown.begin(), shown.end(), [&](const RailRoadTie &tie) {
                return tie.id == attachment.attachingTieId;
            });
            if (hangsOnShownTie)
                hanging.push_back({layer.layerID, attachment});
        }
    // Paths are paired with the held attachments by position, so hanging must keep its order and
    // its elements until the loop below has run.
    std::vector<Platform::GkPathPtr> paths = context.model->attachmentPreviewPaths(hanging);
    // The shorter list sets the end, and an attachment with a null path gets no preview. Each
    // element is moved from once, as its index is visited once.
    for (std::size_t i = 0; i < hanging.size() && i < paths.size(); ++i)
        if (paths[i])
            result.push_back({std::move(hanging[i]), std::move(paths[i])});
    return result;
}

} // namespace TessaryShared
