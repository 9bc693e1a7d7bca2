// The symbol grid over the fixture catalogue: selection both ways, reloads
// only for a new list, keys, select all, drops without a window, and cells
// drawn from a bounded image cache.
#include "Tessary/tests/app-browser/BrowserFixture.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/library/CustomSymbolIndex.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "TessaryShared/drawing/SymbolDrawing.h"
#include "platform/support/Log.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QStyleHints>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <mutex>
#include <fstream>
#include <set>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;

// The grid is null until a test calls makeGrid, not made in SetUp, so a test can first add custom
// symbols or choose the strip or another manifest. selectedRows and press go through the grid and
// need that call before them; row reads only the navigation model.
class GridTest : public BrowserTest {
protected:
    // Can be called again in one test, as the loops over grid and strip do. References taken from
    // the former grid, such as its view or item model, are dead after the call and have to be
    // fetched anew.
    void makeGrid(bool strip = false,
                  const std::filesystem::path &manifest = AppTestSupport::fixtureResources() / "Fonts/manifest.json")
    {
        // The old grid goes before build runs, and the new one is made from the window context as
        // build leaves it, so no grid is alive while the models under it are set up.
        grid.reset();
        build(manifest);
        grid = std::make_unique<GlyphGridViewController>(windowContext(), strip);
        // The size settles how many cells are on screen, which the drawing tests depend on.
        // Showing the grid and pumping the events lets it lay out and take in the navigation model
        // before a test looks at it.
        grid->resize(700, 500);
        grid->show();
        AppTestSupport::pumpEvents();
    }

    void TearDown() override
    {
        // Members are destroyed only after TearDown has returned, so without this line the grid
        // would still be alive while the base fixture takes down what it was built on.
        grid.reset();
        BrowserTest::TearDown();
    }

    // Reads the view's own selection, not the navigation model's, so that a test can compare the
    // two sides. The set puts the rows in ascending order, whatever order Qt lists the indexes in.
    std::set<int> selectedRows() const
    {
        std::set<int> rows;
        for (const QModelIndex &index : grid->collectionView()->selectionModel()->selectedIndexes())
            rows.insert(index.row());
        return rows;
    }

    // A row is the key's place in filteredKeys at the moment of the call, so it goes stale with
    // the next search or category. A name that is not shown gives the size of the list, one past
    // the last row, and not -1; the search test tells shown from hidden names by that.
    int row(const std::string &name) const
    {
        const auto &keys = navigation->filteredKeys();
        return static_cast<int>(std::find(keys.begin(), keys.end(), key(name)) - keys.begin());
    }

    // Sends a key press to the collection view; whether it was taken.
    bool press(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
    {
        // The event is handled before sendEvent returns, so its accepted flag is final here. A key
        // event starts out accepted, so false means that the view, and whatever parent Qt passed
        // the key on to, declined it.
        QKeyEvent event(QEvent::KeyPress, keyCode, modifiers, text);
        QCoreApplication::sendEvent(grid->collectionView(), &event);
        return event.isAccepted();
    }

    std::unique_ptr<GlyphGridViewController> grid;
};

TEST_F(GridTest, TheSelectionFollowsTheModelAndTheModelFollowsTheUser)
{
    makeGrid();
    // The third key has no cell in this grid. It must neither select a wrong row nor keep the
    // other two from being selected.
    navigation->setSelectedKeys({key("trash"), key("plus"), SymbolKey::systemPrivateScalar(0x10FFFD)});
    AppTestSupport::pumpEvents();
    EXPECT_EQ(selectedRows(), (std::set<int>{row("trash"), row("plus")}));

    // The user clicks a cell.
    const QRect cell = grid->collectionView()->visualRect(grid->collectionView()->model()->index(row("circle"), 0));
    // Item views take the mouse on their viewport, and visualRect gives viewport coordinates, so
    // the cell's centre can be used as it is. A plain click replaces the selection, so trash and
    // plus leave it. No events are pumped here: the way from the view to the navigation model does
    // not wait for a later turn.
    QTest::mouseClick(grid->collectionView()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{key("circle")});
    EXPECT_EQ(selectedRows(), std::set<int>{row("circle")});
}

// After each key of a search, the selected symbols it still shows stay
// selected on their new rows, the first of them current; those it does not
// show leave the selection.
TEST_F(GridTest, ASearchKeepsTheSelectionItStillShowsOnItsNewRows)
{
    makeGrid();
    struct Step {
        const char *search;
        std::vector<std::string> selected; // of those selected at the start
    };
    // The searches are typed as a user would, one key after another, so the list changes under the
    // selection several times. An empty list of names makes no claim about how many stay selected;
    // the test then relies on the list shown.
    const Step steps[] = {
        {"", {"trash", "plus", "circle"}},
        {"t", {}},
        {"tr", {}},
        {"trash", {"trash"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.search);
        // The selection is set afresh for each step, because the step before may have dropped keys
        // from it. The former search still stands at this moment; the new one follows before any
        // event is pumped, so the grid meets both changes together.
        navigation->setSelectedKeys({key("trash"), key("plus"), key("circle")});
        navigation->setSearchString(step.search);
        AppTestSupport::pumpEvents();
        // What should stay selected is worked out from the filtered list itself: a name whose row
        // is below the list's size is still shown. For "trash" that leaves one key, and plus and
        // circle get a row equal to the size and drop out.
        SymbolKeySet kept;
        std::set<int> rows;
        for (const std::string &name : {"trash", "plus", "circle"})
            if (row(name) < static_cast<int>(navigation->filteredKeys().size())) {
                kept.insert(key(name));
                rows.insert(row(name));
            }
        if (!step.selected.empty())
            EXPECT_EQ(kept.size(), step.selected.size());
        EXPECT_EQ(navigation->selectedKeys(), kept);
        EXPECT_EQ(selectedRows(), rows);
        // The set is ordered, so its first element is the topmost selected row, the one that must
        // be current. With nothing selected the current row is left unchecked.
        if (!rows.empty()) {
            EXPECT_EQ(grid->collectionView()->currentIndex().row(), *rows.begin());
        }
    }
}

// Launch measurements read the first paint from the log: the cells drawn,
// the wall-clock time and the time since the program started.
TEST_F(GridTest, TheFirstPaintIsLoggedOnceWithItsTimes)
{
    // Qt takes a plain function pointer as its message handler, so the lambda can capture nothing
    // and has to reach the lines and their mutex as statics. The mutex is there because Qt calls
    // the handler on whichever thread logs.
    static std::mutex mutex;
    static std::vector<QString> lines;
    // The paint is logged as a debug message of this category, which has to be enabled for the
    // message to reach the handler.
    QLoggingCategory::setFilterRules(QStringLiteral("com.orthane.Tessary.general.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        const std::lock_guard lock(mutex);
        if (text.contains(QStringLiteral("first grid paint")))
            lines.push_back(text);
    });
    // This reading and the one after the repaint enclose the first paint, so the logged time since
    // the start has to lie between them, both ends included.
    const long long before = Platform::millisecondsSinceStart();
    makeGrid();
    // repaint draws at once and not on a later turn, so a paint has surely happened before the
    // second reading. If the grid painted while it was being made, this is a further paint, and it
    // must not log again.
    grid->collectionView()->viewport()->repaint();
    const long long after = Platform::millisecondsSinceStart();
    // The handler and the filter are put back before the first ASSERT, which would leave the test
    // at once on failure and let every later test log into these lines.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    const std::lock_guard lock(mutex);
    ASSERT_EQ(lines.size(), 1u) << "logged once, at the first paint";
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("first grid paint: ([0-9]+) cells drawn, ([0-9]+) ms since the epoch, "
                                          "([0-9]+) ms after process start"))
            .match(lines.front());
    ASSERT_TRUE(match.hasMatch()) << lines.front().toStdString();
    EXPECT_GT(match.captured(1).toInt(), 0);
    // The third number is held against the two readings, and the first must show that at least one
    // cell was drawn. The time since the epoch is only required to be digits.
    const long long sinceStart = match.captured(3).toLongLong();
    EXPECT_GE(sinceStart, before);
    EXPECT_LE(sinceStart, after);
}

TEST_F(GridTest, TheCellsAreReloadedOnlyForANewListOfKeys)
{
    makeGrid();
    // A model reset makes a Qt view drop its selection and lay out all its rows again, so counting
    // resets tells a true reload from a mere change of selection.
    QSignalSpy resets(grid->collectionView()->model(), &QAbstractItemModel::modelReset);
    navigation->setSelectedKeys({key("trash")});
    AppTestSupport::pumpEvents();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(selectedRows(), std::set<int>{row("trash")});

    // The search gives another list of keys, so exactly one reset is due. Qt clears the view's
    // selection in a reset, so the grid has to select trash again, on the row it has in the
    // shorter list.
    navigation->setSearchString("trash");
    AppTestSupport::pumpEvents();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid->collectionView()->model()->rowCount(), static_cast<int>(navigation->filteredKeys().size()));
    EXPECT_EQ(selectedRows(), std::set<int>{row("trash")});
}

TEST_F(GridTest, KeysShowVariantsOrPassOn)
{
    makeGrid();
    // Two selected: Ctrl+O is not the grid's, and goes on to the window.
    navigation->setSelectedKeys({key("bubble.left"), key("trash")});
    AppTestSupport::pumpEvents();
    EXPECT_FALSE(press(Qt::Key_O, Qt::ControlModifier, "o"));
    EXPECT_FALSE(press(Qt::Key_Return));
    // With two symbols selected there is no single one whose variants could be shown, so neither
    // key may have set the focus.
    EXPECT_EQ(navigation->focusedSymbol(), nullptr);

    navigation->setSelectedKeys({key("bubble.left")});
    AppTestSupport::pumpEvents();
    // With one symbol selected the same keys are the grid's: the press is accepted, and the focus
    // is set before it returns, so nothing is pumped before the check.
    EXPECT_TRUE(press(Qt::Key_O, Qt::ControlModifier, "o"));
    ASSERT_NE(navigation->focusedSymbol(), nullptr);
    EXPECT_EQ(navigation->focusedSymbol()->name(), "bubble.left");

    // Arrow keys move the selection.
    navigation->setFocusedSymbol(nullptr);
    // The focus has been cleared, so the first two keys of the plain list are known to be
    // neighbours in the grid: the arrow is to lead from one to the other.
    navigation->setSelectedKeys({navigation->filteredKeys().front()});
    AppTestSupport::pumpEvents();
    // An arrow key moves from the current index, not from the selection, so the index is put on
    // row 0 here. Right then goes to row 1, and the navigation model must hold filteredKeys()[1]
    // alone.
    grid->collectionView()->setCurrentIndex(grid->collectionView()->model()->index(0, 0));
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{navigation->filteredKeys()[1]});
    // A Qt item view by itself takes a typed letter as a search among its rows. This one has to
    // decline it, so that the key goes on to others.
    EXPECT_FALSE(press(Qt::Key_X, Qt::NoModifier, "x"));
}

TEST_F(GridTest, ACustomSymbolIsRenamedInPlaceAndASystemSymbolIsNot)
{
    auto custom = AppTestSupport::FakeCustomSymbol::make("Mine");
    customSymbols->add(custom);
    makeGrid();
    // The item model stays the same object when the sidebar selection changes and only its rows
    // differ, so this reference serves the whole test.
    QAbstractItemModel &model = *grid->collectionView()->model();
    const QModelIndex circle = model.index(row("circle"), 0);
    EXPECT_FALSE(model.flags(circle) & Qt::ItemIsEditable);
    // setData can be called without asking for the flags first, so it has to refuse a system
    // symbol on its own account and report that nothing was changed.
    EXPECT_FALSE(model.setData(circle, QStringLiteral("square"), Qt::EditRole));

    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents();
    // The index is made only after the events are pumped, because a QModelIndex is not to be kept
    // across a change of rows. The one custom symbol added above is then row 0.
    const QModelIndex mine = model.index(0, 0);
    ASSERT_TRUE(model.flags(mine) & Qt::ItemIsEditable);
    // Return on the selected custom symbol opens its name for editing.
    navigation->setSelectedKeys({custom->symbolKey()});
    AppTestSupport::pumpEvents();
    // Return is declined with two symbols selected, as the test above shows, but is taken for a
    // single custom one. findChild looks through the whole tree below the view, so the field is
    // found by its name wherever it is placed.
    EXPECT_TRUE(press(Qt::Key_Return));
    auto *field = grid->collectionView()->findChild<QLineEdit *>(QStringLiteral("symbolNameEditor"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Mine");
    // The name is set through the model directly, not typed into the open field. White space at
    // both ends is cut off, so "  Renamed \t" is stored as "Renamed". The result is true only when
    // the name really changes, so giving the same name again yields false.
    EXPECT_TRUE(model.setData(mine, QStringLiteral("  Renamed \t"), Qt::EditRole));
    EXPECT_EQ(custom->name(), "Renamed");
    EXPECT_FALSE(model.setData(mine, QStringLiteral("Renamed"), Qt::EditRole)) << "unchanged";

    // A name made of control characters alone is refused, and the symbol keeps the name it had.
    EXPECT_FALSE(model.setData(mine, QStringLiteral("\x01\x02"), Qt::EditRole));
    EXPECT_EQ(custom->name(), "Renamed");
}

// A click on a selected custom symbol's drawing only keeps it selected; a
// click on its name opens the name for editing.
TEST_F(GridTest, ClickingASelectedCustomSymbolRenamesItOnlyOnItsName)
{
    auto custom = AppTestSupport::FakeCustomSymbol::make("Mine");
    customSymbols->add(custom);
    makeGrid();
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents();
    // The symbol is selected before the first click, since only a click on an already selected
    // cell may open its name.
    navigation->setSelectedKeys({custom->symbolKey()});
    AppTestSupport::pumpEvents();
    QListView &view = *grid->collectionView();
    view.setFocus();
    const QRect cell = view.visualRect(view.model()->index(0, 0));
    ASSERT_TRUE(cell.isValid());
    // A selected cell's click opens the field once the double-click time has
    // passed; with none, on the next turn of the main loop.
    QStyleHints &hints = *QGuiApplication::styleHints();
    // The interval belongs to the whole application, so the old value is kept and put back below.
    // Only EXPECTs stand between, which go on after a failure, so the line that restores it is
    // reached either way.
    const int interval = hints.mouseDoubleClickInterval();
    hints.setMouseDoubleClickInterval(0);
    // The field is looked up at every call, because it may not exist yet when the lambda is made.
    // The second lambda asks for visibility too, since a field that exists need not be shown.
    const auto editor = [&] { return view.findChild<QLineEdit *>(QStringLiteral("symbolNameEditor")); };
    const auto visibleEditor = [&] { return editor() && editor()->isVisible(); };

    // Half the height of symbolArea below the cell's top lies in the middle of the drawing, well
    // clear of the name under it.
    const QPoint drawing(cell.center().x(), cell.top() + int(GlyphGridViewController::symbolArea.height() / 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, drawing);
    // With no double-click time to wait for, a field started by this click would be open after
    // these events, so not finding one here really means that none was asked for.
    AppTestSupport::pumpEvents();
    EXPECT_FALSE(visibleEditor()) << "a click on the drawing renames nothing";
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{custom->symbolKey()});

    // Twelve below the lower edge of symbolArea lands on the line of text. The x is the same as
    // before, so only the height of the click tells the two cases apart.
    const QPoint name(cell.center().x(), cell.top() + int(GlyphGridViewController::symbolArea.height()) + 12);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_TRUE(AppTestSupport::waitUntil(visibleEditor)) << "a click on the name opens it";
    hints.setMouseDoubleClickInterval(interval);
    // Opening the field alone must not touch the name; the symbol keeps it as long as no edit has
    // been committed.
    EXPECT_EQ(custom->name(), "Mine");
}

// The window gives Select All to the gallery's editing canvas before any
// view; what reaches a grid, the main one or the strip, selects every cell.
TEST_F(GridTest, SelectAllSelectsEveryCellOfTheGridAndOfTheStrip)
{
    for (const bool strip : {false, true}) {
        makeGrid(strip);
        // One selected symbol to start with makes the step to all of them visible. The navigation
        // model is compared right after the action, with no events pumped, since a change made in
        // the view is passed on at once.
        navigation->setSelectedKeys({key("trash")});
        AppTestSupport::pumpEvents();
        EXPECT_TRUE(sendAction("selectAll:", grid->collectionView())) << strip;
        EXPECT_EQ(navigation->selectedKeys().size(), navigation->filteredKeys().size()) << strip;
    }
}

// The grid's item model keeps to the item model's rules through every kind of
// change of its rows: a search and a category (the rows made anew), custom
// symbols added (rows inserted, the others kept) and deleted, a custom
// symbol renamed in place; in the grid and in the strip.
TEST_F(GridTest, TheItemModelKeepsToTheRulesThroughEveryChangeOfItsRows)
{
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "strip" : "grid");
        makeGrid(strip);
        QAbstractItemModel &model = *grid->collectionView()->model();
        // The tester listens to the model's signals and checks the rules at each of them, so
        // nothing more is called on it; it only has to live through the changes. In the fatal mode
        // a broken rule ends the program at the change that broke it. It is destroyed at the end
        // of each pass, before makeGrid replaces the model.
        const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The rows once the grid has followed the change: one per shown key.
        const auto follows = [&] {
            AppTestSupport::pumpEvents();
            return model.rowCount() == static_cast<int>(navigation->filteredKeys().size());
        };
        navigation->setSearchString("a");
        EXPECT_TRUE(follows());
        navigation->setSearchString("");
        // Clearing the search and choosing the category come in one turn, so the grid sees only
        // their joint result and has to match that.
        navigation->setSidebarSelection(SidebarSelection::systemCategory("shapes"));
        EXPECT_TRUE(follows());

        navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
        // The custom symbols outlive makeGrid, so those that the grid's pass leaves behind are
        // still there for the strip's. The prefix keeps the names of the two passes apart.
        const auto first = AppTestSupport::FakeCustomSymbol::make(std::string(strip ? "strip" : "grid") + " m of mine");
        customSymbols->add(first);
        EXPECT_TRUE(follows());
        // The rows are counted after the first symbol is in and not assumed to be one, since the
        // second pass starts with symbols left by the first. Everything below is measured against
        // this number.
        const int rows = model.rowCount();
        const int reloads = grid->reloadCount();
        // The names begin alike and go on with a and z around the m of the first, so in a list
        // ordered by name one row comes in above it and one below: two separate runs of
        // insertions, not a single block.
        customSymbols->add({AppTestSupport::FakeCustomSymbol::make(std::string(strip ? "strip" : "grid") + " a of mine"),
                            AppTestSupport::FakeCustomSymbol::make(std::string(strip ? "strip" : "grid") + " z of mine")});
        EXPECT_TRUE(follows());
        EXPECT_EQ(model.rowCount(), rows + 2);
        EXPECT_EQ(grid->reloadCount(), reloads) << "inserted, not made anew";
        // The right count alone would not show a row put in the wrong place. Comparing every text
        // with the symbol the navigation model has at that row shows that the old rows moved by
        // the right amount.
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.index(row, 0).data().toString().toStdString(), navigation->symbol(row)->name());

        // The index is read again straight after setData, before any events are pumped, because it
        // cannot be relied on once the grid has followed a change of its rows.
        const QModelIndex renamed = model.index(this->row(first->name()), 0);
        ASSERT_TRUE(model.setData(renamed, QStringLiteral("renamed of mine"), Qt::EditRole));
        EXPECT_EQ(renamed.data().toString(), "renamed of mine");
        // The symbol is deleted by its identifier, since its name has just changed. The count was
        // taken with it in the list: two more came and this one went, which gives rows + 1.
        ASSERT_TRUE(customSymbols->deleteSymbolAndDependents(first->uuid()));
        EXPECT_TRUE(follows());
        EXPECT_EQ(model.rowCount(), rows + 1);
    }
}

// A dragged cell carries its picture without the selection's look, and the
// cell stays selected; the card of a stack shows only while no symbol's
// variants are focused.
TEST_F(GridTest, ADraggedCellShowsNoSelectionAndTheStackFollowsTheFocus)
{
    makeGrid();
    const int trash = row("trash");
    QListView &view = *grid->collectionView();
    const QRect cell = view.visualRect(view.model()->index(trash, 0));
    // Two pictures are taken before anything is selected: the cell as the view paints it, and the
    // image a drag would carry. Both serve as references for the same cell once it is selected.
    const QImage unselectedLook = view.viewport()->grab(cell).toImage();
    const QImage unselected = grid->dragImage(trash).toImage();
    ASSERT_FALSE(unselected.isNull());
    navigation->setSelectedKeys({key("trash")});
    AppTestSupport::pumpEvents();
    AppTestSupport::pumpEvents();
    // Were the selected cell to look like the unselected one, the comparisons after this would
    // hold without proving anything, so the test stops here in that case.
    ASSERT_NE(view.viewport()->grab(cell).toImage(), unselectedLook) << "the cell shows its selection";
    EXPECT_EQ(grid->dragImage(trash).toImage(), unselected) << "no selection border in the drag image";
    // The cell is painted once more after the drag image was made: leaving the selection's look
    // out of that image must not take it out of the view or clear the selection.
    EXPECT_NE(view.viewport()->grab(cell).toImage(), unselectedLook) << "the cell keeps its selection look";
    EXPECT_EQ(selectedRows(), std::set<int>{trash});

    // A symbol with variants: the card behind it, gone while its variants show.
    TskSymbolPtr withVariants;
    // Takes the first symbol with variants and stops there. A key may have no symbol, so each is
    // tested for null before it is asked.
    for (std::size_t i = 0; i < navigation->filteredKeys().size() && !withVariants; ++i)
        if (const TskSymbolPtr symbol = navigation->symbol(static_cast<std::ptrdiff_t>(i)); symbol && symbol->hasVariants())
            withVariants = symbol;
    ASSERT_TRUE(withVariants) << "the sample catalogue has a symbol with variants";
    // Asked before the focus is set, so that the missing card further down is due to the focus and
    // not to a symbol that never had one.
    EXPECT_EQ(grid->model().variantIndicatorStyle(*withVariants), VariantIndicatorStyle::stack);
    ASSERT_TRUE(navigation->showVariants(withVariants));
    AppTestSupport::pumpEvents();
    ASSERT_TRUE(navigation->focusedSymbol());
    // The list is read anew, as it stands while the variants are focused, and no symbol in it may
    // show a card, not only the one whose variants were opened.
    for (std::size_t i = 0; i < navigation->filteredKeys().size(); ++i)
        if (const TskSymbolPtr symbol = navigation->symbol(static_cast<std::ptrdiff_t>(i))) {
            EXPECT_EQ(grid->model().variantIndicatorStyle(*symbol), std::nullopt) << symbol->name();
        }
}

TEST_F(GridTest, FileDropsAreRefusedOutsideAWindowThatTakesThem)
{
    makeGrid();
    // The list of custom symbols is shown and the file is a real one with the svg ending, so a
    // refusal cannot be laid to a wrong list, a missing file or a wrong type.
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    AppTestSupport::pumpEvents();
    const auto svg = home() / "star.svg";
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    // The events keep only a pointer to this data, so it is declared before both of them and
    // outlives them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(svg.string()))});
    const QPointF at(60, 40);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->collectionView()->viewport(), &move);
    EXPECT_FALSE(move.isAccepted());
    // The drop is sent by itself, although the move was refused: the grid has to decline it too
    // and not rely on the earlier answer.
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->collectionView()->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
}

TEST_F(GridTest, VisibleCellsAreDrawnAndAnEmptyGridSaysWhy)
{
    makeGrid();
    const QImage image = grid->collectionView()->viewport()->grab().toImage();
    const QRect first = grid->collectionView()->visualRect(grid->collectionView()->model()->index(0, 0));
    // Samples 60 by 60 points around the middle of the first cell, from 10 below its top, 3600 in
    // all. The grabbed image is in device pixels while the cell's rectangle is not, so each
    // coordinate is multiplied by the ratio. More than 20 dark points mean that a symbol is there
    // and not just a light tile.
    int dark = 0;
    for (int y = first.top() + 10; y < first.top() + 70; ++y)
        for (int x = first.center().x() - 30; x < first.center().x() + 30; ++x)
            if (image.pixelColor(x * image.devicePixelRatio(), y * image.devicePixelRatio()).lightnessF() < 0.4)
                ++dark;
    EXPECT_GT(dark, 20) << "the first symbol is drawn";
    // At least one picture was drawn, and no more than there are keys, so painting the same cells
    // again did not draw them again.
    const std::size_t drawn = grid->cellImages().drawnCount();
    EXPECT_GT(drawn, 0u);
    EXPECT_LE(drawn, navigation->filteredKeys().size());

    // The title differs from the one for a font pack that gives nothing: here there are symbols,
    // but none that matches.
    navigation->setSearchString("no such symbol at all");
    AppTestSupport::pumpEvents();
    EXPECT_EQ(grid->collectionView()->emptyTitle(), "No Results");
}

TEST_F(GridTest, AFontPackThatGivesNoSymbolsIsShownInsteadOfAnEmptyGrid)
{
    // Both manifests name the same broken font file and differ only in the managed list. One entry
    // there leads to a message that the font could not be read; an empty list leads to one that it
    // is not available.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"browsingFontFile": "Broken.ttf", "managed": [{"displayName": "Halden Pro", "version": "1.0d0e1",
             "styles": []}]})",
         "could not be read"},
        {R"({"browsingFontFile": "Broken.ttf", "managed": []})", "is not available"},
    };
    int pack = 0;
    for (const auto &[manifest, reason] : cases) {
        // Each case gets a numbered folder of its own, 1/Fonts and then 2/Fonts, so the second
        // pack finds nothing that the first one wrote.
        const auto fonts = home() / std::to_string(++pack) / "Fonts";
        std::filesystem::create_directories(fonts);
        std::ofstream(fonts / "manifest.json") << manifest;
        // The file exists under the name the manifest gives but holds plain text, so reading it as
        // a font fails although it can be opened.
        std::ofstream(fonts / "Broken.ttf") << "no font at all";
        makeGrid(false, fonts / "manifest.json");
        EXPECT_EQ(grid->collectionView()->model()->rowCount(), 0);
        EXPECT_EQ(grid->collectionView()->emptyTitle(), "Symbols Unavailable");
        EXPECT_TRUE(grid->collectionView()->emptyMessage().contains(QString::fromStdString(reason)))
            << grid->collectionView()->emptyMessage().toStdString();
    }
}

TEST_F(GridTest, TheCellImageCacheStaysWithinItsBound)
{
    makeGrid();
    const auto &keys = navigation->filteredKeys();
    ASSERT_GE(keys.size(), 6u);
    // A cache of its own, apart from the grid's, so that the grid's painting adds nothing to the
    // counts below.
    GridCellImages images;
    const TskSymbolPtr first = navigation->symbol(0);
    // One picture is drawn first only to learn its size in bytes, so the bound can be given in
    // pictures and does not depend on the size of a cell.
    images.image({first->symbolKey(), 1, HaldenWeight::regular, TessaryShared::SystemAppearance::Mode::light, 1},
                 *first, grid->cellSymbols().renderer(), grid->cellSymbols().metrics(), GlyphGridViewController::symbolArea);
    // The fixture's first symbols are drawn in one colour each: alike in size.
    const std::size_t oneImage = images.bytes();
    images.clear();
    // Room for exactly three pictures of that size. Six are asked for in turn, so three have to
    // go, and the count must be 3 and not less: the cache drops no more than it needs to.
    images.setMaximumBytes(3 * oneImage);
    for (std::size_t i = 0; i < 6; ++i) {
        const TskSymbolPtr symbol = navigation->symbol(static_cast<std::ptrdiff_t>(i));
        images.image({symbol->symbolKey(), 1, HaldenWeight::regular, TessaryShared::SystemAppearance::Mode::light, 1},
                     *symbol, grid->cellSymbols().renderer(), grid->cellSymbols().metrics(), GlyphGridViewController::symbolArea);
    }
    EXPECT_LE(images.bytes(), images.maximumBytes());
    EXPECT_EQ(images.count(), 3u);
    const TskSymbolPtr last = navigation->symbol(5);
    images.image({last->symbolKey(), 1, HaldenWeight::regular, TessaryShared::SystemAppearance::Mode::light, 1}, *last,
                 grid->cellSymbols().renderer(), grid->cellSymbols().metrics(), GlyphGridViewController::symbolArea);
    // One picture was drawn for measuring and six in the loop, which makes 7, since clear empties
    // the cache but leaves this count alone. Asking for the sixth symbol again adds nothing, so
    // the newest picture was not among those dropped.
    EXPECT_EQ(images.drawnCount(), 7u) << "the last image is kept";
}

// A cell drawn in one colour is kept as its coverage, a quarter of the
// bytes, and shown in its colour again; a cell of several colours is kept
// whole.
TEST_F(GridTest, SingleColourCellsAreKeptAsCoverage)
{
    makeGrid();
    using Mode = TessaryShared::SystemAppearance::Mode;
    struct Case {
        const char *symbol;
        Mode appearance;
        // What the cache should hold for each pixel: one byte where only the coverage is kept,
        // four for a full ARGB pixel. A picture of 100 by 80 would count as 8000 bytes for plus
        // and 32000 for trash.
        std::size_t bytesPerPixel;
    };
    const Case cases[] = {{"plus", Mode::dark, 1}, {"plus", Mode::light, 1}, {"trash", Mode::light, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + (c.appearance == Mode::dark ? " dark" : " light"));
        const TskSymbolPtr symbol = navigation->symbol(row(c.symbol));
        ASSERT_TRUE(symbol);
        // A new cache for each case, so the bytes and the number of drawings below are those of
        // one symbol alone.
        GridCellImages images;
        const GridCellImages::Key key{symbol->symbolKey(), 1, HaldenWeight::regular, c.appearance, 1};
        // The first call draws and the second is answered from the cache. Both return a full ARGB
        // image, so a caller cannot tell from the format how the picture is kept, and the two must
        // match pixel for pixel: going through coverage may lose nothing.
        const QImage drawn =
            images.image(key, *symbol, grid->cellSymbols().renderer(), grid->cellSymbols().metrics(), GlyphGridViewController::symbolArea);
        EXPECT_EQ(drawn.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(images.bytes(), static_cast<std::size_t>(drawn.width() * drawn.height()) * c.bytesPerPixel);
        const QImage again =
            images.image(key, *symbol, grid->cellSymbols().renderer(), grid->cellSymbols().metrics(), GlyphGridViewController::symbolArea);
        EXPECT_EQ(images.drawnCount(), 1u);
        EXPECT_TRUE(again == drawn) << "shown from the cache as drawn";
        // The most opaque pixel keeps the appearance's colour: light on dark.
        QColor strongest(Qt::transparent);
        for (int y = 0; y < again.height(); ++y)
            for (int x = 0; x < again.width(); ++x)
                if (again.pixelColor(x, y).alpha() > strongest.alpha())
                    strongest = again.pixelColor(x, y);
        // The search began with a transparent colour, so this also fails for an empty picture. The
        // colour is judged on a pixel more than half opaque, because premultiplied colours of
        // faint pixels are too coarse to tell light from dark.
        EXPECT_GT(strongest.alpha(), 128);
        if (c.appearance == Mode::dark)
            EXPECT_GT(strongest.lightnessF(), 0.6);
        else
            EXPECT_LT(strongest.lightnessF(), 0.5);
    }
}

// A cell, read from the few glyphs it draws from, draws every symbol of the
// catalogue in every mode, light and dark, at light, middle and heavy
// weights and every scale exactly as the symbol's whole outlines draw it.
TEST_F(GridTest, ACellDrawsWhatTheWholeSymbolDraws)
{
    makeGrid();
    using Mode = TessaryShared::RenderingModel::Mode;
    const QSizeF area = GlyphGridViewController::symbolArea;
    // The cell's picture is in whole pixels, so the fractional area is rounded up. The comparison
    // image has to get the same size, or the pixels could not be compared at all.
    const QSize pixels(static_cast<int>(std::ceil(area.width())), static_cast<int>(std::ceil(area.height())));
    std::size_t compared = 0;
    for (const Mode mode : {Mode::automatic, Mode::monochrome, Mode::hierarchical, Mode::palette, Mode::multicolor}) {
        TessaryShared::RenderingModel model;
        model.mode = mode;
        // Palette and monochrome are drawn dark and the other three light, so both appearances are
        // covered without running each mode twice. Five modes with three pairs of weight and scale
        // make 15 passes over the catalogue.
        const auto appearance = mode == Mode::palette || mode == Mode::monochrome
                                    ? TessaryShared::SystemAppearance::Mode::dark
                                    : TessaryShared::SystemAppearance::Mode::light;
        // Both pictures are drawn by this one renderer, centred in the same rectangle, so a
        // difference between them can only come from the way the symbol's outlines were read.
        const TessaryShared::AnySymbolRenderer renderer =
            model.centered(GkRect{{0, 0}, {area.width(), area.height()}}).eraseToAnySymbolRenderer();
        for (const auto &[weight, scale] : {std::pair(HaldenWeight::ultralight, TessaryShared::HaldenScale::small),
                                            std::pair(HaldenWeight::semibold, TessaryShared::HaldenScale::medium),
                                            std::pair(HaldenWeight::black, TessaryShared::HaldenScale::large)}) {
            const TessaryShared::SymbolRenderingMetrics metrics(weight, 32, scale);
            // The keys below carry the same renderer number in every mode. A cache kept across the
            // loops could answer a palette cell with the monochrome picture of the same weight and
            // appearance, so each pass starts with an empty one.
            GridCellImages images;
            for (std::size_t i = 0; i < navigation->filteredKeys().size(); ++i) {
                const TskSymbolPtr symbol = navigation->symbol(static_cast<std::ptrdiff_t>(i));
                if (!symbol)
                    continue;
                SCOPED_TRACE(symbol->name() + " mode " + std::to_string(int(mode)) + " weight " +
                             std::to_string(int(weight)));
                const QImage cell =
                    images.image({symbol->symbolKey(), 1, weight, appearance, 1}, *symbol, renderer, metrics, area);
                // A new QImage of a given size holds undefined pixels, so it has to be filled
                // before anything is painted over it.
                QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
                whole.fill(Qt::transparent);
                // The reference takes the symbol's complete outlines, with a default annotation
                // where the symbol has none, and is painted here directly, without the cache.
                const TessaryShared::RenderableSymbolSnapshot snapshot(
                    symbol->outlines(), symbol->renderingAnnotation().value_or(UnifiedSymbolAnnotation()),
                    symbol->defaultRenderingMode(), nullptr);
                // A symbol may give nothing to render. The reference then stays transparent, and
                // the cell has to be blank as well.
                if (const auto info = renderer.render(snapshot, metrics)) {
                    QPainter painter(&whole);
                    painter.setRenderHint(QPainter::Antialiasing);
                    TessaryShared::GraphicsContextRenderableSymbol(*info, appearance).render(painter);
                }
                ASSERT_EQ(cell.size(), whole.size());
                EXPECT_TRUE(cell.convertToFormat(QImage::Format_ARGB32_Premultiplied) == whole);
                ++compared;
            }
        }
    }
    // Keys without a symbol are skipped, so an empty list or one of nulls would pass through the
    // loops without a failure. The count makes sure that something was compared.
    EXPECT_GT(compared, 0u);
}

// The cells a paint is about to show are drawn ahead, several at once, into
// the same pictures that drawing them one by one gives; each is then shown
// from the cache. A key that differs in anything the look depends on (the
// renderer, weight, appearance, the symbol or its revision) is drawn anew.
TEST_F(GridTest, CellsDrawnAheadAreTheCellsDrawnOneByOne)
{
    makeGrid();
    using Mode = TessaryShared::SystemAppearance::Mode;
    std::vector<TskSymbolPtr> symbols;
    for (std::size_t i = 0; i < navigation->filteredKeys().size(); ++i)
        if (const TskSymbolPtr symbol = navigation->symbol(static_cast<std::ptrdiff_t>(i)))
            symbols.push_back(symbol);
    ASSERT_GE(symbols.size(), 6u);
    // The key is built from the symbol's current revision, so one made before a change of the
    // symbol's content does not find the picture drawn after it.
    const auto keyOf = [](const TskSymbol &symbol, HaldenWeight weight, Mode appearance) {
        return GridCellImages::Key{symbol.symbolKey(), 1, weight, appearance, 1, symbol.contentRevision()};
    };
    for (const auto &[weight, appearance] : {std::pair(HaldenWeight::regular, Mode::light),
                                             std::pair(HaldenWeight::heavy, Mode::dark)}) {
        SCOPED_TRACE(int(weight));
        const TessaryShared::SymbolRenderingMetrics metrics(weight, GlyphGridViewController::cellPointSize,
                                                            TessaryShared::HaldenScale::small);
        GridCellImages ahead;
        std::vector<GridCellImages::Wanted> wanted;
        for (const TskSymbolPtr &symbol : symbols)
            wanted.push_back({keyOf(*symbol, weight, appearance), symbol});
        wanted.push_back(wanted.front()); // asked twice, drawn once
        // The list is one longer than the symbols because of the repeated entry. The result counts
        // pictures drawn, not entries asked for, so it equals the number of symbols.
        const std::size_t drawnAhead =
            ahead.drawAhead(wanted, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea);
        EXPECT_EQ(drawnAhead, symbols.size());
        EXPECT_EQ(ahead.drawnCount(), symbols.size());
        // A second, empty cache draws the same keys one at a time when image is called, which
        // gives the reference for the pictures drawn ahead.
        GridCellImages oneByOne;
        for (const TskSymbolPtr &symbol : symbols) {
            SCOPED_TRACE(symbol->name());
            const QImage kept = ahead.image(keyOf(*symbol, weight, appearance), *symbol, grid->cellSymbols().renderer(), metrics,
                                            GlyphGridViewController::symbolArea);
            EXPECT_TRUE(kept == oneByOne.image(keyOf(*symbol, weight, appearance), *symbol, grid->cellSymbols().renderer(),
                                               metrics, GlyphGridViewController::symbolArea));
        }
        EXPECT_EQ(ahead.drawnCount(), symbols.size()) << "each was shown as drawn ahead";
        EXPECT_EQ(ahead.drawAhead(wanted, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea), 0u)
            << "nothing left to draw";

        const TskSymbol &first = *symbols.front();
        // This key is in the cache already. Four of the variations change a single part of it, so
        // finding a picture there would mean that the lookup ignores that part. The last one also
        // takes the light weight, because the last symbol at the present weight was drawn ahead
        // and would rightly be found.
        const GridCellImages::Key kept = keyOf(first, weight, appearance);
        const struct {
            const char *what;
            GridCellImages::Key key;
        } others[] = {
            {"another renderer", {kept.symbol, 2, kept.weight, kept.appearance, 1, kept.revision}},
            {"another weight", {kept.symbol, 1, HaldenWeight::light, kept.appearance, 1, kept.revision}},
            {"another appearance",
             {kept.symbol, 1, kept.weight, appearance == Mode::dark ? Mode::light : Mode::dark, 1, kept.revision}},
            {"another revision", {kept.symbol, 1, kept.weight, kept.appearance, 1, kept.revision + 1}},
            {"another symbol", keyOf(*symbols.back(), HaldenWeight::light, appearance)},
        };
        for (const auto &other : others) {
            // The count is read before each call, since every variation adds a drawing. The symbol
            // passed stays the first one even under another symbol's key: the cache is to decide
            // by the key alone.
            const std::size_t before = ahead.drawnCount();
            ahead.image(other.key, first, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea);
            EXPECT_EQ(ahead.drawnCount(), before + 1) << other.what;
        }
    }
}

// Custom cells are drawn ahead too, their templates parsed on the drawing
// threads: into the pictures that twins of theirs, parsed and drawn one by
// one where they are painted, give; beside system cells; a template that does
// not read draws as it does alone. Each symbol then holds its parse.
TEST_F(GridTest, CustomCellsDrawnAheadAreTheCellsDrawnOneByOne)
{
    makeGrid();
    using Mode = TessaryShared::SystemAppearance::Mode;
    struct Made {
        std::string data;
        bool listed; // by its name, its package read on first use
    };
    // The squares differ in size, so a picture handed to the wrong symbol would show. Symbols made
    // at once and listed ones are mixed, and the last entry is text that is no template at all.
    const std::vector<Made> made{{CustomSymbolFixture::squareTemplate(40), false},
                                 {CustomSymbolFixture::squareTemplate(60), true},
                                 {CustomSymbolFixture::squareTemplate(25), true},
                                 {CustomSymbolFixture::squareTemplate(80), false},
                                 {"no template", true}};
    auto manager = CustomSymbolFixture::RecordingManager::make();
    // Makes a symbol in one of two ways: with its data in hand, or deferred, with a loader that
    // supplies the data on first use. A deferred one is handed to the manager with keep, as the
    // other way goes through the manager already.
    const auto make = [&](const Made &each, const std::string &name) -> std::shared_ptr<DrawnSymbol> {
        if (!each.listed)
            return manager->drawn(name, each.data);
        auto symbol = DrawnSymbol::makeDeferred(
            Platform::Uuid::random(), name,
            [data = each.data, name] {
                // The loader runs later than this call, possibly on a drawing thread, when the
                // string passed as the name is long gone. It therefore holds copies of the name
                // and the data and no references.
                return std::optional<CustomSymbolPackage::Drawn>(
                    CustomSymbolPackage::Drawn{DrawnSymbolInfo::defaultInfo(name), data});
            },
            manager);
        manager->keep(symbol);
        return symbol;
    };
    // Twins have the same data but are separate objects, so a parse done while drawing ahead
    // cannot serve the symbol it is compared with.
    std::vector<std::shared_ptr<DrawnSymbol>> ahead, twins;
    for (std::size_t i = 0; i < made.size(); ++i) {
        ahead.push_back(make(made[i], "ahead " + std::to_string(i)));
        twins.push_back(make(made[i], "twin " + std::to_string(i)));
    }
    const TskSymbolPtr system = navigation->symbol(0);
    ASSERT_TRUE(system);
    const TessaryShared::SymbolRenderingMetrics metrics(HaldenWeight::regular, GlyphGridViewController::cellPointSize,
                                                        TessaryShared::HaldenScale::small);
    const auto keyOf = [](const TskSymbol &symbol) {
        return GridCellImages::Key{symbol.symbolKey(), 1, HaldenWeight::regular, Mode::light, 1,
                                   symbol.contentRevision()};
    };
    GridCellImages images;
    // A system symbol stands first in the list, so both kinds of cell are drawn in one call.
    std::vector<GridCellImages::Wanted> wanted{{keyOf(*system), system}};
    for (const auto &symbol : ahead)
        wanted.push_back({keyOf(*symbol), symbol});
    // One system cell and five custom ones, 6 in all: the entry that is no template counts as
    // drawn like the others.
    EXPECT_EQ(images.drawAhead(wanted, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea),
              ahead.size() + 1);
    GridCellImages oneByOne;
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(made[i].data.substr(0, 12) + (made[i].listed ? " listed" : " made"));
        // Holds for the unreadable template too: the failed parse is kept and need not be tried
        // again. The path tags of a symbol and its twin agree, so they do not depend on which
        // thread did the parsing.
        EXPECT_TRUE(ahead[i]->isTemplateParsed());
        EXPECT_EQ(ahead[i]->cachedPathTag(), twins[i]->cachedPathTag());
        // The key is built again here, after the parse. It finds the picture drawn ahead only if
        // parsing left the symbol's contentRevision alone, which the count after the loop
        // confirms.
        const QImage kept =
            images.image(keyOf(*ahead[i]), *ahead[i], grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea);
        EXPECT_TRUE(kept == oneByOne.image(keyOf(*twins[i]), *twins[i], grid->cellSymbols().renderer(), metrics,
                                           GlyphGridViewController::symbolArea));
    }
    EXPECT_EQ(images.drawnCount(), ahead.size() + 1) << "each was shown as drawn ahead";
}

// Cells of a library's listed symbols drawn ahead, their packages read on
// the drawing threads, are the cells of the same library read on the main
// thread one by one: a package as it was written, one whose record is
// damaged, one changed behind the library's index, one whose newest write
// the store holds (still queued, or written since), and one that holds no
// template. Both libraries name the same damaged items, and their stores
// keep the same packages.
TEST_F(GridTest, ListedCellsReadOnTheDrawingThreadsAreTheCellsReadOneByOne)
{
    makeGrid();
    QTemporaryDir home;
    const fs::path ahead = home.path().toStdString() + "/Ahead.tessarylibrary";
    const fs::path oneByOne = home.path().toStdString() + "/One by one.tessarylibrary";
    const fs::path packages = ahead / "Custom Symbols";
    const Tessary::CustomSymbolInfoSyncHandler handler;
    // Writes a package straight into the first library's folder, past any manager, so the same
    // helper can prepare the library and later change it behind the index.
    const auto put = [&](const Platform::Uuid &uuid, const std::string &name, const std::string &svg) {
        DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo(name);
        info.template_ = "customsymbol.svg";
        Tessary::writeFileWrapperAtomically(handler.fileURL(uuid, packages),
                                            handler.encode(CustomSymbolPackage::drawn(info, svg), std::nullopt));
    };
    // One identifier for each state a package can be in. They are random but shared by both
    // libraries, since the second is a copy of the first.
    const Platform::Uuid plain = Platform::Uuid::random(), damaged = Platform::Uuid::random(),
                         changed = Platform::Uuid::random(), queued = Platform::Uuid::random(),
                         empty = Platform::Uuid::random();
    fs::create_directories(packages);
    put(plain, "plain", CustomSymbolFixture::squareTemplate(40));
    put(damaged, "damaged", CustomSymbolFixture::squareTemplate(50));
    put(changed, "changed", CustomSymbolFixture::squareTemplate(60));
    put(queued, "queued", CustomSymbolFixture::squareTemplate(70));
    put(empty, "empty", "no template");
    {
        // A start that checks every template writes the index the next starts list the symbols from.
        const auto first = LibraryCustomSymbolManager::make(ahead, LibraryCustomSymbolManager::symbolModelBuilders());
        // Leaves an index that describes all five packages as they are now. The pointer is let go
        // at the end of the block, before the files are changed underneath.
        first->checkTemplatesNow();
    }
    // The record is cut off in the middle of its JSON, after the index was written: the symbol is
    // still listed by name, and the damage comes to light only when its package is read.
    writeFileWrapperAtomically(handler.fileURL(damaged, packages) / "CustomSymbol.json",
                               Tessary::FileWrapper::file("{\"displayName\": "));
    // The index was written while this template had size 60; the disk now has 25. The check
    // further down expects 25, so the package itself has to be read.
    put(changed, "changed", CustomSymbolFixture::squareTemplate(25));
    fs::create_directories(oneByOne);
    // The copy is made after the damage and the change, so both libraries hold the same packages.
    // The index is copied as well and not built anew, because a fresh one would already know of
    // the changes.
    fs::copy(packages, oneByOne / "Custom Symbols", fs::copy_options::recursive);
    fs::copy_file(Tessary::CustomSymbolIndex::fileURL(ahead), Tessary::CustomSymbolIndex::fileURL(oneByOne));

    // The order matters: the checks at the end pick the changed package by index 2 and the queued
    // one by index 3.
    const std::vector<Platform::Uuid> uuids{plain, damaged, changed, queued, empty};
    // The manager is held next to its symbols, so it stays open as long as they are read and
    // compared.
    struct Opened {
        std::shared_ptr<LibraryCustomSymbolManager> manager;
        std::vector<std::shared_ptr<DrawnSymbol>> symbols;
    };
    // Opens a library and brings it to the state that the comparison starts from. It is run on
    // each library by itself, so neither manager can profit from what the other has read.
    const auto open = [&](const fs::path &library) {
        Opened opened{LibraryCustomSymbolManager::make(library, LibraryCustomSymbolManager::symbolModelBuilders()), {}};
        for (const Platform::Uuid &uuid : uuids) {
            // A symbol of another kind or a missing one gives null here and fails the expectation.
            // Not being loaded is the point: had a package been read now, the drawing threads
            // would have nothing left to read.
            opened.symbols.push_back(std::dynamic_pointer_cast<DrawnSymbol>(opened.manager->symbol(uuid)));
            EXPECT_TRUE(opened.symbols.back() && !opened.symbols.back()->isLoaded()) << "listed by its name";
        }
        // Written while its symbol is listed, not read.
        DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo("queued");
        info.template_ = "customsymbol.svg";
        // The disk had size 70 for this symbol when it was listed, and the newer write has 80.
        // Whatever thread reads the symbol later has to get 80.
        opened.manager->scheduleWrite(queued, CustomSymbolPackage::drawn(info, CustomSymbolFixture::squareTemplate(80)));
        opened.manager->flushQueuedWrites();
        return opened;
    };
    Opened drawnAhead = open(ahead);
    Opened drawnOneByOne = open(oneByOne);
    const TessaryShared::SymbolRenderingMetrics metrics(HaldenWeight::regular, GlyphGridViewController::cellPointSize,
                                                        TessaryShared::HaldenScale::small);
    const auto keyOf = [](const TskSymbol &symbol) {
        return GridCellImages::Key{symbol.symbolKey(), 1, HaldenWeight::regular,
                                   TessaryShared::SystemAppearance::Mode::light, 1, symbol.contentRevision()};
    };
    GridCellImages images;
    std::vector<GridCellImages::Wanted> wanted;
    for (const auto &symbol : drawnAhead.symbols)
        wanted.push_back({keyOf(*symbol), symbol});
    // All five count as drawn, the damaged record and the missing template included. This call is
    // also what makes the first library's packages get read; the second library's are read one at
    // a time in the loop below.
    EXPECT_EQ(images.drawAhead(wanted, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea), uuids.size());
    GridCellImages alone;
    for (std::size_t i = 0; i < uuids.size(); ++i) {
        const DrawnSymbol &read = *drawnAhead.symbols[i];
        const DrawnSymbol &here = *drawnOneByOne.symbols[i];
        SCOPED_TRACE(here.name());
        EXPECT_TRUE(read.isTemplateParsed());
        // The key is built again after the reading, and the comparison goes beyond the picture:
        // the template, its problem, the path tag and whether the symbol saves its package must
        // come out the same on either way.
        const QImage kept = images.image(keyOf(read), read, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea);
        EXPECT_TRUE(kept == alone.image(keyOf(here), here, grid->cellSymbols().renderer(), metrics, GlyphGridViewController::symbolArea));
        EXPECT_EQ(read.templateSVG(), here.templateSVG());
        EXPECT_EQ(read.cachedPathTag(), here.cachedPathTag());
        EXPECT_EQ(read.templateProblem(), here.templateProblem());
        EXPECT_EQ(read.savesPackage(), here.savesPackage());
        const CustomSymbolPackage *keptAhead = drawnAhead.manager->customSymbolInfoFileSync().cachedContent(uuids[i]);
        const CustomSymbolPackage *keptHere = drawnOneByOne.manager->customSymbolInfoFileSync().cachedContent(uuids[i]);
        // The store may hold no content for a package, and then the pointer is null. Both have to
        // be null or neither, and the test stops otherwise, so both can be followed below.
        ASSERT_EQ(bool(keptAhead), bool(keptHere));
        if (keptAhead)
            EXPECT_EQ(*keptAhead, *keptHere);
    }
    EXPECT_EQ(drawnAhead.symbols[2]->templateSVG(), CustomSymbolFixture::squareTemplate(25)) << "read from the disk";
    EXPECT_EQ(drawnAhead.symbols[3]->templateSVG(), CustomSymbolFixture::squareTemplate(80)) << "the newest write";
    // Items are named by file name and reason, because the full paths of the two libraries differ.
    // A set is used so that the order in which the threads met the damage does not matter.
    const auto damage = [](const LibraryCustomSymbolManager &manager) {
        std::set<std::pair<std::string, std::string>> named;
        for (const auto &item : manager.damagedItems().items())
            named.emplace(item.path.filename().string(), item.reason);
        return named;
    };
    EXPECT_EQ(damage(*drawnAhead.manager), damage(*drawnOneByOne.manager));
    EXPECT_EQ(damage(*drawnAhead.manager).size(), 2u) << "the record that does not read, the missing template";
}

// A new list of symbols draws the cells it shows before the paint, each
// once, and no other: in the grid and in the strip.
TEST_F(GridTest, ANewSearchDrawsTheCellsItShowsAheadOnly)
{
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "strip" : "grid");
        makeGrid(strip);
        QListView *view = grid->collectionView();
        navigation->setSearchString("a");
        AppTestSupport::pumpEvents();
        // The search has already had cells drawn. They are thrown out so that all have to be drawn
        // again, and the running count is noted, since clearing the cache does not set it back.
        grid->cellImages().clear();
        const std::size_t before = grid->cellImages().drawnCount();
        const QRect area = view->viewport()->rect();
        // The expected number is worked out from the layout: every cell whose rectangle touches
        // the viewport, even by an edge, counts as shown. At least three are asked for, so that
        // drawing several at once is really tried.
        std::size_t shown = 0;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shown += view->visualRect(view->model()->index(row, 0)).intersects(area) ? 1 : 0;
        ASSERT_GE(shown, 3u);
        grid->collectionView()->drawCellsAhead(area);
        // The count of drawings shows that no cell was drawn twice or drawn off screen, and the
        // count of pictures shows that the cache kept them all, so the repaint after it has
        // nothing to draw.
        EXPECT_EQ(grid->cellImages().drawnCount() - before, shown);
        EXPECT_EQ(grid->cellImages().count(), shown);
        view->viewport()->repaint();
        EXPECT_EQ(grid->cellImages().drawnCount() - before, shown) << "the paint found every cell drawn";
    }
}

// Scrolling the whole grid keeps no more cells than two screenfuls hold.
TEST_F(GridTest, TheCellCacheHoldsAScreenfulOrTwo)
{
    makeGrid();
    // A small grid first and then a larger one, to see the bound follow the viewport in the same
    // cache.
    for (const QSize size : {QSize(260, 180), QSize(700, 500)}) {
        SCOPED_TRACE(size.width());
        grid->resize(size);
        AppTestSupport::pumpEvents();
        QListView *view = grid->collectionView();
        QScrollBar *bar = view->verticalScrollBar();
        // Moves by half a page, so that every cell comes on screen at some stop. The step is at
        // least 1, or a page step of 0 or 1 would keep the loop from ever ending.
        for (int value = bar->minimum(); value <= bar->maximum(); value += std::max(1, bar->pageStep() / 2)) {
            bar->setValue(value);
            view->viewport()->repaint();
        }
        // The steps may miss the end: with a maximum of 1000 and steps of 240 the last stop is
        // 960. The bottom is therefore shown once by itself.
        bar->setValue(bar->maximum());
        view->viewport()->repaint();
        const QSize pixels = view->viewport()->size() * view->viewport()->devicePixelRatioF();
        // Four bytes a pixel for two screenfuls. A viewport of 700 by 500 at a ratio of 1 gives
        // 350000 pixels and a bound of 2800000 bytes; at a ratio of 2 it is four times that.
        EXPECT_EQ(grid->cellImages().maximumBytes(), std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4 * 2);
        EXPECT_LE(grid->cellImages().bytes(), grid->cellImages().maximumBytes());
        EXPECT_GT(grid->cellImages().count(), 0u);
    }
}

} // namespace

namespace {

// The grid is told nothing: it reads the navigation model on the turn after
// the model changed.
TEST_F(GridTest, TheGridFollowsTheNavigationModelByItself)
{
    makeGrid();
    navigation->setSearchString("trash");
    // The search and the selection change in one turn, so the grid has to take the new rows before
    // it selects among them: the row checked at the end is the one in the searched list.
    navigation->setSelectedKeys({key("trash")});
    EXPECT_TRUE(selectedRows().empty()) << "read on a later turn";
    AppTestSupport::pumpEvents();
    EXPECT_EQ(selectedRows(), std::set<int>{row("trash")});
}

} // namespace

namespace {

TEST_F(GridTest, EveryCellOfEveryRowKeepsItsColumn)
{
    makeGrid();
    QListView *view = grid->collectionView();
    const int count = view->model()->rowCount();
    ASSERT_GT(count, 8);
    // Were the cells laid out a few at a time, late ones keep their columns too.
    view->setBatchSize(3);
    // The widths go down as well as up, so cells have to move to fewer columns and to more,
    // starting from a layout made for another width.
    for (const int width : {700, 655, 820, 560, 1000}) {
        SCOPED_TRACE(width);
        grid->resize(width, 500);
        AppTestSupport::pumpEvents();
        // Collects the distinct left edges of all cells. If 5 columns fit, well-placed cells give
        // at most 5 edges, however many rows there are, and a single cell out of line adds a
        // sixth.
        std::set<int> lefts;
        std::set<int> widths;
        for (int row = 0; row < count; ++row) {
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            lefts.insert(cell.left());
            widths.insert(cell.width());
        }
        EXPECT_EQ(widths.size(), 1u) << "every cell is as wide as the others";
        // The columns are worked out from the viewport, which a scroll bar makes narrower than the
        // grid. The inner max avoids a division by zero when no grid size is set, and the outer
        // one counts one column even when the viewport is narrower than a cell.
        const int columns = std::max(1, view->viewport()->width() / std::max(1, view->gridSize().width()));
        EXPECT_LE(lefts.size(), static_cast<std::size_t>(columns)) << "a cell left its column";
    }
}

TEST_F(GridTest, TheStripKeepsItsCellsInOneRowScrollingSideways)
{
    makeGrid(true);
    QListView &view = *grid->collectionView();
    // The loop below looks at the first eight cells, so the strip must hold more than that.
    ASSERT_GT(view.model()->rowCount(), 8);
    const QRect first = view.visualRect(view.model()->index(0, 0));
    for (int row = 1; row < 8; ++row) {
        const QRect item = view.visualRect(view.model()->index(row, 0));
        // Equal tops mean that no cell wrapped to a second line, and a left edge beyond that of
        // the cell before keeps them in the order of the rows. visualRect also places cells right
        // of the viewport, so they need not be scrolled to first.
        EXPECT_EQ(item.top(), first.top()) << "row " << row;
        EXPECT_GT(item.left(), view.visualRect(view.model()->index(row - 1, 0)).left()) << "row " << row;
    }
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0) << "the cells past the right edge are scrolled to";
}

} // namespace
