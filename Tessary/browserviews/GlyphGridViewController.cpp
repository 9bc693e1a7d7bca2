/*
 * Joins a keyed list view, its item model, a cell delegate and a selection bridge into one
 * browser. Changes of the navigation model arrive in navigationModelDidChange, which inserts rows
 * where the list only grew, resets the item model otherwise, and then shows the model's selection
 * again. Sidebar and weight changes only alter what cellSymbols_ draws and end in a repaint. Rows
 * become keys by their position in model_->keys(), so a row from outside is checked against that
 * list first.
 */
#include "Tessary/browserviews/GlyphGridViewController.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Tessary {

namespace {

constexpr int interItemSpacing = 20;
// Measured from the edge to the first cell. Half of the item spacing already belongs to the grid
// step around a cell, so the view is given 20 - 20 / 2 = 10 at the sides.
constexpr int sectionInset = 20;

} // namespace

// --- GlyphGridViewController -------------------------------------------------

GlyphGridViewController::GlyphGridViewController(WindowContext &context, bool horizontalScroll, QWidget *parent)
    : QWidget(parent), context_(context), navigationModel_(context.models().navigationModel),
      rightSidebarModel_(context.models().rightSidebarModel), fontPickerModel_(context.models().fontPickerModel),
      horizontalScroll_(horizontalScroll)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The item model comes before the view and the delegate, which both take a reference to it.
    model_ = new SymbolGridModel(*navigationModel_, horizontalScroll_, this);
    collectionView_ = new KeyedCollectionView(context_, *model_, cellSymbols_, this);
    collectionView_->setObjectName(QStringLiteral("symbolGrid"));
    collectionView_->setKeyDownDelegate(this);
    collectionView_->setViewMode(QListView::IconMode);
    collectionView_->setMovement(QListView::Static);
    collectionView_->setResizeMode(QListView::Adjust);
    // Holds because the delegate's sizeHint gives the same size for each index; a cell of varying
    // size would break the layout.
    collectionView_->setUniformItemSizes(true);
    // One pass: cells of uniform size are laid out quickly, and cells laid
    // out in later batches kept a spread of columns made before it changed.
    collectionView_->setLayoutMode(QListView::SinglePass);
    collectionView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    collectionView_->setFrameShape(QFrame::NoFrame);
    // The insets around the cells have the grid's own background.
    collectionView_->setAutoFillBackground(true);
    collectionView_->setBackgroundRole(QPalette::Base);
    collectionView_->setSpacing(0);
    collectionView_->setWordWrap(false);
    collectionView_->setDragEnabled(true);
    // A click on an already selected cell or the platform's edit key opens the name editor.
    collectionView_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Hover tracking lets the view mark the cell under the mouse, which the delegate needs to show
    // the variant arrow.
    collectionView_->viewport()->setAttribute(Qt::WA_Hover);
    collectionView_->setAcceptDrops(true);
    collectionView_->setDropIndicatorShown(false);
    collectionView_->setDragDropMode(QAbstractItemView::DragDrop);
    collectionView_->setDefaultDropAction(Qt::CopyAction);
    collectionView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    collectionView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (horizontalScroll_) {
        // One row: cells flow left to right without wrapping.
        collectionView_->setFlow(QListView::LeftToRight);
        collectionView_->setWrapping(false);
        collectionView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        collectionView_->setGridSize(QSize(itemSize.width() + interItemSpacing, itemSize.height()));
        collectionView_->setSectionInsets(QMargins(sectionInset - interItemSpacing / 2, 0, sectionInset - interItemSpacing / 2, 0));
    } else {
        collectionView_->setFlow(QListView::LeftToRight);
        collectionView_->setWrapping(true);
        collectionView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        collectionView_->setMinimumItemWidth(itemSize.width() + interItemSpacing);
        collectionView_->setGridSize(QSize(itemSize.width() + interItemSpacing, itemSize.height()));
        collectionView_->setSectionInsets(
            QMargins(sectionInset - interItemSpacing / 2, 16, sectionInset - interItemSpacing / 2, sectionInset));
    }
    // One wheel or arrow step moves a quarter of a cell, since scrolling is by pixel.
    collectionView_->verticalScrollBar()->setSingleStep(itemSize.height() / 4);
    delegate_ = new GridCellDelegate(*collectionView_, *model_, cellSymbols_);
    collectionView_->setItemDelegate(delegate_);
    layout->addWidget(collectionView_);

    // The bridge needs both directions: the first function turns an index into its key, or none
    // when the row is out of range; the second reports the index of each wanted key it finds.
    // Wanted keys that are not shown are passed over.
    selection_.emplace(
        *collectionView_, *navigationModel_,
        [this](const QModelIndex &index) -> std::optional<SymbolKey> {
            const auto &keys = model_->keys();
            if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= keys.size())
                return std::nullopt;
            return keys[static_cast<std::size_t>(index.row())];
        },
        [this](const SymbolKeySet &wanted, const std::function<void(const QModelIndex &)> &row) {
            // A key shows once: the search stops when every wanted key was found.
            const auto &keys = model_->keys();
            std::size_t found = 0;
            for (std::size_t position = 0; position < keys.size() && found < wanted.size(); ++position)
                if (wanted.contains(keys[position])) {
                    row(model_->index(static_cast<int>(position)));
                    ++found;
                }
        });
    connect(collectionView_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { handleDoubleClick(index); });

    cellSymbols_.setWeight(fontPickerModel_->selectedWeight());
    cellSymbols_.animation().setFrameClock(&context_.animationClock());
    // The first fill is done by hand and needs selection_ and the item model in place. The models
    // are followed only afterwards, for later changes.
    navigationModelDidChange();
    rightSidebarModelDidChange();
    updates_.navigation.follow(navigationModel_->objectWillChange());
    updates_.rendering.follow(rightSidebarModel_->objectWillChange());
    weightUpdate_.follow(fontPickerModel_->objectWillChange());
    // An edited custom symbol is drawn anew: its cell's picture is kept by revision.
    if (const auto &library = navigationModel_->customSymbolManager())
        customSymbolSink_ = library->uuidWillChange().sink([this](const Platform::Uuid &) { symbolsUpdate_.schedule(); });
    updateVisibleItems();
}

// Left to QWidget's destructor, the view would be deleted as a child after this class's members,
// among them cellSymbols_, were already gone. Deleting it here also takes it off the child list,
// so it is not deleted twice; its delegate, a child of the view, goes with it.
GlyphGridViewController::~GlyphGridViewController()
{
    // The view goes first: it shows the model and draws the cells' symbols.
    delete collectionView_;
}

void GlyphGridViewController::updateVisibleItems()
{
    collectionView_->viewport()->update();
}

// Repaints only when setWeight returns true, so other changes of the font picker cost no drawing.
void GlyphGridViewController::followWeight()
{
    if (cellSymbols_.setWeight(fontPickerModel_->selectedWeight()))
        updateVisibleItems();
}

QWidget *GlyphGridViewController::focusView() const
{
    return collectionView_;
}

// The id of the key list tells whether the rows must change at all; on the first call there is no
// previous id, so the rows are filled. The selection is applied on each call, because it can
// change while the list stays the same.
void GlyphGridViewController::navigationModelDidChange()
{
    if (previousFilteredSymbolsUUID_ != navigationModel_->filteredSymbolsID()) {
        previousFilteredSymbolsUUID_ = navigationModel_->filteredSymbolsID();
        const auto &keys = navigationModel_->filteredKeys();
        const auto &shown = model_->keys();
        // Going from {a, c} to {a, b, c} yields the single run first 1, count 1, and only that row
        // is inserted. A key that went or moved yields none and leads to a reload, as does an
        // empty grid.
        const auto inserted = shown.empty() ? std::nullopt : insertedRows(shown, keys, std::equal_to<>());
        if (inserted) {
            selection_->whileReloading([&] { model_->insert(*inserted, keys); });
        } else {
            ++reloadCount_;
            selection_->whileReloading([&] { model_->reload(keys); });
        }
        updateEmptyState();
    }
    applyModelSelection();
}

// Sets the text only when there are no keys. A font that failed to load is reported ahead of an
// empty search, since it explains the empty grid better than the search text does.
void GlyphGridViewController::updateEmptyState()
{
    if (!navigationModel_->filteredKeys().empty())
        return;
    if (const auto problem = fontPickerModel_->loadProblem()) {
        collectionView_->setEmptyState(QString::fromStdString(localized("Symbols Unavailable", "empty grid title when the symbol font could not be loaded")),
                                       QString::fromStdString(*problem));
    } else if (!navigationModel_->searchString().empty()) {
        collectionView_->setEmptyState(QString::fromStdString(localized("No Results", "empty grid title while searching")),
                                       QString::fromStdString(localized("No symbols match the search.", "empty grid message while searching")));
    } else {
        collectionView_->setEmptyState(QString::fromStdString(localized("No Symbols", "empty grid title")),
                                       QString::fromStdString(localized("There are no symbols here yet.", "empty grid message")));
    }
}

void GlyphGridViewController::applyModelSelection()
{
    selection_->showModelSelection();
}

void GlyphGridViewController::storeSelectionInModel()
{
    selection_->storeViewSelection();
}

// The selected keys are passed along with the inspector's change; the repaint then draws the
// visible cells with the new settings.
void GlyphGridViewController::rightSidebarModelDidChange()
{
    cellSymbols_.followInspector(navigationModel_->selectedKeys());
    updateVisibleItems();
}

// The widget handles the event first, so updates_ sees it with the widget's own state, such as its
// visibility, already settled.
bool GlyphGridViewController::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    updates_.browserEvent(*event);
    return handled;
}

// Returns false for any key it does not take and for a selection of none or several symbols;
// otherwise the result is whether showVariants accepted the symbol.
bool GlyphGridViewController::handleKeyDown(QKeyEvent &event)
{
    if (!(event.modifiers() & Qt::ControlModifier))
        return false;
    if (event.key() != Qt::Key_Down && event.key() != Qt::Key_O)
        return false;
    const std::vector<TskSymbolPtr> selected = navigationModel_->selectedSymbols();
    if (selected.size() != 1)
        return false;
    return navigationModel_->showVariants(selected.front());
}

void GlyphGridViewController::selectAll()
{
    collectionView_->selectAll();
}

// Does nothing during a search or in a collection, because those lists are already flattened and
// hold the variants themselves.
void GlyphGridViewController::handleDoubleClick(const QModelIndex &index)
{
    if (!navigationModel_->searchString().empty() ||
        navigationModel_->sidebarSelection().kind() == SidebarSelection::Case::collectionUUID || !index.isValid())
        return;
    const auto &keys = model_->keys();
    if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= keys.size())
        return;
    const SymbolKey &key = keys[static_cast<std::size_t>(index.row())];
    TskSymbolPtr symbol;
    // The selection is tried first, since it can supply custom symbols too. The fallback font
    // below is searched by private scalar only, so a key without one ends there.
    for (const TskSymbolPtr &selected : navigationModel_->selectedSymbols())
        if (selected->symbolKey() == key)
            symbol = selected;
    if (!symbol) {
        const auto scalar = key.privateScalar();
        const auto &fallback = fontPickerModel_->fallback();
        if (!scalar || !fallback->hasLoaded() || !fallback->innerLoad() || !fallback->innerLoad()->parsedFont)
            return;
        const auto &byScalar = fallback->innerLoad()->parsedFont->symbolsByPrivateScalar();
        const auto found = byScalar.find(*scalar);
        if (found == byScalar.end())
            return;
        symbol = found->second;
    }
    if (symbol->isBaseSymbol())
        navigationModel_->showVariants(symbol);
}

// Returns the first symbol whose cell lies wholly inside the viewport, or null when none does. The
// search starts at the cell in the top left corner, or at row 0 if there is no cell at that point,
// and looks at 64 rows at most: from row 40 it ends with row 103.
TskSymbolPtr GlyphGridViewController::firstVisibleSymbol() const
{
    const QRect visible = collectionView_->viewport()->rect();
    const QModelIndex first = collectionView_->indexAt(QPoint(1, 1));
    const int start = first.isValid() ? first.row() : 0;
    const int rows = model_->rowCount();
    // The first row of cells may be cut off at the top: look a little further.
    for (int row = start; row < rows && row < start + 64; ++row) {
        const QRect item = collectionView_->visualRect(model_->index(row));
        if (visible.contains(item))
            return model_->symbol(row);
    }
    return nullptr;
}

void GlyphGridViewController::scrollToSymbol(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return;
    const auto &keys = model_->keys();
    // Rows are keyed by the non-composite form, so a composite symbol has to be converted before
    // it can be found.
    const auto found = std::find(keys.begin(), keys.end(), symbol->nonComposite()->symbolKey());
    if (found == keys.end())
        return;
    const QModelIndex index = model_->index(static_cast<int>(found - keys.begin()));
    if (horizontalScroll_) {
        // The strip's row puts the symbol at its start, as the grid puts it
        // at the top (the view only keeps a row's item visible).
        QScrollBar *bar = collectionView_->horizontalScrollBar();
        // visualRect is relative to the viewport, so its left edge is the distance still to
        // scroll: with the bar at 300 and the cell at 120, the new value is 420. The bar limits
        // the value to its own range.
        bar->setValue(bar->value() + collectionView_->visualRect(index).left());
        return;
    }
    collectionView_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void GlyphGridViewController::scrollToTop()
{
    collectionView_->scrollToTop();
}

// A click on a selected cell stands for the whole selection, a click on any other cell for that
// cell alone. Without a clicked row, or with one past the end of the list, the selection is used.
std::vector<TskSymbolPtr> GlyphGridViewController::targetSymbols() const
{
    const auto &keys = model_->keys();
    const std::optional<int> &clicked = collectionView_->clickedRow();
    if (clicked && *clicked >= 0 && static_cast<std::size_t>(*clicked) < keys.size()) {
        const SymbolKey &key = keys[static_cast<std::size_t>(*clicked)];
        if (navigationModel_->selectedKeys().contains(key))
            return navigationModel_->selectedSymbols();
        const TskSymbolPtr symbol = model_->symbol(*clicked);
        return symbol ? std::vector<TskSymbolPtr>{symbol} : std::vector<TskSymbolPtr>{};
    }
    return navigationModel_->selectedSymbols();
}

QPixmap GlyphGridViewController::dragImage(int row) const
{
    return collectionView_->itemImage(row);
}

} // namespace Tessary
