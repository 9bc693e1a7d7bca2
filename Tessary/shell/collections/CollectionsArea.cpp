/*
 * Carries out the window's library commands and keeps the alerts they raise. The constructor
 * registers the commands and subscribes to save failures. A deletion goes from the question in
 * deleteSymbols() to startDeletion(), which starts the work and listens to it, and ends in
 * endDeletion(), which clears up and reloads the symbols; adding symbols to a collection and
 * taking them out share changeSymbols(). The delete and quit questions open without blocking, so
 * what follows an answer is in their finished handlers, and member pointers and flags keep the
 * same alert from opening twice.
 */
#include "Tessary/shell/collections/CollectionsArea.h"

#include "Tessary/library/FileSystemSync.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/CollectionReadAlert.h"
#include "Tessary/views/SymbolImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace Tessary {

using Platform::Uuid;

namespace {

// A collection's name as a menu title: one line, no control characters, an
// ampersand shown as itself.
QString menuTitle(const std::string &name)
{
    QString title = QString::fromStdString(normalizedCollectionName(name));
    // Qt reads a single ampersand in a menu title as the mark of a shortcut letter, so “R&D” is
    // passed on as “R&&D” and appears as “R&D”.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return title;
}

// Every symbol has a custom identifier (true for none).
bool selectionIsAllCustom(const std::vector<TskSymbolPtr> &selection)
{
    return allCustomIdentifiers(selection);
}

// The names as one line of an alert: each quoted, the first few of many
// followed by how many more there are.
std::string nameList(const std::vector<std::string> &names)
{
    // With ten names, eight are quoted and the line ends with “and 2 more”; with exactly eight
    // there is no such ending.
    constexpr std::size_t shown = 8;
    std::string line;
    for (std::size_t index = 0; index < names.size() && index < shown; ++index)
        line += (index ? ", “" : "“") + names[index] + "”";
    if (names.size() > shown)
        line += " " + localizedCount("and %lu more", "the end of a list of names too long to show whole",
                                     static_cast<unsigned long>(names.size() - shown));
    return line;
}

// What quitting now would lose, by name.
std::string lostChanges(const UnsavedLibraryChanges &unsaved)
{
    std::string text = localized("If you quit now, these changes are lost:", "alert text before quitting");
    if (!unsaved.symbols.empty())
        text += "\n" + localized("Custom symbols:", "alert text before a list of names") + " " + nameList(unsaved.symbols);
    if (!unsaved.collections.empty())
        text += "\n" + localized("Collections:", "alert text before a list of names") + " " + nameList(unsaved.collections);
    if (unsaved.topLevelList)
        text += "\n" + localized("The list of your collections", "alert text naming an unsaved change");
    return text;
}

// An alert about the library, sheet-like over the window, gone once answered.
QMessageBox *libraryAlert(QWidget &window, const char *objectName, const std::string &text,
                          QMessageBox::StandardButtons buttons)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, QString::fromStdString(localized("Symbol Library", "alert title")),
                                  QString::fromStdString(text), buttons, &window);
    alert->setObjectName(QString::fromLatin1(objectName));
    alert->setWindowModality(Qt::WindowModal);
    // The alert deletes itself on closing, so the callers hold it in a QPointer, which turns null
    // by itself.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    return alert;
}

} // namespace

CollectionsArea::CollectionsArea(WindowContext &context) : context_(context)
{
    registerCommands();
    // Delivery on the main thread is needed because the handler creates a message box, and Qt
    // widgets may be used on that thread only.
    libraryWriteFailureListener_ = libraryWriteFailures().sink(
        self_, [](CollectionsArea *&area, const std::string &failure) { area->showLibraryWriteFailure(failure); },
        Platform::Delivery::mainThread);
    // The timer fires once, a second after startDeletion() starts it. endDeletion() stops it, so a
    // shorter deletion shows no progress dialog at all.
    deletionProgressDelay_.setSingleShot(true);
    deletionProgressDelay_.setInterval(1000);
    QObject::connect(&deletionProgressDelay_, &QTimer::timeout, &deletionProgressDelay_, [this] {
        if (!runningDeletion())
            return;
        auto *progress = new QProgressDialog(
            QString::fromStdString(localizedCount(CountedText{"Deleting %lu symbol…", "Deleting %lu symbols…"},
                                                  "progress while deleting custom symbols",
                                                  static_cast<unsigned long>(deletion_->total()))),
            QString::fromStdString(localized("Cancel", "button stopping the deletion of custom symbols")), 0,
            static_cast<int>(deletion_->total()), &context_.window());
        progress->setObjectName(QStringLiteral("deleteSymbolsProgress"));
        progress->setWindowModality(Qt::WindowModal);
        // By default the dialog would reset and hide itself on reaching its maximum. Both are
        // turned off so that it stays until endDeletion() closes it, after the deletion has
        // reported its end.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        // The wait has already been served by the timer; Qt's own minimum duration would add a
        // second delay on top of it.
        progress->setMinimumDuration(0);
        // Progress reported before the dialog existed was dropped by the listener, so the bar
        // starts from the count reached so far.
        progress->setValue(static_cast<int>(deletion_->completed()));
        // Cancel only asks the deletion to stop; the clearing up follows from its finished signal.
        // The dialog also emits canceled when it is closed, as endDeletion() does, so the running
        // deletion is looked up again here and may be gone.
        QObject::connect(progress, &QProgressDialog::canceled, progress, [this] {
            if (SymbolDeletion *running = runningDeletion())
                running->cancel();
        });
        deletionProgress_ = progress;
        progress->show();
    });
}

CollectionsArea::~CollectionsArea() = default;

void CollectionsArea::registerCommands()
{
    CommandRegistry &commands = context_.commands();
    auto deleteSelection = [this](const CommandSender &) { deleteSymbols(context_.selection()); };

    Command remove{.name = "delete:", .title = localized("Delete", "menu item"), .shortcut = QKeySequence::Delete,
                   .scope = Command::Scope::anyItem};
    // Delete is the symbols' only while the browser has the focus: in the
    // layer list or on the canvas it deletes what is selected there.
    remove.rule = [](const Command &, ValidatedItem &, const ValidationState &state) {
        // An empty selection counts as all custom and leaves the command enabled; deleteSymbols()
        // then finds no identifier and returns without an alert.
        return state.browserHasFocus && selectionIsAllCustom(state.selection);
    };
    // The focus is checked here as well as in the rule, because deleteSymbols() does not look at
    // it and would act on the browser's selection while the user is working elsewhere.
    remove.action = [this](const CommandSender &) {
        if (context_.browserHasFocus())
            deleteSymbols(context_.selection());
    };
    remove.placements = {{.menu = MenuID::edit, .group = 1}};
    commands.add(std::move(remove));

    // The context menu's items, titled with the count while they apply.
    Command deleteSymbolsItem{.name = "deleteSymbolsMenuAction:", .title = localized("Delete Symbols", "context menu item"),
                              .countedTitle = CountedText{"Delete %lu Symbol", "Delete %lu Symbols"},
                              .scope = Command::Scope::anyItem};
    // The rule only sets the title and leaves the item enabled in every case; whether the item
    // appears in the context menu is decided by the placement's condition below.
    deleteSymbolsItem.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        if (selectionIsAllCustom(state.selection) && item.isMenuItem)
            item.title = self.counted(state);
        return true;
    };
    deleteSymbolsItem.action = deleteSelection;
    // Listed while every selected symbol is a custom one.
    deleteSymbolsItem.placements = {{.menu = MenuID::symbols, .group = 0, .order = 1,
                                     .shown = [](const ValidationState &state) {
                                         return allCustomIdentifiers(state.selection);
                                     }}};
    commands.add(std::move(deleteSymbolsItem));

    Command removeFromCollection{.name = "removeSymbolsFromCollectionMenuAction:",
                                 .title = localized("Remove Symbols From Collection", "context menu item"),
                                 .countedTitle = CountedText{"Remove %lu Symbol from Collection",
                                                             "Remove %lu Symbols from Collection"},
                                 .scope = Command::Scope::anyItem};
    // As with the delete item, the rule adjusts the title and the placement decides on visibility.
    // If the command arrives while no collection is shown, removeSymbolsFromCollection() changes
    // nothing.
    removeFromCollection.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        if (state.effectiveSidebarShowsCollection && item.isMenuItem)
            item.title = self.counted(state);
        return true;
    };
    removeFromCollection.action = [this](const CommandSender &) { removeSymbolsFromCollection(context_.selection()); };
    // Listed while the browser shows a collection.
    removeFromCollection.placements = {{.menu = MenuID::symbols, .group = 0, .order = 0,
                                        .shown = [](const ValidationState &state) {
                                            return state.effectiveSidebarShowsCollection;
                                        }}};
    commands.add(std::move(removeFromCollection));

    Command addTo{.name = "addSymbolsTo:", .title = localized("Add Symbols To", "context menu item"),
                  .countedTitle = CountedText{"Add %lu Symbol To", "Add %lu Symbols To"}, .image = "folder"};
    // One command serves both the item that opens the submenu and the collection items inside it.
    // Only the opener has no represented object, so it alone gets the counted title and the
    // rebuilt submenu. The returned condition applies to both kinds: something must be selected
    // and a collection must exist.
    addTo.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
        // The collection items under it are left as they are.
        if (!item.hasRepresentedObject) {
            item.title = self.counted(state);
            item.imageName = "folder.badge.plus";
            item.rebuildsSubmenu = true;
        }
        return !state.selection.empty() && state.hasRootCollections;
    };
    // The represented object is the identifier text that addCollectionItems() put on the item. If
    // the text does not parse as a UUID, the action does nothing.
    addTo.action = [this](const CommandSender &sender) {
        if (const auto uuid = Uuid::fromString(sender.representedObject.toString().toStdString()))
            addSymbolsTo(*uuid);
    };
    addTo.submenu = [this](QWidget *parent) { return makeAddSymbolsToMenu(parent); };
    addTo.placements = {{.menu = MenuID::symbols, .group = 2, .order = 2}};
    commands.add(std::move(addTo));

    Command newCollection{.name = "addNewUserCollection:", .title = localized("New Collection", "menu item"),
                          .shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), .image = "folder.badge.plus"};
    newCollection.action = [this](const CommandSender &) { addNewUserCollection(); };
    newCollection.placements = {{.menu = MenuID::file, .group = 0, .order = 1}};
    commands.add(std::move(newCollection));
}

bool CollectionsArea::changeSymbols(const Uuid &collection, const std::vector<TskSymbolPtr> &symbols, bool add)
{
    UserSymbolCollectionsManager &collections = context_.collections();
    // The group must be open before the record is modified, since it is what joins the change into
    // one undo step. It closes when the method returns.
    CollectionChangeGroup group(collections);
    const bool written = collections.modifyCollection(collection, [&symbols, add](UserSymbolCollection &record) {
        for (const TskSymbolPtr &symbol : symbols)
            if (add)
                record.symbolIDs.insert(symbol->id());
            else
                record.symbolIDs.erase(symbol->id());
    });
    // A false result means the record could not be read; the user is told here, so callers need
    // not show an alert of their own.
    if (!written)
        showCollectionReadAlert(&context_.window());
    return written;
}

bool CollectionsArea::addSymbolsTo(const Uuid &collection)
{
    return changeSymbols(collection, context_.selection(), true);
}

bool CollectionsArea::removeSymbolsFromCollection(const std::vector<TskSymbolPtr> &symbols)
{
    // The collection is taken from the sidebar at the time of the call. If the sidebar shows
    // something else, the result is false without an alert, unlike the false of a failed read.
    const auto collection = context_.navigationModel().sidebarSelection().collectionUUID();
    return collection && changeSymbols(*collection, symbols, false);
}

void CollectionsArea::deleteSymbols(const std::vector<TskSymbolPtr> &symbols)
{
    const SidebarSelection &sidebar = context_.navigationModel().sidebarSelection();
    // Deleting is allowed while the sidebar shows a collection or all custom symbols, or else when
    // the whole selection is custom. In a collection the list may be mixed; the loop below picks
    // out the custom symbols.
    const bool allowed = sidebar.kind() == SidebarSelection::Case::collectionUUID ||
                         sidebar == SidebarSelection::allCustomSymbols() || selectionIsAllCustom(context_.selection());
    // Only one question or deletion exists at a time: a further request is dropped, not queued,
    // while an alert is open or a deletion is running.
    if (!allowed || deleteConfirmation_ || runningDeletion())
        return;
    // Null entries, symbols without a custom identifier and repeats are left out, with the order
    // kept: A, a system symbol, B, A gives A, B. The counts in the alert rely on there being no
    // repeats.
    std::vector<Uuid> uuids;
    for (const TskSymbolPtr &symbol : symbols)
        if (const auto uuid = symbol ? symbol->id().customUUID() : std::nullopt)
            if (std::find(uuids.begin(), uuids.end(), *uuid) == uuids.end())
                uuids.push_back(*uuid);
    if (uuids.empty())
        return;
    CustomSymbolManager &manager = context_.customSymbols();
    // Counts those of the chosen symbols that others were derived from, which selects the wording.
    // With five chosen, 0 gives the plain question about 5 symbols, 2 gives “Some (2)” and 5 gives
    // “All (5)”.
    const auto withDependents = static_cast<unsigned long>(manager.symbolsWithDependents(uuids).size());
    std::string message;
    std::string informative;
    if (withDependents == 0) {
        message = localizedCount(CountedText{"Are you sure you want to delete %lu custom symbol?",
                                             "Are you sure you want to delete %lu custom symbols?"},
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
                                  QMessageBox::NoButton, &context_.window());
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
    // The identifiers are captured by value, so the deletion applies to the symbols the question
    // was about even if the selection changes while the alert is open.
    QObject::connect(alert, &QMessageBox::finished, alert, [this, alert, confirm, uuids] {
        // This is a plain pointer to an alert that deletes itself on closing. It has to be cleared
        // for every answer, or it would dangle and block all later deletions.
        deleteConfirmation_ = nullptr;
        // Any way out other than the Delete button, Escape included, counts as a refusal.
        if (alert->clickedButton() != confirm)
            return;
        startDeletion(uuids);
    });
    alert->open();
}

void CollectionsArea::startDeletion(const std::vector<Uuid> &uuids)
{
    deletion_ = context_.customSymbols().deleteSymbolsAndDependents(uuids);
    // The deletion may report progress before the dialog exists or after it is gone; such reports
    // are ignored.
    deletionProgressListener_ = deletion_->progress().sink(self_, [](CollectionsArea *&area, const std::size_t &done) {
        if (area->deletionProgress_)
            area->deletionProgress_->setValue(static_cast<int>(done));
    });
    deletionFinishedListener_ = deletion_->finished().sink(
        self_, [](CollectionsArea *&area, const SymbolDeletion::Outcome &) { area->endDeletion(); });
    // Checked after the listeners are in place, so that a deletion which was already over by then
    // still gets its clearing up. The delay is started only for one that is still running.
    if (deletion_->isFinished())
        endDeletion();
    else
        deletionProgressDelay_.start();
}

void CollectionsArea::endDeletion()
{
    // Stopped first, so that the progress dialog cannot appear after the deletion has ended.
    deletionProgressDelay_.stop();
    if (QProgressDialog *progress = deletionProgress_) {
        // The member is cleared before close(), so code that runs during the closing finds no
        // dialog to update. deleteLater() leaves the object alive until control is back in the
        // event loop, in case one of its own signals is still being sent.
        deletionProgress_ = nullptr;
        progress->close();
        progress->deleteLater();
    }
    // The symbols are reloaded whatever the outcome, because a cancelled deletion may already have
    // removed some of them.
    context_.fontPickerModel().reloadSymbolProvider();
}

void CollectionsArea::addNewUserCollection()
{
    // Taking the focus away lets a text field that is being edited in this window finish first, as
    // Qt's line edits do on losing it. Focus in another window is left alone.
    if (QWidget *focus = QApplication::focusWidget(); focus && context_.window().isAncestorOf(focus))
        focus->clearFocus();
    UserSymbolCollectionsManager &collections = context_.collections();
    Uuid made;
    {
        // The inner block ends the change group right after the collection is made, so marking it
        // as new and selecting it stay outside that group.
        CollectionChangeGroup group(collections);
        made = collections.makeCollection();
    }
    // Set before the sidebar selection changes, so that whatever reacts to the selection can
    // already tell that this collection is the new one.
    collections.setNewCollectionUUID(made);
    context_.navigationModel().setSidebarSelection(SidebarSelection::collection(made));
}

QMenu *CollectionsArea::makeAddSymbolsToMenu(QWidget *parent)
{
    const auto &roots = context_.collections().rootCollectionIDs();
    if (roots.empty())
        return nullptr;
    auto *menu = new QMenu(QString::fromStdString(localized("Add Symbols To", "menu title")), parent);
    menu->setObjectName(QStringLiteral("addSymbolsToMenu"));
    addCollectionItemsWhenShown(*menu, roots, {});
    return menu;
}

// The lists are moved into the connection because the menu opens long after the caller has
// returned. The connection fires once, so opening the menu again does not add its items a second
// time, and it ends with the menu, which is its context object.
void CollectionsArea::addCollectionItemsWhenShown(QMenu &menu, std::vector<Uuid> collectionIDs,
                                                   std::vector<Uuid> path)
{
    // Each level is made when it opens: a large tree costs nothing until then.
    QObject::connect(
        &menu, &QMenu::aboutToShow, &menu,
        [this, &menu, collectionIDs = std::move(collectionIDs), path = std::move(path)] {
            addCollectionItems(menu, collectionIDs, path);
        },
        Qt::SingleShotConnection);
}

void CollectionsArea::addCollectionItems(QMenu &menu, const std::vector<Uuid> &collectionIDs,
                                          const std::vector<Uuid> &path)
{
    const UserSymbolCollectionsManager &collections = context_.collections();
    const QIcon folder = symbolIcon("folder", QApplication::palette());
    for (const Uuid &uuid : collectionIDs) {
        // A record that lists one of its own ancestors is not followed again.
        if (std::find(path.begin(), path.end(), uuid) != path.end())
            continue;
        // A collection whose record is not available gets no item, and the rest of the level is
        // still built.
        const auto record = collections.collection(uuid);
        if (!record)
            continue;
        const QString title = menuTitle(record->displayName);
        // Each item sends "addSymbolsTo:" for its collection.
        auto addItem = [&](QMenu &into) {
            QAction *item = context_.commands().makeItem("addSymbolsTo:", &into);
            item->setText(title);
            item->setIcon(folder);
            item->setData(QString::fromStdString(uuid.uuidString()));
            // Marks the item as one for a collection: the command's rule sees the represented
            // object and keeps the collection's name as the title instead of the counted one.
            setRepresentedObject(*item, item->data());
            into.addAction(item);
            return item;
        };
        QAction *item = addItem(menu);
        // A collection without children is a plain item; only one with children gets a submenu.
        if (record->childCollectionUUIDs.empty())
            continue;
        // A menu item that opens a submenu is no choice itself: the
        // collection heads its own submenu.
        auto *submenu = new QMenu(title, &menu);
        addItem(*submenu);
        submenu->addSeparator();
        // Each submenu gets its own copy of the path, so it holds the ancestors and not the
        // siblings. If A lists B and B lists A, the submenu of B has the path A, B and leaves A
        // out, while a collection listed in two separate branches appears in both.
        std::vector<Uuid> below = path;
        below.push_back(uuid);
        addCollectionItemsWhenShown(*submenu, record->childCollectionUUIDs, std::move(below));
        item->setMenu(submenu);
    }
}

void CollectionsArea::showLibraryWriteFailure(const std::string &failure)
{
    // exchange() sets the flag and returns its earlier value, so only the first failure gets past
    // this line.
    if (std::exchange(libraryWriteFailureShown_, true))
        return;
    QMessageBox *alert = libraryAlert(context_.window(), "libraryWriteFailureAlert", failure, QMessageBox::Ok);
    // The changes are counted now and not when the failure was reported, so the count can be zero,
    // and the text then gives no number. With three waiting it reads “3 changes are not saved.”
    const UnsavedLibraryChanges now = unsaved();
    alert->setInformativeText(QString::fromStdString(
        now.empty() ? localized("Your changes are kept and saved again with the next change.", "alert text")
                    : localizedCount(CountedText{"%lu change is not saved. It is kept and saved again with the next "
                                                 "change.",
                                                 "%lu changes are not saved. They are kept and saved again with the "
                                                 "next change."},
                                     "alert text counting the changes the library could not save",
                                     static_cast<unsigned long>(now.count()))));
    libraryWriteFailureAlert_ = alert;
    context_.sheets().present(alert);
}

UnsavedLibraryChanges CollectionsArea::unsaved()
{
    return unsavedLibraryChanges(context_.customSymbols(), context_.collections());
}

void CollectionsArea::confirmQuit(std::function<void()> quit)
{
    // Once quitting is agreed to, later requests go straight through without saving or asking
    // again.
    if (quitConfirmed_) {
        quit();
        return;
    }
    // While the question is open, a further request only brings it to the front. The callback
    // passed with that request is dropped; the alert keeps the one it was opened with.
    if (quitConfirmation_) {
        quitConfirmation_->raise();
        return;
    }
    // Saving is tried before anything is asked, so the alert counts and names only what is still
    // unsaved afterwards.
    const UnsavedLibraryChanges left = saveLibrary(context_.customSymbols(), context_.collections());
    if (left.empty()) {
        // Set before quit() runs, so that code reached from it which calls isQuitConfirmed() or
        // confirmQuit() already finds the agreement in place.
        quitConfirmed_ = true;
        quit();
        return;
    }
    QMessageBox *alert = libraryAlert(
        context_.window(), "quitWithUnsavedChangesAlert",
        localizedCount(CountedText{"%lu change to your symbol library could not be saved.",
                                   "%lu changes to your symbol library could not be saved."},
                       "alert asking before quitting with unsaved changes", static_cast<unsigned long>(left.count())),
        QMessageBox::NoButton);
    alert->setInformativeText(QString::fromStdString(lostChanges(left)));
    QAbstractButton *retry =
        alert->addButton(QString::fromStdString(localized("Retry", "alert button saving the library again")),
                         QMessageBox::AcceptRole);
    QAbstractButton *quitAnyway = alert->addButton(
        QString::fromStdString(localized("Quit Anyway", "alert button quitting without the unsaved changes")),
        QMessageBox::DestructiveRole);
    alert->addButton(QString::fromStdString(localized("Cancel", "alert button staying in the application")),
                     QMessageBox::RejectRole);
    // The cast holds because addButton() with a text and a role creates a QPushButton. With Retry
    // as the default, pressing Return does not discard the changes.
    alert->setDefaultButton(static_cast<QPushButton *>(retry));
    quitConfirmation_ = alert;
    QObject::connect(alert, &QMessageBox::finished, alert, [this, alert, retry, quitAnyway, quit = std::move(quit)] {
        QAbstractButton *clicked = alert->clickedButton();
        // Must be cleared before the retry below: confirmQuit() would otherwise find this alert
        // still set, raise it and return without saving.
        quitConfirmation_ = nullptr;
        if (clicked == quitAnyway) {
            quitConfirmed_ = true;
            quit();
        } else if (clicked == retry) {
            // A retry goes through the whole method with the same callback: it saves again, quits
            // if nothing is left, and otherwise asks anew with the current names. Cancel matches
            // neither branch, so the application stays open and a later request starts afresh.
            confirmQuit(quit);
        }
    });
    alert->open();
}

void CollectionsArea::showDamagedItems()
{
    if (std::exchange(damagedItemsShown_, true))
        return;
    // Every custom symbol is listed by now (the window lists them all), and
    // the templates the library's index had not seen are checked on the
    // turns after the start: the items are named once that is done.
    context_.customSymbols().whenTemplatesChecked([weak = std::weak_ptr<CollectionsArea *>(self_)] {
        // The callback may run after this area is destroyed. It holds only a weak pointer to
        // self_, which can no longer be locked then, so nothing is touched.
        if (const auto self = weak.lock())
            (*self)->nameDamagedItems();
    });
}

void CollectionsArea::nameDamagedItems()
{
    // A copy, because the collections' items are appended to it; symbols therefore come first in
    // both texts.
    std::vector<DamagedItem> items = context_.customSymbols().damagedItems().items();
    const std::vector<DamagedItem> &collections = context_.collections().damagedItems().items();
    items.insert(items.end(), collections.begin(), collections.end());
    if (items.empty())
        return;
    // With 15 damaged items the alert names 12 with their reasons and adds “And 3 more.”; the
    // detailed text below lists all 15 with their paths.
    constexpr std::size_t named = 12;
    std::string informative;
    for (std::size_t index = 0; index < items.size() && index < named; ++index)
        informative += "“" + items[index].name + "”: " + items[index].reason + "\n";
    if (items.size() > named)
        informative += localizedCount("And %lu more.", "the end of a list of damaged items too long to show whole",
                                      static_cast<unsigned long>(items.size() - named)) +
                       "\n";
    informative += localized("Their files are left as they are.", "alert text about damaged items");
    std::string detailed;
    for (const DamagedItem &item : items)
        detailed += item.path.string() + ": " + item.reason + "\n";
    QMessageBox *alert = libraryAlert(
        context_.window(), "damagedItemsAlert",
        localizedCount(CountedText{"%lu item of your symbol library could not be read.",
                                   "%lu items of your symbol library could not be read."},
                       "alert naming the damaged items of the library", static_cast<unsigned long>(items.size())),
        QMessageBox::Ok);
    alert->setInformativeText(QString::fromStdString(informative));
    alert->setDetailedText(QString::fromStdString(detailed));
    damagedItemsAlert_ = alert;
    context_.sheets().present(alert);
}

} // namespace Tessary
