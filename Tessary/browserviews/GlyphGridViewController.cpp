#include "Tessary/browserviews/GlyphGridViewController.h"

#include "Tessary/browserviews/GridCellDelegate.h"
#include "Tessary/browserviews/SymbolGridModel.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/symbols/SymbolAccess.h"
#include "Tessary/views/LegalTextPopover.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/views/UILayout.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"
#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace Tessary {

using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;
using TessaryShared::SymbolRenderingMetrics;
using TessaryShared::SystemAppearance;

namespace {

constexpr int interItemSpacing = 20;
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
    collectionView_ = new KeyedCollectionView(*this, this);
    collectionView_->setObjectName(QStringLiteral("symbolGrid"));
    collectionView_->setKeyDownDelegate(this);
    collectionView_->setViewMode(QListView::IconMode);
    collectionView_->setMovement(QListView::Static);
    collectionView_->setResizeMode(QListView::Adjust);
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
    collectionView_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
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
    collectionView_->verticalScrollBar()->setSingleStep(itemSize.height() / 4);
    model_ = new SymbolGridModel(*this, this);
    collectionView_->setModel(model_);
    collectionView_->setItemDelegate(new GridCellDelegate(*this, this));
    layout->addWidget(collectionView_);

    selection_.emplace(
        *collectionView_, *navigationModel_,
        [this](const QModelIndex &index) -> std::optional<SymbolKey> {
            const auto &keys = navigationModel_->filteredKeys();
            if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= keys.size())
                return std::nullopt;
            return keys[static_cast<std::size_t>(index.row())];
        },
        [this](const SymbolKeySet &wanted, const std::function<void(const QModelIndex &)> &row) {
            // A key shows once: the search stops when every wanted key was found.
            const auto &keys = navigationModel_->filteredKeys();
            const std::size_t rows = std::min(keys.size(), static_cast<std::size_t>(model_->rowCount(QModelIndex())));
            std::size_t found = 0;
            for (std::size_t position = 0; position < rows && found < wanted.size(); ++position)
                if (wanted.contains(keys[position])) {
                    row(model_->index(static_cast<int>(position)));
                    ++found;
                }
        });
    connect(collectionView_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { handleDoubleClick(index); });

    prefetchTimer_.setSingleShot(true);
    prefetchTimer_.setInterval(0);
    connect(&prefetchTimer_, &QTimer::timeout, this, [this] { prefetchNeighbouringCells(); });

    currentWeight_ = fontPickerModel_->selectedWeight();
    cellAnimation_.setFrameClock(&context_.animationClock());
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

GlyphGridViewController::~GlyphGridViewController() = default;

GridCellImages::Key GlyphGridViewController::cellKey(const TskSymbol &symbol, double pixelRatio)
{
    return {symbol.symbolKey(), rendererIDForPainting(),  currentWeight_,
            SystemAppearance::current().mode, pixelRatio, symbol.contentRevision()};
}

const QImage &GlyphGridViewController::cellImage(int row, double pixelRatio)
{
    static const QImage none;
    const TskSymbolPtr symbol = navigationModel_->symbol(row);
    if (!symbol)
        return none;
    cellImages_.fitScreen(collectionView_->viewport()->size() * pixelRatio);
    return cellImages_.image(cellKey(*symbol, pixelRatio), *symbol, renderer(), cellMetrics(), symbolArea);
}

void GlyphGridViewController::drawCellsAhead(const QRect &area)
{
    const int rows = model_->rowCount(QModelIndex());
    if (rows == 0 || area.isEmpty())
        return;
    // The cells lie in the order of their rows along the flow: the grid's
    // lines top to bottom, the strip's cells left to right.
    const auto before = [&](int row) {
        const QRect cell = collectionView_->visualRect(model_->index(row));
        return horizontalScroll_ ? cell.right() < area.left() : cell.bottom() < area.top();
    };
    const auto after = [&](int row) {
        const QRect cell = collectionView_->visualRect(model_->index(row));
        return horizontalScroll_ ? cell.left() > area.right() : cell.top() > area.bottom();
    };
    int first = 0;
    for (int count = rows; count > 0;) {
        const int half = count / 2;
        if (before(first + half)) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    const double ratio = collectionView_->viewport()->devicePixelRatioF();
    std::vector<GridCellImages::Wanted> wanted;
    for (int row = first; row < rows && !after(row); ++row) {
        if (!collectionView_->visualRect(model_->index(row)).intersects(area))
            continue;
        TskSymbolPtr symbol = navigationModel_->symbol(row);
        // A playing cell is drawn by its animation.
        if (!symbol || cellAnimation_.plays(symbol->symbolKey()) || cellAnimation_.plays(symbol->nonComposite()->symbolKey()))
            continue;
        GridCellImages::Key key = cellKey(*symbol, ratio);
        wanted.push_back({std::move(key), std::move(symbol)});
    }
    if (wanted.empty())
        return;
    cellImages_.fitScreen(collectionView_->viewport()->size() * ratio);
    cellImages_.drawAhead(wanted, renderer(), cellMetrics(), symbolArea);
}

void GlyphGridViewController::prefetchNeighbouringCells()
{
    const int rows = model_->rowCount(QModelIndex());
    QWidget *viewport = collectionView_->viewport();
    const QModelIndex first = collectionView_->indexAt(QPoint(1, 1));
    const QModelIndex last = collectionView_->indexAt(QPoint(viewport->width() - 2, viewport->height() - 2));
    if (rows == 0 || !first.isValid())
        return;
    const int lastRow = last.isValid() ? last.row() : std::min(rows - 1, first.row() + 64);
    const int columns = std::max(1, viewport->width() / std::max(1, collectionView_->gridSize().width()));
    // Two rows of cells below the visible ones and one above, for at most a
    // few milliseconds per turn of the event loop.
    QElapsedTimer budget;
    budget.start();
    const double ratio = viewport->devicePixelRatioF();
    for (int row = lastRow + 1; row <= std::min(rows - 1, lastRow + 2 * columns); ++row) {
        cellImage(row, ratio);
        if (budget.elapsed() > 6) {
            prefetchTimer_.start();
            return;
        }
    }
    for (int row = std::max(0, first.row() - columns); row < first.row(); ++row)
        cellImage(row, ratio);
}

const TessaryShared::AnySymbolRenderer &GlyphGridViewController::renderer()
{
    return cellRenderer_.renderer(rightSidebarModel_->renderingModel());
}

std::uint64_t GlyphGridViewController::rendererIDForPainting()
{
    return cellRenderer_.id(rightSidebarModel_->renderingModel());
}

SymbolRenderingMetrics GlyphGridViewController::cellMetrics() const
{
    return SymbolRenderingMetrics(currentWeight_, cellPointSize, HaldenScale::small);
}

void GlyphGridViewController::updateVisibleItems()
{
    collectionView_->viewport()->update();
}

void GlyphGridViewController::followWeight()
{
    if (currentWeight_ == fontPickerModel_->selectedWeight())
        return;
    currentWeight_ = fontPickerModel_->selectedWeight();
    updateVisibleItems();
}

QWidget *GlyphGridViewController::focusView() const
{
    return collectionView_;
}

void GlyphGridViewController::navigationModelDidChange()
{
    if (previousFilteredSymbolsUUID_ != navigationModel_->filteredSymbolsID()) {
        previousFilteredSymbolsUUID_ = navigationModel_->filteredSymbolsID();
        const auto &keys = navigationModel_->filteredKeys();
        const auto inserted = shownKeys_.empty() ? std::nullopt : insertedRows(shownKeys_, keys, std::equal_to<>());
        shownKeys_ = keys;
        if (inserted) {
            selection_->whileReloading([&] { model_->insert(*inserted); });
        } else {
            ++reloadCount_;
            selection_->whileReloading([this] { model_->reload(); });
        }
        updateEmptyState();
    }
    applyModelSelection();
}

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

void GlyphGridViewController::rightSidebarModelDidChange()
{
    // Only a change of what cells look like lets their pictures go: a play,
    // a stop or another tab keeps them.
    if (cellRenderer_.follow(rightSidebarModel_->renderingModel()))
        cellAnimation_.forgetPlaybacks();
    cellAnimation_.follow(rightSidebarModel_->animatingModel().request(), navigationModel_->selectedKeys());
    updateVisibleItems();
}

void GlyphGridViewController::setFrameClock(TessaryShared::AnimationClock *clock)
{
    cellAnimation_.setFrameClock(clock);
    cellAnimation_.follow(rightSidebarModel_->animatingModel().request(), navigationModel_->selectedKeys());
}

void GlyphGridViewController::drawCellSymbol(QPainter &painter, int row, const QRectF &tile)
{
    const TskSymbolPtr symbol = navigationModel_->symbol(row);
    if (symbol && cellAnimation_.draw(painter, *symbol, tile, renderer(), cellMetrics()))
        return;
    painter.drawImage(tile.topLeft(), cellImage(row, painter.device()->devicePixelRatioF()));
}

bool GlyphGridViewController::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    updates_.browserEvent(*event);
    return handled;
}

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
    collectionView_->QListView::selectAll();
}

void GlyphGridViewController::handleDoubleClick(const QModelIndex &index)
{
    if (!navigationModel_->searchString().empty() ||
        navigationModel_->sidebarSelection().kind() == SidebarSelection::Case::collectionUUID || !index.isValid())
        return;
    const auto &keys = navigationModel_->filteredKeys();
    if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= keys.size())
        return;
    const SymbolKey &key = keys[static_cast<std::size_t>(index.row())];
    TskSymbolPtr symbol;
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

TskSymbolPtr GlyphGridViewController::firstVisibleSymbol() const
{
    const QRect visible = collectionView_->viewport()->rect();
    const QModelIndex first = collectionView_->indexAt(QPoint(1, 1));
    const int start = first.isValid() ? first.row() : 0;
    const int rows = model_->rowCount(QModelIndex());
    // The first row of cells may be cut off at the top: look a little further.
    for (int row = start; row < rows && row < start + 64; ++row) {
        const QRect item = collectionView_->visualRect(model_->index(row));
        if (visible.contains(item))
            return navigationModel_->symbol(row);
    }
    return nullptr;
}

void GlyphGridViewController::scrollToSymbol(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return;
    const auto &keys = navigationModel_->filteredKeys();
    const auto found = std::find(keys.begin(), keys.end(), symbol->nonComposite()->symbolKey());
    if (found == keys.end())
        return;
    const QModelIndex index = model_->index(static_cast<int>(found - keys.begin()));
    if (horizontalScroll_) {
        // The strip's row puts the symbol at its start, as the grid puts it
        // at the top (the view only keeps a row's item visible).
        QScrollBar *bar = collectionView_->horizontalScrollBar();
        bar->setValue(bar->value() + collectionView_->visualRect(index).left());
        return;
    }
    collectionView_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void GlyphGridViewController::scrollToTop()
{
    collectionView_->scrollToTop();
}

std::vector<TskSymbolPtr> GlyphGridViewController::targetSymbols() const
{
    const auto &keys = navigationModel_->filteredKeys();
    if (clickedIndex_ && *clickedIndex_ >= 0 && static_cast<std::size_t>(*clickedIndex_) < keys.size()) {
        const SymbolKey &key = keys[static_cast<std::size_t>(*clickedIndex_)];
        if (navigationModel_->selectedKeys().contains(key))
            return navigationModel_->selectedSymbols();
        const TskSymbolPtr symbol = navigationModel_->symbol(*clickedIndex_);
        return symbol ? std::vector<TskSymbolPtr>{symbol} : std::vector<TskSymbolPtr>{};
    }
    return navigationModel_->selectedSymbols();
}

QPixmap GlyphGridViewController::dragImage(int row) const
{
    return collectionView_->itemImage(row);
}

std::optional<VariantIndicatorStyle> GlyphGridViewController::variantIndicatorStyle(const TskSymbol &symbol) const
{
    if (!navigationModel_->searchString().empty())
        return symbol.isVariant() || symbol.hasVariants() ? std::optional(VariantIndicatorStyle::arrow) : std::nullopt;
    // The variants of a focused symbol are shown: no card behind them.
    if (navigationModel_->focusedSymbol() ||
        navigationModel_->sidebarSelection().kind() == SidebarSelection::Case::collectionUUID || horizontalScroll_)
        return std::nullopt;
    return symbol.hasVariants() ? std::optional(VariantIndicatorStyle::stack) : std::nullopt;
}

std::optional<std::string> GlyphGridViewController::restrictionIcon(const TskSymbol &symbol) const
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction)
        return std::nullopt;
    return access->useRestriction->buttonIcon.value_or("info.circle");
}

void GlyphGridViewController::showLegalText(const TskSymbol &symbol, const QRect &button)
{
    const auto access = SymbolAccess::make(symbol);
    if (!access || !access->useRestriction)
        return;
    auto *popover = new LegalTextPopoverViewController(this);
    popover->present(QString::fromStdString(access->useRestriction->information), *collectionView_->viewport(), button);
}

} // namespace Tessary