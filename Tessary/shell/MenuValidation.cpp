/*
 * Settles whether a command is enabled by comparing its action string with a run of rules, where
 * the first rule that returns decides. The small predicates answer the questions about the
 * selection; all input comes from the ValidationState passed in, and nothing is kept between
 * calls. Rules for every kind of item must stay above the early return for non-menu items. An
 * item's title, image and check mark may be written even when the answer is false, and an action
 * that no rule settles is enabled.
 */
#include "Tessary/shell/MenuValidation.h"

#include "Tessary/symbols/LocalizedText.h"

#include <algorithm>

namespace Tessary {

namespace {

using Symbols = std::vector<TskSymbolPtr>;

bool isCustomIdentifier(const TskSymbol &symbol)
{
    return symbol.id().kind() == TskSymbol::Identifier::Case::customUUID;
}

// A check refuses by throwing, so an exception of whatever type counts as a no for that symbol and
// the search goes on. The first symbol that passes ends it; an empty selection gives false.
template <class Check>
bool passesSome(const Symbols &symbols, Check check)
{
    return std::any_of(symbols.begin(), symbols.end(), [&](const TskSymbolPtr &symbol) {
        try {
            check(*symbol);
            return true;
        } catch (...) {
            return false;
        }
    });
}

bool isPublicSystemSymbol(const TskSymbol &symbol, const std::optional<SymbolMetadata> &metadata)
{
    return metadata && symbol.accessLevel() == AccessLevel::public_;
}

// Needs exactly one symbol and no collection in the sidebar. In list mode only a variant
// qualifies; in other modes a symbol with variants does too, as long as no symbol is focused yet.
bool focusIsPossible(const ValidationState &state)
{
    if (state.selection.size() != 1 || state.sidebarShowsCollection)
        return false;
    const TskSymbol &symbol = *state.selection.front();
    if (state.displayMode == DisplayMode::list)
        return symbol.isVariant();
    return (!state.hasFocusedSymbol && symbol.hasVariants()) || symbol.isVariant();
}

// A selection of custom symbols alone must be duplicable as a whole, so one derived symbol turns
// the command off. In a mixed selection one suitable symbol is enough: a non-public system symbol
// beside an underived public one still gives true.
bool canCreateCustomSymbols(const ValidationState &state)
{
    if (selectionIsAllCustom(state.selection))
        return selectionIsDuplicable(state.selection, state.kinds);
    return std::any_of(state.selection.begin(), state.selection.end(), [&](const TskSymbolPtr &symbol) {
        if (state.kinds.isDerived(*symbol))
            return false;
        const std::optional<SymbolMetadata> metadata = symbol->systemMetadata();
        return !metadata || isPublicSystemSymbol(*symbol, metadata);
    });
}

} // namespace

bool selectionIsAllCustom(const Symbols &selection)
{
    return std::all_of(selection.begin(), selection.end(),
                       [](const TskSymbolPtr &symbol) { return isCustomIdentifier(*symbol); });
}

bool selectionIsDuplicable(const Symbols &selection, const SymbolKindTests &kinds)
{
    // The predicate describes a symbol that rules the whole selection out. The access level counts
    // only for symbols with system metadata.
    return std::none_of(selection.begin(), selection.end(), [&](const TskSymbolPtr &symbol) {
        if (kinds.isDerived(*symbol))
            return true;
        const std::optional<SymbolMetadata> metadata = symbol->systemMetadata();
        return metadata && symbol->accessLevel() != AccessLevel::public_;
    });
}

bool validateUserInterfaceItem(ValidatedItem &item, const ValidationState &state)
{
    const Symbols &symbols = state.selection;
    const std::string &action = item.action;
    const bool menu = item.isMenuItem;
    // An empty selection is worded as one symbol: size 0 gives 1, size 3 gives 3.
    const unsigned long count = std::max<std::size_t>(symbols.size(), 1);
    auto title = [&](std::string_view format) { item.title = localizedCount(format, "menu item", count); };

    // Rules for every kind of item.
    if (action == "delete:")
        return selectionIsAllCustom(symbols);
    if (action == "focusSelectedSymbol:" && menu) {
        item.imageName = "rectangle.stack";
        return focusIsPossible(state);
    }
    if (action == "showAllSymbols:" && menu) {
        item.imageName = "arrow.up.square";
        return state.displayMode != DisplayMode::list && state.hasFocusedSymbol;
    }
    if (action == "removeSymbolsFromCollectionMenuAction:" && state.effectiveSidebarShowsCollection) {
        if (menu)
            title("Remove %lu Symbol(s) from Collection");
        return true;
    }
    if (action == "deleteSymbolsMenuAction:" && selectionIsAllCustom(symbols)) {
        if (menu)
            title("Delete %lu Symbol(s)");
        return true;
    }
    if (action == "exportEditableTemplates:")
        return passesSome(symbols, [](const TskSymbol &symbol) { symbol.checkEditableExport(AppAccessLevel::public_); });
    if (action == "exportDeliverableTemplates:")
        return passesSome(symbols,
                          [](const TskSymbol &symbol) { symbol.checkDeliverableExport(AppAccessLevel::public_); });
    // From here on an item outside the menus is enabled whatever the selection.
    if (!menu)
        return true;

    // Menu items only.
    if (action == "copy:") {
        title("Copy %lu Symbol(s)");
        return std::any_of(symbols.begin(), symbols.end(),
                           [](const TskSymbolPtr &symbol) { return symbol->systemMetadata().has_value(); });
    }
    if (action == "copyAsText:") {
        item.imageName = "character";
        title("Copy %lu Symbol(s) as Text");
        return std::any_of(symbols.begin(), symbols.end(), [](const TskSymbolPtr &symbol) {
            const std::optional<SymbolMetadata> metadata = symbol->systemMetadata();
            return metadata && metadata->privateScalar();
        });
    }
    if (action == "copyName:") {
        item.imageName = "quote.opening";
        title("Copy %lu Symbol Name(s)");
        return !symbols.empty();
    }
    if (action == "copyImage:" || action == "copyImageAs:") {
        item.imageName = "photo";
        title(action == "copyImage:" ? "Copy %lu Symbol Image(s)" : "Copy %lu Symbol Image(s) As");
        return !symbols.empty();
    }
    if (action == "createCustomSymbols:") {
        item.imageName = "plus.square.on.square";
        title(selectionIsAllCustom(symbols) ? "Duplicate %lu Custom Symbol(s)"
                                            : "Duplicate %lu Symbol(s) as Custom Symbols");
        return canCreateCustomSymbols(state);
    }
    if (action == "createDerivedSymbols:") {
        item.imageName = "plus.square.dashed";
        title("Combine %lu Symbol(s) with Component");
        // One symbol with a custom key is enough, while the title counts the whole selection.
        return std::any_of(symbols.begin(), symbols.end(), [](const TskSymbolPtr &symbol) {
            return symbol->symbolKey().kind() == SymbolKey::Case::customUUID;
        });
    }
    if (action == "addSymbolsTo:") {
        // Only the parent item is retitled and asks for a new submenu; a collection inside it
        // keeps its own title. Both need a selected symbol and a root collection.
        if (!item.hasRepresentedObject) {
            title("Add %lu Symbol(s) To");
            item.imageName = "folder.badge.plus";
            item.rebuildsSubmenu = true;
        }
        return !symbols.empty() && state.hasRootCollections;
    }
    // These three adjust the item and go on to the rules below.
    if (action == "toggleCategoriesSidebar:")
        item.title = state.categorySidebarMenuTitle;
    else if (action == "toggleInspectorSidebar:")
        item.title = state.inspectorMenuTitle;
    else if (action == "chooseDisplayModeMenuItem:")
        item.checked = item.tag == static_cast<int>(state.displayMode);
    // A tag holds the integer value of its mode, so the item whose tag equals the current mode
    // gets the check mark, even while the hidden inspector disables it.
    if (action == "chooseSidebarTabMode:") {
        item.checked = item.tag == static_cast<int>(state.sidebarTabMode);
        return state.isInspectorVisible;
    }
    return true;
}

} // namespace Tessary
