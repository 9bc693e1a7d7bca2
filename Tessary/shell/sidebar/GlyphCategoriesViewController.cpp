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

// --- The rows ------------------------------------------------------------------

struct SidebarOutlineModel::Node {
    std::optional<SidebarItem> item; // none for the invisible root
    Node *parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;

    Node &add(SidebarItem child)
    {
        auto node = std::make_unique<Node>();
        node->item = std::move(child);
        node->parent = this;
        node->row = static_cast<int>(children.size());
        children.push_back(std::move(node));
        return *children.back();
    }
    bool sameShape(const Node &other) const
    {
        if (item != other.item || children.size() != other.children.size())
            return false;
        for (std::size_t index = 0; index < children.size(); ++index)
            if (!children[index]->sameShape(*other.children[index]))
                return false;
        return true;
    }
    const Node *find(const SidebarItem &wanted) const
    {
        if (item == wanted)
            return this;
        for (const auto &child : children)
            if (const Node *found = child->find(wanted))
                return found;
        return nullptr;
    }
};

SidebarOutlineModel::SidebarOutlineModel(std::shared_ptr<NavigationModel> navigationModel,
                                         std::shared_ptr<UserSymbolCollectionsManager> collections, QObject *parent)
    : QAbstractItemModel(parent), navigationModel_(std::move(navigationModel)), collections_(std::move(collections))
{
    root_ = build();
    if (collections_)
        nameSink_ = collections_->collectionDidChange().sink([this](const Uuid &uuid) {
            const QModelIndex changed = indexOf(SidebarItem::selectable(SidebarSelection::collection(uuid)));
            if (changed.isValid())
                emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
        });
}

SidebarOutlineModel::~SidebarOutlineModel() = default;

std::vector<TessaryShared::SymbolCategory> SidebarOutlineModel::categories() const
{
    if (!navigationModel_)
        return {};
    const auto &fallback = navigationModel_->fontPickerModel().fallback();
    if (!fallback || !fallback->hasLoaded())
        return {};
    const auto &load = fallback->innerLoad();
    if (!load || !load->parsedFont)
        return {};
    return load->parsedFont->systemMetadataStore().categories();
}

std::unique_ptr<SidebarOutlineModel::Node> SidebarOutlineModel::build() const
{
    auto root = std::make_unique<Node>();
    Node &system = root->add(SidebarItem::header(SidebarItem::Header::systemSymbols));
    for (const auto &category : categories())
        system.add(SidebarItem::selectable(SidebarSelection::systemCategory(category.key.rawValue)));
    Node &library = root->add(SidebarItem::header(SidebarItem::Header::library));
    library.add(SidebarItem::selectable(SidebarSelection::allCustomSymbols()));
    if (!navigationModel_ || !collections_)
        return root;
    // Each collection once, at its first place depth first.
    std::unordered_set<Uuid> placed;
    auto addCollections = [&](auto &self, Node &parent, const std::vector<Uuid> &uuids) -> void {
        for (const Uuid &uuid : uuids) {
            if (!placed.insert(uuid).second)
                continue;
            Node &node = parent.add(SidebarItem::selectable(SidebarSelection::collection(uuid)));
            if (const auto record = collections_->collection(uuid))
                self(self, node, record->childCollectionUUIDs);
        }
    };
    addCollections(addCollections, library, collections_->rootCollectionIDs());
    return root;
}

std::vector<SidebarItem> SidebarOutlineModel::children(const std::optional<SidebarItem> &item) const
{
    const Node *parent = item ? root_->find(*item) : root_.get();
    std::vector<SidebarItem> items;
    if (parent)
        for (const auto &child : parent->children)
            items.push_back(*child->item);
    return items;
}

bool SidebarOutlineModel::reloadIfChanged()
{
    auto fresh = build();
    if (fresh->sameShape(*root_))
        return false;
    beginResetModel();
    root_ = std::move(fresh);
    endResetModel();
    return true;
}

void SidebarOutlineModel::reload()
{
    beginResetModel();
    root_ = build();
    endResetModel();
}

const SidebarOutlineModel::Node *SidebarOutlineModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<const Node *>(index.internalPointer()) : root_.get();
}

std::optional<SidebarItem> SidebarOutlineModel::item(const QModelIndex &index) const
{
    return index.isValid() ? node(index)->item : std::nullopt;
}

QModelIndex SidebarOutlineModel::indexOf(const Node &found) const
{
    if (!found.parent)
        return {};
    return createIndex(found.row, 0, const_cast<Node *>(&found));
}

QModelIndex SidebarOutlineModel::indexOf(const SidebarItem &wanted) const
{
    const Node *found = root_->find(wanted);
    return found ? indexOf(*found) : QModelIndex();
}

std::string SidebarOutlineModel::title(const SidebarItem &item) const
{
    if (item.isHeader(SidebarItem::Header::systemSymbols))
        return localized("Tessary", "Categories header section title in sidebar");
    if (item.isHeader(SidebarItem::Header::library))
        return localized("Library", "Library header section title in sidebar");
    if (const auto uuid = item.collectionUUID()) {
        const auto record = collections_ ? collections_->collection(*uuid) : std::nullopt;
        if (!record)
            return localized("Unknown Collection", "placeholder if a collection's name can't be loaded (which should "
                                                   "hopefully never happen)");
        return record->displayName;
    }
    return navigationModel_ ? navigationModel_->title(*item.selection()) : std::string();
}

std::optional<std::string> SidebarOutlineModel::acceptedName(const Uuid &uuid, const std::string &text) const
{
    const std::string name = normalizedCollectionName(text);
    if (name.empty() || !collections_)
        return std::nullopt;
    const auto path = collections_->collectionIDPath(uuid);
    if (!path)
        return name;
    // The collection is its own sibling: its unchanged name is refused too.
    for (const Uuid &sibling : collections_->siblingCollections(IndexPath(path->begin(), path->end() - 1)))
        if (const auto record = collections_->collection(sibling); record && record->displayName == name)
            return std::nullopt;
    return name;
}

QModelIndex SidebarOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *owner = node(parent);
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= owner->children.size())
        return {};
    return createIndex(row, 0, owner->children[row].get());
}

QModelIndex SidebarOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const Node *owner = node(child)->parent;
    return owner ? indexOf(*owner) : QModelIndex();
}

int SidebarOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(node(parent)->children.size());
}

int SidebarOutlineModel::columnCount(const QModelIndex &) const { return 1; }

QIcon SidebarOutlineModel::standardIcon(QStyle::StandardPixmap which) const
{
    // The style makes the icon anew at every call, and the rows ask at every layout.
    QStyle *style = QApplication::style();
    if (style != iconStyle_) {
        standardIcons_.clear();
        iconStyle_ = style;
    }
    const auto [at, added] = standardIcons_.try_emplace(which);
    if (added)
        at->second = style->standardIcon(which);
    return at->second;
}

QVariant SidebarOutlineModel::data(const QModelIndex &index, int role) const
{
    const auto shown = item(index);
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return QString::fromStdString(title(*shown));
    case Qt::FontRole:
        if (!shown->selection()) {
            QFont font = QApplication::font();
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::DecorationRole: {
        const SidebarSelection *selection = shown->selection();
        if (!selection)
            return {};
        switch (selection->kind()) {
        case SidebarSelection::Case::collectionUUID:
            return standardIcon(QStyle::SP_DirIcon);
        case SidebarSelection::Case::customCategoryKey:
            return standardIcon(QStyle::SP_FileDialogListView);
        case SidebarSelection::Case::systemCategoryKey:
            break;
        }
        for (const auto &category : categories()) {
            if (category.key.rawValue != *selection->key())
                continue;
            const auto image = category.imagePath(false);
            if (!image)
                break;
            // The inverse image serves a dark appearance always, a light one
            // on a selected row.
            const auto inverse = category.imagePath(true);
            const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
            QIcon icon(QString::fromStdString((dark && inverse ? *inverse : *image).string()));
            if (inverse)
                icon.addFile(QString::fromStdString(inverse->string()), {}, QIcon::Selected);
            return icon;
        }
        return standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    default:
        return {};
    }
}

bool SidebarOutlineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const auto edited = item(index);
    const auto uuid = edited ? edited->collectionUUID() : std::nullopt;
    if (role != Qt::EditRole || !uuid || !collections_)
        return false;
    const auto name = acceptedName(*uuid, value.toString().toStdString());
    if (!name)
        return false;
    return collections_->modifyCollection(*uuid, [&name](UserSymbolCollection &record) { record.displayName = *name; });
}

Qt::ItemFlags SidebarOutlineModel::flags(const QModelIndex &index) const
{
    const auto shown = item(index);
    if (!shown)
        return Qt::ItemIsDropEnabled;
    if (!shown->selection())
        return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (shown->collectionUUID())
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return flags;
}

QStringList SidebarOutlineModel::mimeTypes() const
{
    return {symbolIdentifierPasteboardType().mimeType(), collectionUUIDPasteboardType().mimeType(),
            QStringLiteral("text/uri-list")};
}

QMimeData *SidebarOutlineModel::mimeData(const QModelIndexList &indexes) const
{
    // Collections only; in the order of the rows.
    QModelIndexList sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Uuid> uuids;
    for (const QModelIndex &index : sorted)
        if (const auto shown = item(index))
            if (const auto uuid = shown->collectionUUID())
                uuids.push_back(*uuid);
    if (uuids.empty())
        return nullptr;
    auto *data = new QMimeData;
    writeCollectionUUIDs(*data, uuids);
    return data;
}

Qt::DropActions SidebarOutlineModel::supportedDragActions() const { return Qt::MoveAction; }

Qt::DropActions SidebarOutlineModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

// --- The outline view ------------------------------------------------------------

CategoriesOutlineView::CategoriesOutlineView(GlyphCategoriesViewController &controller, QWidget *parent)
    : QTreeView(parent), controller_(controller)
{
}

void CategoriesOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab) {
        event->ignore();
        focusNextChild();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CategoriesOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    controller_.setClickedIndex(indexAt(event->pos()));
    QMenu *menu = controller_.userCollectionMenu();
    for (QAction *action : menu->actions())
        controller_.validateCollectionCommand(action->data().toString().toStdString(), action);
    menu->exec(event->globalPos());
    controller_.setClickedIndex({});
}

SidebarDropTarget CategoriesOutlineView::proposedDrop(const QPoint &position) const
{
    const auto &model = controller_.outlineModel();
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) {
        // Below the last row: the end of the "Library" section.
        const SidebarItem library = SidebarItem::header(SidebarItem::Header::library);
        return {library, model.rowCount(model.indexOf(library))};
    }
    const SidebarItem item = *model.item(index);
    const QRect rect = visualRect(index);
    const int band = std::max(2, rect.height() / 4);
    if (!item.selection())
        return {item, position.y() >= rect.center().y() ? 0 : -1};
    const std::optional<SidebarItem> parent = model.item(index.parent());
    if (position.y() < rect.top() + band)
        return {parent, index.row()};
    if (position.y() >= rect.bottom() - band) {
        if (isExpanded(index) && model.rowCount(index) > 0)
            return {item, 0};
        return {parent, index.row() + 1};
    }
    return {item, -1};
}

void CategoriesOutlineView::setDropTarget(std::optional<SidebarDropTarget> target)
{
    if (target == dropTarget_)
        return;
    dropTarget_ = std::move(target);
    viewport()->update();
}

void CategoriesOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag of something the sidebar reads is followed over every row, so
    // that it can land once it reaches a row that takes it.
    const QMimeData &data = *event->mimeData();
    const QStringList types = controller_.outlineModel().mimeTypes();
    if (std::none_of(types.begin(), types.end(), [&data](const QString &type) { return data.hasFormat(type); })) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const auto validation = controller_.validateDrop(data, proposedDrop(event->position().toPoint()));
    setDropTarget(validation.operation == SidebarDragOperation::none ? std::nullopt
                                                                     : std::optional(validation.target));
}

void CategoriesOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    const auto validation = controller_.validateDrop(*event->mimeData(), proposedDrop(event->position().toPoint()));
    if (validation.operation == SidebarDragOperation::none) {
        setDropTarget(std::nullopt);
        event->ignore();
        return;
    }
    setDropTarget(validation.target);
    event->setDropAction(validation.operation == SidebarDragOperation::move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void CategoriesOutlineView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTarget(std::nullopt);
    QTreeView::dragLeaveEvent(event);
}

void CategoriesOutlineView::dropEvent(QDropEvent *event)
{
    setDropTarget(std::nullopt);
    const auto validation = controller_.validateDrop(*event->mimeData(), proposedDrop(event->position().toPoint()));
    if (validation.operation == SidebarDragOperation::none ||
        !controller_.acceptDrop(*event->mimeData(), validation.target)) {
        event->ignore();
        return;
    }
    // The sidebar has made the change itself: the drag's source removes nothing.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CategoriesOutlineView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!dropTarget_ || !dropTarget_->item)
        return;
    const auto &model = controller_.outlineModel();
    const QModelIndex item = model.indexOf(*dropTarget_->item);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    if (dropTarget_->childIndex < 0) {
        if (item.isValid())
            painter.drawRoundedRect(visualRect(item).adjusted(1, 1, -2, -2), 4, 4);
        return;
    }
    const int count = model.rowCount(item);
    int y = 0;
    if (dropTarget_->childIndex < count)
        y = visualRect(model.index(dropTarget_->childIndex, 0, item)).top();
    else if (count > 0)
        y = visualRect(model.index(count - 1, 0, item)).bottom() + 1;
    else
        y = visualRect(item).bottom() + 1;
    painter.drawLine(QPoint(indentation(), y), QPoint(viewport()->width() - 4, y));
}

// --- The controller --------------------------------------------------------------

GlyphCategoriesViewController::GlyphCategoriesViewController(std::shared_ptr<NavigationModel> navigationModel,
                                                             std::shared_ptr<UserSymbolCollectionsManager> collections,
                                                             QWidget *parent)
    : QWidget(parent), navigationModel_(std::move(navigationModel)), collections_(std::move(collections))
{
    registerFocusedCommands();
    setObjectName(QStringLiteral("categoriesSidebarController"));
    model_ = new SidebarOutlineModel(navigationModel_, collections_, this);
    outlineView_ = new CategoriesOutlineView(*this, this);
    outlineView_->setObjectName(QStringLiteral("categoriesOutline"));
    outlineView_->setModel(model_);
    outlineView_->setHeaderHidden(true);
    outlineView_->setRootIsDecorated(true);
    outlineView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    outlineView_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    outlineView_->setDragDropMode(QAbstractItemView::DragDrop);
    outlineView_->setDragEnabled(true);
    outlineView_->setAcceptDrops(true);
    outlineView_->setDropIndicatorShown(false);
    outlineView_->setFrameShape(QFrame::NoFrame);
    outlineView_->expandAll();

    addCollectionButton_ = new QToolButton(this);
    addCollectionButton_->setObjectName(QStringLiteral("addCollectionButton"));
    addCollectionButton_->setText(QStringLiteral("+"));
    addCollectionButton_->setToolTip(QString::fromStdString(localized("New Collection", "add collection button")));
    addCollectionButton_->setAutoRaise(true);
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
    updateFromNavigationModel();
}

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
            if ((*self)->tracksUpdates_)
                (*self)->updateFromNavigationModel();
        }
    });
}

void GlyphCategoriesViewController::collectionsDidChange()
{
    if (collectionsUpdateQueued_)
        return;
    collectionsUpdateQueued_ = true;
    Platform::MainLoop::post([weak = std::weak_ptr<GlyphCategoriesViewController *>(self_)] {
        if (const auto self = weak.lock()) {
            GlyphCategoriesViewController &controller = **self;
            controller.collectionsUpdateQueued_ = false;
            if (controller.tracksUpdates_)
                controller.reloadOutline();
        }
    });
}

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
    ++preventSelectionPushing_;
    // Rows the user collapsed stay collapsed; every other row is expanded.
    std::vector<SidebarItem> collapsed;
    auto gather = [&](auto &self, const QModelIndex &parent) -> void {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            if (model_->rowCount(index) == 0)
                continue;
            if (!outlineView_->isExpanded(index))
                collapsed.push_back(*model_->item(index));
            self(self, index);
        }
    };
    gather(gather, {});
    if (model_->reloadIfChanged()) {
        outlineView_->expandAll();
        for (const SidebarItem &item : collapsed)
            outlineView_->collapse(model_->indexOf(item));
    }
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
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        if (!outlineView_->isExpanded(parent))
            return;
    QItemSelectionModel *selection = outlineView_->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() == 1 && rows.front() == index)
        return;
    ++preventSelectionPushing_;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    --preventSelectionPushing_;
}

void GlyphCategoriesViewController::pushSelectionToNavigationModel()
{
    if (!navigationModel_)
        return;
    const QModelIndexList rows = outlineView_->selectionModel()->selectedRows();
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
    navigationModel_->recordUserRequest({NavigationModel::UserRequest::Case::changeSidebar, {}});
}

void GlyphCategoriesViewController::startEditingNewCollection()
{
    if (!collections_)
        return;
    const auto uuid = collections_->newCollectionUUID();
    if (!uuid || uuid == autoEditedUUID_)
        return;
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
    if (clickedIndex_.isValid() && !rows.contains(QModelIndex(clickedIndex_)))
        rows = {QModelIndex(clickedIndex_)};
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return outlineView_->visualRect(a).top() < outlineView_->visualRect(b).top();
    });
    std::vector<Uuid> uuids;
    for (const QModelIndex &row : rows)
        if (const auto item = model_->item(row))
            if (const auto uuid = item->collectionUUID())
                uuids.push_back(*uuid);
    return uuids;
}

std::vector<Command> GlyphCategoriesViewController::collectionCommands()
{
    // Each acts on the targeted collections; its menu item counts them.
    auto counted = [this](std::string name, std::string title, CountedText countedTitle, void (GlyphCategoriesViewController::*act)()) {
        Command command;
        command.name = std::move(name);
        command.title = std::move(title);
        command.countedTitle = countedTitle;
        command.rule = [this](const Command &self, ValidatedItem &item, const ValidationState &) {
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
    Command remove{.name = "delete:", .title = localized("Delete", "menu item")};
    remove.rule = [this](const Command &, ValidatedItem &, const ValidationState &) {
        return !targetedCollectionUUIDs().empty();
    };
    remove.action = [this](const CommandSender &) { deleteTargetedCollections(); };
    focusedCommands_.add(std::move(remove));
    // A new collection is the window's command.
    Command newCollection{.name = std::string(newCollectionCommand), .title = localized("New Collection", "menu item")};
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

bool GlyphCategoriesViewController::validateCollectionCommand(std::string_view action, QAction *item) const
{
    const Command *command = focusedCommands_.command(action);
    if (!command)
        return true;
    if (item) {
        focusedCommands_.validate(*item, true, ValidationState{});
        return item->isEnabled();
    }
    ValidatedItem validated{.action = command->name, .isMenuItem = false};
    return focusedCommands_.validate(validated, ValidationState{});
}

void GlyphCategoriesViewController::duplicateTargetedCollections()
{
    if (!navigationModel_ || !collections_)
        return;
    std::optional<Uuid> last;
    {
        CollectionChangeGroup group(*collections_);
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
        for (const Uuid &uuid : targetedCollectionUUIDs())
            collections_->removeCollectionID(uuid);
    }
    selectAndAnnounce(SidebarSelection::allCustomSymbols());
}

void GlyphCategoriesViewController::selectAndAnnounce(const SidebarSelection &selection)
{
    navigationModel_->setSidebarSelection(selection);
}

QMenu *GlyphCategoriesViewController::userCollectionMenu()
{
    if (userCollectionMenu_)
        return userCollectionMenu_;
    userCollectionMenu_ = new QMenu(this);
    userCollectionMenu_->setObjectName(QStringLiteral("userCollectionMenu"));
    for (const Command &command : collectionCommands()) {
        QAction *item = focusedCommands_.makeItem(command.name, userCollectionMenu_);
        item->setData(QString::fromStdString(command.name));
        userCollectionMenu_->addAction(item);
    }
    connect(userCollectionMenu_, &QMenu::aboutToShow, this,
            [this] { focusedCommands_.validate(*userCollectionMenu_, ValidationState{}); });
    return userCollectionMenu_;
}

bool GlyphCategoriesViewController::tryToPerform(std::string_view action)
{
    // The sidebar's commands that apply now; others go on along the chain.
    const Command *command = focusedCommands_.command(action);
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

bool GlyphCategoriesViewController::acceptDrop(const QMimeData &data, const SidebarDropTarget &target)
{
    if (!target.item)
        return false;
    if (target.item->isAllCustomSymbols() && target.childIndex == -1) {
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
    // The drop is taken when a symbol came of it.
    CustomSymbolManager &library = context_->customSymbols();
    const std::size_t before = library.knownUUIDs().size();
    importer->importCustomSymbols(files, false);
    return library.knownUUIDs().size() > before;
}

bool GlyphCategoriesViewController::dropCollections(const QMimeData &data, const SidebarDropTarget &target)
{
    if (!navigationModel_ || !collections_ || !data.hasFormat(collectionUUIDPasteboardType().mimeType()))
        return false;
    std::optional<Uuid> parent;
    std::size_t position = 0;
    if (target.item->isHeader(SidebarItem::Header::library) && target.childIndex != -1) {
        position = static_cast<std::size_t>(std::max(target.childIndex, 1) - 1);
    } else if (const auto uuid = target.item->collectionUUID()) {
        parent = uuid;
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
        std::unordered_set<TskSymbol::Identifier> dropped;
        for (auto &identifier : symbolIdentifiers(data))
            dropped.insert(std::move(identifier));
        if (dropped.empty())
            return false;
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
        for (const auto &identifier : identifiers)
            if (identifier.kind() == TskSymbol::Identifier::Case::systemName)
                system.insert(identifier);
        std::vector<TskSymbolPtr> symbols;
        for (const SymbolKey &key : navigationModel_->allKeys()) {
            const auto found = navigationModel_->symbolsByKey().find(key);
            if (found == navigationModel_->symbolsByKey().end() || !found->second)
                continue;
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
    auto collect = [&identifiers](UserSymbolCollection &record) {
        record.symbolIDs.insert(identifiers.begin(), identifiers.end());
    };
    if (const auto uuid = item.collectionUUID()) {
        if (collections_->modifyCollection(*uuid, collect))
            return true;
        showCollectionReadAlert(this);
        return false;
    }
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
