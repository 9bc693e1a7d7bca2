// The list browser: the navigation model's shown symbols as rows of an
// outline with five columns (glyph, name, availability, code points, use
// restriction). A base symbol expands to its variants, except in search
// results and in user collections. Clicking a header sorts by that column
// first and by the earlier sort keys after it; while a search runs the rows
// keep the search's order. Custom symbols are renamed in place; symbols are
// dragged out and SVG files dropped in, the window deciding about both.
//
// It takes the window's context once and follows the navigation model, the
// inspector and the font picker itself while it is shown; hidden, it does no
// work for them and catches up when shown again.
//
// The rows are a snapshot taken at each reload: the model is reset whenever
// the shown keys (or the search and collection state that decide the
// children) change, so the view never asks about rows that are gone.
#pragma once

#include "Tessary/browser/BrowserItemViews.h"
#include "Tessary/browser/CellSymbols.h"
#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/shell/list/SymbolListModel.h"
#include "Tessary/shell/list/SymbolOutlineView.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

class GlyphListViewController;

// The browser of the list mode.
template <>
struct DisplayModeBrowser<DisplayMode::list> {
    using type = GlyphListViewController;
};

// One key of the list's order: a sort value name of the symbols ("name",
// "publicScalarValue", "glyphOrder", "accessLevelOrder", "releaseYearValue").
struct SymbolSortDescriptor {
    std::string key;
    bool ascending = true;
    friend bool operator==(const SymbolSortDescriptor &, const SymbolSortDescriptor &) = default;
};

// Sorts stably: the first descriptor decides, each later one breaks the ties
// of those before it. Names compare case-insensitively first.
void sortSymbols(std::vector<TskSymbolPtr> &symbols, const std::vector<SymbolSortDescriptor> &descriptors);

// The columns are ListColumns' (glyphColumn, nameColumn, ...).
class GlyphListViewController final : public QWidget, public GlyphCollectionController, public ListColumns {
public:
    static constexpr std::array<const char *, columnCount> columnIdentifiers{"glyph", "name", "available", "unicode",
                                                                             "restricted"};
    // The sort key of each column's header.
    static constexpr std::array<const char *, columnCount> columnSortKeys{
        "glyphOrder", "name", "releaseYearValue", "publicScalarValue", "accessLevelOrder"};
    static constexpr QSize glyphSize{40, 28};
    static constexpr double glyphPointSize = 17;

    explicit GlyphListViewController(WindowContext &context, QWidget *parent = nullptr);
    ~GlyphListViewController() override;

    // --- GlyphCollectionController ---
    TskSymbolPtr firstVisibleSymbol() const override;
    void scrollToSymbol(const TskSymbolPtr &symbol) override;
    void scrollToTop() override;
    std::vector<TskSymbolPtr> targetSymbols() const override;
    DisplayMode displayMode() const override { return DisplayMode::list; }
    QWidget *focusView() const override;
    // Saves the sort and shows the rows in the search's order; the list
    // does so by itself when the navigation model's search begins.
    void searchDidBegin() override;
    // Brings the saved sort back, once; also by itself when the search ends.
    void searchDidEnd() override;
    // Rebuilds the rows when the shown keys changed, then reselects; runs by
    // itself on the turn after the navigation model changed, while shown.
    void navigationModelDidChange();
    // Follows the inspector's rendering and animation; by itself too.
    void rightSidebarModelDidChange();
    // How often the rows were built anew (and sorted).
    int reloadCount() const { return reloadCount_; }

    SymbolOutlineView *outlineView() const { return outlineView_; }
    QAbstractItemModel *model() const;
    SymbolListModel *listModel() const { return model_; }
    // The top-level rows in display order.
    const std::vector<TskSymbolPtr> &sortedSymbols() const { return model_->rows(); }
    const SymbolKeySet &expandedSymbolKeys() const { return expandedSymbolKeys_; }
    TessaryShared::HaldenWeight currentWeight() const { return glyphs_.weight(); }

    const std::vector<SymbolSortDescriptor> &sortDescriptors() const { return sortDescriptors_; }
    // Re-sorts the present rows; no descriptors keep the present order.
    void setSortDescriptors(std::vector<SymbolSortDescriptor> descriptors);
    // A header click: that column's key first (its direction flipped when it
    // was first already), the earlier keys after it.
    void sortByColumn(int column);

    // The symbol of a row; null for none.
    TskSymbolPtr symbol(const QModelIndex &index) const;
    // The row showing the key (a variant only while its base is expanded).
    QModelIndex index(const SymbolKey &key) const;

    // Clears the search, selects the symbol's base symbol and shows it
    // expanded at the top.
    void showBaseSymbolVariants(const TskSymbolPtr &symbol);

    // The glyphs play the inspector's animation on the window's frame clock
    // (see CellAnimation), else they are drawn still.
    const CellAnimation &cellAnimation() const { return glyphs_.animation(); }
    // What the rows show of their symbols: the glyphs, kept, and the frames
    // of their animation.
    CellSymbols &glyphs() { return glyphs_; }
    // The still glyphs drawn so far and kept.
    const GridCellImages &glyphImages() const { return glyphs_.images(); }

    NavigationModel &navigationModel() const { return *navigationModel_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadSymbolsIfNeeded(bool force = false);
    // The rows are these symbols now, whose order is the sort's.
    void reloadRows(std::vector<TskSymbolPtr> rows);
    // Widens the Available column to its texts.
    void fitAvailableColumn();
    // The last column: what the others leave of the list's width, its title's width at least.
    void fitRestrictedColumn();
    void restoreExpandedItems();
    void syncSelectionFromNavigationModel();
    void showSortIndicator();
    void followWeight();
    // Sets the sort aside as a search begins and brings it back as it ends.
    void followSearch();

    WindowContext &context_;
    std::shared_ptr<NavigationModel> navigationModel_;
    std::shared_ptr<RightSidebarModel> rightSidebarModel_;
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    SymbolOutlineView *outlineView_ = nullptr;
    SymbolListModel *model_ = nullptr;
    SymbolKeySet expandedSymbolKeys_;
    std::optional<Platform::Uuid> previousFilteredSymbolsUUID_;
    bool previousSearching_ = false;
    // Whether the sort was set aside for a search.
    bool sortSearching_ = false;
    bool previousInCollection_ = false;
    std::vector<SymbolSortDescriptor> sortDescriptors_;
    std::optional<std::vector<SymbolSortDescriptor>> sortDescriptorsCache_;
    CellSymbols glyphs_{*rightSidebarModel_, QSizeF(glyphSize), glyphPointSize, 16u << 20, [this](const QRegion &area) {
                            if (area.isEmpty())
                                outlineView_->viewport()->update();
                            else
                                outlineView_->viewport()->update(area);
                        }};
    bool restoringExpansion_ = false;
    int reloadCount_ = 0;
    std::optional<BrowserSelection> selection_;
    CellBrowserUpdates updates_{*this, glyphs_.animation(), [this] { navigationModelDidChange(); },
                                [this] { rightSidebarModelDidChange(); }};
    // The weight is only a value: it is followed while hidden too.
    Platform::LaterUpdate weightUpdate_{[this] { followWeight(); }};
    // The sort's bookkeeping, also while hidden: what the user sorted by
    // comes back after a search wherever it ran.
    Platform::LaterUpdate searchUpdate_{[this] { followSearch(); }};
    // Repaints after a custom symbol changed.
    Platform::LaterUpdate symbolsUpdate_{[this] { outlineView_->viewport()->update(); }};
    Platform::Cancellable customSymbolSink_;
};

} // namespace Tessary
