// The window's commands on symbols and on the library: what they act on,
// the browsers' context menu with "Add Symbols To", adding to and removing
// from collections, deleting custom symbols, new collections and going back.
#include "Tessary/shell/WindowController.h"

#include "Tessary/library/CollectionTree.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <unordered_set>

namespace Tessary {

using Platform::Uuid;

namespace {

// A collection's name as a menu title: one line, no control characters, an
// ampersand shown as itself.
QString menuTitle(const std::string &name)
{
    // Qt takes a single ampersand in a menu title as the mark of a shortcut letter, so "R&D" has
    // to become "R&&D" to show as written.
    QString title = QString::fromStdString(normalizedCollectionName(name));
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return title;
}

struct MenuCommand {
    const char *title;
    const char *comment;
    const char *action;
};

} // namespace

// An empty selection counts as all custom, since all_of holds for no elements; a null entry makes
// the answer false.
bool WindowController::selectionIsAllCustom() const
{
    const auto selection = visibleBrowserSelection();
    return std::all_of(selection.begin(), selection.end(), [](const TskSymbolPtr &symbol) {
        return symbol && symbol->id().kind() == TskSymbol::Identifier::Case::customUUID;
    });
}

// Selects the symbols, and with navigate also turns the sidebar to the custom symbols and records
// a request carrying their keys. No entry may be null when navigate is true, as each is asked for
// its key.
void WindowController::showCreatedSymbols(const std::vector<TskSymbolPtr> &symbols, bool navigate)
{
    NavigationModel &navigation = *windowModels_->navigationModel;
    navigation.setSelectedSymbols(symbols);
    if (!navigate)
        return;
    navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
    NavigationModel::UserRequest request{NavigationModel::UserRequest::Case::navigateToSymbols, {}};
    for (const TskSymbolPtr &symbol : symbols)
        request.keys.insert(symbol->symbolKey());
    navigation.recordUserRequest(std::move(request));
}

void WindowController::focusSearchField()
{
    if (auto *field = findChild<QLineEdit *>(QStringLiteral("searchField")))
        field->setFocus(Qt::ShortcutFocusReason);
}

// Works only on exactly one selected symbol. A variant leads to the variants of its base symbol,
// any other symbol to its own.
void WindowController::focusSelectedSymbol()
{
    const auto selection = visibleBrowserSelection();
    if (selection.size() != 1)
        return;
    NavigationModel &navigation = *windowModels_->navigationModel;
    if (selection.front()->isVariant())
        navigation.showBaseSymbolVariants(selection.front());
    else
        navigation.showVariants(selection.front());
}

void WindowController::showAllSymbols()
{
    windowModels_->navigationModel->setFocusedSymbol(nullptr);
}

// Writes the identifiers of the browser's selection into the collection's record, under one change
// group. The selection is read when the command runs, not when the menu was built. False means the
// record was not written, and the alert has then been requested.
bool WindowController::addSymbolsTo(const Uuid &collection)
{
    const auto selection = visibleBrowserSelection();
    UserSymbolCollectionsManager &collections = *windowModels_->userSymbolCollectionsManager;
    CollectionChangeGroup group(collections);
    const bool written = modifyCollection(collections, collection, [&selection](UserSymbolCollection &record) {
        for (const TskSymbolPtr &symbol : selection)
            record.symbolIDs.insert(symbol->id());
    });
    if (!written)
        showCollectionReadAlert(this);
    return written;
}

// The collection is the one selected in the sidebar; without one, nothing happens and no alert
// appears. Only identifiers leave the record, the symbols themselves are not deleted.
bool WindowController::removeSymbolsFromCollection(const std::vector<TskSymbolPtr> &symbols)
{
    const auto collection = windowModels_->navigationModel->sidebarSelection().collectionUUID();
    if (!collection)
        return false;
    UserSymbolCollectionsManager &collections = *windowModels_->userSymbolCollectionsManager;
    CollectionChangeGroup group(collections);
    const bool written = modifyCollection(collections, *collection, [&symbols](UserSymbolCollection &record) {
        for (const TskSymbolPtr &symbol : symbols)
            record.symbolIDs.erase(symbol->id());
    });
    if (!written)
        showCollectionReadAlert(this);
    return written;
}

// Asks first and deletes later: the method returns once the alert is open, and the deleting is
// done in the handler of its finished signal. It goes ahead only when the sidebar shows a
// collection or all custom symbols, or when the whole selection is custom.
void WindowController::deleteSymbols(const std::vector<TskSymbolPtr> &symbols)
{
    const SidebarSelection &sidebar = windowModels_->navigationModel->sidebarSelection();
    const bool allowed = sidebar.kind() == SidebarSelection::Case::collectionUUID ||
                         sidebar == SidebarSelection::allCustomSymbols() || selectionIsAllCustom();
    if (!allowed || deleteConfirmation_)
        return;
    // Null entries and symbols without a custom UUID drop out here. Each UUID is kept once, so a
    // symbol passed twice is counted once in the alert.
    std::vector<Uuid> uuids;
    for (const TskSymbolPtr &symbol : symbols)
        if (const auto uuid = symbol ? symbol->id().customUUID() : std::nullopt)
            if (std::find(uuids.begin(), uuids.end(), *uuid) == uuids.end())
                uuids.push_back(*uuid);
    if (uuids.empty())
        return;
    CustomSymbolManager &manager = *windowModels_->customSymbolManager;
    // Picks the wording below. Of 3 symbols, 0 with dependents gives the plain question with 3, 1
    // gives "Some (1)" and 3 gives "All (3)".
    const auto withDependents = static_cast<unsigned long>(std::count_if(
        uuids.begin(), uuids.end(), [&manager](const Uuid &uuid) { return !manager.dependents(uuid).empty(); }));
    std::string message;
    std::string informative;
    if (withDependents == 0) {
        message = localizedCount("Are you sure you want to delete %lu custom symbol(s)?",
                                 "alert asking to confirm deleting custom symbols", uuids.size());
    } else {
        message = withDependents == uuids.size()
                      ? localizedCount("All (%lu) of the selected symbols have been combined with components to create "
                                       "new symbols.",
                                       "alert when every deleted symbol has derived symbols", withDependents)
                      : localizedCount("Some (%lu) of the selected symbols have been combined with components to "
                                       "create new symbols.",
                                       "alert when some deleted symbols have derived symbols", withDependents);
        informative = localized("Deleting a symbol will also delete any symbols that were created by combining it "
                                "with a component.",
                                "alert informative text for deleting symbols with derived symbols");
    }
    auto *alert = new QMessageBox(QMessageBox::Warning, QString(), QString::fromStdString(message),
                                  QMessageBox::NoButton, this);
    alert->setObjectName(QStringLiteral("deleteSymbolsAlert"));
    alert->setInformativeText(QString::fromStdString(informative));
    QAbstractButton *confirm = alert->addButton(
        QString::fromStdString(localized("Delete", "alert button title for deleting custom symbols")),
        QMessageBox::DestructiveRole);
    alert->addButton(QString::fromStdString(localized("Cancel", "alert button title for cancelling deleting custom symbols")),
                     QMessageBox::RejectRole);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    deleteConfirmation_ = alert;
    // The UUIDs are captured by value, so a selection that changes while the alert is open does
    // not change what gets deleted.
    connect(alert, &QMessageBox::finished, this, [this, alert, confirm, uuids] {
        deleteConfirmation_ = nullptr;
        if (alert->clickedButton() != confirm)
            return;
        CustomSymbolManager &manager = *windowModels_->customSymbolManager;
        Platform::UndoManager *undo = manager.undoManager();
        // The group makes the whole deletion one undo step. There may be no undo manager, so the
        // opening and closing calls are guarded alike.
        if (undo)
            undo->beginUndoGrouping();
        // The list may hold a symbol together with one derived from it, so a later UUID can
        // already be gone when its turn comes.
        for (const Uuid &uuid : uuids)
            manager.deleteSymbolAndDependents(uuid);
        if (undo)
            undo->endUndoGrouping();
        windowModels_->fontPickerModel->reloadSymbolProvider();
    });
    alert->open();
}

void WindowController::addNewUserCollection()
{
    // A focused editor in this window gives up the focus before the new collection is made; a line
    // edit, for one, reports the end of editing at that moment. Focus in another window is left
    // alone.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    UserSymbolCollectionsManager &collections = *windowModels_->userSymbolCollectionsManager;
    std::optional<Uuid> made;
    {
        CollectionChangeGroup group(collections);
        // The index path has one element, the number of roots, which places the collection last at
        // the top level: with 3 roots at 0 to 2, it becomes 3.
        made = insertCollection(collections, UserSymbolCollection(newCollectionName(collections)),
                                {collections.rootCollectionIDs().size()});
    }
    if (!made)
        return;
    collections.setNewCollectionUUID(made);
    windowModels_->navigationModel->setSidebarSelection(SidebarSelection::collection(*made));
}

bool WindowController::importDroppedTemplates(const std::vector<std::filesystem::path> &files)
{
    // The drop is taken when a symbol came of it.
    const std::size_t before = windowModels_->customSymbolManager->knownUUIDs().size();
    importCustomSymbols(files, false);
    // Judged by the count: 12 known symbols before and 14 after gives true, while an import that
    // leaves the count at 12 gives false.
    return windowModels_->customSymbolManager->knownUUIDs().size() > before;
}

bool WindowController::createCustomSymbols(const std::vector<TskSymbolPtr> &symbols)
{
    generalLog().notice("%zu system symbol(s) handed over to become custom symbols; custom symbols cannot be made yet",
                        symbols.size());
    return false;
}

// Made at the first call and then kept, with the window as owner. The items are rebuilt each time
// the menu is about to show, so they fit the selection and display mode of that moment.
QMenu *WindowController::symbolsMenu()
{
    if (!symbolsMenu_) {
        symbolsMenu_ = new QMenu(this);
        symbolsMenu_->setObjectName(QStringLiteral("symbolsMenu"));
        connect(symbolsMenu_, &QMenu::aboutToShow, this, [this] { rebuildSymbolsMenu(); });
    }
    return symbolsMenu_;
}

void WindowController::rebuildSymbolsMenu()
{
    QMenu &menu = *symbolsMenu();
    // actions() returns a copy of the list, so items can be removed while looping. deleteLater
    // keeps an item alive until control is back in the event loop, in case one of its own signals
    // is still being handled.
    for (QAction *item : menu.actions()) {
        menu.removeAction(item);
        item->deleteLater();
    }
    auto add = [this, &menu](const MenuCommand &command) {
        QAction *item = menu.addAction(QString::fromStdString(localized(command.title, command.comment)));
        item->setData(QString::fromLatin1(command.action));
        // Copied into a string that the connection owns, since command is gone by the time the
        // item is chosen.
        const std::string action = command.action;
        connect(item, &QAction::triggered, this, [this, action] { tryToPerform(action); });
        return item;
    };
    const NavigationModel &navigation = *windowModels_->navigationModel;
    if (navigation.effectiveSidebarSelection().kind() == SidebarSelection::Case::collectionUUID)
        add({"Remove Symbols From Collection", "context menu item", "removeSymbolsFromCollectionMenuAction:"});
    if (selectionIsAllCustom())
        add({"Delete Symbols", "context menu item", "deleteSymbolsMenuAction:"});
    for (const MenuCommand &command : {MenuCommand{"Copy Symbols", "context menu item", "copy:"},
                                       MenuCommand{"Copy as Text", "context menu item", "copyAsText:"},
                                       MenuCommand{"Copy Names", "context menu item", "copyName:"},
                                       MenuCommand{"Copy Images", "context menu item", "copyImage:"},
                                       MenuCommand{"Copy Images As…", "context menu item", "copyImageAs:"}})
        add(command);
    menu.addSeparator();
    if (navigation.displayMode() != DisplayMode::list) {
        add({"Show Symbol Variants", "context menu item", "focusSelectedSymbol:"});
        menu.addSeparator();
    }
    add({"Create Custom Symbols", "context menu item", "createCustomSymbols:"});
    add({"Combine with Symbol Components", "context menu item", "createDerivedSymbols:"});
    QAction *addTo = add({"Add Symbols To", "context menu item", "addSymbolsTo:"});
    addTo->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    // With a submenu attached, the item opens it and the choice is made there; without any
    // collection it stays visible but disabled.
    if (QMenu *collections = makeAddSymbolsToMenu(&menu))
        addTo->setMenu(collections);
    else
        addTo->setEnabled(false);
}

// Null when there is no root collection, which rebuildSymbolsMenu turns into a disabled item. The
// path starts empty because the roots have no ancestors.
QMenu *WindowController::makeAddSymbolsToMenu(QWidget *parent)
{
    const auto &roots = windowModels_->userSymbolCollectionsManager->rootCollectionIDs();
    if (roots.empty())
        return nullptr;
    auto *menu = new QMenu(QString::fromStdString(localized("Add Symbols To", "menu title")), parent);
    menu->setObjectName(QStringLiteral("addSymbolsToMenu"));
    addCollectionItemsWhenShown(*menu, roots, {});
    return menu;
}

// path holds the collections from the root down to the one this menu belongs to. Both lists are
// taken by value and moved into the handler, which runs after the caller's own lists may be gone.
// The single-shot connection fills the menu at its first opening only, so opening it again adds no
// duplicates.
void WindowController::addCollectionItemsWhenShown(QMenu &menu, std::vector<Uuid> collectionIDs,
                                                   std::vector<Uuid> path)
{
    // Each level is made when it opens: a large tree costs nothing until then.
    connect(
        &menu, &QMenu::aboutToShow, this,
        [this, &menu, collectionIDs = std::move(collectionIDs), path = std::move(path)] {
            addCollectionItems(menu, collectionIDs, path);
        },
        Qt::SingleShotConnection);
}

void WindowController::addCollectionItems(QMenu &menu, const std::vector<Uuid> &collectionIDs,
                                          const std::vector<Uuid> &path)
{
    const UserSymbolCollectionsManager &collections = *windowModels_->userSymbolCollectionsManager;
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    // With A listing B and B listing A, A's submenu has the path {A} and B's has {A, B}; A is then
    // skipped inside B and the chain ends.
    for (const Uuid &uuid : collectionIDs) {
        // A record that lists one of its own ancestors is not followed again.
        if (std::find(path.begin(), path.end(), uuid) != path.end())
            continue;
        const auto record = collections.collection(uuid);
        if (!record)
            continue;
        const QString title = menuTitle(record->displayName);
        const QString represented = QString::fromStdString(uuid.uuidString());
        // Serves both the item itself and, for a collection with children, the first entry of its
        // submenu. The UUID is captured by value, as the loop variable does not outlive the loop.
        auto addTo = [this, uuid] { addSymbolsTo(uuid); };
        QAction *item = menu.addAction(folder, title, this, addTo);
        item->setData(represented);
        if (record->childCollectionUUIDs.empty())
            continue;
        // A menu item that opens a submenu is no choice itself: the
        // collection heads its own submenu.
        auto *submenu = new QMenu(title, &menu);
        QAction *self = submenu->addAction(folder, title, this, addTo);
        self->setData(represented);
        submenu->addSeparator();
        // A fresh copy for each branch, so siblings do not count as ancestors: a collection listed
        // under two parents appears in both.
        std::vector<Uuid> below = path;
        below.push_back(uuid);
        addCollectionItemsWhenShown(*submenu, record->childCollectionUUIDs, std::move(below));
        item->setMenu(submenu);
    }
}

// True means the action is one of the commands handled here, not that anything changed: a deletion
// with nothing custom selected or a removal that failed still returns true.
bool WindowController::performLibraryCommand(std::string_view action)
{
    if (action == "delete:" || action == "deleteSymbolsMenuAction:") {
        deleteSymbols(visibleBrowserSelection());
        return true;
    }
    if (action == "removeSymbolsFromCollectionMenuAction:") {
        removeSymbolsFromCollection(visibleBrowserSelection());
        return true;
    }
    if (action == "addNewUserCollection:") {
        addNewUserCollection();
        return true;
    }
    if (action == "backButtonPressed:" || action == "showAllSymbols:") {
        showAllSymbols();
        return true;
    }
    if (action == "focusSelectedSymbol:") {
        focusSelectedSymbol();
        return true;
    }
    if (action == "focusSearchField:") {
        focusSearchField();
        return true;
    }
    if (action == "undo:" || action == "redo:") {
        if (action == "undo:")
            undoManager_.undo();
        else
            undoManager_.redo();
        return true;
    }
    return false;
}

} // namespace Tessary
