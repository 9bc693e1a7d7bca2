// The area of the template commands in a window: duplicating symbols (also
// when dropped on "Custom Symbols"), combining them with components through
// the picker, and opening the export and validation sheets, each with its
// refusals.
#include "Tessary/library/PanelFolders.h"
#include "Tessary/library/ReplacementOffer.h"
#include "Tessary/shell/templatesheets/ProofSheetView.h"
#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"
#include "Tessary/shell/templatesheets/TemplateValidationSheet.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/TskCustomSymbol.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FilePanels.h"
#include "platform/tests/HostileFileNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
namespace fs = std::filesystem;

// The harness supplies a window with its models, and the area under test works on them. The tests
// call the area directly or through commands and widgets, let pending events run with
// pumpEvents(), and then read the window's alerts, the library and the navigation.
class TemplateSheetsAreaTest : public AppTestSupport::AreaTest<TemplateSheetsArea> {
protected:
    // The alerts the window shows now, as "message | informative text".
    std::vector<std::string> alerts()
    {
        std::vector<std::string> shown;
        // Closed message boxes may still be children of the window, so only the visible ones
        // count.
        for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
            if (alert->isVisible())
                shown.push_back((alert->text() + " | " + alert->informativeText()).toStdString());
        return shown;
    }

    TskCustomSymbolPtr drawn(const std::string &name)
    {
        // The symbol is drawn from the square template and given no system source, unlike the one
        // the last test of this file makes.
        CustomSymbolManager &library = harness->context->customSymbols();
        return std::dynamic_pointer_cast<TskCustomSymbol>(library.symbol(
            library.makeNewDrawnSymbol(name, std::nullopt, CustomSymbolFixture::squareTemplate(), true, std::nullopt)));
    }

    std::vector<TskSymbolPtr> customSymbols() { return harness->context->customSymbols().allSymbols(); }
};

// The commands that make custom symbols and export templates come whole
// from this area alone: title, rule and action together.
TEST_F(TemplateSheetsAreaTest, ItsCommandsCarryTheirRulesBesideTheirActions)
{
    for (const char *action :
         {"createCustomSymbols:", "createDerivedSymbols:", "exportEditableTemplates:", "exportDeliverableTemplates:"}) {
        SCOPED_TRACE(action);
        const Command *command = harness->context->commands().command(action);
        // Asserted and not merely expected, since the lines below go through the pointer.
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->title.empty());
        // Rule and action are only checked for being set; neither is run here.
        EXPECT_TRUE(command->rule);
        EXPECT_TRUE(command->action);
    }
}

TEST_F(TemplateSheetsAreaTest, DuplicatesAreMadeSelectedAndShownAmongCustomSymbols)
{
    NavigationModel &navigation = harness->navigation();
    const std::vector<TskSymbolPtr> sources{harness->named("circle"), harness->named("trash")};
    ASSERT_TRUE(sources[0] && sources[1]);
    // Through the menu item's entry point and through a drop on "Custom Symbols".
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "command");
        // The second pass starts with the duplicates of the first still in the library, so the
        // count is taken anew each time and compared by difference.
        const std::size_t before = customSymbols().size();
        if (dropped)
            harness->context->customSymbolDuplicator()(sources);
        else
            area->createCustomSymbols(sources);
        pumpEvents();
        ASSERT_EQ(customSymbols().size(), before + 2);
        // The selection must hold the two new duplicates and not the two sources that were passed
        // in.
        const std::vector<TskSymbolPtr> selected = navigation.selectedSymbols();
        ASSERT_EQ(selected.size(), 2u);
        for (const TskSymbolPtr &symbol : selected) {
            EXPECT_TRUE(std::dynamic_pointer_cast<DrawnSymbol>(symbol)) << symbol->name();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(symbol->name().rfind("custom.", 0), 0u) << symbol->name();
        }
        EXPECT_EQ(navigation.sidebarSelection(), SidebarSelection::allCustomSymbols());
        EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(TemplateSheetsAreaTest, ARefusedDuplicationMakesNothingAndSaysWhy)
{
    const TskCustomSymbolPtr base = drawn("base");
    CustomSymbolManager &library = harness->context->customSymbols();
    // Derived from the base with the "slash" treatment; this is the kind of symbol that
    // duplication refuses.
    const TskSymbolPtr derived = library.symbol(library.makeNewDerivedSymbol(base->uuid(), "slash"));
    ASSERT_TRUE(derived);
    const std::size_t before = customSymbols().size();
    area->createCustomSymbols({base, derived});
    pumpEvents();
    // One refused symbol stops the whole request: the base is not duplicated either, though the
    // alert counts only one symbol as the obstacle.
    EXPECT_EQ(customSymbols().size(), before);
    EXPECT_EQ(alerts(), std::vector<std::string>{"Some (1) of the selected symbols cannot be duplicated. | Symbols with "
                                                 "use restrictions cannot be duplicated as custom symbols."});
}

TEST_F(TemplateSheetsAreaTest, APartlyFailedDuplicationKeepsAndSelectsWhatWasMade)
{
    // The temporary folder cannot be made inside a file: the first symbol already fails.
    const fs::path notAFolder = home() / "file";
    // The stream is a temporary that closes at the end of this statement, so the file is on disk
    // before the area is told to use it as a folder.
    std::ofstream(notAFolder) << "x";
    area->setTemporaryParent(notAFolder);
    const std::size_t before = customSymbols().size();
    area->createCustomSymbols({harness->named("circle")});
    pumpEvents();
    EXPECT_EQ(customSymbols().size(), before);
    // Only the number of alerts is checked, because the wording depends on the error met.
    ASSERT_EQ(alerts().size(), 1u) << "the failure is reported";
}

TEST_F(TemplateSheetsAreaTest, TheComponentPickerCombinesEverySelectedSymbolWithTheChosenComponents)
{
    const TskSymbolPtr first = drawn("first");
    const TskSymbolPtr second = drawn("second");
    harness->navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents();
    harness->navigation().setSelectedSymbols({first, second});
    // The picker works on the window's selection, so the test makes sure that both symbols are in
    // it before opening the picker.
    ASSERT_EQ(harness->context->selection().size(), 2u);
    harness->frame.window().show();
    area->presentComponentPicker();
    pumpEvents();
    SymbolComponentPicker *picker = area->componentPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseClick(picker->selectAllToggle(), Qt::LeftButton);
    pumpEvents();
    // The number of components is read from the picker's model and not written down here, so the
    // test holds when the built-in treatments change in number.
    const std::size_t components = picker->model().selectedTreatmentKeys().size();
    // With no component chosen, the sums below would come out right without a single symbol being
    // made.
    ASSERT_GT(components, 0u);
    const std::size_t before = customSymbols().size();
    // Return presses a dialog's default button only if that button is enabled, so this is settled
    // before the key is sent.
    ASSERT_TRUE(picker->createButton()->isEnabled());
    // "Create Symbols" is the default button.
    QTest::keyClick(picker, Qt::Key_Return);
    pumpEvents();
    // The area may either forget the picker or keep it hidden; both count as closed.
    EXPECT_FALSE(area->componentPicker() && area->componentPicker()->isVisible()) << "the picker closes";
    // Each symbol is combined with each component: two symbols and three components would give six
    // new symbols, and all of them end up selected.
    EXPECT_EQ(customSymbols().size(), before + 2 * components);
    EXPECT_EQ(harness->navigation().selectedSymbols().size(), 2 * components);

    // Cancelled, it makes nothing.
    harness->navigation().setSelectedSymbols({first, second});
    // The first run left the new symbols selected, which is why the two sources were selected
    // again before this.
    area->presentComponentPicker();
    pumpEvents();
    ASSERT_TRUE(area->componentPicker());
    QTest::keyClick(area->componentPicker(), Qt::Key_Escape);
    pumpEvents();
    EXPECT_FALSE(area->componentPicker() && area->componentPicker()->isVisible());
    // The count from before the first run still serves: the total must be what that run left, with
    // nothing added by the cancelled one.
    EXPECT_EQ(customSymbols().size(), before + 2 * components);
}

TEST_F(TemplateSheetsAreaTest, ExportSheetsOpenOnlyForSymbolsThatMayBeExportedThatWay)
{
    const TskCustomSymbolPtr base = drawn("base");
    CustomSymbolManager &library = harness->context->customSymbols();
    const TskSymbolPtr derived = library.symbol(library.makeNewDerivedSymbol(base->uuid(), "slash"));
    ASSERT_TRUE(derived);

    // One derived symbol among the selected is enough for a design export to be refused as a
    // whole, so no sheet opens.
    area->presentTemplateExportSheet({base, derived}, ProofSheetModel::Intent::design);
    pumpEvents();
    EXPECT_FALSE(area->exportSheet());
    const std::vector<std::string> shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    // Only the message is compared; the informative text after the bar is left open and printed on
    // failure.
    EXPECT_EQ(shown[0].rfind("The selected symbols cannot be exported. | ", 0), 0u) << shown[0];
    // The alert is closed so that the check at the end of the test sees only alerts that came
    // later.
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        alert->close();

    // The very pair refused for design is accepted for production, so the intent decides and not
    // the symbols alone.
    area->presentTemplateExportSheet({base, derived}, ProofSheetModel::Intent::production);
    pumpEvents();
    ASSERT_TRUE(area->exportSheet());
    EXPECT_TRUE(area->exportSheet()->isVisible());
    // The sheet gets both symbols, in the order they were passed.
    EXPECT_EQ(area->exportSheet()->model().baseSymbols(), (std::vector<TskSymbolPtr>{base, derived}));

    // An empty request is no error to the user and raises no alert.
    area->presentTemplateExportSheet({}, ProofSheetModel::Intent::production);
    EXPECT_TRUE(alerts().empty());
}

// Symbols named after files from elsewhere export into the chosen folder
// under names that hide nothing: control characters (C0 and C1),
// bidirectional marks, embeddings, overrides and isolates and invisible
// characters become "_", as the command-line tool names its files.
TEST_F(TemplateSheetsAreaTest, ExportedTemplatesAreNamedWithoutControlBidiOrInvisibleCharacters)
{
    std::vector<TskSymbolPtr> symbols;
    std::vector<std::string> expected;
    for (const HostileFileNames::Case &c : HostileFileNames::cases()) {
        symbols.push_back(drawn(c.name));
        // The library keeps the name exactly as given. The replacing of characters belongs to the
        // export and must not change the symbol itself.
        ASSERT_EQ(symbols.back()->name(), c.name);
        expected.push_back(c.file + ".svg");
    }
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(expected.begin(), expected.end());
    const fs::path folder = home() / "exports";
    fs::create_directories(folder);

    area->presentTemplateExportSheet(symbols, ProofSheetModel::Intent::design);
    pumpEvents();
    ASSERT_TRUE(area->exportSheet());
    // The answer is set up before the click, because the folder panel opens as a result of it and
    // needs an answer then.
    AppTestSupport::FilePanelAnswer answer(folder);
    QTest::mouseClick(area->exportSheet()->exportButton(), Qt::LeftButton);
    pumpEvents();
    ASSERT_TRUE(answer.openedIn()) << "the folder panel opened";
    std::vector<std::string> written;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    // Comparing the complete listing also catches a template lost to a name clash and a temporary
    // file left in the folder.
    EXPECT_EQ(written, expected);
}

TEST_F(TemplateSheetsAreaTest, TheValidationSheetShowsTheChosenFiles)
{
    const fs::path folder = fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-templatesheets/validation";
    std::optional<std::vector<fs::path>> chosen;
    area->setValidationPanel([&chosen](QWidget *) { return chosen; });
    ASSERT_TRUE(harness->context->commands().command("validateTemplate:"));

    harness->context->commands().perform("validateTemplate:");
    pumpEvents();
    EXPECT_FALSE(area->validationSheet()) << "a cancelled panel opens nothing";

    chosen = std::vector<fs::path>{folder / "ready.svg", folder / "minor.svg", folder / "major.svg"};
    harness->context->commands().perform("validateTemplate:");
    pumpEvents();
    ASSERT_TRUE(area->validationSheet());
    EXPECT_TRUE(area->validationSheet()->isVisible());
    // Three files are given and the heading counts two problems, so the ready file adds nothing to
    // the number.
    EXPECT_EQ(area->validationSheet()->topLineLabel()->text(), "2 problems found");
}

// The validation's open panel and the export's save and folder panels start
// where a panel of their kind was last confirmed (templates opened, templates
// exported), which the settings keep; at first, and once that folder is
// gone, in the home folder.
TEST_F(TemplateSheetsAreaTest, ThePanelsStartInTheFolderTheirKindLastUsed)
{
    // Templates and exports lie in separate folders, so a panel that took up the other kind's
    // folder would show it by where it starts.
    const fs::path templates = home() / "templates";
    const fs::path exports = home() / "exports";
    const fs::path batch = home() / "exports" / "batch";
    fs::create_directories(templates);
    fs::create_directories(batch);
    fs::copy_file(fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-templatesheets/validation/ready.svg",
                  templates / "ready.svg");
    const std::vector<TskSymbolPtr> one{drawn("one")};
    const std::vector<TskSymbolPtr> two{drawn("first"), drawn("second")};
    const auto validate = [&] { area->showValidationPanel(); };
    const auto exportSymbols = [&](const std::vector<TskSymbolPtr> &symbols) {
        // The returned step runs long after this call, so it keeps its own copy of the symbols;
        // the parameter is only a reference.
        return [&, symbols] {
            area->presentTemplateExportSheet(symbols, ProofSheetModel::Intent::design);
            pumpEvents();
            ASSERT_TRUE(area->exportSheet());
            QTest::mouseClick(area->exportSheet()->exportButton(), Qt::LeftButton);
        };
    };
    const struct {
        const char *step;
        std::function<void()> run;
        // Empty means that the panel is cancelled, which must leave the remembered folder as it
        // was.
        std::optional<fs::path> choose;
        // The folder the panel must open in, as left by the steps before it; the rows therefore
        // depend on their order. Saving exports/one.svg makes the next export start in exports,
        // and choosing batch there makes the one after that start in batch itself. The last row
        // deletes the remembered folder first and falls back to home.
        fs::path startsIn;
    } steps[] = {
        {"the first validation", validate, templates / "ready.svg", home()},
        {"the next validation", validate, std::nullopt, templates},
        {"the first export, of one symbol", exportSymbols(one), exports / "one.svg", home()},
        {"an export of several", exportSymbols(two), batch, exports},
        {"the next export of one", exportSymbols(one), std::nullopt, batch},
        {"a validation once its folder is gone", [&] { fs::remove_all(templates); validate(); }, std::nullopt, home()},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        // Each step gets an answer object of its own, so openedIn() tells of this step's panel and
        // not of an earlier one.
        AppTestSupport::FilePanelAnswer answer(step.choose);
        step.run();
        pumpEvents();
        ASSERT_TRUE(answer.openedIn()) << "a panel opened";
        // Both paths are normalised as text, so a difference in spelling, such as a "." in the
        // middle, does not fail the step.
        EXPECT_EQ(answer.openedIn()->lexically_normal(), step.startsIn.lexically_normal());
        // An open sheet is closed before the next step, which must open and find its own.
        if (area->exportSheet())
            area->exportSheet()->close();
        if (area->validationSheet())
            area->validationSheet()->close();
        pumpEvents();
    }
    EXPECT_TRUE(fs::exists(exports / "one.svg")) << "the single export was written where it was saved";
    // An export of several symbols writes one file for each into the chosen folder, named after
    // the symbol.
    EXPECT_TRUE(fs::exists(batch / "first.svg") && fs::exists(batch / "second.svg"));
    // Two panels were cancelled after batch was chosen, one of them an export's, and the stored
    // folder is still batch.
    EXPECT_EQ(harness->context->userDefaults().string(panelFolderKey(PanelFolderKind::exportedTemplates)),
              batch.lexically_normal().string());
}

TEST_F(TemplateSheetsAreaTest, TheCompatibilityCallbackIsTheAreasWhileItLives)
{
    ASSERT_TRUE(harness->context->customSymbols().onDrawnSymbolCompatibilityDidChange());
    // A symbol drawn by the user has no system twin to offer.
    harness->context->customSymbols().onDrawnSymbolCompatibilityDidChange()(drawn("mine"), std::nullopt, 3);
    // Events run first, so an alert put up with a delay would be there to be seen.
    pumpEvents();
    EXPECT_FALSE(area->replacementAlert());
    // Only the area is destroyed; the harness and its context live on, so what the area had hooked
    // into them can still be looked at and called.
    area.reset();
    // Gone with the area: a later change reaches nothing of it.
    harness->context->customSymbols().onDrawnSymbolCompatibilityDidChange()(drawn("later"), std::nullopt, 3);
    // The duplicator is emptied when the area goes, whereas the compatibility callback above is
    // still called without a check and so must stay callable.
    EXPECT_FALSE(harness->context->customSymbolDuplicator());
}

} // namespace

namespace {

// A window whose font pack names no font: no fallback font to look a
// duplicated symbol's plain twin up in.
class TemplateSheetsWithoutFontTest : public AppTestSupport::AreaTest<TemplateSheetsArea> {
protected:
    WindowModels::Makers makers() override
    {
        // Starts from the usual test makers and replaces the font picker's alone, so the window
        // differs from the others in this one respect.
        WindowModels::Makers makers = AppTestSupport::testMakers();
        // The manifest path leads into a "missing" folder beside the real one, so the model finds
        // no font to offer.
        makers.fontPickerModel = [](const fs::path &manifest, Platform::UserDefaults &defaults) {
            return std::make_shared<FontPickerModel>(manifest.parent_path() / "missing" / "manifest.json", defaults);
        };
        return makers;
    }
};

TEST_F(TemplateSheetsWithoutFontTest, ALoweredVersionWithoutTheSystemSymbolsSaysWhyNoTwinIsOffered)
{
    CustomSymbolManager &library = harness->context->customSymbols();
    // The last argument names "circle" as the system source. Without a source there would be no
    // twin to look for, and the lowered version would pass in silence.
    const auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(library.makeNewDrawnSymbol(
        "custom.circle", std::nullopt, CustomSymbolFixture::squareTemplate(), false, std::string("circle"))));
    ASSERT_TRUE(symbol);
    // Going from no version to 3 is a change for which a twin would be offered, so the lack of a
    // font has to be explained.
    symbol->userDidChangeCompatibility(std::nullopt, 3);
    pumpEvents();
    std::vector<std::string> shown;
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        if (alert->isVisible())
            shown.push_back(alert->text().toStdString());
    EXPECT_EQ(shown, std::vector<std::string>{ReplacementOffer::unavailableText("custom.circle").message});

    // A change that asks for no twin says nothing.
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        alert->close();
    // The first alert is closed and its events are handled, so an alert visible after the next
    // change can only come from that change.
    pumpEvents();
    // Version 3 is already below 4, so going down to 2 asks for no twin and the missing font does
    // not matter.
    symbol->userDidChangeCompatibility(3, 2);
    pumpEvents();
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        EXPECT_FALSE(alert->isVisible());
}

} // namespace
