// The inspector's lower pane for custom symbols, as the area makes it for the
// selection: the component editor of a derived symbol, the animation defaults
// of a drawn one, nothing for anything else; and the defaults popover opened
// from its button writing the symbol, one undo step per change.
#include "Tessary/shell/componenteditor/ComponentEditorArea.h"
#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"

#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/DerivedSymbolSession.h"
#include "TessaryShared/inspector/AnimationOptionsPopover.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

class ComponentEditorAreaTest : public AppTestSupport::AreaTest<ComponentEditorArea> {
protected:
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(session.manager); }

    // The lower pane the window's makers give for a selection.
    std::unique_ptr<QWidget> paneFor(const std::vector<TskSymbolPtr> &selection)
    {
        harness->navigation().setSelectedSymbols(selection);
        pumpEvents();
        for (const auto &maker : harness->context->inspectorPaneMakers())
            if (QWidget *pane = maker(harness->navigation()))
                return std::unique_ptr<QWidget>(pane);
        return nullptr;
    }

    AppTestSupport::DerivedSymbolSession session;
    std::shared_ptr<DerivedSymbol> circle = session.derived("circle");
};

TEST_F(ComponentEditorAreaTest, ThePaneFollowsTheKindOfTheSelectedSymbol)
{
    ASSERT_TRUE(circle);
    harness->navigation().setSelectedSymbols({circle});
    ASSERT_EQ(harness->navigation().selectedSymbol(), circle) << "the library's symbols can be selected";

    auto derived = paneFor({circle});
    ASSERT_TRUE(dynamic_cast<DerivedSymbolEditor *>(derived.get()));
    auto drawn = paneFor({session.base});
    ASSERT_TRUE(dynamic_cast<DrawnSymbolPane *>(drawn.get()));
    EXPECT_FALSE(paneFor({harness->named("trash")})) << "a system symbol has no lower pane here";
    EXPECT_FALSE(paneFor({circle, session.base})) << "nor has a selection of two";
    EXPECT_FALSE(paneFor({}));
}

TEST_F(ComponentEditorAreaTest, TheDefaultsPopoverOpensFromItsButtonAndEachChangeIsOneUndoStep)
{
    // The window's undo manager is the library's while the window lives.
    Platform::UndoManager &undo = harness->context->undoManager();
    undo.setGroupsByEvent(false);
    const auto before = session.base->unifiedAnnotation().variableColorOrder;
    const int steps = CustomSymbolFixture::undoSteps(undo);
    DrawnSymbolPane pane(session.base);
    pane.show();
    QTest::mouseClick(&pane.defaultsButton(), Qt::LeftButton);
    TessaryShared::AnimationOptionsPopover *popover = pane.popover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());

    QComboBox &order = *popover->orderPicker();
    WidgetTesting::chooseItem(order, order.itemText(order.currentIndex() == 0 ? 1 : 0));
    EXPECT_NE(session.base->unifiedAnnotation().variableColorOrder, before);
    EXPECT_EQ(CustomSymbolFixture::undoSteps(undo), steps + 1);
    undo.undo();
    EXPECT_EQ(session.base->unifiedAnnotation().variableColorOrder, before);
}

} // namespace
