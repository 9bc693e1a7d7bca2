// The template export sheet driven as a user drives it: stepping through the
// symbols, the choices, the panels, the overwrite confirmation, the target
// warning and the report of files that could not be written.
#include "SheetFixtures.h"

#include "Tessary/shell/templatesheets/ProofSheetView.h"
#include "TessaryShared/inspector/ProofSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Tessary;
using namespace SheetFixtures;
using Intent = ProofSheetModel::Intent;

namespace {

// Holds one export sheet and stands in for the file panels, so that no test waits for a system
// dialog. A test sets savePath or chosenFolder for what the user would pick and then clicks
// Export. What the panels were asked is kept in proposedNames and folderPanels.
class ExportSheet : public SheetTest {
protected:
    // Makes a new sheet in place of the last one. The chosen paths and the records of the panels
    // are kept, so a test that opens twice still has them.
    ProofSheetController &open(Intent intent, std::vector<TskSymbolPtr> symbols)
    {
        sheet = std::make_unique<ProofSheetController>(std::make_shared<ProofSheetModel>(intent, std::move(symbols)));
        // The closure reads savePath when the panel is asked for, so a test can set it after
        // open(). The same goes for chosenFolder below.
        sheet->setSavePanel([this](QWidget *, const std::string &proposed) -> std::optional<fs::path> {
            proposedNames.push_back(proposed);
            return savePath;
        });
        sheet->setFolderPanel([this](QWidget *) -> std::optional<fs::path> {
            ++folderPanels;
            return chosenFolder;
        });
        sheet->show();
        AppTestSupport::pumpEvents();
        return *sheet;
    }

    // Clicks the alert's button of that title; false when no alert shows it.
    bool answer(const QString &button)
    {
        // No alert gives false, and so does an alert without that button, in which case nothing is
        // clicked. Tests expect true to prove that the right question was showing.
        QMessageBox *alert = sheet->alert();
        if (!alert)
            return false;
        for (QAbstractButton *candidate : alert->buttons())
            if (candidate->text() == button) {
                // The click can close the alert, so the loop returns at once instead of going on
                // through its buttons.
                QTest::mouseClick(candidate, Qt::LeftButton);
                AppTestSupport::pumpEvents();
                return true;
            }
        return false;
    }

    void clickExport()
    {
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        AppTestSupport::pumpEvents();
    }

    std::unique_ptr<ProofSheetController> sheet;
    // Empty stands for a panel the user cancelled, which is how both paths start in a test.
    std::optional<fs::path> savePath;
    std::optional<fs::path> chosenFolder;
    std::vector<std::string> proposedNames;
    int folderPanels = 0;
};

TEST_F(ExportSheet, BackAndForwardThroughTheSymbols)
{
    open(Intent::design, {systemSymbol("circle")});
    EXPECT_FALSE(sheet->backForwardControl()->backButton()->isEnabled());
    EXPECT_FALSE(sheet->backForwardControl()->forwardButton()->isEnabled());

    open(Intent::design, {systemSymbol("circle"), systemSymbol("trash"), systemSymbol("plus")});
    // Reads the sheet afresh at each call, so index, title and both buttons are compared together.
    // The title becomes a std::string to compare with plain literals.
    auto state = [&] {
        return std::tuple(sheet->model().selectedSymbolIndex(), sheet->titleLabel()->text().toStdString(),
                          sheet->backForwardControl()->backButton()->isEnabled(),
                          sheet->backForwardControl()->forwardButton()->isEnabled());
    };
    EXPECT_EQ(state(), std::tuple(0, "circle", false, true));
    QTest::mouseClick(sheet->backForwardControl()->forwardButton(), Qt::LeftButton);
    AppTestSupport::pumpEvents();
    EXPECT_EQ(state(), std::tuple(1, "trash", true, true));
    QTest::keyClick(sheet.get(), Qt::Key_Right);
    AppTestSupport::pumpEvents();
    EXPECT_EQ(state(), std::tuple(2, "plus", true, false));
    QTest::keyClick(sheet.get(), Qt::Key_Right); // at the last symbol: nothing
    AppTestSupport::pumpEvents();
    EXPECT_EQ(state(), std::tuple(2, "plus", true, false));
    // From index 2 the click goes to 1 and the first key to 0, which leaves the second key with
    // nowhere to go.
    QTest::mouseClick(sheet->backForwardControl()->backButton(), Qt::LeftButton);
    QTest::keyClick(sheet.get(), Qt::Key_Left);
    QTest::keyClick(sheet.get(), Qt::Key_Left); // at the first symbol: nothing
    AppTestSupport::pumpEvents();
    EXPECT_EQ(state(), std::tuple(0, "circle", false, true));
    ASSERT_TRUE(sheet->proofSheet());
    // After the way there and back the preview must be of circle again, not of the symbol shown
    // last.
    EXPECT_EQ(sheet->proofSheet()->writableTemplate()->snapshot.outlines(), systemSymbol("circle")->outlines());
}

TEST_F(ExportSheet, ASymbolWithoutTemplateShowsNone)
{
    auto unreadable = FakeSymbol::make("unreadable");
    unreadable->unreadable = true;
    // Circle comes first so that a proof sheet exists to begin with, and stepping on has to take
    // it away.
    open(Intent::design, {systemSymbol("circle"), unreadable});
    ASSERT_TRUE(sheet->proofSheet());
    QTest::keyClick(sheet.get(), Qt::Key_Right);
    AppTestSupport::pumpEvents();
    EXPECT_FALSE(sheet->proofSheet());
    EXPECT_TRUE(sheet->findChild<QLabel *>("noTemplate")->isVisible());
}

TEST_F(ExportSheet, TheControlsEditTheModel)
{
    open(Intent::design, {systemSymbol("circle")});
    ASSERT_TRUE(sheet->setupPopUp() && sheet->compatibilityPopUp());
    // An editable template offers setup and compatibility; the target pop-up is for the production
    // intent.
    EXPECT_FALSE(sheet->targetPopUp());
    EXPECT_EQ(sheet->compatibilityPopUp()->currentText(), "Tessary 7");
    // One press of Down moves each pop-up by one entry: the setup to static_, the compatibility
    // from 7 to 6.
    QTest::keyClick(sheet->setupPopUp(), Qt::Key_Down);
    QTest::keyClick(sheet->compatibilityPopUp(), Qt::Key_Down);
    AppTestSupport::pumpEvents();
    EXPECT_EQ(sheet->model().designSetup(), ProofSheetModel::TemplateSetup::static_);
    EXPECT_EQ(sheet->model().compatibilityVersion(), 6);
    // The preview's template has to follow the choice as well as the model; design(false) is the
    // configuration of the static setup.
    EXPECT_EQ(sheet->proofSheet()->writableTemplate()->exportConfiguration,
              TessaryShared::TemplateExportConfiguration::design(false));
}

TEST_F(ExportSheet, ATargetBelowWhatASymbolNeedsIsShownAndWarnedOf)
{
    auto needsFive = FakeSymbol::make("needs.five", systemSymbol("circle"));
    // The need of 5 lies between the targets used here: the preselected one satisfies it, while
    // "Forgebench 13" means version 3 and falls short, which turns the label from "is compatible
    // with" to "requires".
    needsFive->requiredVersion = 5;
    open(Intent::production, {needsFive});
    ASSERT_TRUE(sheet->targetPopUp());
    EXPECT_EQ(sheet->targetPopUp()->count(), 6);
    EXPECT_EQ(sheet->targetPopUp()->currentText(), "Forgebench 26 and newer");
    EXPECT_EQ(sheet->requirementLabel()->text(), "This symbol is compatible with Tessary 5 and greater.");
    sheet->targetPopUp()->setCurrentIndex(sheet->targetPopUp()->findText("Forgebench 13"));
    AppTestSupport::pumpEvents();
    EXPECT_EQ(sheet->model().productionVersion(), 3);
    EXPECT_EQ(sheet->requirementLabel()->text(), "This symbol requires Tessary 5 or greater.");

    savePath = home() / "needs.five.svg";
    clickExport();
    ASSERT_TRUE(sheet->alert());
    EXPECT_EQ(sheet->alert()->text(), "Some symbols may not display correctly.");
    EXPECT_TRUE(answer("Cancel"));
    // The warning comes before the save panel, so cancelling it means that no name was ever
    // proposed, even though savePath is set.
    EXPECT_TRUE(proposedNames.empty());
    EXPECT_TRUE(sheet->isVisible());

    // The warning is shown again on a second try. Going on leads to the panel, the written file
    // and an accepted sheet, in that order.
    clickExport();
    EXPECT_TRUE(answer("Export"));
    EXPECT_EQ(proposedNames, std::vector<std::string>{"needs.five.svg"});
    EXPECT_TRUE(fs::is_regular_file(*savePath));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(ExportSheet, EditableTemplatesNeverWarnOfTheTarget)
{
    auto needsFive = FakeSymbol::make("needs.five", systemSymbol("circle"));
    needsFive->requiredVersion = 5;
    open(Intent::design, {needsFive});
    EXPECT_FALSE(sheet->requirementLabel());
    clickExport(); // the save panel is cancelled
    EXPECT_FALSE(sheet->alert());
    // One proposed name shows that the click went straight to the save panel. Cancelling there
    // leaves the sheet open.
    EXPECT_EQ(proposedNames.size(), 1u);
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(ExportSheet, SeveralSymbolsGoIntoAFolderAfterAskingToOverwrite)
{
    open(Intent::design, {systemSymbol("circle"), systemSymbol("trash"), systemSymbol("plus")});
    clickExport(); // the folder panel is cancelled
    EXPECT_EQ(folderPanels, 1);
    EXPECT_TRUE(sheet->isVisible());

    chosenFolder = folder("out");
    // Only one of the three files exists, and that is enough for the question to be asked.
    writeFile(*chosenFolder / "trash.svg", "the old trash");
    clickExport();
    ASSERT_TRUE(sheet->alert());
    EXPECT_EQ(sheet->alert()->text(), "Do you want to overwrite existing files?");
    EXPECT_EQ(sheet->alert()->informativeText(),
              "Exporting into this directory will overwrite one or more existing files.");
    EXPECT_TRUE(answer("Cancel"));
    EXPECT_EQ(readFile(*chosenFolder / "trash.svg"), "the old trash");
    // Circle comes before trash in the selection, so its missing file shows that the question is
    // asked before anything is written.
    EXPECT_FALSE(fs::exists(*chosenFolder / "circle.svg"));
    EXPECT_TRUE(sheet->isVisible());

    clickExport();
    EXPECT_TRUE(answer("Overwrite"));
    EXPECT_NE(readFile(*chosenFolder / "trash.svg"), "the old trash");
    for (const char *name : {"circle.svg", "trash.svg", "plus.svg"})
        EXPECT_TRUE(fs::is_regular_file(*chosenFolder / name)) << name;
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ExportSheet, FilesThatCannotBeWrittenAreListedAndTheSheetStays)
{
    open(Intent::design, {systemSymbol("circle"), systemSymbol("trash")});
    chosenFolder = folder("out");
    // A folder bearing the file's name counts as existing, so the overwrite question comes first.
    // Agreeing to it does not help, since a folder cannot be replaced by the file, and the report
    // follows as a second alert.
    fs::create_directory(*chosenFolder / "trash.svg");
    clickExport();
    EXPECT_TRUE(answer("Overwrite"));
    ASSERT_TRUE(sheet->alert());
    EXPECT_EQ(sheet->alert()->text(), "1 template could not be exported.");
    EXPECT_EQ(sheet->alert()->informativeText(), "trash.svg: Something that is not a file is in its place.");
    // The failure of trash does not cost circle its file, and the 1 in the message counts only the
    // failed template.
    EXPECT_TRUE(fs::is_regular_file(*chosenFolder / "circle.svg"));
    EXPECT_TRUE(sheet->isVisible());

    // The single file's save reports its failure too.
    open(Intent::design, {systemSymbol("circle")});
    // The folders above the file do not exist and the export does not create them. No question
    // comes up here, so the first alert is already the report.
    savePath = home() / "no/such/folder/circle.svg";
    clickExport();
    ASSERT_TRUE(sheet->alert());
    EXPECT_EQ(sheet->alert()->text(), "1 template could not be exported.");
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(ExportSheet, CancelAndEscapeCloseTheSheetWithoutWriting)
{
    open(Intent::design, {systemSymbol("circle")});
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // No save panel was opened on the way out.
    EXPECT_TRUE(proposedNames.empty());
}

TEST_F(ExportSheet, Screenshot)
{
    open(Intent::production, {systemSymbol("trash"), systemSymbol("circle")});
    // The sheet is given its fitting size before it is grabbed, so that the picture and the
    // positions read from it below belong to the same layout.
    sheet->adjustSize();
    AppTestSupport::pumpEvents();
    const QImage image = sheet->grab().toImage();
    AppTestSupport::saveScreenshot(*sheet, "template-export-sheet");
    // The proof sheet shows inside the preview frame, its cells drawn.
    ASSERT_TRUE(sheet->proofSheet());
    const TessaryShared::ProofSheet &proof = *sheet->proofSheet();
    // cellRect counts from the proof sheet's corner but the image from the export sheet's, so each
    // point is moved by this origin.
    const QPoint origin = proof.mapTo(sheet.get(), QPoint(0, 0));
    const QRectF cell = proof.cellRect(0, 3);
    int drawn = 0;
    // Counts the pixels darker than the middle of the grey range of 0 to 255. A cell left blank on
    // a light ground would give 0, so more than 20 means that a symbol was drawn in it.
    for (int y = int(cell.top()); y < int(cell.bottom()); ++y)
        for (int x = int(cell.left()); x < int(cell.right()); ++x)
            if (qGray(image.pixel(origin + QPoint(x, y))) < 128)
                ++drawn;
    EXPECT_GT(drawn, 20);
}

} // namespace
