// Linking draw attachments by drag and drop over the tie editor's canvas:
// annotation items (layers, subpaths) dragged from the same editing session
// onto a tie are attached to it; the previews of the attachments that hang on
// the shown ties are dragged onto another tie to move them, or away from
// every tie to release them. While a drag hovers over a tie that would take
// it, the overlay model names that tie, and the tie is painted highlighted.
//
// Payloads are read and checked before a drop is accepted: a drop that
// changes nothing is refused.
#pragma once

#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/overlays/SymbolOverlayViewModel.h"
#include "TessaryShared/drawmodel/TieEditorModel.h"

#include <QByteArray>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace TessaryShared {

// The payload of a dragged attachment preview, carried as JSON
// {"attachmentID": canonical UUID, "layerID": string, "subpathIndex": integer}.
struct TransferableDrawAttachment {
    Platform::Uuid attachmentID;
    std::string layerID;         // the layer whose section holds the attachment
    std::int64_t subpathIndex = 0; // the first of the attachment's subpaths, 0 without one

    // Payloads larger than this are not read.
    static constexpr qsizetype maximumDataSize = 64 * 1024;
    // Subpath indices beyond this name no subpath of any symbol.
    static constexpr std::int64_t maximumSubpathIndex = 1 << 24;

    // "com.orthane.tessary.draw-attachment", conforming to "public.data"; made once.
    static const ContentType &contentType();

    QByteArray exportedData() const;
    // None unless the data is such an object: all three keys with values of
    // their types and a subpath index in range; other keys are ignored.
    static std::optional<TransferableDrawAttachment> imported(const QByteArray &data);

    friend bool operator==(const TransferableDrawAttachment &, const TransferableDrawAttachment &) = default;
};

std::unique_ptr<QMimeData> dragItem(const TransferableDrawAttachment &attachment);

// One attachment preview: the attachment and where its shape is shown (symbol space).
struct AttachmentPreview {
    HeldAttachment attachment;
    Platform::GkPathPtr path;

    TransferableDrawAttachment payload() const;
};

class RailRoadTieLinkView {
public:
    // A tie is near a point closer than this to one of its ends (view points).
    static constexpr double nearDistance = 50;

    enum class Proposal { copy, move, cancel };

    struct Context {
        TieEditorModel *model = nullptr;
        // Normalised tie points to view points.
        std::function<std::optional<QPointF>(GkPoint)> viewPoint;
        // The editing session of the symbol; none accepts no selection.
        std::optional<std::string> sessionID;
        bool exactlyOneSelected = false;
        std::optional<std::vector<RailRoadTie>> shownSelectedTies;
    };

    explicit RailRoadTieLinkView(std::shared_ptr<SymbolOverlayViewModel> viewModel) : viewModel_(std::move(viewModel)) {}

    // While a drag moves over the canvas: the tie it would land on becomes the
    // hovered tie (none when there is none); the proposal follows the drag's
    // content alone.
    Proposal dropUpdated(const Context &context, const QMimeData *data, QPointF point) const;
    // The drag left the canvas: nothing is hovered any more.
    void dropExited() const;
    // Whether the drop changed the symbol; the hovered tie is cleared either way.
    bool performDrop(const Context &context, const QMimeData *data, QPointF point) const;

    // The previews of the attachments hanging on the shown ties.
    std::vector<AttachmentPreview> previews(const Context &context) const;

private:
    bool attachSelection(const Context &context, const QMimeData *data, const Platform::Uuid &tie) const;
    bool moveOrRelease(const Context &context, const QMimeData *data, QPointF point) const;
    bool isNear(const Context &context, const RailRoadTie &tie, QPointF point) const;

    std::shared_ptr<SymbolOverlayViewModel> viewModel_;
};

} // namespace TessaryShared
