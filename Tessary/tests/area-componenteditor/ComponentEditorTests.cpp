// The component editor of a derived symbol: rows per treatment, what is
// editable at each weight, typed values clamped to the slider's range, the
// override switches and Reset.
#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"

#include "Tessary/symbols/DerivedSymbolPositioning.h"
#include "TessaryShared/views/PercentText.h"

#include "Tessary/tests/support/AppTest.h"
#include "TessaryShared/tests/views/WidgetDriving.h"
#include "Tessary/tests/support/DerivedSymbolSession.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using namespace Tessary;
using TessaryShared::HaldenWeight;
using Key = DerivedSymbolControlsKey;

// The tests work a real editor of a derived circle through its fields, sliders and switch, and
// read the outcome from the symbol itself. The fixture owns the weight and the guides flag and
// lends them to the editor as bindings, so a test can change the weight from outside and see when
// the editor turns the guides on. The symbol takes an edit at once, while the widgets catch up
// when events are pumped. Checks on texts and enabled states therefore come after a pump.
struct EditorTest : ::testing::Test {
    // The order of these members matters: circle is made from session, and editor comes last so
    // that it is destroyed first, while the symbol and the states behind its bindings still exist.
    AppTestSupport::DerivedSymbolSession session;
    std::shared_ptr<DerivedSymbol> circle = session.derived("circle");
    TessaryShared::State<HaldenWeight> weight{HaldenWeight::regular};
    TessaryShared::State<bool> guides{false};
    std::unique_ptr<DerivedSymbolEditor> editor;

    void SetUp() override
    {
        // Qt needs the application object before the first widget is made.
        AppTest::application();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use circle
        // and editor without checking them again.
        ASSERT_TRUE(circle);
        editor = std::make_unique<DerivedSymbolEditor>(circle, weight.binding(), guides.binding());
        editor->show();
        AppTestSupport::pumpEvents();
    }
    void at(HaldenWeight w)
    {
        weight.set(w);
        AppTestSupport::pumpEvents();
    }
    // Only for keys that have a row: sliderRow() gives null for a control the treatment lacks, and
    // the result is dereferenced here.
    QLineEdit &field(Key key) { return *editor->sliderRow(key)->field; }
    QSlider &slider(Key key) { return *editor->sliderRow(key)->slider; }
};

TEST_F(EditorTest, RowsFollowTheTreatment)
{
    const auto labels = circle->treatment()->localizedControlLabels();
    // Built in the fixed order of the rows, so the comparison checks their order as well as their
    // presence.
    std::vector<Key> expected;
    for (Key key : {Key::xOffset, Key::yOffset, Key::scale, Key::weight})
        if (labels.contains(key))
            expected.push_back(key);
    std::vector<Key> shown;
    for (const auto &row : editor->sliderRows())
        shown.push_back(row.key);
    EXPECT_EQ(shown, expected);
    // Without this, a treatment with no labels would pass with two empty lists.
    EXPECT_FALSE(shown.empty());

    auto slash = session.derived("slash");
    DerivedSymbolEditor slashEditor(slash, weight.binding(), guides.binding());
    const auto slashLabels = slash->treatment()->localizedControlLabels();
    for (const auto &row : slashEditor.sliderRows())
        EXPECT_TRUE(slashLabels.contains(row.key));
    EXPECT_EQ(slashEditor.title().toStdString(),
              slashLabels.contains(Key::title) ? slashLabels.at(Key::title) : std::string("Component"));
}

TEST_F(EditorTest, WhatIsEditableAtEachWeight)
{
    // The override matters only at ultralight and black, where it unlocks the rows. Regular can be
    // edited without it, and the weights in between stay locked even with it on, as the medium
    // case shows, with a note in place of the switch.
    const struct {
        HaldenWeight weight;
        bool overrideOn;
        bool editable, switchShown, noteShown, resetEnabled;
    } cases[] = {
        {HaldenWeight::regular, false, true, false, false, true},
        {HaldenWeight::thin, false, false, false, true, false},
        {HaldenWeight::ultralight, false, false, true, false, true},
        {HaldenWeight::ultralight, true, true, true, false, true},
        {HaldenWeight::black, false, false, true, false, true},
        {HaldenWeight::black, true, true, true, false, true},
        {HaldenWeight::medium, true, false, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.weight.rawValue()) + (c.overrideOn ? " overridden" : ""));
        // Both flags are set in every case, so nothing is left over from the case before, and at()
        // then pumps events for the flags and the weight together.
        circle->setOverrideUltralightPositioning(c.overrideOn);
        circle->setOverrideBlackPositioning(c.overrideOn);
        at(c.weight);
        for (const auto &row : editor->sliderRows()) {
            EXPECT_EQ(row.slider->isEnabled(), c.editable);
            EXPECT_EQ(row.field->isEnabled(), c.editable);
        }
        // isVisibleTo() asks whether the widget would show when the editor does, so the answer
        // does not depend on the state of the test's window.
        EXPECT_EQ(editor->overrideSwitch()->isVisibleTo(editor.get()), c.switchShown);
        EXPECT_EQ(editor->note()->isVisibleTo(editor.get()), c.noteShown);
        EXPECT_EQ(editor->resetButton()->isEnabled(), c.resetEnabled);
        // Not overridden, the outer weights show regular's values.
        const auto shown = DerivedSymbolPositioning::shown(*circle, c.weight);
        // The comparison is left out only for a master weight with its override on, which may hold
        // values of its own.
        if (!c.overrideOn || !DerivedSymbolPositioning::isMaster(c.weight)) {
            EXPECT_EQ(shown, circle->regularPositioning());
        }
        EXPECT_EQ(field(Key::xOffset).text(), TessaryShared::wholePercentText(shown.xOffset));
    }
}

TEST_F(EditorTest, TypedValuesAreClampedToTheSlidersRange)
{
    // The order of the cases matters, because text that gives no usable number keeps the value
    // before it. After "900%" is cut to 1.5, "abc", "NaN" and the overflowing "1e309" all leave
    // 1.5, and "1e400 %" leaves the 1.2 typed just before. A number without a percent sign counts
    // as percent too: "25" is stored as 0.25.
    const struct {
        Key key;
        const char *typed;
        double stored;
    } cases[] = {
        {Key::xOffset, "150 %", 1.5}, {Key::xOffset, "-60%", -0.5},  {Key::xOffset, "25", 0.25},
        {Key::yOffset, "900%", 1.5},  {Key::yOffset, "abc", 1.5},    {Key::yOffset, "NaN", 1.5},
        {Key::yOffset, "1e309", 1.5}, {Key::scale, "0%", 0.1},       {Key::scale, "-5%", 0.1},
        {Key::scale, "120%", 1.2},    {Key::scale, "1e400 %", 1.2},
    };
    for (const auto &c : cases) {
        // Which rows exist depends on the treatment, so cases without a row are passed over.
        if (!editor->sliderRow(c.key))
            continue;
        SCOPED_TRACE(c.typed);
        WidgetTesting::typeInto(field(c.key), c.typed);
        // Each component pairs a key with a pointer to a member of the positioning, so one
        // expression reads whichever value the case is about. Every key in the table must be among
        // the components, as the result of the search is dereferenced.
        const double stored = circle->regularPositioning().*
                              std::find_if(DerivedSymbolPositioning::components.begin(),
                                           DerivedSymbolPositioning::components.end(),
                                           [&](const auto &component) { return component.key == c.key; })
                                  ->value;
        EXPECT_DOUBLE_EQ(stored, c.stored);
        // The slider holds whole steps, so the stored value is multiplied by the steps per unit
        // and rounded the same way before comparing.
        EXPECT_EQ(slider(c.key).value(), std::lround(c.stored * DerivedSymbolEditor::sliderStepsPerUnit));
        EXPECT_FALSE(guides.get()) << "typing does not show the guides";
    }
    EXPECT_GT(circle->regularPositioning().scale, 0) << "no scale at or below zero reaches the package";
}

TEST_F(EditorTest, SlidersWriteAndShowTheGuidesWhileDragged)
{
    QSlider &x = slider(Key::xOffset);
    // Setting a value does not press the slider, so the signals that begin and end a drag are sent
    // by hand around it.
    emit x.sliderPressed();
    EXPECT_TRUE(guides.get());
    x.setValue(x.maximum());
    emit x.sliderReleased();
    EXPECT_FALSE(guides.get());
    EXPECT_DOUBLE_EQ(circle->regularPositioning().xOffset, 1.5);
    // The symbol has the new value already; the field's text is compared only after the queued
    // update has run.
    AppTestSupport::pumpEvents();
    EXPECT_EQ(field(Key::xOffset).text(), TessaryShared::wholePercentText(1.5));
    session.undo.undo();
    EXPECT_NE(circle->regularPositioning().xOffset, 1.5) << "an edit is undoable";
}

TEST_F(EditorTest, OverrideAndResetPerWeight)
{
    at(HaldenWeight::black);
    EXPECT_EQ(editor->overrideSwitch()->text(), "Override Black");
    QTest::mouseClick(editor->overrideSwitch(), Qt::LeftButton);
    AppTestSupport::pumpEvents();
    ASSERT_TRUE(circle->overrideBlackPositioning());
    EXPECT_TRUE(slider(Key::xOffset).isEnabled());
    WidgetTesting::typeInto(field(Key::xOffset), "10%");
    // With the override on, typing at black goes to black's own values, and regular's must stay as
    // they were.
    EXPECT_DOUBLE_EQ(circle->explicitBlackPositioning().xOffset, 0.1);
    const auto regular = circle->regularPositioning();
    EXPECT_NE(regular.xOffset, 0.1);

    // Reset at black resets black only.
    circle->setRegularPositioning({0.3, 0.3, 0.5, 0});
    // Regular has just been given values that would show a reset reaching too far. The weight is
    // still black, so only black's 10% may go.
    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    AppTestSupport::pumpEvents();
    EXPECT_NE(circle->explicitBlackPositioning().xOffset, 0.1);
    EXPECT_EQ(circle->regularPositioning(), (DerivedSymbol::Positioning{0.3, 0.3, 0.5, 0}));

    at(HaldenWeight::ultralight);
    EXPECT_EQ(editor->overrideSwitch()->text(), "Override Ultralight");
    // The override turned on for black must not carry over to ultralight.
    EXPECT_FALSE(editor->overrideSwitch()->isChecked());
}

} // namespace
