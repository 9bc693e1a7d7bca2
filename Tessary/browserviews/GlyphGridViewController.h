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
#include "Tessary/browser/CellSymbols.h"
#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/browserviews/GridCellDelegate.h"
#include "Tessary/browserviews/KeyedCollectionView.h"
#include "Tessary/browserviews/SymbolGridModel.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Tessary {

class GlyphGridViewController;

// The browser of the grid mode (and of the gallery's strip).
template <>
struct DisplayModeBrowser<DisplayMode::grid> {
    using type = GlyphGridViewController;
};

class GlyphGridViewController final : public QWidget, public GlyphCollectionController, public KeyDownDelegate {
public:
    // The cell's size and the part of it the symbol is drawn in.
    static constexpr QSize itemSize = GridCellDelegate::itemSize;
    static constexpr QSizeF symbolArea = GridCellDelegate::symbolArea;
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
    // The grid's item model: one row per shown key.
    SymbolGridModel &model() const { return *model_; }
    bool horizontalScroll() const { return horizontalScroll_; }
    // The font picker's weight, taken on the turn after it changed.
    TessaryShared::HaldenWeight currentWeight() const { return cellSymbols_.weight(); }
    // The cells play the inspector's animation on the window's frame clock:
    // the cells painted while it runs, only those, each from the moment the
    // animation was asked for. The clock's frames are taken only while a
    // painted cell moves and the grid is on screen.
    const CellAnimation &cellAnimation() const { return cellSymbols_.animation(); }
    // What the cells show of their symbols: their pictures, kept, and the
    // frames of their animation.
    CellSymbols &cellSymbols() { return cellSymbols_; }
    GridCellImages &cellImages() { return cellSymbols_.images(); }
    // The cells' names, each laid out once.
    const CellNames &cellNames() const { return delegate_->names(); }

    // Model to view, and view to model.
    void applyModelSelection();
    void storeSelectionInModel();
    // What a dragged cell carries: the cell without its selection look.
    QPixmap dragImage(int row) const;

    // A double click on an item: a base symbol shows its variants.
    void handleDoubleClick(const QModelIndex &index);

    // Select All: every item. (In the gallery the window gives it to the
    // editing canvas of a drawn symbol before any view sees it.)
    void selectAll();

    const NavigationModel &navigationModel() const { return *navigationModel_; }
    NavigationModel &navigationModel() { return *navigationModel_; }

protected:
    bool event(QEvent *event) override;

private:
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
    GridCellDelegate *delegate_ = nullptr;
    std::optional<Platform::Uuid> previousFilteredSymbolsUUID_;
    int reloadCount_ = 0;
    std::optional<BrowserSelection> selection_;
    CellSymbols cellSymbols_{*rightSidebarModel_, symbolArea, cellPointSize, GridCellImages::defaultMaximumBytes,
                             [this](const QRegion &area) {
                                 if (area.isEmpty())
                                     collectionView_->viewport()->update();
                                 else
                                     collectionView_->viewport()->update(area);
                             }};
    CellBrowserUpdates updates_{*this, cellSymbols_.animation(), [this] { navigationModelDidChange(); },
                                [this] { rightSidebarModelDidChange(); }};
    // The weight is only a value: it is followed while hidden too.
    Platform::LaterUpdate weightUpdate_{[this] { followWeight(); }};
    // Repaints after a custom symbol changed.
    Platform::LaterUpdate symbolsUpdate_{[this] { updateVisibleItems(); }};
    Platform::Cancellable customSymbolSink_;
};

} // namespace Tessary
