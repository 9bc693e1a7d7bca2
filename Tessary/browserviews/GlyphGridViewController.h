// The grid browser: the symbols of the navigation model's shown keys as a
// scrolling grid of cells, in that order. Its selection and the model's stay
// equal both ways; cells are drawn with the inspector's rendering model at
// the font picker's weight, and only when they are painted. It takes the
// window's context once and follows those models itself, while it is shown;
// hidden, it catches up when shown again. Symbols can be dragged out and SVG
// files dropped in; the window decides about both.
//
// With horizontalScroll the same browser is the gallery's one-row strip.
#pragma once

#include "Tessary/browser/BrowserItemViews.h"
#include "Tessary/browser/CellAnimation.h"
#include "Tessary/browser/CellNames.h"
#include "Tessary/browser/CellRenderer.h"
#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/GridCellImages.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/browserviews/KeyedCollectionView.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMenu;

namespace TessaryShared {
class AnimationClock;
} // namespace TessaryShared

namespace Tessary {

class GlyphGridViewController;
class SymbolGridModel;

// The browser of the grid mode (and of the gallery's strip).
template <>
struct DisplayModeBrowser<DisplayMode::grid> {
    using type = GlyphGridViewController;
};

// How a cell signals a symbol's variants: a button that shows them, visible
// while the pointer is over the cell (search results), or a card drawn
// behind the cell as if several were stacked (base symbols).
enum class VariantIndicatorStyle { arrow, stack };

class GlyphGridViewController final : public QWidget, public GlyphCollectionController, public KeyDownDelegate {
public:
    // The cell's size and the part of it the symbol is drawn in.
    static constexpr QSize itemSize{100, 140};
    static constexpr QSizeF symbolArea{100, 80};
    static constexpr double cellPointSize = 50;

    GlyphGridViewController(WindowContext &context, bool horizontalScroll = false, QWidget *parent = nullptr);
    ~GlyphGridViewController() override;

    // --- GlyphCollectionController ---
    TskSymbolPtr firstVisibleSymbol() const override;
    void scrollToSymbol(const TskSymbolPtr &symbol) override;
    void scrollToTop() override;
    std::vector<TskSymbolPtr> targetSymbols() const override;
    DisplayMode displayMode() const override { return DisplayMode::grid; }
    QWidget *focusView() const override;
    void searchDidBegin() override {}
    void searchDidEnd() override {}

    // Reloads the cells when the shown keys changed, then reselects; runs by
    // itself on the turn after the navigation model changed.
    void navigationModelDidChange();
    // Follows the inspector's rendering and animation; by itself too.
    void rightSidebarModelDidChange();
    // How often the cells were reloaded for a new list of shown keys.
    int reloadCount() const { return reloadCount_; }

    // --- KeyDownDelegate ---
    // Ctrl+Down or Ctrl+O with one selected symbol shows its variants.
    bool handleKeyDown(QKeyEvent &event) override;

    KeyedCollectionView *collectionView() const { return collectionView_; }
    bool horizontalScroll() const { return horizontalScroll_; }
    // The font picker's weight, taken on the turn after it changed.
    TessaryShared::HaldenWeight currentWeight() const { return currentWeight_; }
    // Cells play the inspector's animation on a frame clock, the window's
    // unless replaced: the cells painted while it runs, only those, each
    // from the moment the animation was asked for. The clock's frames are
    // taken only while a painted cell moves and the grid is on screen. None
    // plays nothing.
    void setFrameClock(TessaryShared::AnimationClock *clock);
    const CellAnimation &cellAnimation() const { return cellAnimation_; }
    // Draws the symbol of a row into `tile` (painter coordinates): the
    // frame of its playback when the animation runs, else its picture.
    void drawCellSymbol(QPainter &painter, int row, const QRectF &tile);
    // Before a paint of the area (viewport coordinates): the pictures of the
    // still cells there that are not kept yet, drawn all at once, several at
    // a time (a new search shows a screenful of them).
    void drawCellsAhead(const QRect &area);

    // The renderer every cell is drawn with, made anew only when the
    // rendering model's values change.
    const TessaryShared::AnySymbolRenderer &renderer();
    // Changes whenever renderer() is made anew.
    std::uint64_t rendererIDForPainting();
    TessaryShared::SymbolRenderingMetrics cellMetrics() const;
    GridCellImages &cellImages() { return cellImages_; }
    // What the picture of the symbol's cell is kept by.
    GridCellImages::Key cellKey(const TskSymbol &symbol, double pixelRatio);
    // The cells' names, each laid out once.
    CellNames &cellNames() { return cellNames_; }
    // The picture of the symbol at a row, from the cache or drawn now.
    const QImage &cellImage(int row, double pixelRatio);
    // Draws, while the application is idle, the cells of the rows just
    // outside the visible ones, so that scrolling finds them ready.
    void prefetchNeighbouringCells();

    // Model to view, and view to model.
    void applyModelSelection();
    void storeSelectionInModel();
    // The variant indicator of a cell; none shows neither.
    std::optional<VariantIndicatorStyle> variantIndicatorStyle(const TskSymbol &symbol) const;
    // What a dragged cell carries: the cell without its selection look.
    QPixmap dragImage(int row) const;
    // The image of the use-restriction button of a symbol; none for a
    // symbol without restrictions.
    std::optional<std::string> restrictionIcon(const TskSymbol &symbol) const;
    // Opens the use-restriction text beside the button (viewport coordinates).
    void showLegalText(const TskSymbol &symbol, const QRect &button);

    // A double click on an item: a base symbol shows its variants.
    void handleDoubleClick(const QModelIndex &index);

    // The item under the last secondary click, while its menu is open.
    const std::optional<int> &clickedIndex() const { return clickedIndex_; }
    void setClickedIndex(std::optional<int> row) { clickedIndex_ = row; }
    // The window's context menu of the symbols; none shows no menu.
    QMenu *symbolsMenu() const { return context_.symbolsMenu(); }

    // Select All: every item. (In the gallery the window gives it to the
    // editing canvas of a drawn symbol before any view sees it.)
    void selectAll();

    const NavigationModel &navigationModel() const { return *navigationModel_; }
    NavigationModel &navigationModel() { return *navigationModel_; }
    // What dragged symbols and dropped files are handed to: the window's.
    SymbolDragAndDropHandler *dragAndDropHandler() const { return &context_.dragAndDrop(); }

protected:
    bool event(QEvent *event) override;

private:
    friend class KeyedCollectionView;
    void updateEmptyState();
    void updateVisibleItems();
    void followWeight();

    WindowContext &context_;
    std::shared_ptr<NavigationModel> navigationModel_;
    std::shared_ptr<RightSidebarModel> rightSidebarModel_;
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    bool horizontalScroll_;
    KeyedCollectionView *collectionView_ = nullptr;
    SymbolGridModel *model_ = nullptr;
    std::optional<Platform::Uuid> previousFilteredSymbolsUUID_;
    // The keys the rows stood for at the last change of them.
    std::vector<SymbolKey> shownKeys_;
    CellRenderer cellRenderer_{symbolArea};
    TessaryShared::HaldenWeight currentWeight_ = TessaryShared::HaldenWeight::regular;
    std::optional<int> clickedIndex_;
    GridCellImages cellImages_;
    CellNames cellNames_;
    QTimer prefetchTimer_;
    int reloadCount_ = 0;
    std::optional<BrowserSelection> selection_;
    CellAnimation cellAnimation_{[this](const QRegion &area) {
        if (area.isEmpty())
            collectionView_->viewport()->update();
        else
            collectionView_->viewport()->update(area);
    }};
    CellBrowserUpdates updates_{*this, cellAnimation_, [this] { navigationModelDidChange(); },
                                [this] { rightSidebarModelDidChange(); }};
    // The weight is only a value: it is followed while hidden too.
    Platform::LaterUpdate weightUpdate_{[this] { followWeight(); }};
    // Repaints after a custom symbol changed.
    Platform::LaterUpdate symbolsUpdate_{[this] { updateVisibleItems(); }};
    Platform::Cancellable customSymbolSink_;
};

} // namespace Tessary
