// Template files in the whole window: File ▸ Validate Templates… shows, for
// masters that cannot be mixed, which master differs and how.
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Tessary;
using AppTestSupport::WindowHarness;
namespace fs = std::filesystem;

using TemplateFileWindow = AppTest;

fs::path inkscapeFixture(const std::string &name)
{
    return fs::path(TESSARY_SOURCE_DIR) / "VexillaLib/tests/templates/fixtures/inkscape" / name;
}

// The heart's template saved from Inkscape with a circle on two masters only,
// validated beside one with the circle on all three: the first file's row
// says what differs, and of its masters marks Black-S, the one without the
// circle, as the error; the second file is ready.
TEST_F(TemplateFileWindow, ValidatingMastersThatCannotBeMixedMarksTheOneThatDiffers)
{
    WindowHarness harness;
    harness.showWithMenus();
    TemplateSheetsArea &sheets = harness.window->area<TemplateSheetsArea>();
    sheets.setValidationPanel([](QWidget *) {
        return std::optional(std::vector<fs::path>{inkscapeFixture("heart-dot-missing-on-black-inkscape.svg"),
                                                   inkscapeFixture("heart-dots-in-masters-inkscape.svg")});
    });
    ASSERT_TRUE(harness.window->context().commands().perform("validateTemplate:"));
    AppTestSupport::pumpEvents();
    TemplateValidationSheet *sheet = sheets.validationSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->topLineLabel()->text(), "1 problem found");

    QTreeWidget &outline = *sheet->outlineView();
    ASSERT_EQ(outline.topLevelItemCount(), 2);
    const QTreeWidgetItem &differing = *outline.topLevelItem(0);
    EXPECT_EQ(differing.text(0), "heart-dot-missing-on-black-inkscape.svg");
    ASSERT_EQ(differing.childCount(), 4) << "the error, then the three masters";
    const QTreeWidgetItem &error = *differing.child(0);
    EXPECT_EQ(error.text(0).toStdString(), "The provided variants are not interpolatable. "
                                           "Black-S: 3 subpaths; Ultralight-S, Regular-S: 4 subpaths");
    const qint64 errorIcon = error.icon(0).cacheKey();
    const struct {
        const char *line;
        bool marked;
    } masters[] = {{"Ultralight weight, Small scale", false},
                   {"Regular weight, Small scale", false},
                   {"Black weight, Small scale: 3 subpaths", true}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(masters[index].line);
        const QTreeWidgetItem &master = *differing.child(index + 1);
        EXPECT_EQ(master.text(0).toStdString(), masters[index].line);
        EXPECT_EQ(master.icon(0).cacheKey() == errorIcon, masters[index].marked) << "marked as the error";
    }

    const QTreeWidgetItem &ready = *outline.topLevelItem(1);
    EXPECT_EQ(ready.text(0), "heart-dots-in-masters-inkscape.svg");
    ASSERT_EQ(ready.childCount(), 3) << "only its three masters";
    for (int index = 0; index < 3; ++index)
        EXPECT_NE(ready.child(index)->icon(0).cacheKey(), errorIcon);
}

} // namespace
