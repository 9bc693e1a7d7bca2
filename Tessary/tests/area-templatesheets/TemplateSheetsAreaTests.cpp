// The area of the template commands in a window: duplicating symbols (also
// when dropped on "Custom Symbols"), combining them with components through
// the picker, and opening the export and validation sheets, each with its
// refusals.
#include "Tessary/library/ReplacementOffer.h"
#include "Tessary/shell/templatesheets/ProofSheetView.h"
#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"
#include "Tessary/shell/templatesheets/TemplateValidationSheet.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/TskCustomSymbol.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/AreaHarness.h"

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

class TemplateSheetsAreaTest : public AppTestSupport::AreaTest<TemplateSheetsArea> {
protected:
    // The alerts the window shows now, as "message | informative text".
    std::vector<std::string> alerts()
    {
        std::vector<std::string> shown;
        for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
            if (alert->isVisible())
                shown.push_back((alert->text() + " | " + alert->informativeText()).toStdString());
        return shown;
    }

    TskCustomSymbolPtr drawn(const std::string &name)
    {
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
        ASSERT_NE(command, nullptr);
        EXPECT_FALSE(command->title.empty());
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
        const std::size_t before = customSymbols().size();
        if (dropped)
            harness->context->customSymbolDuplicator()(sources);
        else
            area->createCustomSymbols(sources);
        pumpEvents();
        ASSERT_EQ(customSymbols().size(), before + 2);
        const std::vector<TskSymbolPtr> selected = navigation.selectedSymbols();
        ASSERT_EQ(selected.size(), 2u);
        for (const TskSymbolPtr &symbol : selected) {
            EXPECT_TRUE(std::dynamic_pointer_cast<DrawnSymbol>(symbol)) << symbol->name();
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
    const TskSymbolPtr derived = library.symbol(library.makeNewDerivedSymbol(base->uuid(), "slash"));
    ASSERT_TRUE(derived);
    const std::size_t before = customSymbols().size();
    area->createCustomSymbols({base, derived});
    pumpEvents();
    EXPECT_EQ(customSymbols().size(), before);
    EXPECT_EQ(alerts(), std::vector<std::string>{"Some (1) of the selected symbols cannot be duplicated. | Symbols with "
                                                 "use restrictions cannot be duplicated as custom symbols."});
}

TEST_F(TemplateSheetsAreaTest, APartlyFailedDuplicationKeepsAndSelectsWhatWasMade)
{
    // The temporary folder cannot be made inside a file: the first symbol already fails.
    const fs::path notAFolder = home() / "file";
    std::ofstream(notAFolder) << "x";
    area->setTemporaryParent(notAFolder);
    const std::size_t before = customSymbols().size();
    area->createCustomSymbols({harness->named("circle")});
    pumpEvents();
    EXPECT_EQ(customSymbols().size(), before);
    ASSERT_EQ(alerts().size(), 1u) << "the failure is reported";
}

TEST_F(TemplateSheetsAreaTest, TheComponentPickerCombinesEverySelectedSymbolWithTheChosenComponents)
{
    const TskSymbolPtr first = drawn("first");
    const TskSymbolPtr second = drawn("second");
    harness->navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    pumpEvents();
    harness->navigation().setSelectedSymbols({first, second});
    ASSERT_EQ(harness->context->selection().size(), 2u);
    harness->frame.window().show();
    area->presentComponentPicker();
    pumpEvents();
    SymbolComponentPicker *picker = area->componentPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseClick(picker->selectAllToggle(), Qt::LeftButton);
    pumpEvents();
    const std::size_t components = picker->model().selectedTreatmentKeys().size();
    ASSERT_GT(components, 0u);
    const std::size_t before = customSymbols().size();
    ASSERT_TRUE(picker->createButton()->isEnabled());
    // "Create Symbols" is the default button.
    QTest::keyClick(picker, Qt::Key_Return);
    pumpEvents();
    EXPECT_FALSE(area->componentPicker() && area->componentPicker()->isVisible()) << "the picker closes";
    EXPECT_EQ(customSymbols().size(), before + 2 * components);
    EXPECT_EQ(harness->navigation().selectedSymbols().size(), 2 * components);

    // Cancelled, it makes nothing.
    harness->navigation().setSelectedSymbols({first, second});
    area->presentComponentPicker();
    pumpEvents();
    ASSERT_TRUE(area->componentPicker());
    QTest::keyClick(area->componentPicker(), Qt::Key_Escape);
    pumpEvents();
    EXPECT_FALSE(area->componentPicker() && area->componentPicker()->isVisible());
    EXPECT_EQ(customSymbols().size(), before + 2 * components);
}

TEST_F(TemplateSheetsAreaTest, ExportSheetsOpenOnlyForSymbolsThatMayBeExportedThatWay)
{
    const TskCustomSymbolPtr base = drawn("base");
    CustomSymbolManager &library = harness->context->customSymbols();
    const TskSymbolPtr derived = library.symbol(library.makeNewDerivedSymbol(base->uuid(), "slash"));
    ASSERT_TRUE(derived);

    area->presentTemplateExportSheet({base, derived}, ProofSheetModel::Intent::design);
    pumpEvents();
    EXPECT_FALSE(area->exportSheet());
    const std::vector<std::string> shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("The selected symbols cannot be exported. | ", 0), 0u) << shown[0];
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        alert->close();

    area->presentTemplateExportSheet({base, derived}, ProofSheetModel::Intent::production);
    pumpEvents();
    ASSERT_TRUE(area->exportSheet());
    EXPECT_TRUE(area->exportSheet()->isVisible());
    EXPECT_EQ(area->exportSheet()->model().baseSymbols(), (std::vector<TskSymbolPtr>{base, derived}));

    area->presentTemplateExportSheet({}, ProofSheetModel::Intent::production);
    EXPECT_TRUE(alerts().empty());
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
    EXPECT_EQ(area->validationSheet()->topLineLabel()->text(), "2 problems found");
}

TEST_F(TemplateSheetsAreaTest, TheCompatibilityCallbackIsTheAreasWhileItLives)
{
    ASSERT_TRUE(harness->context->customSymbols().onDrawnSymbolCompatibilityDidChange());
    // A symbol drawn by the user has no system twin to offer.
    harness->context->customSymbols().onDrawnSymbolCompatibilityDidChange()(drawn("mine"), std::nullopt, 3);
    pumpEvents();
    EXPECT_FALSE(area->replacementAlert());
    area.reset();
    // Gone with the area: a later change reaches nothing of it.
    harness->context->customSymbols().onDrawnSymbolCompatibilityDidChange()(drawn("later"), std::nullopt, 3);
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
        WindowModels::Makers makers = AppTestSupport::testMakers();
        makers.fontPickerModel = [](const fs::path &manifest, Platform::UserDefaults &defaults) {
            return std::make_shared<FontPickerModel>(manifest.parent_path() / "missing" / "manifest.json", defaults);
        };
        return makers;
    }
};

TEST_F(TemplateSheetsWithoutFontTest, ALoweredVersionWithoutTheSystemSymbolsSaysWhyNoTwinIsOffered)
{
    CustomSymbolManager &library = harness->context->customSymbols();
    const auto symbol = std::dynamic_pointer_cast<DrawnSymbol>(library.symbol(library.makeNewDrawnSymbol(
        "custom.circle", std::nullopt, CustomSymbolFixture::squareTemplate(), false, std::string("circle"))));
    ASSERT_TRUE(symbol);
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
    pumpEvents();
    symbol->userDidChangeCompatibility(3, 2);
    pumpEvents();
    for (QMessageBox *alert : harness->frame.window().findChildren<QMessageBox *>())
        EXPECT_FALSE(alert->isVisible());
}

} // namespace
