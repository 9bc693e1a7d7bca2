// The inspector's column as an area of a window, without the rest of the
// window: it names the selection until a panel fills it, and picking a tab
// shows it.
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

class InspectorAreaTest : public AppTestSupport::AreaTest<InspectorArea> {
protected:
};

TEST_F(InspectorAreaTest, TheColumnNamesTheSelectionUntilAPanelFillsIt)
{
    EXPECT_EQ(harness->frame.content(WindowSlot::inspector), &area->column());
    EXPECT_EQ(area->placeholder().text(), "No Selection");
    NavigationModel &navigation = harness->navigation();
    navigation.setSelectedSymbols({harness->named("trash")});
    pumpEvents();
    EXPECT_EQ(area->placeholder().text(), "trash");
    navigation.setSelectedSymbols({harness->named("trash"), harness->named("circle")});
    pumpEvents();
    EXPECT_EQ(area->placeholder().text(), "Multiple Selection");

    auto *panel = new QLabel(QStringLiteral("a panel"));
    area->setPanel(panel);
    EXPECT_EQ(static_cast<QStackedWidget &>(area->column()).currentWidget(), panel);
}

TEST_F(InspectorAreaTest, PickingATabShowsTheInspector)
{
    harness->frame.showSlot(WindowSlot::inspector, false);
    CommandRegistry &commands = harness->context->commands();
    ValidatedItem item;
    item.action = "chooseSidebarTabMode:";
    item.tag = 0;
    EXPECT_FALSE(commands.validate(item, harness->context->validationState())) << "no tabs while it is hidden";
    EXPECT_EQ(item.checked, true) << "the current tab keeps its mark";

    for (const int tag : {3, -1}) {
        ASSERT_TRUE(commands.perform("chooseSidebarTabMode:", {tag, {}}));
        EXPECT_FALSE(harness->frame.isSlotShown(WindowSlot::inspector)) << tag;
    }
    ASSERT_TRUE(commands.perform("chooseSidebarTabMode:", {2, {}}));
    EXPECT_EQ(harness->context->inspectorModel().sidebarTabMode(), RightSidebarTabMode::animation);
    EXPECT_TRUE(harness->frame.isSlotShown(WindowSlot::inspector));
}

} // namespace
