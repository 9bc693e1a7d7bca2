// The categories sidebar in a window: its rows, selection both ways, the
// collection commands with their menu, renaming, and drag and drop.
#include "Tessary/shell/SymbolBrowserViewController.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/tests/support/CollectionsFixture.h"
#include "Tessary/tests/support/WindowBrowsers.h"
#include "Tessary/views/Pasteboard.h"

#include <QAction>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <unordered_set>

using namespace Tessary;
using Platform::Uuid;
using Names = std::vector<std::string>;

namespace {

SidebarItem library() { return SidebarItem::header(SidebarItem::Header::library); }
SidebarItem customRow() { return SidebarItem::selectable(SidebarSelection::allCustomSymbols()); }
// Only names a row; it can be built for a collection that has none. `index()` then yields an
// invalid index, which the tests use to check that a row is gone.
SidebarItem row(const Uuid &uuid) { return SidebarItem::selectable(SidebarSelection::collection(uuid)); }

// The data of a drag of symbols as the browsers make it: one clipboard item
// per symbol, each with its identifier.
std::unique_ptr<QMimeData> symbolDrag(const std::vector<std::string> &names)
{
    std::vector<PasteboardItem> items;
    for (const std::string &name : names) {
        PasteboardItem item;
        // The identifier travels as JSON, so the name trash is written with its quotation marks.
        item.set(symbolIdentifierPasteboardType().mimeType(),
                 QByteArray::fromStdString(nlohmann::json(name).dump()));
        items.push_back(std::move(item));
    }
    return mimeData(items);
}

std::unique_ptr<QMimeData> collectionDrag(const std::vector<Uuid> &uuids)
{
    // Writes the identifiers as given, without asking whether such collections exist, so a test
    // can also drag one that doesn't.
    auto data = std::make_unique<QMimeData>();
    writeCollectionUUIDs(*data, uuids);
    return data;
}

} // namespace

// Adds shorthands for the sidebar's model, selection and drops to the inherited fixture. The fake
// collection store can be inspected and steered directly: `records` holds what is stored, `writes`
// counts by collection, and `unreadable` marks records that cannot be read.
class SidebarTest : public CollectionsTest {
protected:
    SidebarOutlineModel &model() { return sidebar().outlineModel(); }
    QModelIndex index(const SidebarItem &item) { return model().indexOf(item); }

    void select(const std::vector<SidebarItem> &items)
    {
        // One change, as a command-click makes it.
        QItemSelection rows;
        // The rows are gathered first and selected in one call. Selecting them one after another
        // would make the first row a single selection for a moment, and a single selection moves
        // the navigation.
        for (const SidebarItem &item : items)
            rows.select(index(item), index(item));
        sidebar().outlineView()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
    }

    // Validates the proposal, then carries out the drop where it landed.
    bool drop(const QMimeData &data, const SidebarDropTarget &proposal)
    {
        // Validation may move the proposal to another place, so the drop is carried out at
        // `validation.target`. False can mean either that validation refused or that the drop
        // itself took nothing. Events are pumped before returning, so callers can look at the rows
        // straight away.
        const auto validation = sidebar().validateDrop(data, proposal);
        if (validation.operation == SidebarDragOperation::none)
            return false;
        const bool taken = sidebar().acceptDrop(data, validation.target);
        AppTestSupport::pumpEvents();
        return taken;
    }
};

TEST_F(SidebarTest, RowsComeInSectionOrderAndFollowTheCollectionTree)
{
    // The tree is A with B inside it, then C.
    const Uuid a = add("A");
    const Uuid b = add("B", a);
    const Uuid c = add("C");
    AppTestSupport::pumpEvents();

    EXPECT_EQ(model().children(std::nullopt),
              (std::vector<SidebarItem>{SidebarItem::header(SidebarItem::Header::systemSymbols), library()}));
    std::vector<std::string> categoryKeys;
    for (const SidebarItem &item : model().children(SidebarItem::header(SidebarItem::Header::systemSymbols)))
        categoryKeys.push_back(*item.selection()->key());
    EXPECT_EQ(categoryKeys, (Names{"all", "shapes", "objects"})) << "the catalogue's categories in its order";
    // Custom Symbols is child 0 of the library header, so root collections start at child 1. Drop
    // positions below follow from this: child 1 of the header is the place before the first root
    // collection.
    EXPECT_EQ(model().children(library()), (std::vector<SidebarItem>{customRow(), row(a), row(c)}));
    EXPECT_EQ(model().children(row(a)), (std::vector<SidebarItem>{row(b)}));
    EXPECT_TRUE(sidebar().outlineView()->isExpanded(index(row(a)))) << "every row starts expanded";
    EXPECT_EQ(index(row(b)).data().toString(), "B");
    EXPECT_FALSE(model().flags(index(library())) & Qt::ItemIsSelectable) << "headers cannot be selected";
    EXPECT_FALSE(model().flags(index(customRow())) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(model().flags(index(row(a))) & Qt::ItemIsDragEnabled);

    // Records that cannot be read, or that list an ancestor, neither hide rows nor loop.
    auto record = *collections->collection(b);
    // B now lists its own parent and itself. Both already have a row, so neither is added again
    // and building the tree comes to an end.
    record.childCollectionUUIDs = {a, b};
    collections->setCollection(b, record);
    collections->unreadable.insert(c);
    AppTestSupport::pumpEvents();
    EXPECT_EQ(model().children(row(b)), std::vector<SidebarItem>{}) << "collections shown elsewhere are not repeated";
    // C can no longer be read but keeps its place, under a substitute name.
    EXPECT_EQ(model().children(library()), (std::vector<SidebarItem>{customRow(), row(a), row(c)}));
    EXPECT_EQ(index(row(c)).data().toString(), "Unknown Collection");

    // A name changed elsewhere shows at once.
    collections->unreadable.clear();
    // The unreadable mark is lifted first, because the record is read back and dereferenced here.
    record = *collections->collection(c);
    record.displayName = "Renamed";
    collections->setCollection(c, record);
    // No events are pumped after the change, so the new name has to show without waiting for a
    // reload.
    EXPECT_EQ(index(row(c)).data().toString(), "Renamed");
}

TEST_F(SidebarTest, SelectionTravelsBothWays)
{
    const Uuid a = add("A");
    const Uuid b = add("B");
    AppTestSupport::pumpEvents();

    // From the outline to the navigation. The change is also recorded as the user's own request,
    // which the next checks confirm.
    select({customRow()});
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());
    ASSERT_TRUE(navigation().lastUserRequest());
    EXPECT_EQ(navigation().lastUserRequest()->kind, NavigationModel::UserRequest::Case::changeSidebar);

    // Two selected rows leave the navigation where the single selection put it.
    select({row(a), row(b)});
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::allCustomSymbols())
        << "a multiple selection serves the collection commands only";

    // The other direction: the navigation changes and the outline has to follow, giving up the two
    // rows selected above.
    navigation().setSidebarSelection(SidebarSelection::collection(b));
    AppTestSupport::pumpEvents();
    EXPECT_EQ(sidebar().outlineView()->selectionModel()->selectedRows(), QModelIndexList{index(row(b))});

    // While searching, the highlighted row and the navigation's selection differ on purpose: the
    // outline marks all system symbols, and the navigation still holds collection B.
    navigation().setUserSearchString("trash");
    AppTestSupport::pumpEvents();
    EXPECT_EQ(sidebar().outlineView()->selectionModel()->selectedRows(),
              QModelIndexList{index(SidebarItem::selectable(SidebarSelection::allSystemSymbols()))})
        << "a search highlights the category it searches";
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(b)) << "the highlight is not pushed back";
}

TEST_F(SidebarTest, RenamingKeepsNormalizedNamesNoSiblingBears)
{
    const Uuid a = add("A");
    add("Sibling");
    const Uuid nested = add("Sibling", a);
    AppTestSupport::pumpEvents();

    // The cases run in order on the same collection, so a refused name leaves the result of the
    // case before. The first trims the ends and turns the line breaks into one space. "Sibling" is
    // taken at the root, and the third is empty once trimmed; both leave "Two Words" standing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Two\n\nWords  ", "Two Words"},
        {"Sibling", "Two Words"},
        {" \n ", "Two Words"},
        {"Two Words", "Two Words"},
        {"A & B", "A & B"},
    };
    for (const auto &[typed, kept] : cases) {
        const int writes = collections->writes[a];
        const bool accepted = model().setData(index(row(a)), QString::fromStdString(typed), Qt::EditRole);
        EXPECT_EQ(name(a), kept) << typed;
        // Ties the return value to the write count instead of fixing either. For "Two Words" typed
        // over itself, accepting and refusing are both fine as long as the count agrees.
        EXPECT_EQ(accepted, collections->writes[a] > writes) << "a refused name writes nothing: " << typed;
    }
    // This collection has borne the name "Sibling" inside A all along, next to a root collection
    // of the same name.
    EXPECT_TRUE(model().setData(index(row(nested)), "Sibling 2", Qt::EditRole)) << "names are compared among siblings";
    // A single undo restores the old name, so a rename is one step.
    undo().undo();
    EXPECT_EQ(name(nested), "Sibling");
}

TEST_F(SidebarTest, CommandsActOnTheClickedOrSelectedCollectionsAndAreTitledByCount)
{
    const Uuid a = add("A");
    const Uuid b = add("B");
    const Uuid c = add("C");
    const Uuid d = add("D");
    AppTestSupport::pumpEvents();
    QMenu *menu = sidebar().userCollectionMenu();
    // Validates each menu item under the command name kept in its data, then reads back the title
    // and state that validation set. Disabled items get a suffix so that one list covers both.
    auto titles = [&] {
        Names shown;
        for (QAction *item : menu->actions()) {
            sidebar().validateCollectionCommand(item->data().toString().toStdString(), item);
            shown.push_back(item->text().toStdString() + (item->isEnabled() ? "" : " (disabled)"));
        }
        return shown;
    };

    // A, B and C are selected and D is not; the clicks below fall outside the collections, inside
    // the selection and beside it.
    select({row(a), row(b), row(c)});
    sidebar().setClickedIndex(index(customRow()));
    // The click decides, even against a selection of three: Custom Symbols is no collection, so
    // nothing is targeted and the title falls back to 1.
    EXPECT_EQ(titles(), (Names{"Duplicate 1 Collection (disabled)", "Delete 1 Collection (disabled)"}));
    sidebar().setClickedIndex(index(row(b)));
    // A click on a row within the selection stands for the whole selection.
    EXPECT_EQ(titles(), (Names{"Duplicate 3 Collections", "Delete 3 Collections"}));
    sidebar().setClickedIndex(index(row(d)));
    // A click on a row outside the selection targets that row alone and leaves the selection out.
    EXPECT_EQ(titles(), (Names{"Duplicate 1 Collection", "Delete 1 Collection"}));
    EXPECT_EQ(sidebar().targetedCollectionUUIDs(), std::vector<Uuid>{d});
    // An invalid index means that no row is clicked, and the selection counts again.
    sidebar().setClickedIndex({});
    EXPECT_EQ(sidebar().targetedCollectionUUIDs(), (std::vector<Uuid>{a, b, c}));
}

TEST_F(SidebarTest, DuplicatingNamesTheCopyAfterItsSiblingsAndSelectsIt)
{
    const Uuid a = add("A");
    add("A 2");
    AppTestSupport::pumpEvents();
    select({row(a)});
    ASSERT_TRUE(sidebar().tryToPerform("duplicateCollections:"));
    // "A 2" is taken, so the copy becomes "A 3". It stands right after its original, not at the
    // end.
    EXPECT_EQ(rootNames(), (Names{"A", "A 3", "A 2"}));
    // Position 1 is where the copy was just seen.
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(collections->rootCollectionIDs()[1]));
}

TEST_F(SidebarTest, DeletingACollectionTakesItsNestedOnesAndOneUndoBringsThemBack)
{
    // A chain three deep, A holding B holding C, with D beside it to show that the deletion stops
    // at the subtree.
    const Uuid a = add("A");
    const Uuid b = add("B", a);
    const Uuid c = add("C", b);
    add("D");
    AppTestSupport::pumpEvents();
    select({row(a)});
    ASSERT_TRUE(sidebar().tryToPerform("delete:"));
    EXPECT_EQ(rootNames(), (Names{"D"}));
    // Checked in the store itself: C's record must be gone, not merely out of reach because its
    // parent was deleted.
    EXPECT_EQ(collections->records.count(c), 0u);
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents();
    EXPECT_FALSE(index(row(a)).isValid());

    undo().undo();
    AppTestSupport::pumpEvents();
    EXPECT_EQ(rootNames(), (Names{"A", "D"}));
    // The undo has to restore the nesting as well as the records, so both levels are compared.
    EXPECT_EQ(childNames(a), (Names{"B"}));
    EXPECT_EQ(childNames(b), (Names{"C"}));
    EXPECT_TRUE(index(row(c)).isValid());

    select({customRow()});
    // False means that the sidebar didn't handle the command, which leaves it to another part of
    // the window.
    EXPECT_FALSE(sidebar().tryToPerform("delete:")) << "without a collection, Delete goes on to the symbols";
}

TEST_F(SidebarTest, DropProposalsAreRefusedRetargetedOrAccepted)
{
    const Uuid a = add("A");
    const auto svg = home() / "shape.svg";
    const auto text = home() / "notes.txt";
    // The files are really written, so that proposals with file URLs point at something that
    // exists.
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>";
    std::ofstream(text) << "not an image";
    auto files = [](const std::filesystem::path &path) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        return data;
    };
    auto foreign = std::make_unique<QMimeData>();
    // 1 << 20 is 1,048,576 bytes of a type the sidebar doesn't know; the size must make no
    // difference to the refusal.
    foreign->setData("application/x-unknown", QByteArray(1 << 20, 'x'));

    const auto collectionsData = collectionDrag({a});
    const auto symbols = symbolDrag({"trash"});
    const auto svgFile = files(svg);
    const auto textFile = files(text);
    const SidebarItem category = SidebarItem::selectable(SidebarSelection::systemCategory("shapes"));
    const SidebarItem systemHeader = SidebarItem::header(SidebarItem::Header::systemSymbols);
    using Op = SidebarDragOperation;
    // A target is a parent and a child position. Position -1 means onto the parent itself; 0 and
    // up mean the gap before that child. The data is only borrowed, so the owners above must
    // outlive the table.
    struct Case {
        const char *what;
        const QMimeData *data;
        SidebarDropTarget proposal;
        Op operation;
        SidebarDropTarget target;
    };
    // Position 0 under the library header lies above Custom Symbols. Collections dropped there are
    // moved on to 1, while symbols are refused. Symbols between a collection's children turn into
    // a drop onto the collection, so {a, 1} becomes {a, -1}. Collections onto themselves pass here
    // as a move; it is carrying out the drop that refuses them.
    const std::vector<Case> cases = {
        {"nowhere", collectionsData.get(), {std::nullopt, -1}, Op::none, {}},
        {"files onto Custom Symbols", svgFile.get(), {customRow(), -1}, Op::copy, {customRow(), -1}},
        {"symbols onto Custom Symbols", symbols.get(), {customRow(), -1}, Op::copy, {customRow(), -1}},
        {"a file that is no SVG", textFile.get(), {customRow(), -1}, Op::none, {}},
        {"collections onto Custom Symbols", collectionsData.get(), {customRow(), -1}, Op::none, {}},
        {"collections above Custom Symbols", collectionsData.get(), {library(), 0}, Op::move, {library(), 1}},
        {"collections between rows", collectionsData.get(), {library(), 2}, Op::move, {library(), 2}},
        {"collections onto the header", collectionsData.get(), {library(), -1}, Op::none, {}},
        {"collections into a collection", collectionsData.get(), {row(a), 0}, Op::move, {row(a), 0}},
        {"collections onto themselves", collectionsData.get(), {row(a), -1}, Op::move, {row(a), -1}},
        {"collections into Tessary", collectionsData.get(), {systemHeader, 0}, Op::none, {}},
        {"symbols between a collection's children", symbols.get(), {row(a), 1}, Op::copy, {row(a), -1}},
        {"symbols between rows", symbols.get(), {library(), 1}, Op::copy, {library(), 1}},
        {"symbols above Custom Symbols", symbols.get(), {library(), 0}, Op::none, {}},
        {"symbols onto a category", symbols.get(), {category, -1}, Op::none, {}},
        {"files onto a collection", svgFile.get(), {row(a), -1}, Op::none, {}},
        {"files between rows", svgFile.get(), {library(), 1}, Op::none, {}},
        {"unknown data", foreign.get(), {customRow(), -1}, Op::none, {}},
    };
    for (const Case &c : cases) {
        const auto validation = validateSidebarDrop(*c.data, c.proposal);
        EXPECT_EQ(validation.operation, c.operation) << c.what;
        // The target has a meaning only for an accepted proposal, so it isn't compared for a
        // refused one.
        if (c.operation != Op::none) {
            EXPECT_EQ(validation.target, c.target) << c.what;
        }
    }
}

TEST_F(SidebarTest, DroppedCollectionsMoveAndTheTargetIsSelected)
{
    const Uuid a = add("A");
    const Uuid b = add("B");
    // A namesake of the root collection A, waiting inside B so that moving A there forces a new
    // name.
    const Uuid inner = add("A", b);
    const Uuid c = add("C");
    AppTestSupport::pumpEvents();

    // Validation moves child 0 to child 1, the place before the first root collection, so C comes
    // out in front of A and B.
    EXPECT_TRUE(drop(*collectionDrag({c}), {library(), 0}));
    EXPECT_EQ(rootNames(), (Names{"C", "A", "B"})) << "above Custom Symbols lands just below it";
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(c));

    // Position -1 appends: B already holds an "A", so the arriving one is placed after it and
    // becomes "A 2".
    EXPECT_TRUE(drop(*collectionDrag({a}), {row(b), -1}));
    EXPECT_EQ(childNames(b), (Names{"A", "A 2"})) << "onto a collection appends, renamed beside a namesake";
    // The selection goes to the collection that received the drop, not to the one that moved. At
    // the root, as above, it is the moved collection that ends up selected.
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(b));
    EXPECT_TRUE(index(row(a)).isValid());
    EXPECT_EQ(index(row(a)).parent(), index(row(b)));

    // A full copy of the store, so a refused drop is shown to have changed no record at all, not
    // only the two involved.
    const auto before = collections->records;
    // Taking B into its own child would cut both off from the root in a loop.
    EXPECT_FALSE(drop(*collectionDrag({b}), {row(inner), -1})) << "below itself";
    EXPECT_FALSE(drop(*collectionDrag({b}), {row(b), -1})) << "onto itself";
    EXPECT_EQ(collections->records, before);

    // Outside input: garbage, many lines, collections that do not exist.
    auto garbage = std::make_unique<QMimeData>();
    QByteArray lines;
    // Ten thousand lines, none of them an identifier, so nothing is left to move.
    for (int i = 0; i < 10000; ++i)
        lines += "not-a-uuid-" + QByteArray::number(i) + "\n";
    garbage->setData(collectionUUIDPasteboardType().mimeType(), lines);
    EXPECT_FALSE(drop(*garbage, {library(), 1}));
    // A well-formed identifier that belongs to no stored collection, unlike the lines above.
    EXPECT_FALSE(drop(*collectionDrag({Uuid::random()}), {library(), 1}));
    EXPECT_EQ(collections->records, before);
    EXPECT_EQ(rootNames(), (Names{"C", "B"}));
}

TEST_F(SidebarTest, DroppedSymbolsJoinACollectionOrStartANewOneInOneUndoStep)
{
    const Uuid a = add("A", std::nullopt, {"trash"});
    const Uuid b = add("B");
    add("New Collection", a);
    AppTestSupport::pumpEvents();
    navigation().setSidebarSelection(SidebarSelection::collection(b));

    // A proposal between children lands on the collection itself. A held "trash" and gains only
    // "heart", which makes two.
    EXPECT_TRUE(drop(*symbolDrag({"trash", "heart"}), {row(a), 2}));
    EXPECT_EQ(collections->collection(a)->symbolIDs.size(), 2u) << "a symbol already held stays single";
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(b)) << "the selection stays";

    // Clears the earlier steps, so the single undo below can take back only the next drop.
    undo().removeAllActions();
    // Child 2 of the library header is root position 1, between A and B. The only other "New
    // Collection" lies inside A and is no sibling, so the new one needs no number.
    EXPECT_TRUE(drop(*symbolDrag({"trash", "heart", "circle"}), {library(), 2}));
    ASSERT_EQ(rootNames(), (Names{"A", "New Collection", "B"})) << "nested names do not count";
    const Uuid made = collections->rootCollectionIDs()[1];
    EXPECT_EQ(collections->collection(made)->symbolIDs.size(), 3u);
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(made));
    // Making the collection and filling it count as one step; otherwise an empty collection would
    // remain after this undo.
    undo().undo();
    EXPECT_EQ(rootNames(), (Names{"A", "B"})) << "one undo takes back the whole gesture";
    EXPECT_EQ(collections->records.count(made), 0u);

    // Symbols nobody knows, and a collection that cannot be read.
    EXPECT_FALSE(drop(*symbolDrag({"no.such.symbol"}), {row(b), -1}));
    auto garbage = std::make_unique<QMimeData>();
    // Cut off in the middle and of the wrong shape, so it can't be read as an identifier.
    garbage->setData(symbolIdentifierPasteboardType().mimeType(), "{\"not\": [\"an identifier\"");
    EXPECT_FALSE(drop(*garbage, {row(b), -1}));
    // A write now would replace contents that couldn't be read. The drop must therefore fail,
    // leave the write count and the record alone, and tell the user with one alert.
    collections->unreadable.insert(b);
    const int writes = collections->writes[b];
    EXPECT_FALSE(drop(*symbolDrag({"heart"}), {row(b), -1}));
    EXPECT_EQ(collections->writes[b], writes);
    EXPECT_EQ(collections->records.count(b), 1u) << "the record is left alone";
    EXPECT_EQ(alerts("collectionReadAlert").size(), 1u);
}

// The window's own drag of the grid's selection: every symbol reaches the
// collection, as Add To does with the same selection.
TEST_F(SidebarTest, SeveralSelectedSymbolsDraggedFromTheGridAllJoinTheCollection)
{
    const Uuid a = add("A");
    // The grid has to be shown and laid out before the clicks, which are aimed at the rectangles
    // of its items.
    harness->show();
    QListView &grid = *AppTestSupport::gridBrowser(window())->collectionView();
    QModelIndexList rows;
    for (int row = 0; row < 3; ++row)
        rows << grid.model()->index(row, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(rows[0]).center());
    // Shift extends the selection from the item clicked first, so rows 0 to 2 are selected, three
    // in all.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.visualRect(rows[2]).center());
    AppTestSupport::pumpEvents();
    const std::vector<TskSymbolPtr> selected = window().context().selection();
    ASSERT_EQ(selected.size(), 3u);

    // The drag data comes as a bare pointer, and the `unique_ptr` takes charge of deleting it.
    const std::unique_ptr<QMimeData> dragged(window().context().dragAndDrop().pasteboardItem(selected));
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(drop(*dragged, {row(a), -1}));
    // Compared as sets, since the order in which symbols join a collection doesn't matter here.
    std::unordered_set<TskSymbol::Identifier> expected;
    for (const TskSymbolPtr &symbol : selected)
        expected.insert(symbol->id());
    const auto record = collections->collection(a);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::unordered_set<TskSymbol::Identifier>(record->symbolIDs.begin(), record->symbolIDs.end()), expected);
}

TEST_F(SidebarTest, DropsOnCustomSymbolsAreTakenOnlyWhenSomethingWasMade)
{
    auto symbol = AppTestSupport::FakeCustomSymbol::make("Mine");
    customSymbols->add(symbol);
    AppTestSupport::pumpEvents();
    auto custom = std::make_unique<QMimeData>();
    addToPasteboardItem(*custom, symbol->id());
    EXPECT_FALSE(drop(*custom, {customRow(), -1})) << "custom symbols are not made from custom symbols";

    const auto svg = home() / "shape.svg";
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"/>";
    auto files = std::make_unique<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(svg.string()))});
    // The same kind of file is accepted by validation for this row, so without a context the
    // refusal has to come from carrying out the drop.
    sidebar().setContext(nullptr);
    EXPECT_FALSE(drop(*files, {customRow(), -1})) << "without a window nothing is imported";
    EXPECT_FALSE(drop(*symbolDrag({"trash"}), {customRow(), -1}));
}

TEST_F(SidebarTest, SystemSymbolsDroppedOnCustomSymbolsBecomeSelectedCustomSymbols)
{
    // Validation accepts system symbols on this row, and the drop then makes one custom symbol for
    // each.
    EXPECT_TRUE(drop(*symbolDrag({"trash", "circle"}), {customRow(), -1}));
    std::set<std::string> made;
    for (const auto &symbol : customSymbols->allSymbols())
        made.insert(symbol->name());
    // The new names are the system names with "custom." in front.
    EXPECT_EQ(made, (std::set<std::string>{"custom.trash", "custom.circle"}));
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::allCustomSymbols());
    // The drop switches to Custom Symbols and also selects the two symbols it made.
    EXPECT_EQ(navigation().selectedSymbols().size(), 2u);
}

TEST_F(SidebarTest, ANewCollectionIsSelectedAndItsNameEditedOnce)
{
    // The root holds "New Collection" and "New Collection 2", so the next free name is number 3.
    // The third one is nested and doesn't count.
    add("New Collection");
    const Uuid second = add("New Collection 2");
    add("New Collection", second);
    harness->show();
    ASSERT_TRUE(sidebar().tryToPerform("addNewUserCollection:"));
    AppTestSupport::pumpEvents();
    EXPECT_EQ(rootNames(), (Names{"New Collection", "New Collection 2", "New Collection 3"}));
    const Uuid made = collections->rootCollectionIDs().back();
    EXPECT_EQ(collections->newCollectionUUID(), made);
    EXPECT_EQ(navigation().sidebarSelection(), SidebarSelection::collection(made));
    // For an index being edited, the view returns the open editor as its index widget, so null
    // means that no editing is going on.
    QWidget *editor = sidebar().outlineView()->indexWidget(index(row(made)));
    ASSERT_NE(editor, nullptr) << "the new collection's name is being edited";
    // Escape closes the editor without a new name. Events are pumped afterwards because the view
    // disposes of the editor later, not during the key press.
    QTest::keyClick(editor, Qt::Key_Escape);
    AppTestSupport::pumpEvents();
    ASSERT_EQ(sidebar().outlineView()->indexWidget(index(row(made))), nullptr);

    // The outline reloads for a change of the collections.
    collections->announceChange(made);
    AppTestSupport::pumpEvents();
    EXPECT_EQ(sidebar().outlineView()->indexWidget(index(row(made))), nullptr) << "editing starts once only";
    // One undo removes the new collection, so starting and cancelling the edit left no step of its
    // own on top.
    undo().undo();
    EXPECT_EQ(rootNames(), (Names{"New Collection", "New Collection 2"}));
}

TEST_F(SidebarTest, ADragOverTheOutlineIsRetargetedAndDropsWhereItsIndicatorShows)
{
    const Uuid a = add("A");
    const Uuid c = add("C");
    harness->show();
    AppTestSupport::pumpEvents();
    CategoriesOutlineView &outline = *sidebar().outlineView();
    QWidget *viewport = outline.viewport();
    const auto data = collectionDrag({c});
    // Sends the events to the viewport, where an item view receives its drags. The result is
    // whether the event was accepted, which is what tells the source that a drop is possible.
    auto send = [&](QEvent::Type type, const QPoint &at) {
        if (type == QEvent::Drop) {
            QDropEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
            return event.isAccepted();
        }
        QDragMoveEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier, type);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    };
    const QRect systemHeader = outline.visualRect(index(SidebarItem::header(SidebarItem::Header::systemSymbols)));
    const QRect onto = outline.visualRect(index(row(a)));
    ASSERT_FALSE(onto.isEmpty());

    // Entering has to be accepted even over a header that takes no drop, because Qt sends no move
    // events to a widget that refused the enter. The move to the same point is then refused and
    // leaves no target.
    EXPECT_TRUE(send(QEvent::DragEnter, systemHeader.center())) << "the drag is followed from any row";
    EXPECT_FALSE(send(QEvent::DragMove, systemHeader.center()));
    EXPECT_EQ(outline.dropTarget(), std::nullopt);
    EXPECT_TRUE(send(QEvent::DragMove, onto.center()));
    EXPECT_EQ(outline.dropTarget(), (SidebarDropTarget{row(a), -1}));
    // One pixel below the top edge counts as the gap above the row, not as the row. A is the first
    // collection after Custom Symbols, so that gap is child 1 of the library.
    EXPECT_TRUE(send(QEvent::DragMove, QPoint(onto.center().x(), onto.top() + 1)));
    EXPECT_EQ(outline.dropTarget(), (SidebarDropTarget{library(), 1})) << "the gap above A";
    // Back to the middle of the row, so the target held when the drop arrives is A itself and C is
    // nested instead of moved to the root.
    EXPECT_TRUE(send(QEvent::DragMove, onto.center()));
    EXPECT_TRUE(send(QEvent::Drop, onto.center()));
    AppTestSupport::pumpEvents();
    EXPECT_EQ(rootNames(), (Names{"A"}));
    EXPECT_EQ(childNames(a), (Names{"C"}));
    // The target must be cleared once the drop is done, or the indicator would stay on the
    // outline.
    EXPECT_EQ(outline.dropTarget(), std::nullopt);
}
