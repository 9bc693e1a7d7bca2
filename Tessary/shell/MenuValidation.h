// Whether each command of the main window is enabled, worked out afresh from
// the symbols it would act on, with the titles that count them, the items'
// images and check marks. One ordered table of rules serves the menu bar,
// the symbols' context menu and the toolbar; the rules for menu items only
// are not consulted for other items.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/symbols/TskSymbol.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// What the library knows of a custom symbol's kind: drawn from a template, or
// derived from another symbol with a component.
struct SymbolKindTests {
    std::function<bool(const TskSymbol &)> isDerived = [](const TskSymbol &) { return false; };
    std::function<bool(const TskSymbol &)> isDrawn = [](const TskSymbol &symbol) {
        return symbol.id().kind() == TskSymbol::Identifier::Case::customUUID;
    };
};

// Everything validation reads, taken when it runs.
struct ValidationState {
    std::vector<TskSymbolPtr> selection;
    DisplayMode displayMode = DisplayMode::grid;
    bool hasFocusedSymbol = false;
    bool sidebarShowsCollection = false;
    bool effectiveSidebarShowsCollection = false;
    RightSidebarTabMode sidebarTabMode = RightSidebarTabMode::info;
    bool hasRootCollections = false;
    std::string categorySidebarMenuTitle;
    std::string inspectorMenuTitle;
    bool isInspectorVisible = true;
    SymbolKindTests kinds;
};

// One item as validation sees it, and what validation changes on it.
struct ValidatedItem {
    std::string action;
    bool isMenuItem = true;
    int tag = 0;
    // A collection item under "Add Symbols To" carries its collection.
    bool hasRepresentedObject = false;

    std::optional<std::string> title;
    // The name of the item's symbol image.
    std::optional<std::string> imageName;
    std::optional<bool> checked;
    // The parent "Add Symbols To" item gets its submenu rebuilt.
    bool rebuildsSubmenu = false;
};

// Every symbol has a custom identifier (true for none).
bool selectionIsAllCustom(const std::vector<TskSymbolPtr> &selection);
// No derived symbol and every system symbol public (true for none).
bool selectionIsDuplicable(const std::vector<TskSymbolPtr> &selection, const SymbolKindTests &kinds);

// Whether the item is enabled; changes the item (menu items only).
bool validateUserInterfaceItem(ValidatedItem &item, const ValidationState &state);

} // namespace Tessary
