// The inspector's lower pane for derived symbols, as the area makes it for
// the selection: the component editor of a derived symbol, nothing for
// anything else (a drawn symbol's pane is its layer list, another area's).
#include "Tessary/shell/componenteditor/ComponentEditorArea.h"
#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"

#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/DerivedSymbolSession.h"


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
    EXPECT_FALSE(paneFor({session.base})) << "a drawn symbol's pane is the layer list's";
    EXPECT_FALSE(paneFor({harness->named("trash")})) << "a system symbol has no lower pane here";
    EXPECT_FALSE(paneFor({circle, session.base})) << "nor has a selection of two";
    EXPECT_FALSE(paneFor({}));
}

} // namespace
