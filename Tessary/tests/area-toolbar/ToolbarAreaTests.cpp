// The toolbar as an area of a window, without the rest of the window: its
// buttons are items of the window's commands and it follows the navigation
// model by itself.
#include "Tessary/shell/toolbar/ToolbarArea.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QButtonGroup>
#include <QLineEdit>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

class ToolbarAreaTest : public AppTestSupport::AreaTest<ToolbarArea> {
protected:
};

TEST_F(ToolbarAreaTest, TheBackButtonIsAnItemOfItsCommandAndShowsWhileVariantsAre)
{
    EXPECT_EQ(harness->frame.content(WindowSlot::toolbar), &area->toolbar());
    NavigationModel &navigation = harness->navigation();
    EXPECT_EQ(area->toolbar().item(MainToolbar::back), nullptr);
    ASSERT_TRUE(navigation.showVariants(harness->named("bubble.left")));
    pumpEvents();
    QAction *back = area->toolbar().item(MainToolbar::back);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(commandName(*back), "backButtonPressed:");
    back->trigger();
    EXPECT_EQ(navigation.focusedSymbol(), nullptr);

    // A button of a command no area here registered stays disabled.
    QAction *sidebar = area->toolbar().item(MainToolbar::toggleSidebar);
    ASSERT_NE(sidebar, nullptr);
    EXPECT_FALSE(sidebar->isEnabled());
}

TEST_F(ToolbarAreaTest, TheSearchFieldAndTheDisplayModeFollowTheModel)
{
    NavigationModel &navigation = harness->navigation();
    navigation.setSearchString("trash");
    navigation.setDisplayMode(DisplayMode::list);
    pumpEvents();
    EXPECT_EQ(area->toolbar().searchField()->text(), "trash");
    EXPECT_EQ(area->toolbar().displayModeControl()->checkedId(), static_cast<int>(DisplayMode::list));

    // The display-mode items carry their mode as their tag.
    ASSERT_TRUE(harness->context->commands().perform("chooseDisplayModeMenuItem:", {2, {}}));
    EXPECT_EQ(navigation.displayMode(), DisplayMode::gallery);
    ASSERT_TRUE(harness->context->commands().perform("chooseDisplayModeMenuItem:", {7, {}}));
    EXPECT_EQ(navigation.displayMode(), DisplayMode::gallery) << "no such mode";
}

} // namespace
