// What a drop hands the window from outside: an annotation selection dragged
// onto the layer outline (proposed at every position of a tree of nested
// groups), a draw attachment dragged onto the tie editor, and symbols or
// collections dragged onto the sidebar's rows. Data of another editing
// session is refused; an attachment that reads writes again the same.
#include "Tessary/shell/sidebar/SidebarItem.h"
#include "TessaryShared/annotation/AnnotationSelection.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/editor/OutlineDrops.h"
#include "TessaryShared/overlays/RailRoadTieLinkView.h"
#include "fuzz/support/FuzzSupport.h"

#include <QMimeData>

#include <cstdlib>

namespace {

using namespace TessaryShared;
using Sel = AnnotationSelection;

// root: A {0}, B {1}, G (group: E {2}, H (group: F {3}), S (shape group: K {4}))
UnifiedLayerTree nestedGroups()
{
    UnifiedLayerTree tree;
    auto layer = [&](const std::string &id, SubpathIndexSet indices) {
        tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), std::move(indices)), id);
    };
    layer("A", {0});
    layer("B", {1});
    layer("E", {2});
    layer("F", {3});
    layer("K", {4});
    tree.tree.setContent(LayerGroup{"G", true}, "G");
    tree.tree.setContent(LayerGroup{"H", true}, "H");
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "S");
    tree.tree.setChildren({"K"}, "S");
    tree.tree.setChildren({"F"}, "H");
    tree.tree.setChildren({"E", "H", "S"}, "G");
    tree.tree.setChildren({"A", "B", "G"}, tree.rootID());
    return tree;
}

// Every target of the tree with the child indices around its children, and
// the outline itself.
std::vector<OutlineDropPosition> positions(const UnifiedLayerTree &tree)
{
    const std::vector<std::optional<Sel>> targets{
        std::nullopt,     Sel::group(tree.rootID()), Sel::layer("A"),       Sel::layer("K"), Sel::group("G"),
        Sel::group("H"),  Sel::shapeGroup("S"),      Sel::subpath("B", 1), Sel::layer("Z"), Sel::group("A")};
    std::vector<OutlineDropPosition> all;
    for (const auto &target : targets)
        for (int child = -2; child <= 4; ++child)
            all.push_back({target, child});
    return all;
}

void outline(const QByteArray &input)
{
    std::string session;
    try {
        session = TransferableAnnotationSelection::imported(input).sessionID;
    } catch (const AnnotationSelectionDecodingError &) {
        return;
    }
    QMimeData data;
    data.setData(ContentType::annotationSelection().mimeType(), input);
    const std::optional<AnnotationSelectionSet> dragged = readSelection(&data, session);
    if (!dragged)
        std::abort();
    if (readSelection(&data, session + "-other"))
        std::abort();

    static const UnifiedLayerTree tree = nestedGroups();
    for (const OutlineDropPosition &position : positions(tree))
        for (bool move : {true, false}) {
            const OutlineDropProposal proposal = proposeOutlineDrop(tree, *dragged, position, move);
            // A proposal is for a drop the tree can take: proposed again
            // where it lands, it stays there.
            if (proposal.operation != DropOperation::none
                && proposeOutlineDrop(tree, *dragged, proposal.position, move).operation == DropOperation::none)
                std::abort();
        }
}

void attachment(const QByteArray &input)
{
    const auto imported = TransferableDrawAttachment::imported(input);
    if (imported && TransferableDrawAttachment::imported(imported->exportedData()) != imported)
        std::abort();
}

void sidebar(const QByteArray &input)
{
    using namespace Tessary;
    const auto collection = SidebarItem::selectable(SidebarSelection::collection(
        *Platform::Uuid::fromString("6A1D0C1E-58F4-4B8F-9D5E-2C3B7A9E0F11")));
    const std::vector<SidebarDropTarget> targets{
        {SidebarItem::header(SidebarItem::Header::library), 0},
        {SidebarItem::header(SidebarItem::Header::library), 2},
        {SidebarItem::header(SidebarItem::Header::systemSymbols), -1},
        {SidebarItem::selectable(SidebarSelection::allCustomSymbols()), -1},
        {collection, -1},
        {collection, 1},
        {std::nullopt, -1},
    };
    for (const QString &type :
         {symbolIdentifierPasteboardType().mimeType(), collectionUUIDPasteboardType().mimeType()}) {
        QMimeData data;
        data.setData(type, input);
        for (const SidebarDropTarget &target : targets) {
            const SidebarDropValidation validation = validateSidebarDrop(data, target);
            // A drop that is taken lands on a row.
            if (validation.operation != SidebarDragOperation::none && !validation.target.item)
                std::abort();
        }
        (void)symbolIdentifiers(data);
        (void)collectionUUIDs(data);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = Fuzz::text(data, size);
    const QByteArray input(text.data(), static_cast<qsizetype>(text.size()));
    outline(input);
    attachment(input);
    sidebar(input);
    return 0;
}
