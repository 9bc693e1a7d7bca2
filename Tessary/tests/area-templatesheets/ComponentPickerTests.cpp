// The component picker: previews in three sections, selecting by clicks and
// "Select All", and ending through its owner's closures.
#include "SheetFixtures.h"

#include "Tessary/shell/templatesheets/SymbolComponentPicker.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessary;
using namespace SheetFixtures;
using Keys = SymbolComponentPickerModel::Keys;

namespace {

// Puts a picker on the fixture's library and records what its closures report in cancels and
// commits. The helpers work on the picker that the latest open() made, so open() has to come first
// in a test.
class ComponentPicker : public SheetTest {
protected:
    // A second call would replace the picker, and the returned reference ends with the old one.
    // The two counters carry on from one call to the next.
    SymbolComponentPicker &open(std::vector<TskCustomSymbolPtr> sources, TskSymbolPtr previewBase = nullptr)
    {
        auto model = std::make_shared<SymbolComponentPickerModel>(library, std::move(sources), std::move(previewBase));
        model->onCancel = [this] { ++cancels; };
        model->onCommit = [this](const Keys &keys) { commits.push_back(keys); };
        picker = std::make_unique<SymbolComponentPicker>(model);
        picker->show();
        AppTestSupport::pumpEvents();
        return *picker;
    }

    void click(const DerivedSymbolTreatmentKey &key)
    {
        QWidget *cell = picker->cell(key);
        // ASSERT_TRUE leaves only this helper, not the calling test, and it compiles only in a
        // function returning void.
        ASSERT_TRUE(cell) << key;
        picker->scrollArea()->ensureWidgetVisible(cell);
        // Clicks halfway across and 10 pixels below the top, so a cell 80 wide is hit at (40, 10)
        // whatever its height.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() / 2, 10));
        AppTestSupport::pumpEvents();
    }

    // Reads the keys from the library, so the "Select All" test need not hold a list of
    // components.
    Keys registered() const
    {
        Keys keys;
        for (const auto &[key, treatment] : library->derivedSymbolTreatments())
            keys.insert(key);
        return keys;
    }

    std::unique_ptr<SymbolComponentPicker> picker;
    int cancels = 0;
    std::vector<Keys> commits;
};

TEST_F(ComponentPicker, SectionsAndPreviewsOfTheRegisteredComponents)
{
    const auto star = drawnSymbol("star");
    open({star, drawnSymbol("moon")});
    EXPECT_EQ(picker->titleLabel()->text(), "Combine component with 'star'");
    const auto &sections = picker->model().arrangedKeys();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].localizedTitle, "Enclosures");
    EXPECT_EQ(sections[1].localizedTitle, "Badges");
    EXPECT_EQ(sections[2].localizedTitle, "Slash");
    EXPECT_EQ(sections[2].keys, std::vector<DerivedSymbolTreatmentKey>{"slash"});
    EXPECT_EQ(sections[1].keys.front(), "badge");
    // A cell for every component with a preview, built on the first symbol.
    for (const auto &[key, preview] : picker->model().previewsByTreatmentKeys()) {
        EXPECT_EQ(preview->baseSymbol(), star) << key;
        EXPECT_FALSE(preview->savesPackage()) << key;
    }
    EXPECT_TRUE(picker->cell("slash"));
    EXPECT_TRUE(picker->cell("circle"));
    // Just star and moon count: the previews have not become symbols of the library.
    EXPECT_EQ(library->knownUUIDs().size(), 2u);
    AppTestSupport::saveScreenshot(*picker, "component-picker");
}

TEST_F(ComponentPicker, ClicksSelectAndSelectAllSelectsEveryRegisteredKey)
{
    open({drawnSymbol("star")});
    EXPECT_FALSE(picker->createButton()->isEnabled());
    click("slash");
    click("circle");
    EXPECT_EQ(picker->model().selectedTreatmentKeys(), (Keys{"circle", "slash"}));
    EXPECT_TRUE(picker->createButton()->isEnabled());
    // A second click takes the key out again: circle and slash become slash alone.
    click("circle");
    EXPECT_EQ(picker->model().selectedTreatmentKeys(), Keys{"slash"});

    QTest::mouseClick(picker->selectAllToggle(), Qt::LeftButton);
    AppTestSupport::pumpEvents();
    // Also keys no section shows (a treatment registered under a second key).
    EXPECT_EQ(picker->model().selectedTreatmentKeys(), registered());
    EXPECT_TRUE(picker->model().selectedTreatmentKeys().contains("badge.gearshape.fill"));
    EXPECT_TRUE(picker->selectAllToggle()->isChecked());

    // Taking one key out of the full selection is enough to uncheck the toggle.
    click("slash");
    EXPECT_FALSE(picker->selectAllToggle()->isChecked());
    // The toggle is unchecked here although keys are still selected, so the first click fills the
    // selection and it takes the second to empty it.
    QTest::mouseClick(picker->selectAllToggle(), Qt::LeftButton); // on
    QTest::mouseClick(picker->selectAllToggle(), Qt::LeftButton); // off: nothing selected
    AppTestSupport::pumpEvents();
    EXPECT_TRUE(picker->model().selectedTreatmentKeys().empty());
    EXPECT_FALSE(picker->createButton()->isEnabled());
}

TEST_F(ComponentPicker, ReturnCommitsOnlyASelectionAndEscapeCancels)
{
    open({drawnSymbol("star")});
    QTest::keyClick(picker.get(), Qt::Key_Return);
    EXPECT_TRUE(commits.empty());
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(picker->isVisible()); // the owner dismisses it

    // The cancel closure merely counts, so the same picker can go on to a commit.
    click("slash");
    QTest::keyClick(picker.get(), Qt::Key_Return);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], Keys{"slash"});
}

TEST_F(ComponentPicker, WithoutSourceSymbolsThereAreNoCells)
{
    open({});
    // With no first symbol to name, the title falls back to the word "symbol".
    EXPECT_EQ(picker->titleLabel()->text(), "Combine component with 'symbol'");
    EXPECT_TRUE(picker->model().previewsByTreatmentKeys().empty());
    // The key "slash" is registered all the same, but there is no base to build its preview on.
    EXPECT_FALSE(picker->cell("slash"));
}

TEST_F(ComponentPicker, LongKeysBreakAtTheirDots)
{
    EXPECT_EQ(SymbolComponentPicker::breakableKey("badge.questionmark.ar"),
              QString::fromUtf8("badge.\u200Bquestionmark.\u200Bar"));
}

} // namespace
