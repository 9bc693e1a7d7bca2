// Copies as an area of a window, without the rest of the window: symbols
// dragged out of a browser carry the window's items, and the copy commands
// count what they act on in the singular and the plural.
#include "Tessary/shell/clipboard/ClipboardArea.h"
#include "Tessary/shell/clipboard/Pasteboard.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QApplication>
#include <QClipboard>

namespace {

using namespace Tessary;

class ClipboardAreaTest : public AppTestSupport::AreaTest<ClipboardArea> {
protected:
};

TEST_F(ClipboardAreaTest, DraggedSymbolsCarryTheirIdentifiersAndNames)
{
    SymbolDragAndDropHandler &drags = harness->context->dragAndDrop();
    EXPECT_EQ(drags.pasteboardItem({}), nullptr);
    const std::unique_ptr<QMimeData> data(drags.pasteboardItem({harness->named("circle"), harness->named("trash")}));
    ASSERT_NE(data, nullptr);
    const std::vector<PasteboardItem> items = pasteboardItems(*data);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(identifierFromPasteboardData(*items[1].data(symbolIdentifierPasteboardType().mimeType())),
              TskSymbol::Identifier::systemName("trash"));
}

TEST_F(ClipboardAreaTest, CopiesCountInTheSingularAndThePlural)
{
    const CommandRegistry &commands = harness->context->commands();
    struct Case {
        const char *action;
        std::vector<std::string> symbols;
        const char *title;
    };
    for (const Case &c : {Case{"copyName:", {"circle"}, "Copy 1 Symbol Name"},
                          Case{"copyName:", {"circle", "trash"}, "Copy 2 Symbol Names"},
                          Case{"copyImage:", {}, "Copy 1 Symbol Image"},
                          Case{"copyImageAs:", {"circle", "trash"}, "Copy 2 Symbol Images As"}}) {
        SCOPED_TRACE(c.title);
        ValidationState state;
        for (const std::string &name : c.symbols)
            state.selection.push_back(harness->named(name));
        ValidatedItem item;
        item.action = c.action;
        EXPECT_EQ(commands.validate(item, state), !c.symbols.empty());
        EXPECT_EQ(item.title, c.title);
    }

    // Carried out by name, on the window's selection.
    QApplication::clipboard()->clear();
    harness->navigation().setSelectedSymbols({harness->named("circle")});
    ASSERT_TRUE(commands.perform("copyName:"));
    EXPECT_EQ(QApplication::clipboard()->text(), "circle");
}

} // namespace
