// A command of the main window, defined once by the area that carries it
// out, with the places of its menu items. The menu bar, the context menus and
// the toolbar make their items from it; before a menu opens, and after the selection or a model changed for the
// toolbar, its rule says whether each of its items is enabled and how it
// reads (a count in the title, an image, a check mark).
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/TskSymbol.h"

#include <QKeySequence>
#include <QVariant>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace Tessary {

// What the library knows of a custom symbol's kind: drawn from a template, or
// derived from another symbol with a component.
struct SymbolKindTests {
    std::function<bool(const TskSymbol &)> isDerived;
    std::function<bool(const TskSymbol &)> isDrawn;
};

// Whether every symbol has a custom identifier (true for none).
bool allCustomIdentifiers(const std::vector<TskSymbolPtr> &symbols);

// Everything the rules read, taken once when a menu opens.
struct ValidationState {
    // The visible browser's selection.
    std::vector<TskSymbolPtr> selection;
    DisplayMode displayMode = DisplayMode::grid;
    bool hasFocusedSymbol = false;
    // The keyboard focus is in the browser (not in an editor beside it).
    bool browserHasFocus = true;
    bool sidebarShowsCollection = false;
    bool effectiveSidebarShowsCollection = false;
    RightSidebarTabMode sidebarTabMode = RightSidebarTabMode::info;
    bool hasRootCollections = false;
    std::string categorySidebarMenuTitle;
    std::string inspectorMenuTitle;
    bool isInspectorVisible = true;
    bool canUndo = false;
    bool canRedo = false;
    SymbolKindTests kinds;

    // The count titles show: the selection's, never 0.
    unsigned long titleCount() const { return selection.empty() ? 1 : selection.size(); }
};

// One item as a rule sees it, and what the rule changes on it.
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
    // The item's submenu is made anew from its command.
    bool rebuildsSubmenu = false;
};

// The item that sent a command: its tag and what it represents (a
// collection's UUID string under "Add Symbols To").
struct CommandSender {
    int tag = 0;
    QVariant representedObject;
};

// The menus the window's items go into. The frame gives each its title and
// makes it from the commands placed in it. Their groups, in order:
// - File: importing and a new collection; making custom symbols; templates; Quit.
// - Edit: Undo and Redo; Delete; Select All; the copies; Find.
// - View: the sidebar; the display modes; variants and all symbols; the
//   inspector and its tabs; the search field.
// - Help: About; the font check and What's New.
// - the symbols' menu: removing, deleting and copying them; their variants;
//   custom symbols made from them and the collections they join.
enum class MenuID {
    file,
    edit,
    view,
    // The View menu's Appearance submenu.
    appearance,
    help,
    // The context menu of the symbols the browsers show, made anew as it opens.
    symbols,
};

// What a platform may do with an item beyond showing it: the application
// menu's Quit and About items.
enum class ItemRole { plain, quit, about };

// Where one item of a command goes: its menu, its group there (a separator
// parts one group from the next) and its place in the group, lowest first.
// A command with several choices has one item per choice, each with its tag
// and title.
struct Placement {
    MenuID menu = MenuID::file;
    int group = 0;
    int order = 0;
    // The sender's tag; none for an item that stands for no choice.
    std::optional<int> tag{};
    // The item's own title instead of the command's.
    std::string title{};
    // The item's own keys instead of the command's.
    std::optional<QKeySequence> shortcut{};
    ItemRole role = ItemRole::plain;
    // Whether a menu made anew as it opens lists the item, from the state
    // taken then; none: always.
    std::function<bool(const ValidationState &)> shown{};
};

struct Command {
    // Which items the rule is asked about; other items are enabled as they are.
    enum class Scope { anyItem, menuItems };

    // The action, as items and the responder chain name it: "copy:".
    std::string name{};
    // The title of an item before its rule has titled it, and of a toolbar button.
    std::string title{};
    // The title that counts the selection, with its two forms.
    std::optional<CountedText> countedTitle{};
    QKeySequence shortcut{};
    // Further keys of the same command (a desktop's other binding for it).
    QList<QKeySequence> otherShortcuts{};
    // The item's symbol image; none for a plain item.
    std::string image{};
    Scope scope = Scope::menuItems;
    // Whether an item is enabled; it may title, check or give an image to a
    // menu item. None: always enabled.
    std::function<bool(const Command &, ValidatedItem &, const ValidationState &)> rule{};
    // What the command does. None until an area gives it one (setAction);
    // meanwhile its items stay visible and disabled.
    std::function<void(const CommandSender &)> action{};
    // The submenu of its items, made anew when rebuildsSubmenu is set; null for none.
    std::function<QMenu *(QWidget *parent)> submenu{};
    // The menu items of the command; none for a command no menu lists.
    std::vector<Placement> placements{};

    // The counted title for the state's count.
    std::string counted(const ValidationState &state) const;
};

} // namespace Tessary
