/*
 * Fills a tree view with the symbols of the navigation model's filtered keys and keeps order,
 * selection and expansion steady while they change. The models' announcements lead to
 * reloadSymbolsIfNeeded, which gathers the symbols, sorts them and either inserts the gained rows
 * or resets the list model. After either, expansion is put back from remembered keys, widths are
 * fitted, and the navigation model's selection is shown last. A header click goes through
 * sortByColumn to setSortDescriptors, which also serves the start and end of a search. While the
 * list is hidden, a new order is just noted and applied by the next reload.
 */
#include "Tessary/shell/list/GlyphListViewController.h"

#include "Tessary/shell/list/ListCellDelegate.h"

#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace Tessary {

namespace {

// Folds the ASCII letters alone; other bytes compare by their unsigned value. Strings equal after
// folding fall back to the plain comparison, so "Star" comes before "star" and two different
// strings are never level.
bool lessCaseInsensitive(const std::string &a, const std::string &b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    // Minus one, zero or one. When one string is the beginning of the other the shorter goes
    // first: "star" and "star.fill" agree for four bytes, then 4 < 9 gives -1.
    const int folded = [&] {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char x = lower(static_cast<unsigned char>(a[i]));
            const unsigned char y = lower(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }();
    return folded != 0 ? folded < 0 : a < b;
}

// Negative, zero or positive, as a is before, level with or after b.
int compareValues(const TskSymbol::SortValue &a, const TskSymbol::SortValue &b)
{
    // Values of different kinds are ordered by kind, which gives mixed columns a consistent order
    // and keeps the std::get calls below from throwing.
    if (a.index() != b.index())
        return a.index() < b.index() ? -1 : 1;
    if (const auto *text = std::get_if<std::string>(&a)) {
        const std::string &other = std::get<std::string>(b);
        // Asking in both directions turns the less-than into three outcomes; zero comes out just
        // for identical strings.
        return lessCaseInsensitive(*text, other) ? -1 : (lessCaseInsensitive(other, *text) ? 1 : 0);
    }
    const std::int64_t x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
    // Compared instead of subtracted, since the difference of two 64-bit values can overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// Sorts by the first descriptor, with each later one breaking the ties left by those before it.
// Rows level in all of them keep their incoming order, and no descriptors leave the list as it
// came. The pointers must not be null, as each is asked for its values.
void sortSymbols(std::vector<TskSymbolPtr> &symbols, const std::vector<SymbolSortDescriptor> &descriptors)
{
    if (descriptors.empty() || symbols.size() < 2)
        return;
    // Each value is read once per symbol, not once per comparison.
    struct Row {
        std::vector<TskSymbol::SortValue> values;
        TskSymbolPtr symbol;
    };
    std::vector<Row> rows;
    rows.reserve(symbols.size());
    for (TskSymbolPtr &symbol : symbols) {
        // The move empties the slot in the caller's vector until the last loop fills it again. A
        // symbol with no value for a key counts as the integer 0, so every row holds exactly one
        // value per descriptor, at the same position.
        Row row{{}, std::move(symbol)};
        for (const SymbolSortDescriptor &descriptor : descriptors)
            row.values.push_back(row.symbol->sortValue(descriptor.key).value_or(std::int64_t{0}));
        rows.push_back(std::move(row));
    }
    // For descending order the test is turned round, not the result, so level rows still compare
    // as false both ways, as a sort requires. Example: for (2, "a") and (2, "b") with the second
    // descriptor descending, the 2s are level, "a" against "b" gives -1, and "b" goes first.
    std::stable_sort(rows.begin(), rows.end(), [&descriptors](const Row &a, const Row &b) {
        for (std::size_t i = 0; i < descriptors.size(); ++i)
            if (const int order = compareValues(a.values[i], b.values[i]); order != 0)
                return descriptors[i].ascending ? order < 0 : order > 0;
        return false;
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        symbols[i] = std::move(rows[i].symbol);
}

// --- The controller ---------------------------------------------------------

GlyphListViewController::GlyphListViewController(WindowContext &context, QWidget *parent)
    : QWidget(parent), context_(context), navigationModel_(context.models().navigationModel),
      rightSidebarModel_(context.models().rightSidebarModel), fontPickerModel_(context.models().fontPickerModel)
{
    glyphs_.setWeight(fontPickerModel_->selectedWeight());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    model_ = new SymbolListModel(*navigationModel_, this);
    outlineView_ = new SymbolOutlineView(context_, *model_, this);
    outlineView_->setObjectName(QStringLiteral("symbolList"));
    outlineView_->setItemDelegate(new ListCellDelegate(*outlineView_, *model_, glyphs_, [this](const TskSymbolPtr &symbol) {
        showBaseSymbolVariants(symbol);
    }));
    // Lets the view take one row's height for all, which spares it measuring a long list; the
    // delegate's rows must therefore all be equally high.
    outlineView_->setUniformRowHeights(true);
    outlineView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    outlineView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    outlineView_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    outlineView_->setFrameShape(QFrame::NoFrame);
    outlineView_->setAlternatingRowColors(true);
    outlineView_->setAllColumnsShowFocus(true);
    outlineView_->setDragEnabled(true);
    outlineView_->setAcceptDrops(true);
    outlineView_->setDropIndicatorShown(false);
    outlineView_->setDragDropMode(QAbstractItemView::DragDrop);
    outlineView_->setDefaultDropAction(Qt::CopyAction);
    outlineView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    outlineView_->setIndentation(20);
    QHeaderView *header = outlineView_->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The last column's width is set by fitRestrictedColumn, and Qt's own stretching would work
    // against it.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // These first widths are set before sectionResized is connected, so they cause no refitting;
    // the one call further down does it for all.
    header->resizeSection(glyphColumn, glyphSize.width() + 40);
    header->resizeSection(nameColumn, 200);
    header->resizeSection(availableColumn, 220);
    header->resizeSection(unicodeColumn, 110);
    layout->addWidget(outlineView_);
    // The last column fills the rest of the list's width, and never gets
    // narrower than its title: scrolled fully right, the title shows whole.
    connect(header, &QHeaderView::sectionResized, this, [this] { fitRestrictedColumn(); });
    outlineView_->viewport()->installEventFilter(this);
    fitRestrictedColumn();

    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { sortByColumn(column); });
    // The selection works with keys, not indexes, and gets two translations: from an index to its
    // row key, with no value where there is no symbol, and from a set of keys to the listed rows
    // that carry them.
    selection_.emplace(
        *outlineView_, *navigationModel_,
        [this](const QModelIndex &index) -> std::optional<SymbolKey> {
            if (const TskSymbolPtr symbol = this->symbol(index))
                return rowKey(*symbol);
            return std::nullopt;
        },
        [this](const SymbolKeySet &wanted, const std::function<void(const QModelIndex &)> &row) {
            const auto take = [&](const QModelIndex &index) {
                const TskSymbolPtr symbol = this->symbol(index);
                if (symbol && wanted.contains(rowKey(*symbol)))
                    row(index);
            };
            // The variants of expanded base symbols after their base.
            for (int position = 0; position < static_cast<int>(model_->rows().size()); ++position) {
                const QModelIndex top = model_->index(position, 0, {});
                take(top);
                // Variants under a collapsed base are not offered, so a wanted key among them
                // finds no row here.
                if (!outlineView_->isExpanded(top))
                    continue;
                const auto &variants = model_->children(position);
                for (std::size_t child = 0; child < variants.size(); ++child)
                    take(model_->index(static_cast<int>(child), 0, top));
            }
        });
    // Expansion is remembered by key because rows and indexes change at a reload. Changes made by
    // restoreExpandedItems itself are not recorded.
    connect(outlineView_, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (const TskSymbolPtr symbol = this->symbol(index); symbol && !restoringExpansion_)
            expandedSymbolKeys_.insert(rowKey(*symbol));
    });
    connect(outlineView_, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (const TskSymbolPtr symbol = this->symbol(index); symbol && !restoringExpansion_)
            expandedSymbolKeys_.erase(rowKey(*symbol));
    });

    // The initial order is the first column's.
    sortDescriptors_ = {{columnSortKeys[0], true}};
    // The first order is assigned directly, so the indicator has to be set here;
    // setSortDescriptors would go on to deal with rows that are not built yet.
    showSortIndicator();
    glyphs_.animation().setFrameClock(&context_.animationClock());
    rightSidebarModelDidChange();
    // The rows are built once the list is shown.
    updates_.navigation.fallBehind();
    updates_.navigation.follow(navigationModel_->objectWillChange());
    updates_.rendering.follow(rightSidebarModel_->objectWillChange());
    weightUpdate_.follow(fontPickerModel_->objectWillChange());
    searchUpdate_.follow(navigationModel_->objectWillChange());
    // An edited custom symbol's glyph is drawn anew: its picture is kept by revision.
    if (const auto &library = navigationModel_->customSymbolManager())
        customSymbolSink_ = library->uuidWillChange().sink([this](const Platform::Uuid &) { symbolsUpdate_.schedule(); });
}

// Both are children of this widget and would otherwise go in the base class destructor, after this
// class's members are gone. Deleting a child takes it off its parent's list, so it is not deleted
// twice.
GlyphListViewController::~GlyphListViewController()
{
    // The view asks the model about rows while it goes; both go before the
    // rows they read.
    delete outlineView_;
    delete model_;
}

QAbstractItemModel *GlyphListViewController::model() const
{
    return model_;
}

TskSymbolPtr GlyphListViewController::symbol(const QModelIndex &index) const
{
    return model_->symbol(index);
}

// Searches the list from the top, each expanded base before its variants. The result is invalid
// when the key is not listed or belongs to a variant whose base is collapsed.
QModelIndex GlyphListViewController::index(const SymbolKey &key) const
{
    const auto &rows = model_->rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QModelIndex top = model_->index(row, 0, {});
        if (rowKey(*rows[static_cast<std::size_t>(row)]) == key)
            return top;
        if (!outlineView_->isExpanded(top))
            continue;
        const auto &variants = model_->children(row);
        for (std::size_t child = 0; child < variants.size(); ++child)
            if (rowKey(*variants[child]) == key)
                return model_->index(static_cast<int>(child), 0, top);
    }
    return {};
}

// Rebuilds the rows when the filtered set, the search state or the collection state differs from
// what they were last built for, or when forced. The selection is brought over in any case, since
// it can change while the rows stay the same.
void GlyphListViewController::reloadSymbolsIfNeeded(bool force)
{
    // No remembered ID means the rows were never built, or setSortDescriptors dropped the ID while
    // the list was hidden.
    if (!previousFilteredSymbolsUUID_)
        force = true;
    // Comes before the sorting below, because the start or end of a search replaces the sort
    // descriptors.
    followSearch();
    const bool searching = !navigationModel_->searchString().empty();
    const bool inCollection = navigationModel_->sidebarSelection().kind() == SidebarSelection::Case::collectionUUID;
    if (force || previousFilteredSymbolsUUID_ != navigationModel_->filteredSymbolsID() ||
        previousSearching_ != searching || previousInCollection_ != inCollection) {
        // Only the shown keys changed: the rows they gained are inserted.
        const bool sameRows = !force && previousSearching_ == searching && previousInCollection_ == inCollection;
        // Noted before the rows are replaced: reloadRows hands the search and collection flags to
        // the model.
        previousFilteredSymbolsUUID_ = navigationModel_->filteredSymbolsID();
        previousSearching_ = searching;
        previousInCollection_ = inCollection;
        std::vector<TskSymbolPtr> symbols;
        const auto &objects = navigationModel_->symbolsByKey();
        symbols.reserve(navigationModel_->filteredKeys().size());
        // A key without an object is passed over, so the list can be shorter than the set of
        // filtered keys.
        for (const SymbolKey &key : navigationModel_->filteredKeys())
            if (const auto found = objects.find(key); found != objects.end())
                symbols.push_back(found->second->composite());
        sortSymbols(symbols, sortDescriptors_);
        const auto &listed = model_->rows();
        // No value here means a full reload. That is the case when forced, when the search or
        // collection state has flipped, and when nothing is listed yet. Rows are matched by key,
        // so a symbol whose object was replaced still counts as the same row.
        auto inserted =
            sameRows && !listed.empty()
                ? insertedRows(listed, symbols,
                               [](const TskSymbolPtr &shown, const TskSymbolPtr &now) { return rowKey(*shown) == rowKey(*now); })
                : std::nullopt;
        // A variant row names its base by row: expanded rows below the new
        // ones are laid out anew.
        if (inserted && !inserted->empty())
            for (int row = inserted->front().first; row < static_cast<int>(listed.size()); ++row)
                if (outlineView_->isExpanded(model_->index(row, 0, {}))) {
                    // Example: with the first new row at 3, an expanded row 5 would be shifted and
                    // calls for the full reload, while an expanded row 1 stays put and the
                    // insertion goes ahead.
                    inserted.reset();
                    break;
                }
        if (inserted) {
            selection_->whileReloading([&] { model_->insert(*inserted, symbols); });
            restoreExpandedItems();
            fitAvailableColumn();
        } else {
            reloadRows(std::move(symbols));
        }
    }
    syncSelectionFromNavigationModel();
}

// Replaces all rows with ones the caller has already sorted. Expansion and the column width follow
// the reset, as both read the new rows. The caller shows the selection afterwards with
// syncSelectionFromNavigationModel.
void GlyphListViewController::reloadRows(std::vector<TskSymbolPtr> rows)
{
    ++reloadCount_;
    selection_->whileReloading([&] { model_->reset(std::move(rows), previousSearching_, previousInCollection_); });
    restoreExpandedItems();
    fitAvailableColumn();
}

void GlyphListViewController::fitRestrictedColumn()
{
    QHeaderView *header = outlineView_->header();
    // The fitted column's own width is left out, so the nested call set off by resizing it arrives
    // at the same result and stops.
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        if (column != restrictedColumn && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    // Example: with a viewport of 800 and a title needing 90, other columns of 650 leave 150,
    // which is taken; other columns of 750 leave 50, so 90 wins and the list scrolls sideways.
    const int wanted = std::max(header->sectionSizeHint(restrictedColumn), outlineView_->viewport()->width() - others);
    // The resize comes back here, and then changes nothing.
    if (header->sectionSize(restrictedColumn) != wanted)
        header->resizeSection(restrictedColumn, wanted);
}

// Watches the viewport's resizes without consuming them. The viewport also changes when a scroll
// bar comes or goes, which a resize of this widget would not tell.
bool GlyphListViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (outlineView_ && watched == outlineView_->viewport() && event->type() == QEvent::Resize)
        fitRestrictedColumn();
    return QWidget::eventFilter(watched, event);
}

void GlyphListViewController::fitAvailableColumn()
{
    // The availability texts differ in their version numbers only: the first
    // rows tell how wide the column must be. It widens to show them whole and
    // never narrows what the user widened.
    constexpr std::size_t measuredRows = 256;
    const QFontMetrics metrics(outlineView_->font());
    const auto &rows = model_->rows();
    int widest = 0;
    // Repeated texts are measured once, as finding a text's width costs more than looking it up.
    QSet<QString> measured;
    for (std::size_t row = 0; row < std::min(rows.size(), measuredRows); ++row) {
        const QString text = availabilityText(*rows[row]);
        if (!text.isEmpty() && !measured.contains(text)) {
            measured.insert(text);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
    }
    // The cell's margins on both sides, as the style lays a text cell out.
    const int margins = 2 * (outlineView_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, outlineView_) + 1) + 12;
    // Example: a style margin of 2 gives 2 * (2 + 1) + 12 = 18. A widest text of 240 then needs
    // 258 and widens a column of 220; one of 180 needs 198 and leaves it alone. Widening also
    // refits the last column through sectionResized.
    QHeaderView *header = outlineView_->header();
    if (widest > 0 && widest + margins > header->sectionSize(availableColumn))
        header->resizeSection(availableColumn, widest + margins);
}

// Does nothing during a search, but the keys stay remembered and apply again afterwards. Keys that
// have no row at the moment are kept as well.
void GlyphListViewController::restoreExpandedItems()
{
    if (expandedSymbolKeys_.empty() || model_->searching())
        return;
    // expand() makes the view emit its expanded signal, and the flag tells the handler that this
    // is not a new expansion to record.
    restoringExpansion_ = true;
    const auto &rows = model_->rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        if (expandedSymbolKeys_.contains(rowKey(*rows[static_cast<std::size_t>(row)])))
            outlineView_->expand(model_->index(row, 0, {}));
    restoringExpansion_ = false;
}

void GlyphListViewController::syncSelectionFromNavigationModel()
{
    selection_->showModelSelection();
}

// Acts on the change between no search and search, not on each new text: going from "" to "a"
// begins, "a" to "ab" does nothing, "ab" to "" ends. Its flag is apart from previousSearching_,
// which tells what the rows were built for.
void GlyphListViewController::followSearch()
{
    // Search results keep their own order; the sort comes back after.
    const bool searching = !navigationModel_->searchString().empty();
    if (searching == sortSearching_)
        return;
    sortSearching_ = searching;
    if (searching)
        searchDidBegin();
    else
        searchDidEnd();
}

// Sorts the rows already listed without gathering them anew. With an empty order they stay as they
// are until the next reload brings the model's own order.
void GlyphListViewController::setSortDescriptors(std::vector<SymbolSortDescriptor> descriptors)
{
    sortDescriptors_ = std::move(descriptors);
    showSortIndicator();
    // Dropping the remembered ID makes the next reloadSymbolsIfNeeded a forced one, which sorts by
    // the descriptors just stored.
    if (!updates_.navigation.isBrowserShown()) {
        // Hidden, the rows are sorted once shown.
        previousFilteredSymbolsUUID_.reset();
        updates_.navigation.fallBehind();
        return;
    }
    // A copy, because sortSymbols empties the pointers while it works and the model's rows must
    // stay whole until the reset.
    std::vector<TskSymbolPtr> rows = model_->rows();
    sortSymbols(rows, sortDescriptors_);
    reloadRows(std::move(rows));
    syncSelectionFromNavigationModel();
}

// The clicked column becomes the first criterion and the earlier ones remain as tie-breakers. From
// A ascending, a click on B gives B ascending, A ascending; B again gives B descending, A
// ascending; then A gives A ascending, B descending.
void GlyphListViewController::sortByColumn(int column)
{
    if (column < 0 || column >= columnCount)
        return;
    const std::string key = columnSortKeys[static_cast<std::size_t>(column)];
    std::vector<SymbolSortDescriptor> descriptors = sortDescriptors_;
    bool ascending = true;
    if (!descriptors.empty() && descriptors.front().key == key)
        ascending = !descriptors.front().ascending;
    // Takes the key out wherever it stands, so that it appears once and the list cannot grow with
    // repeated clicks.
    std::erase_if(descriptors, [&key](const SymbolSortDescriptor &descriptor) { return descriptor.key == key; });
    descriptors.insert(descriptors.begin(), SymbolSortDescriptor{key, ascending});
    setSortDescriptors(std::move(descriptors));
}

void GlyphListViewController::showSortIndicator()
{
    QHeaderView *header = outlineView_->header();
    if (sortDescriptors_.empty()) {
        header->setSortIndicatorShown(false);
        return;
    }
    const auto column = std::find(columnSortKeys.begin(), columnSortKeys.end(), sortDescriptors_.front().key);
    // Set in both directions, since an earlier empty order may have hidden the indicator. A first
    // key that belongs to no column hides it too.
    header->setSortIndicatorShown(column != columnSortKeys.end());
    if (column != columnSortKeys.end())
        header->setSortIndicator(static_cast<int>(column - columnSortKeys.begin()),
                                 sortDescriptors_.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Puts the current order aside and lists results unsorted. An order already put aside is not
// overwritten. One chosen by a header click during the search lasts until its end, when the saved
// order replaces it.
void GlyphListViewController::searchDidBegin()
{
    if (!sortDescriptorsCache_)
        sortDescriptorsCache_ = sortDescriptors_;
    setSortDescriptors({});
}

void GlyphListViewController::searchDidEnd()
{
    if (!sortDescriptorsCache_)
        return;
    // Moving out of the optional's value leaves it engaged, so it is reset explicitly; otherwise
    // the next search would find it filled and not save the order of that time.
    std::vector<SymbolSortDescriptor> saved = std::move(*sortDescriptorsCache_);
    sortDescriptorsCache_.reset();
    setSortDescriptors(std::move(saved));
}

void GlyphListViewController::navigationModelDidChange()
{
    reloadSymbolsIfNeeded();
}

// Rendering affects the pictures alone, so a repaint is enough and the rows are left as they are.
void GlyphListViewController::rightSidebarModelDidChange()
{
    glyphs_.followInspector(navigationModel_->selectedKeys());
    outlineView_->viewport()->update();
}

// The widget handles the event first, so a show or hide has taken effect by the time the updates
// hear of it.
bool GlyphListViewController::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    updates_.browserEvent(*event);
    return handled;
}

void GlyphListViewController::followWeight()
{
    if (glyphs_.setWeight(fontPickerModel_->selectedWeight()))
        outlineView_->viewport()->update();
}

QWidget *GlyphListViewController::focusView() const
{
    return outlineView_;
}

// The point is in viewport coordinates. As the list scrolls by pixels, the row found there may be
// partly out of sight.
TskSymbolPtr GlyphListViewController::firstVisibleSymbol() const
{
    return symbol(outlineView_->indexAt(QPoint(1, 1)));
}

// Leaves the position alone for a null symbol and for one that index() does not find, such as a
// variant under a collapsed base.
void GlyphListViewController::scrollToSymbol(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return;
    if (const QModelIndex found = index(rowKey(*symbol)); found.isValid())
        outlineView_->scrollTo(found, QAbstractItemView::PositionAtTop);
}

void GlyphListViewController::scrollToTop()
{
    outlineView_->scrollToTop();
}

// What a command on the list applies to: a clicked row outside the selection stands alone,
// otherwise the whole selection counts. A clicked row without a symbol gives an empty result and
// does not fall back to the selection.
std::vector<TskSymbolPtr> GlyphListViewController::targetSymbols() const
{
    const QPersistentModelIndex &clickedIndex = outlineView_->clickedIndex();
    if (clickedIndex.isValid() && !outlineView_->selectionModel()->isRowSelected(clickedIndex.row(), clickedIndex.parent())) {
        const TskSymbolPtr clicked = symbol(QModelIndex(clickedIndex));
        return clicked ? std::vector<TskSymbolPtr>{clicked} : std::vector<TskSymbolPtr>{};
    }
    std::vector<TskSymbolPtr> symbols;
    QModelIndexList rows = outlineView_->selectionModel()->selectedRows();
    // Selected rows come in no promised order. They are sorted by place on screen, since row
    // numbers start at 0 again under each base and would mix variants with top rows.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return outlineView_->visualRect(a).top() < outlineView_->visualRect(b).top();
    });
    for (const QModelIndex &index : rows)
        if (TskSymbolPtr symbol = this->symbol(index))
            symbols.push_back(std::move(symbol));
    return symbols;
}

void GlyphListViewController::showBaseSymbolVariants(const TskSymbolPtr &symbol)
{
    if (!symbol)
        return;
    // Leads from a variant to its base; a symbol that is no variant, or names no base, stands for
    // itself.
    const SymbolKey baseKey = symbol->isVariant() && symbol->baseSymbolKey() ? *symbol->baseSymbolKey() : rowKey(*symbol);
    expandedSymbolKeys_.insert(baseKey);
    // Straight to the empty text: the search field's bookkeeping (restoring
    // the selection of before the search) must not run.
    navigationModel_->setSearchString({});
    navigationModel_->setSelectedKeys({baseKey});
    // Run now, not on a later update, because the lookup below needs the rows from after the
    // search. The base is selected beforehand so that this reload shows it selected.
    reloadSymbolsIfNeeded();
    if (const QModelIndex base = index(baseKey); base.isValid()) {
        // Needed when the reload found nothing to change and so restored no expansion. If the base
        // is not listed, the view stays where it is, but its key remains remembered as expanded.
        outlineView_->expand(base);
        outlineView_->scrollTo(base, QAbstractItemView::PositionAtTop);
    }
}

} // namespace Tessary
