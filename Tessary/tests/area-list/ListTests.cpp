// The list browser over the fixture catalogue: code point texts, sorting by
// one and several keys, expansion across refilters and searches, a model
// that stays consistent while a search runs, selection both ways, renaming.
#include "Tessary/tests/app-browser/BrowserFixture.h"

#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "TessaryShared/views/AnimationClock.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>

#include <functional>

namespace {

using namespace Tessary;

// Hexadecimal digits are padded with zeros to five and longer values keep all of theirs: 0x41
// becomes U+00041, 0x10FFFD stays at six digits. Several code points are joined by a comma and a
// space, and none give an empty text.
TEST(SymbolListText, CodePointsHaveAtLeastFiveDigitsAndAreNeverCut)
{
    const struct {
        std::vector<char32_t> scalars;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{0x41}, "U+00041"},
        {{0x2665}, "U+02665"},
        {{0x1F600}, "U+1F600"},
        {{0x10FFFD}, "U+10FFFD"},
        {{0x2665, 0x10FFFD}, "U+02665, U+10FFFD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unicodeText(c.scalars), c.text);
}

// Control characters are dropped, whitespace at the ends is trimmed, and nullopt is returned if
// nothing remains. A dropped line break leaves no space behind: "a\nb" becomes "ab". Controls must
// be recognised as characters and not as bytes: the Hebrew name contains the byte 0x95, which as a
// code point would be a C1 control, and yet it is kept whole. Length, slashes and dots are no
// reason to refuse a name.
TEST(SymbolRenaming, KeepsOnlyUsableNames)
{
    const std::string longName(1000, 'x');
    const struct {
        std::string typed;
        std::optional<std::string> kept;
    } cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\x01\x02\x1b", std::nullopt},
        {" \t\n ", std::nullopt},
        {"\xc2\x85\xc2\x9f", std::nullopt}, // C1 controls only
        {"  New\x07 name \n", "New name"},
        {"a\nb", "ab"},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"}, // right to left
        {"a/b", "a/b"},
        {"..", ".."},
        {longName, longName},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(cleanedSymbolName(c.typed), c.kept);
    }
}

// The list is made by a call in the test and not in a SetUp, so that a test can add custom symbols
// before the list exists.
class ListTest : public BrowserTest {
protected:
    // build() runs before the list is made from the window context. The list gets a fixed size and
    // is shown, and the events are run, so that tests can ask for cell rectangles and paint it.
    void makeList()
    {
        build();
        list = std::make_unique<GlyphListViewController>(windowContext());
        list->resize(800, 400);
        list->show();
        AppTestSupport::pumpEvents();
    }

    // The list was made from the fixture's window context, so it is destroyed before the base
    // class takes its own parts down. For a test that made no list the reset does nothing.
    void TearDown() override
    {
        list.reset();
        BrowserTest::TearDown();
    }

    // Reads the list's sorted symbols, not the rows of its item model; the test of the item model
    // compares the two.
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        for (const TskSymbolPtr &symbol : list->sortedSymbols())
            names.push_back(symbol->name());
        return names;
    }

    // Gives an invalid index when the symbol has no row, which tests use to tell whether a variant
    // is shown. It is asked for again after each change, since a plain QModelIndex is not kept
    // valid when rows change.
    QModelIndex row(const std::string &name) const { return list->index(key(name)); }

    std::unique_ptr<GlyphListViewController> list;
};

// Goes through the columns one at a time, in both directions, and then combines two of them.
TEST_F(ListTest, SortsByEachKeyAndBreaksTiesWithTheEarlierKeys)
{
    makeList();
    ASSERT_GE(list->sortedSymbols().size(), 10u);
    for (int column = 0; column < GlyphListViewController::columnCount; ++column) {
        const std::string key = GlyphListViewController::columnSortKeys[static_cast<std::size_t>(column)];
        SCOPED_TRACE(key);
        // Clearing the sort first makes the click on the column a first click, which sorts
        // ascending, and keeps the keys of earlier columns from staying on as tie breakers.
        list->setSortDescriptors({});
        list->sortByColumn(column);
        ASSERT_EQ(list->sortDescriptors().front(), (SymbolSortDescriptor{key, true}));
        for (std::size_t i = 1; i < list->sortedSymbols().size(); ++i) {
            const auto a = *list->sortedSymbols()[i - 1]->sortValue(key);
            const auto b = *list->sortedSymbols()[i]->sortValue(key);
            // Only integer values are compared here. The order of names is covered below, by the
            // reversal and by the comparison within each access level.
            if (std::holds_alternative<std::int64_t>(a)) {
                EXPECT_LE(std::get<std::int64_t>(a), std::get<std::int64_t>(b));
            }
        }
        // A second click turns the order round.
        std::vector<std::string> ascending = rowNames();
        list->sortByColumn(column);
        EXPECT_FALSE(list->sortDescriptors().front().ascending);
        EXPECT_EQ(list->outlineView()->header()->sortIndicatorSection(), column);
        // Only names are expected to come out as the exact mirror image. Under other keys symbols
        // can share a value, and the order among those need not turn round.
        if (key == "name") {
            std::reverse(ascending.begin(), ascending.end());
            EXPECT_EQ(rowNames(), ascending);
        }
    }

    // Two keys: access level first, names within each level.
    list->setSortDescriptors({});
    // The column clicked last becomes the first key and the earlier one moves behind it, so
    // clicking name and then access level gives access level before name.
    list->sortByColumn(GlyphListViewController::nameColumn);
    list->sortByColumn(GlyphListViewController::restrictedColumn);
    ASSERT_EQ(list->sortDescriptors(), (std::vector<SymbolSortDescriptor>{{"accessLevelOrder", true}, {"name", true}}));
    const auto &symbols = list->sortedSymbols();
    // Both keys must have had something to decide. Without two neighbours of equal level the names
    // would never be compared, and without two different levels at the ends the first key would
    // prove nothing.
    bool sawTie = false;
    for (std::size_t i = 1; i < symbols.size(); ++i) {
        const auto levelA = symbols[i - 1]->accessLevelOrder(), levelB = symbols[i]->accessLevelOrder();
        EXPECT_LE(levelA, levelB);
        if (levelA == levelB) {
            sawTie = true;
            // Names are compared without regard to case. By plain character codes "B" would come
            // before "a"; here "a" comes first.
            EXPECT_LE(QString::fromStdString(symbols[i - 1]->name()).compare(QString::fromStdString(symbols[i]->name()),
                                                                                Qt::CaseInsensitive),
                      0);
        }
    }
    EXPECT_TRUE(sawTie);
    EXPECT_LT(symbols.front()->accessLevelOrder(), symbols.back()->accessLevelOrder());
}

TEST_F(ListTest, SearchResultsKeepTheirOrderAndTheSortComesBack)
{
    makeList();
    // Two clicks leave the names in descending order, which cannot be mistaken for an ascending
    // default when the sort is brought back.
    list->sortByColumn(GlyphListViewController::nameColumn);
    list->sortByColumn(GlyphListViewController::nameColumn);
    const auto sorted = list->sortDescriptors();
    // This test announces the beginning and the end of the search itself. The list has to drop its
    // sort in between and keep it aside, not lose it.
    list->searchDidBegin();
    navigation->setSearchString("c");
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(list->sortDescriptors().empty());
    EXPECT_FALSE(list->outlineView()->header()->isSortIndicatorShown());
    EXPECT_EQ(rowNames(), shownNames()) << "the search's own order";
    navigation->setSearchString("");
    AppTestSupport::pumpEvents();
    list->searchDidEnd();
    EXPECT_EQ(list->sortDescriptors(), sorted);
    const std::vector<std::string> names = rowNames();
    // Walking the names backwards and finding them ascending means that they are descending from
    // the front.
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend(), [](const std::string &a, const std::string &b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    })) << "names in descending order again";
}

// Expansion is remembered by symbol key, apart from the rows. That is what lets it outlive rows
// that are removed and made again, and each step below takes the rows away in a different manner.
TEST_F(ListTest, VariantsExpandOnlyOutsideSearchesAndCollectionsAndStayExpanded)
{
    makeList();
    const QModelIndex base = row("bubble.left");
    ASSERT_TRUE(base.isValid());
    // The base reports its variant as a child before it is expanded, while a symbol without
    // variants reports none.
    EXPECT_EQ(list->model()->rowCount(base), 1);
    EXPECT_EQ(list->model()->rowCount(row("circle")), 0);
    list->outlineView()->expand(base);
    EXPECT_TRUE(row("bubble.left.rtl").isValid()) << "the variant has a row once its base is expanded";
    EXPECT_TRUE(list->expandedSymbolKeys().contains(key("bubble.left")));

    // A refilter (another category and back) and a search keep it expanded.
    navigation->setSidebarSelection(SidebarSelection::systemCategory("shapes"));
    AppTestSupport::pumpEvents();
    navigation->setSidebarSelection(SidebarSelection::allSystemSymbols());
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(list->outlineView()->isExpanded(row("bubble.left")));

    navigation->setSearchString("bubble");
    AppTestSupport::pumpEvents();
    ASSERT_TRUE(row("bubble.left").isValid());
    // The base loses its children during a search but its key stays remembered, so the row is open
    // again as soon as the search is cleared.
    EXPECT_EQ(list->model()->rowCount(row("bubble.left")), 0) << "no variants in search results";
    navigation->setSearchString("");
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(list->outlineView()->isExpanded(row("bubble.left")));

    // Collapsing is remembered too.
    list->outlineView()->collapse(row("bubble.left"));
    EXPECT_FALSE(list->expandedSymbolKeys().contains(key("bubble.left")));

    // In a user collection base symbols do not expand.
    UserSymbolCollection travel("Travel");
    travel.symbolIDs = {TskSymbol::Identifier::systemName("bubble.left")};
    // The identifier is made here because the same one has to name the stored collection and the
    // sidebar's entry for it.
    const Platform::Uuid uuid = Platform::Uuid::random();
    collections->setCollection(uuid, travel);
    navigation->setSidebarSelection(SidebarSelection::collection(uuid));
    AppTestSupport::pumpEvents();
    ASSERT_EQ(rowNames(), std::vector<std::string>{"bubble.left"});
    EXPECT_EQ(list->model()->rowCount(row("bubble.left")), 0);
}

TEST_F(ListTest, TheModelStaysConsistentWhileASearchIsTyped)
{
    makeList();
    // In Fatal mode the tester ends the run at the first broken rule of the item model, so much of
    // this test is checked by its signals and not by the expectations below.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    list->outlineView()->expand(row("bubble.left"));
    list->outlineView()->expand(row("character"));
    // A variant is selected on purpose: its row disappears with the first letter typed, so the
    // selection has to cope with an index that goes away.
    navigation->setSelectedKeys({key("bubble.left.rtl")});
    AppTestSupport::pumpEvents();
    std::string typed;
    // Searches for each prefix in turn, "b", "bu", "bub" and so on up to the full name, eleven
    // changes in all, as typing would.
    for (const char letter : std::string("bubble.left")) {
        typed += letter;
        navigation->setUserSearchString(typed);
        // The view paints between the model's change and the list's reload.
        list->outlineView()->viewport()->repaint();
        AppTestSupport::pumpEvents();
        // repaint() paints at once, where update() would wait for the event loop. This second one
        // paints the rows after the list has caught up.
        list->outlineView()->viewport()->repaint();
        // While a search runs, no row at the top level may have children.
        for (int r = 0; r < list->model()->rowCount({}); ++r)
            EXPECT_EQ(list->model()->rowCount(list->model()->index(r, 0, {})), 0);
    }
    EXPECT_EQ(rowNames(), shownNames());
    navigation->setUserSearchString("");
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(list->outlineView()->isExpanded(row("bubble.left")));
}

// The list's item model keeps to the item model's rules through every kind
// of change of its rows: a sort and a category (the rows made anew, an
// expanded base symbol's variants with them), custom symbols added (rows
// inserted, the others kept) and deleted, a name edited in place.
TEST_F(ListTest, TheItemModelKeepsToTheRulesThroughEveryChangeOfItsRows)
{
    makeList();
    QAbstractItemModel &model = *list->model();
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list->outlineView()->expand(row("bubble.left"));
    // Makes sure that the expanded base really has variants, so the sorts that follow move child
    // rows as well.
    ASSERT_GT(model.rowCount(row("bubble.left")), 0);
    // Two clicks sort the names in descending order, which decides where the custom symbols
    // further down are inserted.
    list->sortByColumn(GlyphListViewController::nameColumn);
    list->sortByColumn(GlyphListViewController::nameColumn);
    EXPECT_TRUE(list->outlineView()->isExpanded(row("bubble.left"))) << "sorted anew, still expanded";
    navigation->setSidebarSelection(SidebarSelection::systemCategory("shapes"));
    AppTestSupport::pumpEvents();
    EXPECT_EQ(model.rowCount(), static_cast<int>(navigation->filteredKeys().size()));

    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    const auto first = AppTestSupport::FakeCustomSymbol::make("m of mine");
    customSymbols->add(first);
    AppTestSupport::pumpEvents();
    // Read after the first custom symbol has settled, so that only the next two additions could
    // raise it.
    const int reloads = list->reloadCount();
    // In descending order one of the new symbols goes before "m of mine" and the other after it,
    // so rows are inserted on both sides of one that is kept.
    customSymbols->add({AppTestSupport::FakeCustomSymbol::make("a of mine"), AppTestSupport::FakeCustomSymbol::make("z of mine")});
    AppTestSupport::pumpEvents();
    EXPECT_EQ(list->reloadCount(), reloads) << "inserted, not made anew";
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"z of mine", "m of mine", "a of mine"})) << "by name, descending";
    for (int top = 0; top < model.rowCount(); ++top)
        EXPECT_EQ(model.index(top, GlyphListViewController::nameColumn).data().toString().toStdString(), rowNames()[top]);

    // The same index is read again after the edit, which works because a rename changes the row's
    // data and does not replace the row. The new name still belongs between "z" and "a", so no row
    // has to move.
    const QModelIndex name = row("m of mine").siblingAtColumn(GlyphListViewController::nameColumn);
    ASSERT_TRUE(model.setData(name, QStringLiteral("n of mine"), Qt::EditRole));
    EXPECT_EQ(name.data().toString(), "n of mine");
    // Deletion goes by identifier, so it finds the symbol under its new name as well.
    ASSERT_TRUE(customSymbols->deleteSymbolAndDependents(first->uuid()));
    AppTestSupport::pumpEvents();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"z of mine", "a of mine"}));
}

// Checks both directions in turn: keys set in the model select rows, then a click on a row sets
// the keys.
TEST_F(ListTest, TheSelectionFollowsTheModelAndTheUser)
{
    makeList();
    list->outlineView()->expand(row("bubble.left"));
    // A variant of a collapsed base has no row and stays unselected.
    navigation->setSelectedKeys({key("trash"), key("bubble.left.rtl"), key("character.ar")});
    AppTestSupport::pumpEvents();
    std::set<std::string> selected;
    for (const QModelIndex &index : list->outlineView()->selectionModel()->selectedRows())
        selected.insert(list->symbol(index)->name());
    // Three keys were set and two rows are selected: "character" is collapsed, so its variant has
    // no row, while the variant of the expanded base has one.
    EXPECT_EQ(selected, (std::set<std::string>{"trash", "bubble.left.rtl"}));

    // The Available column is as wide as its texts: the list scrolls sideways to the code point.
    list->outlineView()->scrollTo(row("circle").siblingAtColumn(GlyphListViewController::unicodeColumn));
    const QRect cell = list->outlineView()->visualRect(row("circle").siblingAtColumn(GlyphListViewController::unicodeColumn));
    QTest::mouseClick(list->outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // A plain click replaces the selection of several symbols with the one clicked.
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{key("circle")});
    ASSERT_EQ(list->targetSymbols().size(), 1u);

    // A secondary click outside the selection acts on the clicked row only.
    list->outlineView()->setClickedIndex(row("trash"));
    ASSERT_EQ(list->targetSymbols().size(), 1u);
    EXPECT_EQ(list->targetSymbols().front()->name(), "trash");
    list->outlineView()->setClickedIndex({});
}

// Starts from search results, where variants are not nested under a base. One call has to clear
// the search, select the base in place of the variant and expand it, so that the variant gets a
// row of its own.
TEST_F(ListTest, ShowingTheVariantsOfASearchResultClearsTheSearchAndExpandsItsBase)
{
    makeList();
    navigation->setUserSearchString("character");
    AppTestSupport::pumpEvents();
    list->showBaseSymbolVariants(named("character.ar"));
    EXPECT_EQ(navigation->searchString(), "");
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{key("character")});
    EXPECT_TRUE(list->outlineView()->isExpanded(row("character")));
    EXPECT_TRUE(row("character.ar").isValid());
}

TEST_F(ListTest, OnlyCustomSymbolsAreRenamedAndOnlyToUsableNames)
{
    auto custom = AppTestSupport::FakeCustomSymbol::make("Mine");
    customSymbols->add(custom);
    makeList();
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents();
    // The index is made from the symbol's own key and then moved to the name column, since that is
    // the column edited here.
    const QModelIndex name = list->index(custom->symbolKey()).siblingAtColumn(GlyphListViewController::nameColumn);
    ASSERT_TRUE(name.isValid());
    EXPECT_TRUE(list->model()->flags(name) & Qt::ItemIsEditable);

    // Two kinds of edit are refused: a text with nothing left after cleaning, and the name the
    // symbol already has. The count of renames staying at 0 shows that neither got as far as the
    // symbol.
    EXPECT_FALSE(list->model()->setData(name, QStringLiteral("  \x01 "), Qt::EditRole));
    EXPECT_FALSE(list->model()->setData(name, QStringLiteral("Mine"), Qt::EditRole)) << "unchanged";
    EXPECT_EQ(custom->renames, 0);
    // The text is cleaned on its way in, so the space before it and the line break after it do not
    // become part of the name.
    EXPECT_TRUE(list->model()->setData(name, QStringLiteral(" Renamed\n"), Qt::EditRole));
    EXPECT_EQ(custom->name(), "Renamed");

    navigation->setSidebarSelection(SidebarSelection::allSystemSymbols());
    AppTestSupport::pumpEvents();
    const QModelIndex system = row("circle").siblingAtColumn(GlyphListViewController::nameColumn);
    EXPECT_FALSE(list->model()->flags(system) & Qt::ItemIsEditable);
    // setData has to refuse by itself. The missing editable flag keeps a view from opening an
    // editor, but does not stop a direct call.
    EXPECT_FALSE(list->model()->setData(system, QStringLiteral("square"), Qt::EditRole));
    EXPECT_EQ(named("circle")->name(), "circle");
}

TEST_F(ListTest, TheRestrictedSymbolShowsItsNoticeAndTheGlyphsAreDrawn)
{
    makeList();
    const QModelIndex heart = row("heart").siblingAtColumn(GlyphListViewController::restrictedColumn);
    EXPECT_TRUE(heart.data(Qt::DecorationRole).isValid());
    EXPECT_EQ(heart.data(Qt::ToolTipRole).toString(), "Usage Restrictions");
    // The counterpart to the heart: a symbol without a restriction must offer no decoration, or
    // the icon would mean nothing.
    EXPECT_FALSE(row("circle").siblingAtColumn(GlyphListViewController::restrictedColumn).data(Qt::DecorationRole).isValid());
    const QImage &glyph = list->glyphs().image(*named("circle"), 1, list->outlineView()->viewport()->size());
    EXPECT_EQ(glyph.size(), GlyphListViewController::glyphSize);
    // An image of the right size could still be blank, so one pixel that is not fully transparent
    // is looked for, and both loops stop at the first.
    bool inked = false;
    for (int y = 0; y < glyph.height() && !inked; ++y)
        for (int x = 0; x < glyph.width() && !inked; ++x)
            inked = qAlpha(glyph.pixel(x, y)) > 0;
    EXPECT_TRUE(inked);
}

TEST_F(ListTest, ManyOddlyNamedSymbolsAreListedSortedAndSearched)
{
    std::vector<std::shared_ptr<AppTestSupport::FakeCustomSymbol>> many;
    const std::string odd[] = {std::string(1000, 'w'), "..", "a/b", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\x01\x02", ""};
    // The first six symbols get the odd names. The others count down, from "symbol 19993" at index
    // 6 to "symbol 0" at index 19999, so they arrive out of order and the sort has work to do.
    for (int i = 0; i < 20000; ++i)
        many.push_back(AppTestSupport::FakeCustomSymbol::make(i < 6 ? odd[i] : "symbol " + std::to_string(19999 - i)));
    customSymbols->add(many);
    makeList();
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents();
    ASSERT_EQ(list->sortedSymbols().size(), 20000u);
    list->sortByColumn(GlyphListViewController::nameColumn);
    // Painting here and after the search makes the view lay out and draw rows at this size, not
    // just hold them in the model.
    list->outlineView()->viewport()->repaint();
    // The empty name is less than any other, so it comes first in ascending order.
    EXPECT_EQ(list->sortedSymbols().front()->name(), "");
    navigation->setUserSearchString("symbol 1");
    AppTestSupport::pumpEvents();
    list->outlineView()->viewport()->repaint();
    navigation->setUserSearchString("");
    AppTestSupport::pumpEvents();
    EXPECT_EQ(list->sortedSymbols().size(), 20000u);
}

// Typed letters are left for the container, with or without Shift. Control with a letter carries a
// text too, "\x01", but is not typing, and the arrow key belongs to the list for moving the
// selection.
TEST_F(ListTest, PlainTypingGoesOnToTheContainer)
{
    makeList();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool passedOn;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), true},
        {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), false},
        {Qt::Key_Down, Qt::NoModifier, QString(), false},
    };
    for (const auto &c : cases) {
        // A key event starts out accepted, and a widget passes it on by ignoring it. If it is
        // still ignored after sendEvent has returned, the list did not take it.
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QCoreApplication::sendEvent(list->outlineView(), &event);
        EXPECT_EQ(!event.isAccepted(), c.passedOn) << c.text.toStdString();
    }
}

} // namespace

namespace {

// Nobody tells the list that a search began or ended: it sees it in the model.
TEST_F(ListTest, TheListSetsItsSortAsideForASearchByItself)
{
    makeList();
    list->sortByColumn(GlyphListViewController::nameColumn);
    const auto sorted = list->sortDescriptors();
    // Only the search string changes here; searchDidBegin is not called, unlike in the test above
    // that announces its search.
    navigation->setUserSearchString("c");
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(list->sortDescriptors().empty());
    EXPECT_EQ(rowNames(), shownNames()) << "the search's own order";
    navigation->setUserSearchString("");
    AppTestSupport::pumpEvents();
    EXPECT_EQ(list->sortDescriptors(), sorted);
    // The list has already ended the search by itself, so this call finds nothing set aside and
    // must leave the current sort as it is.
    list->searchDidEnd();
    EXPECT_EQ(list->sortDescriptors(), sorted) << "an end told twice brings nothing else back";
}

// The glyphs of the selected rows play the inspector's animation on the
// window's clock, stepped by hand, and are still again once it has ended; the
// other rows' glyphs stay still.
TEST_F(ListTest, GlyphsPlayTheInspectorsAnimationThenRest)
{
    makeList();
    // The time is shared and the clock's function holds its own reference to it, so the function
    // stays valid even if the clock calls it after this test's body has ended.
    auto seconds = std::make_shared<double>(1000);
    // The window's clock, stepped by hand.
    TessaryShared::AnimationClock &clock = windowContext().animationClock();
    clock.setTimeSource([seconds] { return *seconds; });
    // Sets the time first and then grabs the rectangle of one glyph cell. The grab paints at once,
    // so the picture shows the glyph at exactly that time.
    const auto glyphOfRow = [&](int row, double at) {
        *seconds = at;
        QTreeView &view = *list->outlineView();
        return view.viewport()->grab(view.visualRect(view.model()->index(row, GlyphListViewController::glyphColumn)))
            .toImage();
    };
    const auto glyphAt = [&](double at) { return glyphOfRow(0, at); };
    // The row is selected before the picture at rest is taken, so the highlight is in all the
    // pictures compared and only the glyph can differ.
    navigation->setSelectedKeys({key(rowNames().at(0))});
    AppTestSupport::pumpEvents();
    AppTestSupport::pumpEvents();
    const QImage rest = glyphAt(1000);
    const QImage otherRest = glyphOfRow(1, 1000);

    // The sidebar's model is worked on as a copy: nothing plays until the committed copy is set
    // back and the list is told of the change.
    TessaryShared::AnimatingModel model = sidebar->animatingModel();
    model.setPreset(TessaryShared::AnimatingModel::Preset::bounce);
    model.commit();
    sidebar->setAnimatingModel(model);
    list->rightSidebarModelDidChange();
    // The list must ask the clock for frames while a glyph moves, or the animation would stand
    // still between paints.
    EXPECT_TRUE(list->cellAnimation().holdsFrameSubscription());
    EXPECT_EQ(glyphAt(1000), rest) << "it starts from the glyph at rest";
    EXPECT_NE(glyphAt(1000.25), rest) << "a quarter second in, the glyph has moved";
    EXPECT_EQ(glyphOfRow(1, 1000.25), otherRest) << "a row not selected stays still";

    EXPECT_EQ(glyphAt(1010), rest) << "after the end, the glyph at rest";
    // One more tick after the end lets the clock find that nobody needs frames any longer, and
    // stop.
    clock.tick();
    EXPECT_FALSE(clock.isRunning()) << "nothing moves, no timer runs";
}

// The still glyphs outlive a play, a stop and the same rendering model set
// again; another rendering mode draws them anew.
TEST_F(ListTest, OnlyAChangeOfTheirLookDrawsTheGlyphsAnew)
{
    makeList();
    TessaryShared::AnimationClock &clock = windowContext().animationClock();
    // Time stands still at 1000 throughout, so no case depends on how long the test takes to run.
    clock.setTimeSource([] { return 1000.0; });
    QWidget &rows = *list->outlineView()->viewport();
    (void)rows.grab();
    // The grab above has drawn the glyphs once; from here on the count rises only if some are
    // drawn again.
    ASSERT_GT(list->glyphImages().drawnCount(), 0u);
    // Play and stop both go through the animating model, which the rows take up without new still
    // glyphs.
    const auto animate = [&](bool play) {
        TessaryShared::AnimatingModel model = sidebar->animatingModel();
        if (play)
            model.commit();
        else
            model.stop();
        sidebar->setAnimatingModel(model);
    };
    const auto mode = [&](TessaryShared::RenderingModel::Mode mode) {
        TessaryShared::RenderingModel model = sidebar->renderingModel();
        model.mode = mode;
        sidebar->setRenderingModel(model);
    };
    struct Case {
        const char *name;
        std::function<void()> change;
        bool drawsAnew;
    };
    // The order matters: the same model is set again while the first mode still holds, and
    // monochrome comes last because it is the one change that must draw anew.
    const Case cases[] = {
        {"play", [&] { animate(true); }, false},
        {"stop", [&] { animate(false); }, false},
        {"the same model", [&] { mode(sidebar->renderingModel().mode); }, false},
        {"another mode", [&] { mode(TessaryShared::RenderingModel::Mode::monochrome); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count before is compared with the count after the list has been told and painted.
        // The expectation holds both ways, so a needless drawing fails just as a missing one does.
        const std::size_t before = list->glyphImages().drawnCount();
        c.change();
        list->rightSidebarModelDidChange();
        (void)rows.grab();
        EXPECT_EQ(list->glyphImages().drawnCount() > before, c.drawsAnew);
    }
}

} // namespace
