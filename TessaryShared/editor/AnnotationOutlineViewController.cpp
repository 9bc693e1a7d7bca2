/*
 * Shows the layer tree as an outline and turns picks, keys, menu commands and drags into changes
 * of the model. New contents are read once into a shared snapshot; then the items are either
 * rebuilt or kept, with only their row widgets refreshed. Items carry their id, kind and subpath
 * number as data, and a widget is made for an item once it comes into view. Selection runs both
 * ways between view and model, so updatingSelection_ marks the view's own changes and revealed_
 * keeps the selection last brought into view.
 */
#include "TessaryShared/editor/AnnotationOutlineViewController.h"

#include "TessaryShared/editor/EditorImages.h"
#include "TessaryShared/editor/OutlineCommands.h"
#include "TessaryShared/editor/OutlineDrops.h"
#include "TessaryShared/views/LocalizedText.h"
#include "TessaryShared/views/PopoverPlacement.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace TessaryShared {

namespace {

// The subpath cell's thumbnail is 40 high with a margin of 2 above and below, which makes 44. A
// change to either belongs here too.
constexpr int subpathRowHeight = 44;
constexpr int groupRowHeight = 28;

QString text(const char *key, const char *comment) { return frameworkText(key, comment); }

// Whether rows made for one and for the other show the same controls.
bool makeTheSameRows(const AnnotationListContents &a, const AnnotationListContents &b)
{
    // A cell hands these settings to its form when it is built, and refresh does not pass them
    // again. A setting that changes what a row shows has to be compared here, or rows already made
    // would keep the old controls.
    return a.handler.controlsMode() == b.handler.controlsMode()
           && a.handler.selectableColorNames() == b.handler.selectableColorNames()
           && a.handler.showAdvancedOptions() == b.handler.showAdvancedOptions()
           && a.showVariableRenderingControls == b.showVariableRenderingControls
           && a.differentiateWithoutColor == b.differentiateWithoutColor;
}

} // namespace

// Indices count from zero and titles from one, so index 0 is shown as number 1.
QString subpathTitle(SubpathIndex index)
{
    //: table row title for subpaths in annotation view
    return text("Subpath %1", "table row title for subpaths in annotation view").arg(index.rawValue + 1);
}

// --- LayerOutlineCell ----------------------------------------------------------------------

LayerOutlineCell::LayerOutlineCell(const AnnotationListContents &contents, std::string nodeID, bool isSelected, QWidget *parent)
    : QWidget(parent), nodeID_(std::move(nodeID)), isSelected_(isSelected)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    thumbnail_ = new SymbolThumbnailView(this);
    thumbnail_->setMaximumWidth(60);
    thumbnail_->setMinimumWidth(60);
    layout->addWidget(thumbnail_);
    auto *column = new QVBoxLayout;
    column->addStretch();
    form_ = new LayerForm(contents.handler, contents.editorContext(nodeID_, isSelected), contents.differentiateWithoutColor,
                          this);
    column->addWidget(form_);
    column->addStretch();
    layout->addLayout(column, 1);
    // isSelected_ already has its value here, so this call skips the selection branch; the form
    // got its selected state through the editor context.
    refresh(contents, isSelected);
}

void LayerOutlineCell::refresh(const AnnotationListContents &contents, bool isSelected)
{
    const std::optional<ConstructedShape> shape = contents.constructedShape(nodeID_);
    // When the id yields no shape, the thumbnail gets an empty set of subpaths, so it does not go
    // on showing the shape from the last refresh.
    thumbnail_->configure(contents.provider, shape.value_or(ConstructedShape::subpathIndices({})), isSelected);
    if (isSelected != isSelected_) {
        isSelected_ = isSelected;
        form_->setSelected(isSelected);
    }
    form_->reread();
}

// --- SubpathOutlineCell ----------------------------------------------------------------------

SubpathOutlineCell::SubpathOutlineCell(const AnnotationListContents &contents, std::string layerID, SubpathIndex index,
                       bool isSelected, QWidget *parent)
    : QWidget(parent), layerID_(std::move(layerID)), index_(index), contents_(contents)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    thumbnail_ = new SymbolThumbnailView(this);
    thumbnail_->setFixedSize(60, 40);
    layout->addWidget(thumbnail_);
    inclusion_ = new QCheckBox(this);
    layout->addWidget(inclusion_);
    title_ = new QLabel(subpathTitle(index), this);
    layout->addWidget(title_);
    layout->addStretch();
    // The clicked signal comes from the user's clicks and not from setChecked, and it carries the
    // new state of the box. The write goes through contents_, which every refresh replaces, so it
    // uses the latest bindings.
    connect(inclusion_, &QCheckBox::clicked, this, [this](bool included) {
        setSubpathInclusion(contents_, layerID_, index_, included); // the one setter: drops changed layers' guides
    });
    refresh(contents, isSelected);
}

void SubpathOutlineCell::refresh(const AnnotationListContents &contents, bool isSelected)
{
    contents_ = contents;
    thumbnail_->configure(contents.provider, index_, isSelected);
    // Showing the tree's state is not an edit, so the box stays silent until this function
    // returns.
    QSignalBlocker block(inclusion_);
    inclusion_->setChecked(contents.shownTree().subpathIndexIsIncluded(index_, layerID_));
    QPalette colours = title_->palette();
    // Both colours come from the cell's palette and not from the title's. The title's own text
    // colour may still be the highlighted one from an earlier refresh, and a deselected row could
    // not get its plain colour back from it.
    colours.setColor(QPalette::WindowText, isSelected ? palette().color(QPalette::HighlightedText)
                                                      : palette().color(QPalette::WindowText));
    title_->setPalette(colours);
}

// --- GroupRow --------------------------------------------------------------------------

GroupRow::GroupRow(Binding<UnifiedLayerTree> layerTree, std::string groupID, QWidget *parent)
    : QWidget(parent), layerTree_(std::move(layerTree)), groupID_(std::move(groupID))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    auto *folder = new QLabel(this);
    folder->setPixmap(EditorImages::pixmap("folder.fill", {16, 16}, palette().color(QPalette::WindowText),
                                           devicePixelRatioF()));
    layout->addWidget(folder);
    // The text is only a start value: updateFromModel at the end of the constructor puts the
    // stored name in its place if the group is found.
    name_ = new QLineEdit(QStringLiteral("Group"), this);
    name_->setFrame(false);
    layout->addWidget(name_, 1);
    button_ = new QToolButton(this);
    button_->setAutoRaise(true);
    button_->setIcon(EditorImages::icon("ellipsis.circle", {16, 16}, palette().color(QPalette::ButtonText)));
    layout->addWidget(button_);

    // Qt::Popup makes the frame a window of its own that closes on a click outside it, while the
    // parent still deletes it together with the row.
    popover_ = new QFrame(this, Qt::Popup);
    popover_->setFrameShape(QFrame::StyledPanel);
    auto *popLayout = new QVBoxLayout(popover_);
    together_ = new QCheckBox(text("Animate sublayers together",
                                   "Checkbox title for whether or not a layer group runs all of its children's "
                                   "animations simultaneously"),
                              popover_);
    popLayout->addWidget(together_);

    name_->installEventFilter(this);
    // editingFinished comes on Return and again when the field loses the focus. The second call
    // finds the name already stored, and rename returns without a write.
    connect(name_, &QLineEdit::editingFinished, this, &GroupRow::rename);
    connect(button_, &QToolButton::clicked, this, &GroupRow::togglePopover);
    connect(together_, &QCheckBox::clicked, this, &GroupRow::toggleAnimateTogether);
    updateFromModel();
}

void GroupRow::updateFromModel()
{
    const std::optional<LayerGroup> group = layerTree_.get().group(groupID_);
    if (!group)
        return;
    // A refresh may come while the user is typing, and it must not replace the unfinished text.
    // The check box has no such state and is set each time.
    if (!name_->hasFocus())
        name_->setText(QString::fromStdString(group->name));
    QSignalBlocker block(together_);
    together_->setChecked(group->animateTogether);
}

bool GroupRow::eventFilter(QObject *watched, QEvent *event)
{
    // The key comes first as a ShortcutOverride, where accepting it keeps a shortcut from taking
    // it, and then as a KeyPress, which ends the edit. The filter sees both before the field does.
    // Escape with Shift or Control passes through; the keypad flag alone does not matter.
    if (watched == name_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier)) {
            key->accept();
            if (event->type() == QEvent::KeyPress) {
                // The edit is dropped: the field shows the stored name again
                // before it loses the focus, so ending the edit renames nothing.
                if (const std::optional<LayerGroup> group = layerTree_.get().group(groupID_))
                    name_->setText(QString::fromStdString(group->name));
                name_->clearFocus();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GroupRow::rename()
{
    // The change is made on a fresh copy of the whole tree, which is then set back as one value.
    // Reading at this moment, and not from a snapshot, keeps edits made elsewhere since the last
    // refresh.
    UnifiedLayerTree tree = layerTree_.get();
    std::optional<LayerGroup> group = tree.group(groupID_);
    const std::string name = name_->text().toStdString();
    if (!group || group->name == name)
        return;
    group->name = name; // an empty name is stored as it is
    tree.setGroup(groupID_, std::move(group));
    layerTree_.set(std::move(tree));
}

void GroupRow::toggleAnimateTogether()
{
    // The click has already flipped the box by itself. Should box and tree have differed, the
    // tree's value decides, and the next updateFromModel brings the box into line.
    UnifiedLayerTree tree = layerTree_.get();
    std::optional<LayerGroup> group = tree.group(groupID_);
    if (!group)
        return;
    group->animateTogether = !group->animateTogether; // from the tree, not from the check box
    tree.setGroup(groupID_, std::move(group));
    layerTree_.set(std::move(tree));
}

void GroupRow::togglePopover()
{
    if (popover_->isVisible()) {
        popover_->hide();
        return;
    }
    showPopover(*popover_, *button_);
}

// --- AnnotationOutlineViewController ------------------------------------------------------------------------

AnnotationOutlineViewController::AnnotationOutlineViewController(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Groups are 28 high and subpaths 44, so the view may not take one row's height for all of
    // them.
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Scrolling brings items into view that have no widget yet.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { materializeVisibleRows(); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        expanded_.insert(item->data(0, idRole).toString().toStdString());
        // A layer gets its subpath rows when it is first opened. They stay when it closes, so the
        // test for no children prevents a second set. New items start unselected, and the model's
        // selection is put on them right after.
        if (RowKind(item->data(0, kindRole).toInt()) == RowKind::layer && item->childCount() == 0) {
            addSubpathRows(item);
            selectFromModel();
        }
        materializeVisibleRows();
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        expanded_.erase(item->data(0, idRole).toString().toStdString());
        materializeVisibleRows(); // the rows below move up into view
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Selection changes made by rebuild and selectFromModel come through here too, and writing
        // those back would overwrite the model with a half-finished state. The rows are refreshed
        // in either case, because their look follows the items' selected state.
        if (!updatingSelection_)
            writeSelection();
        refreshRows();
    });
}

// Lists the nodes below the root in pre-order with their kind and parent, which is enough to
// notice one added, removed, moved or changed in kind. Names and layer settings are left out on
// purpose: a renamed group gives an equal list, and its row is refreshed in place.
std::vector<AnnotationOutlineViewController::NodeEntry> AnnotationOutlineViewController::structureOf(const UnifiedLayerTree &tree) const
{
    std::vector<NodeEntry> result;
    tree.tree.preOrder(tree.rootID(), [&](const std::string &id) {
        const auto *node = tree.tree.findContent(id);
        if (!node || id == tree.rootID())
            return true;
        NodeEntry entry{id, RowKind::group, tree.tree.parent(id).value_or("")};
        if (std::holds_alternative<Layer<UnifiedLayerInfo>>(*node)) {
            entry.kind = RowKind::layer;
        } else if (std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node)) {
            entry.kind = RowKind::shapeGroup;
        }
        result.push_back(std::move(entry));
        return true;
    });
    return result;
}

void AnnotationOutlineViewController::setContents(AnnotationListContents contents)
{
    // The id is remembered once its group has been opened. Later contents with the same id do not
    // count as new, so a user who closes the group finds it still closed after the next refresh.
    const bool newGroup = contents.lastCreatedGroupID && contents.lastCreatedGroupID != expandedGroupID_;
    // Rows made for other controls (another rendering mode, say) are made anew.
    const bool otherControls = !contents_ || !makeTheSameRows(*contents_, contents);
    // The comparison of controls needs the old contents, so they are replaced only after it.
    contents_ = std::move(contents);
    // The snapshot object stays and only its tree is exchanged. Cells and contexts made earlier
    // hold the same pointer and therefore see the new tree without being built again.
    snapshot_->tree = contents_->layerTree(); // the one read of this refresh
    contents_->snapshot = snapshot_;
    const UnifiedLayerTree &tree = *snapshot_->tree;
    if (newGroup) {
        expanded_.insert(*contents_->lastCreatedGroupID);
        expandedGroupID_ = contents_->lastCreatedGroupID;
    }
    // Another symbol: its groups open (those reached through groups only);
    // the same symbol again keeps what the user opened and closed.
    const bool newSymbol = contents_->provider.get() != shownSymbol_;
    // Symbols are told apart by address. The old contents kept the old symbol alive until the new
    // one existed, so the two cannot have shared an address.
    if (newSymbol) {
        shownSymbol_ = contents_->provider.get();
        expandGroups(tree, tree.rootID());
    }
    std::vector<NodeEntry> structure = structureOf(tree);
    const std::size_t subpathCount = symbolSubpathCount(*contents_);
    // A rebuild throws away every row widget, along with a name being edited, so it is kept for
    // changes the existing items cannot show. A different subpath count is one of them, since open
    // layers have a row for each subpath.
    if (structure != structure_ || subpathCount != subpathCount_ || topLevelItemCount() == 0 || newGroup
        || newSymbol || otherControls) {
        structure_ = std::move(structure);
        // This has to be stored before the rebuild, because addSubpathRows takes the number of
        // rows from it.
        subpathCount_ = subpathCount;
        rebuild(tree);
    } else {
        // The selection goes first, because the cells read their selected state from the items
        // when they are refreshed.
        selectFromModel();
        refreshRows();
    }
}

void AnnotationOutlineViewController::expandGroups(const UnifiedLayerTree &tree, const std::string &id)
{
    const auto *node = tree.tree.findContent(id);
    // The walk ends at anything that is not a group. Layers stay closed, which also saves making
    // their subpath rows, and nothing inside a shape group is opened.
    if (!node || !std::holds_alternative<LayerGroup>(*node))
        return;
    // The root has no row of its own, so there is nothing to open for it.
    if (id != tree.rootID())
        expanded_.insert(id);
    if (const auto *children = tree.tree.findChildren(id))
        for (const std::string &child : *children)
            expandGroups(tree, child);
}

void AnnotationOutlineViewController::rebuild(const UnifiedLayerTree &tree)
{
    ++rebuilds_;
    // Clearing loses the scroll position; it is put back once the new items are there.
    const int scroll = verticalScrollBar()->value();
    // Clearing the rows deselects them; that is no choice of the user's.
    updatingSelection_ = true;
    // The list holds plain pointers to items that clear() deletes. Emptying it first means no
    // refresh set off in between can reach a deleted item.
    rowItems_.clear();
    clear();
    addChildren(invisibleRootItem(), tree, tree.rootID(), 0);
    updatingSelection_ = false;
    selectFromModel();
    verticalScrollBar()->setValue(scroll);
    // The scroll bar reports only a changed value. With the position the same as before, nothing
    // else would ask for the widgets.
    materializeVisibleRows();
}

void AnnotationOutlineViewController::addChildren(QTreeWidgetItem *parent, const UnifiedLayerTree &tree, const std::string &id,
                               std::size_t depth)
{
    // Tree children a, b, c become rows c, b, a. With three children, displayed index 0 is
    // therefore tree index 2. Drop positions count displayed rows, so whoever uses them must turn
    // the order round.
    const auto *kids = tree.tree.findChildren(id);
    if (!kids)
        return;
    // Last child first.
    for (auto it = kids->rbegin(); it != kids->rend(); ++it) {
        const auto *node = tree.tree.findContent(*it);
        if (!node)
            continue;
        auto *item = new QTreeWidgetItem(parent);
        item->setData(0, idRole, QString::fromStdString(*it));
        if (std::holds_alternative<Layer<UnifiedLayerInfo>>(*node)) {
            item->setData(0, kindRole, int(RowKind::layer));
            item->setSizeHint(0, QSize(0, UnifiedAnnotationHandler::listRowHeight));
            // A closed layer has no child items yet. Without a forced indicator it would show no
            // arrow, and the user could not open it to have them made.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            if (expanded_.contains(*it))
                addSubpathRows(item);
        } else if (std::holds_alternative<ShapeGroup<UnifiedLayerInfo>>(*node)) {
            item->setData(0, kindRole, int(RowKind::shapeGroup));
            item->setSizeHint(0, QSize(0, UnifiedAnnotationHandler::listRowHeight));
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            addChildren(item, tree, *it, depth + 1);
        } else {
            item->setData(0, kindRole, int(RowKind::group));
            item->setSizeHint(0, QSize(0, groupRowHeight));
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            addChildren(item, tree, *it, depth + 1);
        }
        // Opening comes after the children are added. A layer opened before that would be filled
        // by the expansion handler and then a second time here.
        if (expanded_.contains(*it))
            item->setExpanded(true);
    }
}

void AnnotationOutlineViewController::addSubpathRows(QTreeWidgetItem *layer)
{
    // Every subpath of the symbol, in ascending order, included or not.
    const QString id = layer->data(0, idRole).toString();
    // The items are collected without a parent and inserted in one step, so the view handles one
    // insertion and not one for each of what may be thousands of rows.
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(subpathCount_));
    for (std::size_t index = 0; index < subpathCount_; ++index) {
        auto *sub = new QTreeWidgetItem;
        sub->setData(0, kindRole, int(RowKind::subpath));
        // A subpath row carries its layer's id, so an id alone does not name a row; the kind and
        // the subpath number belong to it as well.
        sub->setData(0, idRole, id);
        sub->setData(0, subpathRole, qlonglong(index));
        sub->setSizeHint(0, QSize(0, subpathRowHeight));
        sub->setFlags(sub->flags() & ~Qt::ItemIsDropEnabled);
        rows.push_back(sub);
    }
    layer->addChildren(rows);
}

QTreeWidgetItem *AnnotationOutlineViewController::itemFor(const std::string &id, std::optional<SubpathIndex> subpath) const
{
    const QString key = QString::fromStdString(id);
    // This visits closed branches too, but it finds only items that exist: the subpath rows of a
    // layer not yet opened give null. The cast is there because the iterator takes a non-const
    // tree, though nothing is changed here.
    for (QTreeWidgetItemIterator it(const_cast<AnnotationOutlineViewController *>(this)); *it; ++it) {
        QTreeWidgetItem *item = *it;
        if (item->data(0, idRole).toString() != key)
            continue;
        const bool isSubpath = item->data(0, kindRole).toInt() == int(RowKind::subpath);
        if (!subpath && !isSubpath)
            return item;
        if (subpath && isSubpath && item->data(0, subpathRole).toLongLong() == subpath->rawValue)
            return item;
    }
    return nullptr;
}

QWidget *AnnotationOutlineViewController::rowFor(QTreeWidgetItem *item)
{
    if (!item || !contents_)
        return nullptr;
    // An item keeps its first widget until the next rebuild, so asking again is cheap and callers
    // need not check.
    if (QWidget *existing = itemWidget(item, 0))
        return existing;
    const std::string id = item->data(0, idRole).toString().toStdString();
    const auto kind = RowKind(item->data(0, kindRole).toInt());
    QWidget *row = nullptr;
    switch (kind) {
    case RowKind::group:
        row = new GroupRow(contents_->bindings.layerTree, id);
        break;
    case RowKind::layer:
    case RowKind::shapeGroup:
        row = new LayerOutlineCell(*contents_, id, item->isSelected());
        break;
    case RowKind::subpath:
        row = new SubpathOutlineCell(*contents_, id, SubpathIndex(item->data(0, subpathRole).toLongLong()), item->isSelected());
        break;
    }
    // The tree takes ownership of the widget and deletes it with the item. rowItems_ only notes
    // which items have one, so that refreshRows need not walk the whole tree.
    setItemWidget(item, 0, row);
    rowItems_.push_back(item);
    return row;
}

void AnnotationOutlineViewController::materializeVisibleRows()
{
    if (!contents_)
        return;
    // The walk starts at the topmost item in view and follows the displayed order, passing over
    // closed branches. In a view 280 high with groups of 28 from the top, the rows at 0, 28 and so
    // on up to 280 get widgets, and the one at 308 ends the loop. The guard limits a single pass
    // to 10,000 rows.
    QTreeWidgetItem *item = itemAt(QPoint(1, 1));
    const int bottom = viewport()->height();
    for (int guard = 0; item && guard < 10'000; ++guard) {
        if (visualItemRect(item).top() > bottom)
            break;
        rowFor(item);
        item = itemBelow(item);
    }
}

void AnnotationOutlineViewController::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // A taller view uncovers rows without any scrolling, so the scroll signal cannot be relied on
    // here.
    materializeVisibleRows();
}

void AnnotationOutlineViewController::refreshRows()
{
    if (!contents_)
        return;
    // The structure is unchanged, so the rows in view were made already.
    for (QTreeWidgetItem *item : rowItems_) {
        // Rows that were scrolled out of view keep their widgets and are refreshed as well, so
        // they are up to date when they come back.
        QWidget *row = itemWidget(item, 0);
        if (auto *layer = dynamic_cast<LayerOutlineCell *>(row))
            layer->refresh(*contents_, item->isSelected());
        else if (auto *subpath = dynamic_cast<SubpathOutlineCell *>(row))
            subpath->refresh(*contents_, item->isSelected());
        else if (auto *group = dynamic_cast<GroupRow *>(row))
            group->updateFromModel();
    }
}

AnnotationSelection AnnotationOutlineViewController::selectionEntry(const QTreeWidgetItem *item) const
{
    const std::string id = item->data(0, idRole).toString().toStdString();
    switch (RowKind(item->data(0, kindRole).toInt())) {
    case RowKind::group:
        return AnnotationSelection::group(id);
    case RowKind::layer:
        return AnnotationSelection::layer(id);
    case RowKind::shapeGroup:
        return AnnotationSelection::shapeGroup(id);
    case RowKind::subpath:
        break;
    }
    // The id is the layer's, and the number picks the subpath within it.
    return AnnotationSelection::subpath(id, SubpathIndex(item->data(0, subpathRole).toLongLong()));
}

void AnnotationOutlineViewController::selectFromModel()
{
    if (!contents_)
        return;
    const AnnotationSelectionSet selection = contents_->selection();
    // Nothing to select and nothing selected: no row to visit (a layer's
    // subpath rows alone may be thousands).
    if (selection.empty() && selectedItems().isEmpty())
        return;
    // Each setSelected call may emit a selection change. Without the flag, the first one would
    // write a partly updated selection to the model and lose the rest of it.
    updatingSelection_ = true;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const bool selected = selection.contains(selectionEntry(*it));
        if ((*it)->isSelected() != selected)
            (*it)->setSelected(selected);
    }
    updatingSelection_ = false;
    revealSelection(selection);
}

void AnnotationOutlineViewController::revealSelection(const AnnotationSelectionSet &selection)
{
    // A pick made elsewhere (on the canvas) is shown once: the layer of a
    // picked subpath opens, and the first picked row scrolls into view.
    if (selection == revealed_)
        return;
    // This is recorded before anything opens. Opening a layer runs the expansion handler, which
    // calls selectFromModel and through it this method again; that inner call finds the selection
    // equal and returns.
    revealed_ = selection;
    if (selection.empty())
        return;
    // With several entries picked, this is the first in the set's own order, which need not be the
    // one picked first.
    const AnnotationSelection &first = *selection.begin();
    const std::optional<SubpathIndex> subpath = first.subpathIndex();
    if (subpath)
        if (QTreeWidgetItem *layer = itemFor(first.layerID()); layer && !layer->isExpanded())
            layer->setExpanded(true); // makes the subpath rows and selects them
    // The lookup has to follow the opening above, since a subpath's row may not have existed
    // before it.
    if (QTreeWidgetItem *row = itemFor(first.layerID(), subpath)) {
        // A row inside a closed branch takes no space in the view, so every closed ancestor is
        // opened before scrolling. The expansion handler records them, and they stay open through
        // later rebuilds.
        for (QTreeWidgetItem *parent = row->parent(); parent; parent = parent->parent())
            if (!parent->isExpanded())
                parent->setExpanded(true);
        scrollToItem(row, QAbstractItemView::PositionAtCenter);
        materializeVisibleRows();
    }
}

void AnnotationOutlineViewController::writeSelection()
{
    if (!contents_)
        return;
    AnnotationSelectionSet selection;
    for (QTreeWidgetItem *item : selectedItems())
        selection.insert(selectionEntry(item));
    // The user's own pick is in view already.
    revealed_ = selection;
    // A selection the model already has is not written again.
    if (selection != contents_->selection())
        contents_->bindings.selection.set(std::move(selection));
}

// --- Keys and the context menu ------------------------------------------------------

bool AnnotationOutlineViewController::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && contents_) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override sends the key on to keyPressEvent and not to a shortcut elsewhere
        // in the window. Plain Delete and Shift+Backspace are claimed this way, while
        // Control+Backspace is left to the shortcuts.
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)
            && !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
            key->accept();
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void AnnotationOutlineViewController::keyPressEvent(QKeyEvent *event)
{
    // The base class would use Space to select the current row, so the key is taken before it gets
    // there. Until there are contents, it goes to the base class as usual.
    if (contents_ && event->key() == Qt::Key_Space) {
        toggleSubpathInclusion(*contents_);
        return;
    }
    if (contents_ && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        deleteLayers(*contents_, contents_->selection());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void AnnotationOutlineViewController::mousePressEvent(QMouseEvent *event)
{
    // A right click opens the menu over the row without selecting it: the
    // menu then acts on that row alone and the selection stays.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

QMenu *AnnotationOutlineViewController::contextMenuFor(QTreeWidgetItem *clicked)
{
    // One menu is made and reused. Clearing it deletes the old actions together with their
    // connections, and without contents it stays empty, which contextMenuEvent takes as a sign to
    // show nothing.
    if (!layersMenu_)
        layersMenu_ = new QMenu(this);
    layersMenu_->clear();
    if (!contents_)
        return layersMenu_;
    // A right click outside the selection acts on the clicked row alone.
    std::optional<AnnotationSelection> clickedEntry;
    if (clicked && !clicked->isSelected())
        clickedEntry = selectionEntry(clicked);
    const AnnotationSelectionSet targets = outlineActionTargets(contents_->selection(), clickedEntry);
    for (const OutlineMenuItem &item : outlineMenuItems(*contents_, targets)) {
        QAction *action = layersMenu_->addAction(item.title);
        // The menu can stay open while new contents arrive. The targets are copied, so the command
        // acts on the rows the menu was opened for, but the contents are read only when it is
        // chosen.
        connect(action, &QAction::triggered, this, [this, command = item.command, targets] {
            if (contents_)
                performOutlineCommand(command, *contents_, targets);
        });
        if (item.separatorAfter)
            layersMenu_->addSeparator();
    }
    return layersMenu_;
}

void AnnotationOutlineViewController::contextMenuEvent(QContextMenuEvent *event)
{
    // Below the last row there is no item, so the menu is made for the selection.
    QMenu *menu = contextMenuFor(itemAt(event->pos()));
    if (!menu->isEmpty())
        menu->popup(event->globalPos());
}

// --- Drag and drop ---------------------------------------------------------------------

OutlineDropPosition AnnotationOutlineViewController::dropPositionAt(QPoint point) const
{
    QTreeWidgetItem *item = itemAt(point);
    // A point below all rows gives no target and index −1, which stands for the top level as a
    // whole.
    if (!item)
        return {};
    const QRect rect = visualItemRect(item);
    QTreeWidgetItem *parent = item->parent();
    const int displayed = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    std::optional<AnnotationSelection> parentEntry;
    if (parent)
        parentEntry = selectionEntry(parent);
    // A quarter of the row at each edge, but at least 2, counts as the gap beside it. For a group
    // 28 high with its top at 100 the edge is 7: y below 107 means before the row, 120 and more
    // means after it, and 107 to 119 means on it.
    const int edge = std::max(2, rect.height() / 4);
    if (point.y() < rect.top() + edge)
        return {parentEntry, displayed};
    // Under an open row with children comes its first child, not its next sibling, so the lower
    // edge of such a row counts as the row itself.
    if (point.y() >= rect.bottom() - edge && !(item->isExpanded() && item->childCount() > 0))
        return {parentEntry, displayed + 1};
    return {selectionEntry(item), -1};
}

void AnnotationOutlineViewController::startDrag(Qt::DropActions supportedActions)
{
    if (!contents_)
        return;
    std::vector<AnnotationSelection> entries;
    for (QTreeWidgetItem *item : selectedItems())
        entries.push_back(selectionEntry(item));
    std::unique_ptr<QMimeData> data = outlineDragData(entries, contents_->sessionID);
    // Without data for the entries, no drag starts.
    if (!data || entries.empty())
        return;
    auto *drag = new QDrag(this);
    // The drag object owns the data from here on.
    drag->setMimeData(data.release());
    // The tree changes through the model; nothing is taken out of the view here.
    drag->exec(supportedActions & (Qt::MoveAction | Qt::CopyAction), Qt::MoveAction);
}

namespace {

bool sourceAllowsMove(const QDropEvent *event) { return event->possibleActions().testFlag(Qt::MoveAction); }

// Any operation other than a move becomes a copy, so callers have to deal with none before they
// ask.
Qt::DropAction dropAction(DropOperation operation)
{
    return operation == DropOperation::move ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace

void AnnotationOutlineViewController::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the format is checked on entry. Whether a drop is possible depends on the row under the
    // pointer and is decided anew on each move.
    if (event->mimeData()->hasFormat(ContentType::annotationSelection().mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AnnotationOutlineViewController::dragMoveEvent(QDragMoveEvent *event)
{
    // The old mark is kept for comparison, so the view repaints only when the mark has changed and
    // not for every movement of the pointer.
    const QRect old = dropIndicator_;
    dropIndicator_ = {};
    OutlineDropProposal proposal;
    if (contents_)
        proposal = proposeOutlineDrop(*contents_, event->mimeData(), dropPositionAt(event->position().toPoint()),
                                      sourceAllowsMove(event));
    if (proposal.operation == DropOperation::none) {
        event->ignore();
    } else {
        event->setDropAction(dropAction(proposal.operation));
        event->accept();
        // On a row: its frame; in a gap: a line there.
        const OutlineDropPosition &at = proposal.position;
        if (at.target && at.childIndex == -1) {
            // The frame goes round the proposed target, which need not be the row under the
            // pointer. A subpath gets no frame.
            if (QTreeWidgetItem *item = at.target->kind() == AnnotationSelection::Case::subpath
                                            ? nullptr
                                            : itemFor(at.target->layerID()))
                dropIndicator_ = visualItemRect(item).adjusted(1, 1, -2, -2);
        } else {
            const QPoint point = event->position().toPoint();
            const QRect row = itemAt(point) ? visualItemRect(itemAt(point)) : QRect();
            // The line goes to the nearer edge of the row under the pointer. For a row from 100 to
            // 127 the middle is 113, so y = 105 draws it at 100 and y = 122 at 127. Below the last
            // row it runs along the bottom of the view.
            const int y = row.isNull() ? viewport()->height() - 2
                                       : (point.y() < row.center().y() ? row.top() : row.bottom());
            dropIndicator_ = QRect(0, y, viewport()->width(), 2);
        }
    }
    if (old != dropIndicator_)
        viewport()->update();
}

void AnnotationOutlineViewController::dragLeaveEvent(QDragLeaveEvent *event)
{
    dropIndicator_ = {};
    viewport()->update();
    QTreeWidget::dragLeaveEvent(event);
}

void AnnotationOutlineViewController::dropEvent(QDropEvent *event)
{
    // The mark goes first, so that none of the ways out below leaves it on screen.
    dropIndicator_ = {};
    viewport()->update();
    if (!contents_) {
        event->ignore();
        return;
    }
    const bool move = sourceAllowsMove(event);
    // The proposal is made again from the drop's own position and actions, not taken over from the
    // last move.
    const OutlineDropProposal proposal =
        proposeOutlineDrop(*contents_, event->mimeData(), dropPositionAt(event->position().toPoint()), move);
    // The drop itself runs only after a usable proposal, and a refusal there is reported to the
    // source as ignored. The base class is not called, so the tree widget moves no items by
    // itself; the rows follow when new contents arrive.
    if (proposal.operation == DropOperation::none
        || !acceptOutlineDrop(*contents_, event->mimeData(), proposal.position, move)) {
        event->ignore();
        return;
    }
    event->setDropAction(dropAction(proposal.operation));
    event->accept();
}

void AnnotationOutlineViewController::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    if (dropIndicator_.isNull())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The height tells the two marks apart: a gap line is stored as a rectangle 2 high, while a
    // frame is only 3 less than its row, 25 for a group of 28.
    if (dropIndicator_.height() <= 2)
        painter.drawLine(dropIndicator_.topLeft(), dropIndicator_.topRight());
    else
        painter.drawRoundedRect(dropIndicator_, 4, 4);
}

} // namespace TessaryShared
