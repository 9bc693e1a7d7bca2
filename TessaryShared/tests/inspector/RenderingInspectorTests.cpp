/*
 * Drives the inspector's controls with clicks and keys and checks both the rendering model and
 * what the widgets show. A control writes to the model at once, while the widgets follow a model
 * change only after a turn of the main loop, so the tests run one before reading widgets. The
 * first tests use the colour bindings alone, without widgets. The later ones share a fixture that
 * holds the model, a window and the inspector bound to that model.
 */
#include "TessaryShared/inspector/RenderingInspector.h"
#include "TessaryShared/inspector/UserColorPicker.h"

#include "TessaryShared/views/ColorWell.h"
#include "TessaryShared/views/PercentageEditor.h"

#include "TessaryShared/tests/views/WidgetApplication.h"
#include "TessaryShared/tests/views/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <optional>
#include <vector>

using namespace TessaryShared;
using WidgetTesting::chooseItem;
using WidgetTesting::runMainLoopTurn;
using WidgetTesting::tabOrder;
using Selection = ColorNamePickerSelection;
using Mode = RenderingModel::Mode;

namespace {

// Runs before the tests, since the fixture below creates widgets and Qt needs its application
// object first.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

const ColorName red = ColorName::systemRedColor;
const ColorName blue = ColorName::systemBlueColor;

// The default background here is the light one. A colour newly made by a picker carries
// defaultSymbolBackground instead, so expectations for those must pass it explicitly.
UserColor colour(ColorName name, double opacity = 1, std::optional<HierarchyLevel> level = std::nullopt,
                 ColorName background = ColorName::lightSymbolBackground)
{
    return UserColor(std::move(name), opacity, level, std::move(background));
}

TEST(UserColorPickerBindings, NonOptionalColourKeepsItsOtherFields)
{
    State<UserColor> color(colour(red, 0.4, HierarchyLevel::secondary));
    const auto name = UserColorPickerBindings::colorName(color.binding());
    const auto opacity = UserColorPickerBindings::opacity(color.binding());
    EXPECT_EQ(name.get(), red);
    EXPECT_EQ(opacity.get(), 0.4);
    name.set(blue);
    opacity.set(0.7);
    // Each binding changes its own field and writes the rest back, so the level survives both
    // writes.
    EXPECT_EQ(color.get(), colour(blue, 0.7, HierarchyLevel::secondary));
    // The picker writes black for no colour.
    ColorNamePickerBindings::wrapping(name).set(std::nullopt);
    EXPECT_EQ(color.get().colorName, ColorName::black);
    // The same address means the derived binding reports through the state's own change source, so
    // whoever watches the name hears about a change to any part of the colour.
    EXPECT_EQ(name.changes(), &color.changes());
}

TEST(UserColorPickerBindings, OptionalColourIsMadeAnewOrCleared)
{
    struct Case {
        const char *what;
        std::optional<UserColor> before;
        bool showOpacity;
        std::optional<ColorName> chosen;
        std::optional<UserColor> after;
    };
    // Choosing a name builds a new colour and does not edit the old one: red at 0.4 with a
    // tertiary level becomes blue at 0.4 without a level. If the opacity control is absent, the
    // 0.4 is dropped for 1.
    const std::vector<Case> cases{
        {"none clears", colour(red, 0.4), true, std::nullopt, std::nullopt},
        {"a name on nothing is opaque", std::nullopt, true, blue,
         colour(blue, 1, std::nullopt, ColorName::defaultSymbolBackground)},
        {"a new name keeps the opacity only", colour(red, 0.4, HierarchyLevel::tertiary), true, blue,
         colour(blue, 0.4, std::nullopt, ColorName::defaultSymbolBackground)},
        {"without the opacity control it is opaque", colour(red, 0.4), false, blue,
         colour(blue, 1, std::nullopt, ColorName::defaultSymbolBackground)},
    };
    for (const Case &c : cases) {
        State<std::optional<UserColor>> color(c.before);
        const auto opacity = UserColorPickerBindings::opacity(color.binding());
        // The name binding takes the opacity binding as well, because a new colour needs the
        // opacity of the one it replaces.
        UserColorPickerBindings::colorName(color.binding(), opacity, c.showOpacity).set(c.chosen);
        EXPECT_EQ(color.get(), c.after) << c.what;
    }

    State<std::optional<UserColor>> color;
    const auto opacity = UserColorPickerBindings::opacity(color.binding());
    const auto name = UserColorPickerBindings::colorName(color.binding(), opacity, true);
    EXPECT_EQ(name.get(), std::nullopt);
    // With no colour the opacity reads as 1, and setting it has nothing to act on, so the state
    // stays empty.
    EXPECT_EQ(opacity.get(), 1);
    opacity.set(0.3);
    EXPECT_EQ(color.get(), std::nullopt);
    // The bindings made while the state was empty see the new colour, so they read the state on
    // each call and keep no copy.
    color.set(colour(red, 0.5));
    opacity.set(0.3);
    EXPECT_EQ(color.get(), colour(red, 0.3));
    EXPECT_EQ(name.get(), red);
}

TEST(RenderingInspector, SelectableNamesAreTheReadyTableRowsThenTint)
{
    const auto &names = RenderingInspector::selectableColorNames();
    // Equal addresses show that both calls return the same list and do not build a new one.
    EXPECT_EQ(&names, &RenderingInspector::selectableColorNames());
    std::vector<ColorName> expected;
    for (const SystemColorsCSVRow &row : ColorNameMapper::shared().csvRows()) {
        // A row needs both the ready flag and a name, and testing the name here makes the
        // dereference below valid. Table order is kept, with the tint colour added last.
        if (row.isReadyForTessaryApp && row.brintelName)
            expected.push_back(*row.brintelName);
    }
    expected.push_back(ColorName::tintColor);
    EXPECT_EQ(names, expected);
}

// Members are destroyed in reverse order, so the window goes first and deletes the inspector, its
// child, while the model it is bound to still exists. Keep the model declared first.
struct InspectorFixture {
    State<RenderingModel> model;
    QWidget window;
    // Owned by the window through Qt's parent relation, so it must not be deleted here.
    RenderingInspector *inspector = new RenderingInspector(model.binding(), &window);

    InspectorFixture() { window.show(); }

    // Edits a copy and sets it whole, so several fields change in a single update. The loop turn
    // at the end lets the inspector catch up before the test reads its widgets.
    void change(const std::function<void(RenderingModel &)> &edit)
    {
        RenderingModel copy = model.get();
        edit(copy);
        model.set(std::move(copy));
        runMainLoopTurn();
    }
    // isHidden reports the widget's own state, whereas isVisible would also depend on its
    // ancestors.
    static bool shown(const QWidget &widget) { return !widget.isHidden(); }
};

TEST(RenderingInspector, PaletteModeShowsThreePickers)
{
    InspectorFixture f;
    // Starts with a second colour and no third, so palette mode has both a filled and an empty
    // picker to show.
    f.change([](RenderingModel &m) {
        m.mode = Mode::monochrome;
        m.secondaryColor = colour(blue, 0.6);
        m.tertiaryColor.reset();
    });
    RenderingInspector &inspector = *f.inspector;
    EXPECT_EQ(inspector.colorLabel().text(), "Color");
    EXPECT_FALSE(InspectorFixture::shown(inspector.secondaryPicker()));
    EXPECT_FALSE(InspectorFixture::shown(inspector.tertiaryPicker()));

    chooseItem(inspector.modePicker(), inspector.modePicker().indexOfTag(Mode::palette));
    // Read before the loop turn on purpose: the choice must already be in the model, while the
    // label and pickers may change later.
    EXPECT_EQ(f.model.get().mode, Mode::palette);
    runMainLoopTurn();
    EXPECT_EQ(inspector.colorLabel().text(), "Colors");
    EXPECT_TRUE(InspectorFixture::shown(inspector.secondaryPicker()));
    EXPECT_TRUE(InspectorFixture::shown(inspector.tertiaryPicker()));
    // The third has no colour yet: its none entry is marked.
    EXPECT_EQ(inspector.tertiaryPicker().popUp().currentIndex(),
              inspector.tertiaryPicker().popUp().indexOfTag(Selection::none()));
    EXPECT_EQ(inspector.secondaryPicker().popUp().currentIndex(),
              inspector.secondaryPicker().popUp().indexOfTag(Selection::system(blue)));

    // The same reference is used again after the mode has gone away and come back, so the
    // inspector has to keep its pickers and not rebuild them.
    PopUpPicker<Selection> &tertiary = inspector.tertiaryPicker().popUp();
    chooseItem(tertiary, tertiary.indexOfTag(Selection::system(red)));
    // There was no third colour to take an opacity from, so the new one is opaque.
    EXPECT_EQ(f.model.get().tertiaryColor, colour(red, 1, std::nullopt, ColorName::defaultSymbolBackground));

    // Leaving palette mode only hides them; their colours stay.
    f.change([](RenderingModel &m) { m.mode = Mode::monochrome; });
    EXPECT_FALSE(InspectorFixture::shown(inspector.tertiaryPicker()));
    f.change([](RenderingModel &m) { m.mode = Mode::palette; });
    EXPECT_EQ(f.model.get().secondaryColor, colour(blue, 0.6));
    EXPECT_EQ(tertiary.currentIndex(), tertiary.indexOfTag(Selection::system(red)));

    // Clearing the third colour again.
    chooseItem(tertiary, tertiary.indexOfTag(Selection::none()));
    EXPECT_EQ(f.model.get().tertiaryColor, std::nullopt);
}

TEST(RenderingInspector, SwitchesVariableRowAndThreshold)
{
    InspectorFixture f;
    // Mode and threshold are set while the feature is off, which shows that switching it on brings
    // up stored values and not defaults.
    f.change([](RenderingModel &m) {
        m.isVariableColorEnabled = false;
        m.variableMode = VariableMode::draw;
        m.variableColorThreshold = Percentage::fromIntValue(40);
    });
    RenderingInspector &inspector = *f.inspector;
    EXPECT_FALSE(InspectorFixture::shown(inspector.variableRow()));

    QTest::mouseClick(&inspector.variableSwitch(), Qt::LeftButton);
    EXPECT_TRUE(f.model.get().isVariableColorEnabled);
    runMainLoopTurn();
    EXPECT_TRUE(InspectorFixture::shown(inspector.variableRow()));
    EXPECT_EQ(inspector.variableModePicker().currentText(), "Draw");
    // The slider counts in thousandths, so 40 % stands at 400 and a position of 456 means 0.456.
    EXPECT_EQ(inspector.thresholdSlider().value(), 400);
    EXPECT_EQ(inspector.thresholdEditor().text(), PercentageFormat::string(0.4));

    // The slider writes any fraction; the field shows it as a whole percent.
    inspector.thresholdSlider().setFocus();
    QTest::keyClick(&inspector.thresholdSlider(), Qt::Key_End);
    EXPECT_EQ(f.model.get().variableColorThreshold.floatValue, 1.0f);
    inspector.thresholdSlider().setValue(456);
    EXPECT_EQ(f.model.get().variableColorThreshold.floatValue, 0.456f);
    runMainLoopTurn();
    // 45.6 % is shown rounded to 46 %, but the model keeps 0.456.
    EXPECT_EQ(inspector.thresholdEditor().text(), PercentageFormat::string(0.46));

    // A percent typed in the field moves the slider.
    PercentageEditor &field = inspector.thresholdEditor();
    // Selecting everything first makes the typed digits replace the old text instead of being
    // added to it.
    field.selectAll();
    QTest::keyClicks(&field, "25");
    QTest::keyClick(&field, Qt::Key_Return);
    runMainLoopTurn();
    // 25 % is position 250. The value travels from the field through the model to the slider,
    // hence the loop turn before this check.
    EXPECT_EQ(inspector.thresholdSlider().value(), 250);

    QTest::mouseClick(&inspector.gradientsSwitch(), Qt::LeftButton);
    EXPECT_TRUE(f.model.get().showGradients);

    // Switched off, the row goes and its values stay.
    QTest::mouseClick(&inspector.variableSwitch(), Qt::LeftButton);
    runMainLoopTurn();
    EXPECT_FALSE(InspectorFixture::shown(inspector.variableRow()));
    EXPECT_EQ(f.model.get().variableMode, VariableMode::draw);
    // The threshold is the 25 typed above and not the initial 40, so hiding the row neither resets
    // nor reverts it.
    EXPECT_EQ(f.model.get().variableColorThreshold, Percentage::fromIntValue(25));
}

TEST(RenderingInspector, BackgroundPickerHasNoOpacityAndSetsTheSwatchBackdrop)
{
    InspectorFixture f;
    RenderingInspector &inspector = *f.inspector;
    UserColorPicker &background = inspector.backgroundPicker();
    EXPECT_FALSE(background.showOpacity());
    EXPECT_TRUE(background.opacityEditor().isHidden());
    EXPECT_EQ(background.selectable(),
              colorNamePickerEntries(RenderingInspector::backgroundColorNames(), false));

    // Remembered before the choice, because picking a name must leave the opacity alone even
    // though this picker does not show it.
    const double opacity = f.model.get().backgroundColor.opacity;
    chooseItem(background.popUp(), background.popUp().indexOfTag(Selection::system(ColorName::darkSymbolBackground)));
    EXPECT_EQ(f.model.get().backgroundColor.colorName, ColorName::darkSymbolBackground);
    EXPECT_EQ(f.model.get().backgroundColor.opacity, opacity);
    runMainLoopTurn();
    // The background is a single setting for the whole inspector, so the colour pickers and the
    // background picker itself take it as the backdrop of their swatches.
    for (const UserColorPicker *picker : {&inspector.primaryPicker(), &inspector.tertiaryPicker(), &background})
        EXPECT_EQ(picker->backgroundAppearance(), ColorName::darkSymbolBackground);
    EXPECT_EQ(inspector.primaryPicker().selectable(),
              colorNamePickerEntries(RenderingInspector::selectableColorNames(), false));
}

TEST(RenderingInspector, TabMovesThroughEveryControl)
{
    InspectorFixture f;
    // Tab skips hidden widgets, so palette mode and variable colour are switched on to bring the
    // optional controls into the order.
    f.change([](RenderingModel &m) {
        m.mode = Mode::palette;
        m.isVariableColorEnabled = true;
        m.primaryColor = colour(red);
        // A custom colour and not a system one, which is why the second picker's stop after its
        // pop-up is the colour well, where the other two have the opacity field.
        m.secondaryColor = colour(ColorName("#112233"));
        m.tertiaryColor = colour(blue);
    });
    RenderingInspector &i = *f.inspector;
    const std::vector<QWidget *> expected{
        &i.modePicker(),
        &i.gradientsSwitch(),
        &i.variableSwitch(),
        &i.variableModePicker(),
        &i.thresholdSlider(),
        &i.thresholdEditor(),
        &i.primaryPicker().popUp(),
        &i.primaryPicker().opacityEditor(),
        &i.secondaryPicker().popUp(),
        &i.secondaryPicker().colorWell(),
        &i.tertiaryPicker().popUp(),
        &i.tertiaryPicker().opacityEditor(),
        &i.backgroundPicker().popUp(),
    };
    // The list has 13 controls including the starting one, so 12 steps are asked for.
    EXPECT_EQ(tabOrder(i.modePicker(), static_cast<int>(expected.size()) - 1), expected);

    // Every control is named for assistive technology.
    for (QWidget *control : expected)
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
}

} // namespace
