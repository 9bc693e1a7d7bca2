// The rows of the categories sidebar, and what may be dropped where: the
// pasteboard contents the sidebar reads (collections dragged within it,
// symbols dragged from the browsers, SVG files) and the rules that refuse a
// proposed drop, retarget it or accept it with a copy or a move.
#pragma once

#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"
#include "TessaryShared/annotation/AnnotationSelection.h"

#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

class QMimeData;

namespace Tessary {

// A row of the sidebar: a section heading or a row that maps to a sidebar
// selection (a category, "Custom Symbols" or a collection).
struct SidebarItem {
    enum class Header { systemSymbols = 0, library = 1 };

    std::variant<Header, SidebarSelection> contents;

    static SidebarItem header(Header header) { return {header}; }
    static SidebarItem selectable(SidebarSelection selection) { return {std::move(selection)}; }

    bool isHeader(Header header) const
    {
        const auto *held = std::get_if<Header>(&contents);
        return held && *held == header;
    }
    const SidebarSelection *selection() const { return std::get_if<SidebarSelection>(&contents); }
    std::optional<Platform::Uuid> collectionUUID() const
    {
        return selection() ? selection()->collectionUUID() : std::nullopt;
    }
    bool isAllCustomSymbols() const { return selection() && *selection() == SidebarSelection::allCustomSymbols(); }

    friend bool operator==(const SidebarItem &, const SidebarItem &) = default;
};

// "com.orthane.Tessary.usersymbolcollectionuuid": the UUIDs of dragged
// collections in their 36-character text form, one a line. Made once.
const TessaryShared::ContentType &collectionUUIDPasteboardType();

// A drag of collections.
void writeCollectionUUIDs(QMimeData &data, const std::vector<Platform::Uuid> &uuids);
// The collections a drag carries, in order, each once; lines that are no
// UUID are skipped.
std::vector<Platform::Uuid> collectionUUIDs(const QMimeData &data);
// The symbols a drag carries: one identifier (a JSON string) or several (a
// JSON array of them); identifiers that do not read are skipped.
std::vector<TskSymbol::Identifier> symbolIdentifiers(const QMimeData &data);

// Where a drop would land: onto the item (child index -1) or before its
// child at the index. In the "Library" section "Custom Symbols" is child 0,
// so child p is the collection at p - 1 of the top level.
struct SidebarDropTarget {
    std::optional<SidebarItem> item;
    int childIndex = -1;

    friend bool operator==(const SidebarDropTarget &, const SidebarDropTarget &) = default;
};

enum class SidebarDragOperation { none, copy, move };

struct SidebarDropValidation {
    SidebarDragOperation operation = SidebarDragOperation::none;
    SidebarDropTarget target; // the proposal, retargeted where the rules say so
};

// The first rule that applies decides: files and symbols onto "Custom
// Symbols" copy; collections move between the rows of "Library" (never
// above "Custom Symbols") and onto or into collections; symbols copy onto a
// collection (also from between its children) and between the rows of
// "Library"; everything else is refused.
SidebarDropValidation validateSidebarDrop(const QMimeData &data, const SidebarDropTarget &proposal);

} // namespace Tessary

template <>
struct std::hash<Tessary::SidebarItem> {
    std::size_t operator()(const Tessary::SidebarItem &item) const noexcept
    {
        if (const auto *selection = item.selection())
            return selection->hashValue() * 2 + 1;
        return static_cast<std::size_t>(std::get<Tessary::SidebarItem::Header>(item.contents)) * 2;
    }
};
