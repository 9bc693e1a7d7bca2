/*
 * Keeps the sidebar's outline and the navigation model's selection in step, and carries out the
 * sidebar's collection commands and drops. A row the user selects is pushed to the navigation
 * model; changes announced by that model or by the collections come back through updates queued on
 * the main loop, which reload the outline or reselect its row. While such an update runs, a
 * nesting counter stops its selection changes from being pushed back. Commands find their
 * collections through the clicked row or the selection, and drops are tried as files, then
 * collections, then symbols.
 */
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"

#include "Tessary/views/CollectionReadAlert.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "platform/app/MainLoop.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace Tessary {

using Platform::Uuid;

// --- The controller --------------------------------------------------------------

GlyphCategoriesViewController::GlyphCategoriesViewController(std::shared_ptr<NavigationModel> navigationModel,
                                                             std::shared_ptr<UserSymbolCollectionsManager> collections,
                                                             QWidget *parent)
    : QWidget(parent), navigationModel_(std::move(navigationModel)), collections_(std::move(collections))
{
    registerFocusedCommands();
    setObjectName(QStringLiteral("categoriesSidebarController"));
    model_ = new SidebarOutlineModel(navigationModel_, collections_, this);
    outlineView_ = new CategoriesOutlineView(*model_, this);
    outlineView_->setObjectName(QStringLiteral("categoriesOutline"));
    outlineView_->dropAction = [this](const QMimeData &data, const SidebarDropTarget &target) {
        return acceptDrop(data, target);
    };
    outlineView_->contextMenuAction = [this](const QModelIndex &index, const QPoint &at) { showContextMenu(index, at); };
    outlineView_->setHeaderHidden(true);
    outlineView_->setRootIsDecorated(true);
    outlineView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    outlineView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    outlineView_->setDragDropMode(QAbstractItemView::DragDrop);
    outlineView_->setDragEnabled(true);
    outlineView_->setAcceptDrops(true);
    // The outline view paints an indicator for the retargeted drop itself; Qt's own would show a
    // second, different place.
    outlineView_->setDropIndicatorShown(false);
    outlineView_->setFrameShape(QFrame::NoFrame);
    // QTreeView starts with its rows collapsed, and reloadOutline() keeps collapsed rows
    // collapsed, so without this the sections would stay shut after later reloads too.
    outlineView_->expandAll();

    addCollectionButton_ = new QToolButton(this);
    addCollectionButton_->setObjectName(QStringLiteral("addCollectionButton"));
    addCollectionButton_->setText(QStringLiteral("+"));
    addCollectionButton_->setToolTip(QString::fromStdString(localized("New Collection", "add collection button")));
    addCollectionButton_->setAutoRaise(true);
    // The button takes the same path as the command, which hands the request on to the window.
    connect(addCollectionButton_, &QToolButton::clicked, this, [this] { focusedCommands_.perform(newCollectionCommand); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(outlineView_, 1);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("buttonBarContainer"));
    bar->setFixedHeight(30);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 0, 6, 0);
    barLayout->addWidget(addCollectionButton_);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    // Selection changes made by this class run with the counter above zero and stop here; only
    // those at zero count as the user's.
    connect(outlineView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (preventSelectionPushing_ == 0)
            pushSelectionToNavigationModel();
    });

    if (navigationModel_)
        navigationSink_ = navigationModel_->objectWillChange().sink(
            self_, [](GlyphCategoriesViewController *&controller) { controller->navigationModelWillChange(); });
    if (collections_) {
        collectionsSink_ = collections_->collectionDidChange().sink(
            self_, [](GlyphCategoriesViewController *&controller, const Uuid &) { controller->collectionsDidChange(); });
        rootSink_ = collections_->rootCollectionIDsPublisher().sink(
            self_, [](GlyphCategoriesViewController *&controller, const std::vector<Uuid> &) {
                controller->collectionsDidChange();
            });
    }
    // Shows the present selection at once, without waiting for a first announcement.
    updateFromNavigationModel();
}

// The sinks call back through a plain pointer to this object, so they are cancelled before its
// members go. Updates already posted hold self_ weakly and do nothing once it can no longer be
// locked.
GlyphCategoriesViewController::~GlyphCategoriesViewController()
{
    navigationSink_.cancel();
    collectionsSink_.cancel();
    rootSink_.cancel();
}

void GlyphCategoriesViewController::navigationModelWillChange()
{
    // The model announces before it changes: read it on a later turn, once.
    if (updateQueued_)
        return;
    updateQueued_ = true;
    Platform::MainLoop::post([weak = std::weak_ptr<GlyphCategoriesViewController *>(self_)] {
        if (const auto self = weak.lock()) {
            (*self)->updateQueued_ = false;
            // The queued mark is cleared before this test, so announcements keep queueing while
            // tracking is off; an update that falls in that time is dropped, not saved up.
            if ((*self)->tracksUpdates_)
                (*self)->updateFromNavigationModel();
        }
    });
}

// Both collection publishers end here, so a change that fires the two of them in one turn costs
// one reload.
void GlyphCategoriesViewController::collectionsDidChange()
{
    if (collectionsUpdateQueued_)
        return;
    collectionsUpdateQueued_ = true;
    Platform::MainLoop::post([weak = std::weak_ptr<GlyphCategoriesViewController *>(self_)] {
        if (const auto self = weak.lock()) {
            GlyphCategoriesViewController &controller = **self;
            // Cleared before the reload, so a change announced during it queues another one and is
            // not lost.
            controller.collectionsUpdateQueued_ = false;
            if (controller.tracksUpdates_)
                controller.reloadOutline();
        }
    });
}

// A new filter ID means the listed symbols changed and the outline is reloaded; with the same ID
// only the selected row is brought into line. Without a navigation model the ID is empty.
void GlyphCategoriesViewController::updateFromNavigationModel()
{
    ++preventSelectionPushing_;
    const std::optional<Uuid> filterID =
        navigationModel_ ? std::optional<Uuid>(navigationModel_->filteredSymbolsID()) : std::nullopt;
    if (filterID != lastFilterID_) {
        reloadOutline();
        lastFilterID_ = filterID;
    } else {
        selectRowForSidebarSelection();
    }
    --preventSelectionPushing_;
}

void GlyphCategoriesViewController::reloadOutline()
{
    // A counter and not a flag, because these calls nest: from updateFromNavigationModel() it goes
    // 1, here 2, in selectRowForSidebarSelection() 3, and pushing resumes only when the outermost
    // call brings it back to 0.
    ++preventSelectionPushing_;
    // Rows the user collapsed stay collapsed; every other row is expanded.
    std::vector<SidebarItem> collapsed;
    // A lambda cannot name itself, so it is passed to itself to walk down the tree.
    auto gather = [&](auto &self, const QModelIndex &parent) -> void {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            // Rows without children are not noted as collapsed, so a collection that gains its
            // first child in this reload comes up expanded.
            if (model_->rowCount(index) == 0)
                continue;
            // Items are kept, not indexes: an index taken before the reload need not be valid
            // after it, while an item can be looked up again.
            if (!outlineView_->isExpanded(index))
                collapsed.push_back(*model_->item(index));
            self(self, index);
        }
    };
    gather(gather, {});
    // When the model reports no change, the rows keep the expansion they have.
    if (model_->reloadIfChanged()) {
        outlineView_->expandAll();
        for (const SidebarItem &item : collapsed)
            outlineView_->collapse(model_->indexOf(item));
    }
    // Comes after the collapsing, since a row below a collapsed parent is not to be selected, and
    // before a new collection's edit, which moves the selection itself.
    selectRowForSidebarSelection();
    startEditingNewCollection();
    --preventSelectionPushing_;
}

void GlyphCategoriesViewController::selectRowForSidebarSelection()
{
    if (!navigationModel_)
        return;
    const QModelIndex index =
        model_->indexOf(SidebarItem::selectable(navigationModel_->effectiveSidebarSelection()));
    // A selection that has no row leaves the outline's own selection as it is.
    if (!index.isValid())
        return;
    // Making a row current scrolls to it, and QTreeView opens all ancestors of a row it scrolls
    // to. A row hidden in a collapsed parent is therefore left unselected, or each update would
    // undo the user's collapse.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        if (!outlineView_->isExpanded(parent))
            return;
    QItemSelectionModel *selection = outlineView_->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    // Already the only selected row: this also ends the round trip that begins when the user's own
    // selection is pushed to the model.
    if (rows.size() == 1 && rows.front() == index)
        return;
    ++preventSelectionPushing_;
    // Replaces whatever is selected: with rows A and B selected and the model at A, only A
    // remains.
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    --preventSelectionPushing_;
}

void GlyphCategoriesViewController::pushSelectionToNavigationModel()
{
    if (!navigationModel_)
        return;
    const QModelIndexList rows = outlineView_->selectionModel()->selectedRows();
    // Several selected rows, or none, have no single counterpart in the navigation model, which
    // then keeps its last selection. Multiple selection serves the collection commands alone.
    if (rows.size() != 1)
        return;
    const auto item = model_->item(rows.front());
    if (!item || !item->selection())
        return;
    // A collection's older symbol names are brought up to date before the
    // browsers read it.
    if (const auto uuid = item->collectionUUID(); uuid && collections_)
        if (const auto &load = navigationModel_->fontPickerModel().fallback()->innerLoad(); load && load->parsedFont)
            collections_->updateAliases(*uuid, *load->parsedFont);
    navigationModel_->setSidebarSelection(*item->selection());
    // Selections this class restores never get here, so they are not recorded as requests of the
    // user.
    navigationModel_->recordUserRequest({NavigationModel::UserRequest::Case::changeSidebar, {}});
}

// Opens the name editor on a collection just made. Called at the end of a reload, when the new row
// can exist, and under its guard, so the selection made here is not pushed to the navigation
// model.
void GlyphCategoriesViewController::startEditingNewCollection()
{
    if (!collections_)
        return;
    const auto uuid = collections_->newCollectionUUID();
    if (!uuid || uuid == autoEditedUUID_)
        return;
    // Remembered before the row is looked up: a collection gets one attempt even if its row is
    // missing or hidden, and later reloads do not open the editor again while the same ID is
    // reported.
    autoEditedUUID_ = uuid;
    const QModelIndex index = model_->indexOf(SidebarItem::selectable(SidebarSelection::collection(*uuid)));
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        if (!outlineView_->isExpanded(parent))
            return;
    outlineView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    outlineView_->scrollTo(index);
    outlineView_->edit(index);
}

// --- Collection commands ------------------------------------------------------

std::vector<Uuid> GlyphCategoriesViewController::targetedCollectionUUIDs() const
{
    QModelIndexList rows = outlineView_->selectionModel()->selectedRows();
    // A clicked row outside the selection stands alone; one inside it stands for the whole
    // selection. With A and B selected, a click on C gives C, a click on B gives A and B. Without
    // a clicked row the selection counts.
    if (clickedIndex_.isValid() && !rows.contains(QModelIndex(clickedIndex_)))
        rows = {QModelIndex(clickedIndex_)};
    // The selection model does not promise the rows in display order, which decides the order of
    // the commands' work and which copy is selected after duplicating.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return outlineView_->visualRect(a).top() < outlineView_->visualRect(b).top();
    });
    // Headers and other rows that are no collection are skipped, so the result can be empty though
    // rows are selected.
    std::vector<Uuid> uuids;
    for (const QModelIndex &row : rows)
        if (const auto item = model_->item(row))
            if (const auto uuid = item->collectionUUID())
                uuids.push_back(*uuid);
    return uuids;
}

// Builds the commands anew at each call: once for registration, and once for the menu, which takes
// only their names and order.
std::vector<Command> GlyphCategoriesViewController::collectionCommands()
{
    // Each acts on the targeted collections; its menu item counts them.
    auto counted = [this](std::string name, std::string title, CountedText countedTitle, void (GlyphCategoriesViewController::*act)()) {
        Command command;
        command.name = std::move(name);
        command.title = std::move(title);
        command.countedTitle = countedTitle;
        // Asked whenever the sidebar has the focus, not only by menu items.
        command.scope = Command::Scope::anyItem;
        command.rule = [this](const Command &self, ValidatedItem &item, const ValidationState &) {
            // Counted at each validation, so title and state follow the selection and the clicked
            // row of that moment.
            const std::size_t count = targetedCollectionUUIDs().size();
            if (item.isMenuItem)
                item.title = localizedCount(*self.countedTitle, "menu item", count > 0 ? count : 1);
            return count > 0;
        };
        command.action = [this, act](const CommandSender &) { (this->*act)(); };
        return command;
    };
    return {counted("duplicateCollections:", "Duplicate Collections", duplicateCollectionsTitle,
                    &GlyphCategoriesViewController::duplicateTargetedCollections),
            counted("deleteCollections:", "Delete Collections", deleteCollectionsTitle,
                    &GlyphCategoriesViewController::deleteTargetedCollections)};
}

void GlyphCategoriesViewController::registerFocusedCommands()
{
    for (Command &command : collectionCommands())
        focusedCommands_.add(std::move(command));
    // Delete acts on the collections while any is targeted; else it goes on
    // to the window (and the symbols).
    Command remove{.name = "delete:", .title = localized("Delete", "menu item"), .scope = Command::Scope::anyItem};
    // The same targets as the counted delete command, so both are available at the same times.
    remove.rule = [this](const Command &, ValidatedItem &, const ValidationState &) {
        return !targetedCollectionUUIDs().empty();
    };
    remove.action = [this](const CommandSender &) { deleteTargetedCollections(); };
    focusedCommands_.add(std::move(remove));
    // A new collection is the window's command.
    Command newCollection{.name = std::string(newCollectionCommand), .title = localized("New Collection", "menu item")};
    // Performed on the window's commands, not on this set, which would call this action again
    // without end. Without a window context nothing happens.
    newCollection.action = [this](const CommandSender &sender) {
        if (context_)
            context_->commands().perform(newCollectionCommand, sender);
    };
    focusedCommands_.add(std::move(newCollection));
    // The context menu's items carry out the sidebar's own commands.
    focusedCommands_.setSender([this](std::string_view name, const CommandSender &sender) {
        focusedCommands_.perform(name, sender);
    });
}

// Whether a command may run now, bringing the menu item up to date if one is given. Names the
// sidebar does not know are answered with true, so tryToPerform() looks the command up first.
bool GlyphCategoriesViewController::validateCollectionCommand(std::string_view action, QAction *item) const
{
    const Command *command = focusedCommands_.command(action);
    if (!command)
        return true;
    if (item) {
        focusedCommands_.validate(*item, true, ValidationState{});
        return item->isEnabled();
    }
    // Without a menu item a temporary one is validated; as it is marked as no menu item, the rule
    // leaves its title alone.
    ValidatedItem validated;
    validated.action = command->name;
    validated.isMenuItem = false;
    return focusedCommands_.validate(validated, ValidationState{});
}

void GlyphCategoriesViewController::duplicateTargetedCollections()
{
    if (!navigationModel_ || !collections_)
        return;
    std::optional<Uuid> last;
    {
        // The group ends with this block, before the new selection is set.
        CollectionChangeGroup group(*collections_);
        // The targets are worked out once, before the first copy is made, so rows that appear
        // meanwhile do not join in. Of the copies that succeed the last is selected: if A and B
        // are copied and C fails, it is B's.
        for (const Uuid &uuid : targetedCollectionUUIDs())
            if (const auto copy = collections_->duplicateCollectionID(uuid))
                last = copy;
    }
    if (last)
        selectAndAnnounce(SidebarSelection::collection(*last));
}

void GlyphCategoriesViewController::deleteTargetedCollections()
{
    if (!navigationModel_ || !collections_)
        return;
    {
        CollectionChangeGroup group(*collections_);
        // As with duplicating, the list is complete before the first removal, which may change the
        // rows it was read from.
        for (const Uuid &uuid : targetedCollectionUUIDs())
            collections_->removeCollectionID(uuid);
    }
    // The deleted collections may include the selected one, so the selection moves to a row that
    // does not depend on any collection.
    selectAndAnnounce(SidebarSelection::allCustomSymbols());
}

// The callers have checked that there is a navigation model. Only the model is set here; the
// outline's row follows through updateFromNavigationModel().
void GlyphCategoriesViewController::selectAndAnnounce(const SidebarSelection &selection)
{
    navigationModel_->setSidebarSelection(selection);
}

QMenu *GlyphCategoriesViewController::userCollectionMenu()
{
    // Made at first use and kept: it belongs to this widget and is validated afresh whenever it
    // opens.
    if (userCollectionMenu_)
        return userCollectionMenu_;
    userCollectionMenu_ = new QMenu(this);
    userCollectionMenu_->setObjectName(QStringLiteral("userCollectionMenu"));
    for (const Command &command : collectionCommands()) {
        QAction *item = focusedCommands_.makeItem(command.name, userCollectionMenu_);
        // The name travels with the item, so that showContextMenu() can find the command to
        // validate.
        item->setData(QString::fromStdString(command.name));
        userCollectionMenu_->addAction(item);
    }
    connect(userCollectionMenu_, &QMenu::aboutToShow, this,
            [this] { focusedCommands_.validate(*userCollectionMenu_, ValidationState{}); });
    return userCollectionMenu_;
}

void GlyphCategoriesViewController::showContextMenu(const QModelIndex &index, const QPoint &at)
{
    // Set before validating, because the rules count the targeted collections through it. A click
    // below the rows gives an invalid index, and the commands then act on the selection.
    setClickedIndex(index);
    QMenu *menu = userCollectionMenu();
    for (QAction *action : menu->actions())
        validateCollectionCommand(action->data().toString().toStdString(), action);
    menu->exec(at);
    // The chosen command runs before exec() returns and still sees the clicked row. Cleared
    // afterwards, so that later keyboard commands go by the selection.
    setClickedIndex({});
}

bool GlyphCategoriesViewController::tryToPerform(std::string_view action)
{
    // The sidebar's commands that apply now; others go on along the chain.
    const Command *command = focusedCommands_.command(action);
    // A command without a rule, such as the new collection one, is performed without validation.
    if (!command || (command->rule && !validateCollectionCommand(action)))
        return false;
    return focusedCommands_.perform(action);
}

// --- Drag and drop ----------------------------------------------------------------

SidebarDropValidation GlyphCategoriesViewController::validateDrop(const QMimeData &data,
                                                                  const SidebarDropTarget &proposal) const
{
    return validateSidebarDrop(data, proposal);
}

// Tries the kinds of drop in turn; a false result tells the view that the drop was not taken. A
// child index of -1 means onto the row itself, any other a gap among its children.
bool GlyphCategoriesViewController::acceptDrop(const QMimeData &data, const SidebarDropTarget &target)
{
    if (!target.item)
        return false;
    if (target.item->isAllCustomSymbols() && target.childIndex == -1) {
        // Files count only when dropped onto the custom symbols row itself; a drop without any
        // goes on to the other kinds.
        const auto files = svgFiles(data);
        if (!files.empty())
            return importDroppedTemplates(files);
    }
    if (dropCollections(data, target))
        return true;
    return dropSymbols(data, target);
}

bool GlyphCategoriesViewController::importDroppedTemplates(const std::vector<std::filesystem::path> &files)
{
    CustomSymbolImporter *importer = context_ ? context_->importer() : nullptr;
    if (!importer)
        return false;
    // The files are read off the main thread: the drop is taken, and a file
    // that does not import is reported when it has been read.
    importer->importCustomSymbols(files, false);
    return true;
}

bool GlyphCategoriesViewController::dropCollections(const QMimeData &data, const SidebarDropTarget &target)
{
    if (!navigationModel_ || !collections_ || !data.hasFormat(collectionUUIDPasteboardType().mimeType()))
        return false;
    std::optional<Uuid> parent;
    std::size_t position = 0;
    // The section's first row is the custom symbols, not a collection, so a gap's index is one
    // ahead of the collection's place: gap 3 becomes position 2, while gaps 0 and 1 both become 0.
    if (target.item->isHeader(SidebarItem::Header::library) && target.childIndex != -1) {
        position = static_cast<std::size_t>(std::max(target.childIndex, 1) - 1);
    } else if (const auto uuid = target.item->collectionUUID()) {
        parent = uuid;
        // Within a collection all children are collections, so the gap's index is used as it is. A
        // drop onto the row appends: with three children the position is 3, or 0 when the record
        // cannot be had.
        if (target.childIndex >= 0) {
            position = static_cast<std::size_t>(target.childIndex);
        } else {
            const auto record = collections_->collection(*uuid);
            position = record ? record->childCollectionUUIDs.size() : 0;
        }
    } else {
        return false;
    }
    const std::vector<Uuid> uuids = collectionUUIDs(data);
    if (uuids.empty())
        return false;
    bool moved = false;
    {
        CollectionChangeGroup group(*collections_);
        moved = collections_->moveCollectionIDs(uuids, parent, position);
    }
    if (!moved)
        return false;
    // Inside another collection the receiving parent is selected; at the top level, the first of
    // those moved.
    selectAndAnnounce(SidebarSelection::collection(parent ? *parent : uuids.front()));
    return true;
}

bool GlyphCategoriesViewController::dropSymbols(const QMimeData &data, const SidebarDropTarget &target)
{
    if (!navigationModel_ || !collections_)
        return false;
    // Only symbols this window knows are taken.
    std::vector<TskSymbol::Identifier> identifiers;
    {
        // A set, so that an identifier dropped twice counts once.
        std::unordered_set<TskSymbol::Identifier> dropped;
        for (auto &identifier : symbolIdentifiers(data))
            dropped.insert(std::move(identifier));
        if (dropped.empty())
            return false;
        // Erasing on a match both tests membership and keeps an identifier from being taken again
        // when several keys lead to it. With a and x dropped and only a known here, the result is
        // a alone.
        for (const auto &[key, symbol] : navigationModel_->symbolsByKey())
            if (symbol && dropped.erase(symbol->id()))
                identifiers.push_back(symbol->id());
    }
    if (identifiers.empty())
        return false;
    const SidebarItem &item = *target.item;
    if (item.isAllCustomSymbols()) {
        // System symbols become custom symbols, in the catalogue's order.
        std::unordered_set<TskSymbol::Identifier> system;
        // Dropped symbols of other kinds are passed over; if no system symbol is among them, the
        // drop is refused below.
        for (const auto &identifier : identifiers)
            if (identifier.kind() == TskSymbol::Identifier::Case::systemName)
                system.insert(identifier);
        std::vector<TskSymbolPtr> symbols;
        // Walks the catalogue and not the dropped identifiers, whose order is that of a hash map
        // or set.
        for (const SymbolKey &key : navigationModel_->allKeys()) {
            const auto found = navigationModel_->symbolsByKey().find(key);
            if (found == navigationModel_->symbolsByKey().end() || !found->second)
                continue;
            // The composite form is preferred where there is one, and it is its identifier that is
            // compared.
            TskSymbolPtr composite = found->second->composite();
            if (!composite)
                composite = found->second;
            if (system.erase(composite->id()))
                symbols.push_back(composite);
        }
        if (symbols.empty() || !context_ || !context_->customSymbolDuplicator())
            return false;
        context_->customSymbolDuplicator()(symbols);
        return true;
    }
    // Adds to the symbols a collection already has; nothing is removed. Used for an existing
    // collection and for a new one alike.
    auto collect = [&identifiers](UserSymbolCollection &record) {
        record.symbolIDs.insert(identifiers.begin(), identifiers.end());
    };
    if (const auto uuid = item.collectionUUID()) {
        // A change that fails is shown to the user as well as refused, unlike the other refusals
        // here.
        if (collections_->modifyCollection(*uuid, collect))
            return true;
        showCollectionReadAlert(this);
        return false;
    }
    // A new collection is made only in a gap below the custom symbols row: onto the header (-1) or
    // above that row (0) is refused.
    if (!item.isHeader(SidebarItem::Header::library) || target.childIndex <= 0)
        return false;
    std::optional<Uuid> made;
    {
        CollectionChangeGroup group(*collections_);
        UserSymbolCollection record(collections_->newCollectionName());
        collect(record);
        // "Custom Symbols" is the section's first row: a gap's index counts it.
        made = collections_->insertCollection(record, {static_cast<std::size_t>(target.childIndex - 1)});
        if (!made)
            return false;
    }
    selectAndAnnounce(SidebarSelection::collection(*made));
    return true;
}

} // namespace Tessary
