// The commands on the library as an area of a window, without the rest of
// the window: Delete is for custom symbols only, a new collection is shown
// and named, and the commands that make custom symbols wait for their action.
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FakeLibrary.h"

namespace {

using namespace Tessary;

class CollectionsAreaTest : public AppTestSupport::AreaTest<CollectionsArea> {
protected:
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(library); }

    bool enabled(const char *action, std::vector<TskSymbolPtr> selection)
    {
        ValidationState state = harness->context->validationState();
        state.selection = std::move(selection);
        ValidatedItem item;
        item.action = action;
        item.isMenuItem = false;
        return harness->context->commands().validate(item, state);
    }

    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> library =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
};

TEST_F(CollectionsAreaTest, DeleteIsForCustomSymbolsOnlyOnEveryItem)
{
    const auto mine = AppTestSupport::FakeCustomSymbol::make("Mine");
    library->add(mine);
    EXPECT_FALSE(enabled("delete:", {harness->named("trash")})) << "a system symbol";
    EXPECT_FALSE(enabled("delete:", {mine, harness->named("trash")}));
    EXPECT_TRUE(enabled("delete:", {mine}));
    EXPECT_TRUE(enabled("delete:", {}));

    // Asked for with a system symbol anyway, it asks nothing.
    harness->navigation().setSelectedSymbols({harness->named("trash")});
    ASSERT_TRUE(harness->context->commands().perform("delete:"));
    EXPECT_EQ(area->deleteConfirmation(), nullptr);
}

TEST_F(CollectionsAreaTest, ANewCollectionIsShownAndOneUndoTakesItBack)
{
    UserSymbolCollectionsManager &collections = harness->context->collections();
    ASSERT_TRUE(harness->context->commands().perform("addNewUserCollection:"));
    ASSERT_EQ(collections.rootCollectionIDs().size(), 1u);
    const Platform::Uuid made = collections.rootCollectionIDs().front();
    EXPECT_EQ(collections.collection(made)->displayName, "New Collection");
    EXPECT_EQ(collections.newCollectionUUID(), made) << "its name is edited next";
    EXPECT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::collection(made));
    harness->context->undoManager().undo();
    EXPECT_TRUE(collections.rootCollectionIDs().empty());
}

TEST_F(CollectionsAreaTest, CustomSymbolsCannotBeMadeYet)
{
    for (const char *action : {"createCustomSymbols:", "createDerivedSymbols:"}) {
        SCOPED_TRACE(action);
        const Command *command = harness->context->commands().command(action);
        ASSERT_NE(command, nullptr) << "its title and rule are the window's already";
        EXPECT_FALSE(command->action);
        EXPECT_FALSE(harness->context->commands().perform(action));
    }
}

} // namespace
