// Copies as an area of a window, without the rest of the window: symbols
// dragged out of a browser carry the window's items, and the copy commands
// count what they act on in the singular and the plural.
#include "Tessary/shell/clipboard/ClipboardArea.h"
#include "Tessary/shell/clipboard/CopyImageOptions.h"
#include "Tessary/views/Pasteboard.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;

// Adds nothing to its base but a name for the suite; the tests reach the area through the harness.
class ClipboardAreaTest : public AppTestSupport::AreaTest<ClipboardArea> {
protected:
};

TEST_F(ClipboardAreaTest, DraggedSymbolsCarryTheirIdentifiersAndNames)
{
    SymbolDragAndDropHandler &drags = harness->context->dragAndDrop();
    // No symbols give a null pointer, not an empty set of data, so a caller must check before
    // starting a drag.
    EXPECT_EQ(drags.pasteboardItem({}), nullptr);
    // The handler hands over a raw pointer; the unique_ptr takes ownership and frees it when the
    // test ends.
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
    // With nothing selected the title still counts one, as "Copy 1 Symbol Image", while validate
    // returns false. The title is set whatever the answer is.
    for (const Case &c : {Case{"copyName:", {"circle"}, "Copy 1 Symbol Name"},
                          Case{"copyName:", {"circle", "trash"}, "Copy 2 Symbol Names"},
                          Case{"copyImage:", {}, "Copy 1 Symbol Image"},
                          Case{"copyImageAs:", {"circle", "trash"}, "Copy 2 Symbol Images As"}}) {
        SCOPED_TRACE(c.title);
        // Made anew for each case: a state kept from the first would hold three symbols in the
        // second, not two.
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
    // perform is given no state, unlike validate above, so the selection has to be in the
    // navigation first.
    harness->navigation().setSelectedSymbols({harness->named("circle")});
    ASSERT_TRUE(commands.perform("copyName:"));
    EXPECT_EQ(QApplication::clipboard()->text(), "circle");
}

TEST_F(ClipboardAreaTest, EachButtonAndKeyOfTheImageSheetEndsIt)
{
    const CommandRegistry &commands = harness->context->commands();
    QWidget &window = harness->context->window();
    window.show();
    struct Case {
        const char *how;
        std::function<void(CopyImageOptionsView &)> end;
        bool copies;
    };
    // The returned function keeps its own copy of the button's name. ASSERT_NE leaves only that
    // function, so a missing button is reported and the checks after it still run.
    const auto click = [](const char *button) {
        return [button](CopyImageOptionsView &sheet) {
            QPushButton *found = sheet.findChild<QPushButton *>(button);
            ASSERT_NE(found, nullptr);
            QTest::mouseClick(found, Qt::LeftButton);
        };
    };
    const auto key = [](Qt::Key pressed) {
        // Typed into the field that has the focus, as a user would.
        return [pressed](CopyImageOptionsView &sheet) { QTest::keyClick(sheet.pointSizeField(), pressed); };
    };
    for (const Case &c : {Case{"Cancel", click("cancel"), false}, Case{"Escape", key(Qt::Key_Escape), false},
                          Case{"Copy Image", click("copyImage"), true}, Case{"Return", key(Qt::Key_Return), true}}) {
        SCOPED_TRACE(c.how);
        // Cleared for each case, since "Return" follows a case that copies and would otherwise
        // pass on what that one left.
        QApplication::clipboard()->clear();
        harness->navigation().setSelectedSymbols({harness->named("circle")});
        ASSERT_TRUE(commands.perform("copyImageAs:"));
        // A QPointer turns null when its object is destroyed, which lets the checks below ask
        // about a sheet that may be gone.
        QPointer<CopyImageOptionsView> sheet = window.findChild<CopyImageOptionsView *>("copyImageOptions");
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isVisible());

        c.end(*sheet);
        pumpEvents();
        EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
        // Qt may hold back a deleteLater while events are only pumped, so the pending deletions
        // are sent here by hand. Without this the sheet could still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull()); // nothing is left behind the window
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        // A cleared clipboard may give null or data with no formats; both count as nothing copied.
        EXPECT_EQ(copied != nullptr && !copied->formats().isEmpty(), c.copies);
    }
}

} // namespace
