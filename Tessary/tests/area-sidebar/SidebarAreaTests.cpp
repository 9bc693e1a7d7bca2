// The sidebar as an area of a window, without the rest of the window: it
// fills the left column, picking a collection brings the collection's older
// symbol names up to date, and its collection commands are the window's.
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/shell/sidebar/SidebarArea.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QItemSelectionModel>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

class SidebarAreaTest : public AppTestSupport::AreaTest<SidebarArea> {
protected:
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(); }

    // Clicks the row of the collection.
    void pick(const Platform::Uuid &uuid)
    {
        GlyphCategoriesViewController &sidebar = area->sidebar();
        const QModelIndex row = sidebar.outlineModel().indexOf(SidebarItem::selectable(SidebarSelection::collection(uuid)));
        ASSERT_TRUE(row.isValid());
        sidebar.outlineView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST_F(SidebarAreaTest, PickingACollectionBringsItsOldNamesUpToDateWithoutAnUndoStep)
{
    EXPECT_EQ(harness->frame.content(WindowSlot::sidebar), &area->sidebar());
    UserSymbolCollectionsManager &collections = harness->context->collections();
    UserSymbolCollection record("Old names");
    record.symbolIDs = {TskSymbol::Identifier::systemName("bin"), TskSymbol::Identifier::systemName("trash"),
                        TskSymbol::Identifier::systemName("heart")};
    const Platform::Uuid uuid = *collections.insertCollection(record, {0});
    harness->context->undoManager().removeAllActions();
    pumpEvents();

    pick(uuid);
    EXPECT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::collection(uuid));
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
    ValidatedItem item;
    item.action = "deleteCollections:";
    EXPECT_FALSE(commands.validate(item, {}));
    EXPECT_EQ(item.title, "Delete 1 Collection");

    pick(first);
    EXPECT_TRUE(commands.validate(item, {}));
    EXPECT_EQ(item.title, "Delete 1 Collection");
    ASSERT_TRUE(commands.perform("duplicateCollections:"));
    EXPECT_EQ(collections.rootCollectionIDs().size(), 3u);
}

} // namespace
