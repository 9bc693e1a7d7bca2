// Template files in the whole window: File ▸ Validate Templates… shows, for
// masters that cannot be mixed, which master differs and how; File ▸ Export
// Editable Templates… and Export Templates… write what their intents carry.
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// Every class attribute of the paths of one master group, in order.
std::vector<std::string> pathClasses(const QByteArray &svg, const std::string &master)
{
    const QString text = QString::fromUtf8(svg);
    const qsizetype start = text.indexOf(QString::fromStdString("id=\"" + master + "\""));
    const qsizetype end = text.indexOf(QStringLiteral("</g>"), start);
    std::vector<std::string> classes;
    if (start < 0 || end < 0)
        return classes;
    static const QRegularExpression path(QStringLiteral("<path [^>]*class=\"([^\"]*)\""));
    for (auto match = path.globalMatch(text.mid(start, end - start)); match.hasNext();)
        classes.push_back(match.next().captured(1).toStdString());
    return classes;
}

// The heart exported from the window's File menu with each intent, through
// the export sheet's Export button and its save panel: the bytes written.
QByteArray exportFromTheMenu(WindowHarness &harness, const char *command, const fs::path &file)
{
    NavigationModel &navigation = harness.navigation();
    const TskSymbolPtr heart = WindowModels::symbol("heart", navigation);
    EXPECT_TRUE(heart);
    if (!heart)
        return {};
    navigation.setSelectedSymbols({heart});
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(harness.window->context().commands().perform(command));
    AppTestSupport::pumpEvents();
    ProofSheetController *sheet = harness.window->area<TemplateSheetsArea>().exportSheet();
    EXPECT_TRUE(sheet && sheet->isVisible());
    if (!sheet)
        return {};
    sheet->setSavePanel([file](QWidget *, const std::string &) { return std::optional(file); });
    sheet->exportButton()->click();
    AppTestSupport::pumpEvents();
    QFile written(QString::fromStdString(file.string()));
    EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << file;
    return written.readAll();
}

// The heart of the sample catalogue exported from the File menu: editable
// templates are for drawing anew and carry only the outlines (one path per
// master, classed for the wireframe preview alone); deliverable templates
// carry the layers, classed as `tessary export heart --format svg` of the
// same bundle classes them.
TEST_F(TemplateFileWindow, EditableTemplatesCarryTheOutlinesAndDeliverableOnesTheToolsLayers)
{
    const fs::path bundle = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "../Tessary.app/Contents";
    const fs::path tool = bundle / "Executables/tessary";
    if (!fs::exists(bundle / "Resources/Fonts/manifest.json") || !fs::exists(tool))
        GTEST_SKIP() << "no sample catalogue or tool in this build";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path out(folder.path().toStdString());

    QProcess run;
    run.setWorkingDirectory(folder.path());
    run.start(QString::fromStdString(tool.string()),
              {"export", "heart", "--format", "svg", "--output", QString::fromStdString((out / "tool.svg").string())});
    ASSERT_TRUE(run.waitForFinished(-1));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile toolFile(QString::fromStdString((out / "tool.svg").string()));
    ASSERT_TRUE(toolFile.open(QIODevice::ReadOnly));
    const QByteArray fromTheTool = toolFile.readAll();

    WindowHarness harness(bundle / "Resources");
    harness.showWithMenus();
    const QByteArray editable = exportFromTheMenu(harness, "exportEditableTemplates:", out / "editable.svg");
    const QByteArray deliverable = exportFromTheMenu(harness, "exportDeliverableTemplates:", out / "deliverable.svg");
    for (const char *master : {"Ultralight-S", "Regular-S", "Black-S"}) {
        SCOPED_TRACE(master);
        EXPECT_EQ(pathClasses(editable, master), std::vector<std::string>{"TessaryPreviewWireframe"});
        const std::vector<std::string> layered = pathClasses(fromTheTool, master);
        ASSERT_GT(layered.size(), 1u) << "the tool writes the heart's layers";
        EXPECT_NE(layered.front().find("monochrome-0"), std::string::npos) << layered.front();
        EXPECT_EQ(pathClasses(deliverable, master), layered);
    }
}

} // namespace
