// The sidebar as an area of a window, without the rest of the window: it
// fills the left column, picking a collection brings the collection's older
// symbol names up to date, and its collection commands are the window's.
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/sidebar/SidebarArea.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FakeLibrary.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

// Fixture for the area on its own. The base class provides `area` and `harness`. The tests act
// through the outline's selection, the collections manager or the window's commands, and read the
// outcome from the navigation model or the stored collections. Events are pumped after the
// collections change and before rows are looked up.
class SidebarAreaTest : public AppTestSupport::AreaTest<SidebarArea> {
protected:
    // Hands the fake library to the in-memory makers, so a symbol that a test adds through
    // `library` is one the area's models can show.
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(library); }

    // Clicks the row of the collection.
    void pick(const Platform::Uuid &uuid)
    {
        GlyphCategoriesViewController &sidebar = area->sidebar();
        // The lookup goes by collection identity, not by position, so it doesn't matter where the
        // row stands. The index is invalid while the outline has no such row, for example before
        // the events of an insertion were pumped.
        const QModelIndex row = sidebar.outlineModel().indexOf(SidebarItem::selectable(SidebarSelection::collection(uuid)));
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(row.isValid());
        // ClearAndSelect drops what was selected before, so exactly one row remains. The Rows flag
        // extends the selection over the columns, which `selectedRows()` needs in order to report
        // the row.
        sidebar.outlineView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The one selected row of the outline; none for no or several rows.
    std::optional<SidebarItem> selectedRow()
    {
        GlyphCategoriesViewController &sidebar = area->sidebar();
        const QModelIndexList rows = sidebar.outlineView()->selectionModel()->selectedRows();
        // Two selected rows and no selected row give the same answer, so a comparison with one
        // expected item fails for both.
        if (rows.size() != 1)
            return std::nullopt;
        return sidebar.outlineModel().item(rows.front());
    }

    // Shared with the makers, so the test keeps a handle on the library after the models have been
    // built from it.
    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> library =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
};

// A style whose folder icon is a plain square of its colour.
class TintedFolderStyle final : public QProxyStyle {
public:
    // The base style is named outright, so everything but the folder icon comes from Fusion on
    // whichever platform the tests run.
    explicit TintedFolderStyle(QColor color) : QProxyStyle(QStringLiteral("Fusion")), color_(color) {}
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which != SP_DirIcon)
            return QProxyStyle::standardIcon(which, option, widget);
        // As large as the icon the test asks for, so the pixel at (8, 8) lies well inside the
        // coloured square.
        QPixmap square(16, 16);
        square.fill(color_);
        return QIcon(square);
    }

private:
    QColor color_;
};

TEST_F(SidebarAreaTest, ACollectionRowShowsTheFolderIconOfTheApplicationsStyleAsItIsNow)
{
    UserSymbolCollectionsManager &collections = harness->context->collections();
    const Platform::Uuid uuid = *collections.insertCollection(UserSymbolCollection("Folder"), {0});
    pumpEvents();
    SidebarOutlineModel &model = area->sidebar().outlineModel();
    const QModelIndex row = model.indexOf(SidebarItem::selectable(SidebarSelection::collection(uuid)));
    ASSERT_TRUE(row.isValid());
    // The name is kept rather than the pointer, because `setStyle` takes over the new style and
    // deletes the one it replaces.
    const QString before = QApplication::style()->name();
    for (const QColor color : {QColor(Qt::red), QColor(Qt::blue)}) {
        QApplication::setStyle(new TintedFolderStyle(color));
        // The second ask covers an icon that was kept from the first. The second colour covers one
        // kept across the style change: a red icon still shown under the blue style fails here.
        for (int ask = 0; ask < 2; ++ask) {
            const QImage shown = model.data(row, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
            // A row without a decoration gives a null image, which has no pixel to read, so the
            // loop must stop before the next line.
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown.pixelColor(8, 8), color) << ask;
        }
    }
    QApplication::setStyle(before);
}

// The outline's rows are as high as the style lays each out, whatever the
// kind of row, its font, the length of its text or its lines, and after the
// style changed; as wide within a pixel.
// The sidebar's item model keeps to the item model's rules through every
// change of its rows: collections made, renamed in place, nested and
// deleted, a search and a category picked.
TEST_F(SidebarAreaTest, TheItemModelKeepsToTheRulesThroughEveryChangeOfItsRows)
{
    SidebarOutlineModel &model = area->sidebar().outlineModel();
    // Checks the model whenever it signals a change and ends the process on a broken rule, which
    // is why the steps below need few expectations of their own. It must exist before the first
    // change to see them all.
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Looks the row up afresh at each use, since an index obtained before rows moved or went may
    // no longer point at the same collection.
    const auto rowOf = [&](const Platform::Uuid &uuid) {
        return model.indexOf(SidebarItem::selectable(SidebarSelection::collection(uuid)));
    };
    UserSymbolCollectionsManager &collections = harness->context->collections();
    const Platform::Uuid outer = *collections.insertCollection(UserSymbolCollection("Outer"), {0});
    // Inserted at the root, beside "Outer", so that the later move has to take a row out of one
    // parent and put it into another.
    const Platform::Uuid inner = *collections.insertCollection(UserSymbolCollection("Inner"), {1});
    pumpEvents();
    ASSERT_TRUE(rowOf(outer).isValid() && rowOf(inner).isValid());

    // Goes through the edit role, the way an item view's editor commits its text.
    ASSERT_TRUE(model.setData(rowOf(outer), QStringLiteral("Renamed"), Qt::EditRole));
    pumpEvents();
    EXPECT_EQ(model.data(rowOf(outer), Qt::DisplayRole).toString(), "Renamed");
    // The row leaves the root and becomes child 0 of "Outer".
    ASSERT_TRUE(collections.moveCollectionIDs({inner}, outer, 0));
    pumpEvents();
    EXPECT_EQ(model.parent(rowOf(inner)), rowOf(outer)) << "nested";

    harness->navigation().setSearchString("trash");
    pumpEvents();
    harness->navigation().setSidebarSelection(SidebarSelection::systemCategory("shapes"));
    pumpEvents();
    // Only the outer collection is removed by name; the nested one has to go along with it, in the
    // outline as well.
    collections.removeCollectionID(outer);
    pumpEvents();
    EXPECT_FALSE(rowOf(outer).isValid());
    EXPECT_FALSE(rowOf(inner).isValid()) << "with what was nested in it";
}

TEST_F(SidebarAreaTest, EveryRowMeasuresAsTheStyleLaysItOut)
{
    UserSymbolCollectionsManager &collections = harness->context->collections();
    // One short name, one long one, one with a line break, and one whose letters and check mark
    // may come from another font than the Latin ones.
    for (const char *name : {"A", "Fonts for the kitchen walls and the long corridor", "Two\nlines", "Ωμέγα ✓"})
        collections.insertCollection(UserSymbolCollection(name), {0});
    pumpEvents();
    QTreeView &outline = *area->sidebar().outlineView();
    const QAbstractItemModel &model = *outline.model();
    // The reference: a standard delegate works its size out through the style on each call, so the
    // outline's own delegate is held against it row by row.
    const QStyledItemDelegate plain;
    const QString before = QApplication::style()->name();
    // The style changes at the end of a pass. The first pass therefore measures with the style the
    // test started with and the second with the red one, so sizes remembered from the first would
    // show up in the second.
    for (const QColor color : {QColor(Qt::red), QColor(Qt::blue)}) {
        // Built anew for each pass, because `initFrom` copies the outline's font, palette and
        // metrics as they are at that moment.
        QStyleOptionViewItem option;
        option.initFrom(&outline);
        option.widget = &outline;
        int rows = 0;
        // A `std::function` held by reference lets the lambda call itself and so walk the whole
        // tree, nested rows included.
        std::function<void(const QModelIndex &)> each = [&](const QModelIndex &parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                const QSize measured = outline.itemDelegate()->sizeHint(option, index);
                const QSize laidOut = plain.sizeHint(option, index);
                EXPECT_EQ(measured.height(), laidOut.height()) << index.data().toString().toStdString();
                // The text's advance beside the margins of its kind: the rounding of a
                // glyph's bearings may differ by a pixel.
                EXPECT_NEAR(measured.width(), laidOut.width(), 1) << index.data().toString().toStdString();
                ++rows;
                each(index);
            }
        };
        each({});
        // Four collections were inserted, so more than four rows means that the walk also reached
        // rows of other kinds, and that it didn't pass by finding nothing to measure.
        EXPECT_GT(rows, 4);
        QApplication::setStyle(new TintedFolderStyle(color));
    }
    QApplication::setStyle(before);
}

TEST_F(SidebarAreaTest, PickingACollectionBringsItsOldNamesUpToDateWithoutAnUndoStep)
{
    EXPECT_EQ(harness->frame.content(WindowSlot::sidebar), &area->sidebar());
    UserSymbolCollectionsManager &collections = harness->context->collections();
    UserSymbolCollection record("Old names");
    record.symbolIDs = {TskSymbol::Identifier::systemName("bin"), TskSymbol::Identifier::systemName("trash"),
                        TskSymbol::Identifier::systemName("heart")};
    const Platform::Uuid uuid = *collections.insertCollection(record, {0});
    // Forgets the insertion, so that an undo step found at the end could come only from picking
    // the collection.
    harness->context->undoManager().removeAllActions();
    pumpEvents();

    pick(uuid);
    EXPECT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::collection(uuid));
    // Three names become two: "bin" turns into "trash", which the set already holds, and "heart"
    // stays as it is.
    EXPECT_EQ(collections.collection(uuid)->symbolIDs,
              (std::unordered_set<TskSymbol::Identifier>{TskSymbol::Identifier::systemName("trash"),
                                                         TskSymbol::Identifier::systemName("heart")}))
        << "\"bin\" is an old name of \"trash\"";
    EXPECT_FALSE(harness->context->undoManager().canUndo());
}

TEST_F(SidebarAreaTest, TheCollectionCommandsAreTheWindowsAndCountTheCollections)
{
    UserSymbolCollectionsManager &collections = harness->context->collections();
    const Platform::Uuid first = collections.makeCollection();
    collections.makeCollection();
    pumpEvents();
    CommandRegistry &commands = harness->context->commands();
    // The action name goes in; validation writes the title back into the same item and returns
    // whether the command can run.
    ValidatedItem item;
    item.action = "deleteCollections:";
    // Two collections exist but none is picked. The title still reads 1, so it counts neither the
    // existing collections nor zero targets.
    EXPECT_FALSE(commands.validate(item, {}));
    EXPECT_EQ(item.title, "Delete 1 Collection");

    pick(first);
    EXPECT_TRUE(commands.validate(item, {}));
    EXPECT_EQ(item.title, "Delete 1 Collection");
    ASSERT_TRUE(commands.perform("duplicateCollections:"));
    // The two made above and the copy.
    EXPECT_EQ(collections.rootCollectionIDs().size(), 3u);
}

TEST_F(SidebarAreaTest, TheContextMenusItemsAreTitledAndCarriedOutByTheSameCommands)
{
    UserSymbolCollectionsManager &collections = harness->context->collections();
    const Platform::Uuid first = collections.makeCollection();
    const Platform::Uuid second = collections.makeCollection();
    pumpEvents();
    QMenu *menu = area->sidebar().userCollectionMenu();
    // Finds a menu action by its command name, so the test doesn't depend on titles, which change
    // with validation. Gives null when the menu has no such command.
    auto item = [&](const char *action) -> QAction * {
        for (QAction *each : menu->actions())
            if (commandName(*each) == action)
                return each;
        return nullptr;
    };
    QAction *duplicate = item("duplicateCollections:");
    QAction *remove = item("deleteCollections:");
    ASSERT_TRUE(duplicate && remove);

    // Sent by hand in place of opening the menu. The items are validated on this signal, so it has
    // to be sent again after the selection changes before their state is read.
    emit menu->aboutToShow();
    EXPECT_FALSE(duplicate->isEnabled()) << "no collection is targeted";
    EXPECT_FALSE(remove->isEnabled());

    pick(first);
    emit menu->aboutToShow();
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(remove->text().toStdString(), "Delete 1 Collection");
    // Triggering a disabled action does nothing, so the third collection below also shows that
    // this item was enabled.
    duplicate->trigger();
    pumpEvents();
    ASSERT_EQ(collections.rootCollectionIDs().size(), 3u);

    // Picks the second collection before the deletion. The menu isn't announced again, so the
    // command must take its target from the selection at the time it is triggered, not from when
    // the menu was last validated.
    pick(second);
    remove->trigger();
    pumpEvents();
    EXPECT_FALSE(collections.collection(second));
    EXPECT_TRUE(collections.collection(first));
}

TEST_F(SidebarAreaTest, AShownCollectionThatAnUndoOrRedoTakesAwayLeavesTheLibrarysRowShown)
{
    const auto mine = AppTestSupport::FakeCustomSymbol::make("Mine");
    // Gives the Custom Symbols row something to show, so the final check can tell its contents
    // from an empty browser.
    library->add(mine);
    UserSymbolCollectionsManager &collections = harness->context->collections();
    Platform::UndoManager &undo = harness->context->undoManager();
    CommandRegistry &commands = harness->context->commands();
    struct Case {
        const char *how;
        // Makes a collection, shows it, and takes it away by undo or redo.
        std::function<void(const Platform::Uuid &)> takeAway;
    };
    // A redo needs an undone step, so the deletion is carried out and undone first. Deleting moved
    // the selection away, hence the second pick: the collection must be the one shown when the
    // redo removes it.
    const auto redoOfItsDeletion = [&](const Platform::Uuid &uuid) {
        pick(uuid);
        ASSERT_TRUE(commands.perform("deleteCollections:"));
        pumpEvents();
        undo.undo();
        pumpEvents();
        pick(uuid);
        ASSERT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::collection(uuid));
        undo.redo();
    };
    // Works because the insertion is the last undo step. Picking adds none, as the record's only
    // name is already up to date.
    const auto undoOfItsMaking = [&](const Platform::Uuid &uuid) {
        pick(uuid);
        undo.undo();
    };
    for (const Case &c : {Case{"redo of its deletion", redoOfItsDeletion}, Case{"undo of its making", undoOfItsMaking}}) {
        SCOPED_TRACE(c.how);
        // Both cases start from a system category, so the Custom Symbols selection expected at the
        // end can't be left over from the case before.
        harness->navigation().setSidebarSelection(SidebarSelection::systemCategory("all"));
        undo.removeAllActions();
        UserSymbolCollection record("Shown");
        record.symbolIDs = {TskSymbol::Identifier::systemName("trash")};
        const Platform::Uuid uuid = *collections.insertCollection(record, {0});
        pumpEvents();
        c.takeAway(uuid);
        pumpEvents();
        ASSERT_FALSE(collections.collection(uuid));

        const SidebarSelection shown = harness->navigation().sidebarSelection();
        EXPECT_EQ(shown, SidebarSelection::allCustomSymbols());
        // The navigation model and the outline's highlight must agree; checking only one would
        // miss a row left selected in the other.
        EXPECT_EQ(selectedRow(), SidebarItem::selectable(shown));
        EXPECT_EQ(harness->navigation().title(shown), "Custom Symbols");
        // The browser shows what the row holds: the library's symbol alone.
        EXPECT_EQ(harness->navigation().filteredKeys(), std::vector<SymbolKey>{mine->symbolKey()});
    }
}

} // namespace
