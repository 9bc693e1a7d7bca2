// The fixed wiggle direction picker (choices, the angle field, the caption's
// place) and the per-symbol animation defaults popover (its bindings into the
// annotation, the angle shown modulo one turn, the compatibility notice).
#include "TessaryShared/inspector/AnimationOptionsPopover.h"
#include "TessaryShared/inspector/WiggleFixedDirectionPicker.h"

#include "TessaryShared/tests/views/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <cmath>

using namespace TessaryShared;

namespace {

// The pickers and the popover are widgets, so the application has to exist first; initialising
// this global takes care of that.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// --- Caption offset ------------------------------------------------------------------

TEST(WiggleFixedDirectionViewModel, CaptionEndsNoFurtherThanTheAngleField)
{
    // The custom choice's reported frame ends at x = 200.
    const QRectF custom(180, 0, 20, 20);
    // Two edges are at work, 200 for the test and 208 for the result. A caption 40 wide around 190
    // ends at 210, past 200, and moves by -2 to end at 208. Around 185 it ends at 205, also past
    // 200, and moves by +3 to 208. Around 180 it ends at exactly 200, which does not count as
    // past.
    const struct {
        const char *name;
        bool customReported;
        double chosenMiddle;
        double captionWidth;
        bool exceeds;
        double offset;
    } cases[] = {
        {"well inside stays centred", true, 100, 40, false, 0},
        {"past the end moves left", true, 190, 40, true, -2},
        {"inside the overhang moves right", true, 185, 40, true, 3},
        {"no custom frame yet: no limit", false, 190, 40, false, 0},
        {"ends exactly at the limit", true, 180, 40, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WiggleFixedDirectionViewModel viewModel;
        if (c.customReported)
            viewModel.updateOptionLocation(custom, WiggleDirection::custom);
        // The chosen option and the caption are reported around the same middle, which is the
        // centred position that the offset is measured from.
        viewModel.updateOptionLocation(QRectF(c.chosenMiddle - 10, 0, 20, 20), WiggleDirection::right);
        viewModel.updateLabel(QRectF(c.chosenMiddle - c.captionWidth / 2, 56, c.captionWidth, 12));
        EXPECT_EQ(viewModel.labelExceedsLimits(), c.exceeds);
        EXPECT_DOUBLE_EQ(viewModel.labelSize(), c.captionWidth);
        EXPECT_DOUBLE_EQ(viewModel.captionOffset(WiggleDirection::right), c.offset);
        if (c.exceeds) {
            // Whichever way it moves, a caption past the limit ends in the same place, 8 beyond
            // the custom choice.
            EXPECT_DOUBLE_EQ(c.chosenMiddle + c.captionWidth / 2 + c.offset, custom.right() + 8);
        }
    }
    // Before any frame is reported, and with no direction chosen, the answers are zero and an
    // empty rectangle, so the picker can ask before its first layout.
    WiggleFixedDirectionViewModel empty;
    EXPECT_EQ(empty.labelTrailingLimit(), 0);
    EXPECT_EQ(empty.selectedFrame(std::nullopt), QRectF());
}

struct PickerTest : ::testing::Test {
    State<AnimatingModel> model;
    std::unique_ptr<WiggleFixedDirectionPicker> picker;

    void SetUp() override
    {
        // The state hands out a value, so the preset is set on a copy and written back. This
        // happens before the picker is built, which therefore starts out with Wiggle.
        auto m = model.get();
        m.setPreset(AnimatingModel::Preset::wiggle);
        model.set(m);
        picker = std::make_unique<WiggleFixedDirectionPicker>(model.binding());
        picker->resize(190, 90); // a narrow sidebar
        picker->show();
        QApplication::processEvents();
        WidgetTesting::runMainLoopTurn();
    }
    void click(WiggleDirection option)
    {
        QTest::mouseClick(picker->radioButton(option), Qt::LeftButton);
        WidgetTesting::runMainLoopTurn();
        // The click may change the caption's text and so its frame. Events are processed between
        // two turns of the main loop so that tests read the frame after the new layout and not
        // before it.
        QApplication::processEvents();
        WidgetTesting::runMainLoopTurn();
    }
};

TEST_F(PickerTest, NoDirectionChosen)
{
    // A fresh Wiggle has no direction. None of the choices may stand in for it, so the caption is
    // empty and the angle field is off.
    for (WiggleDirection option : WiggleFixedDirectionViewModel::options)
        EXPECT_FALSE(picker->radioButton(option)->isChecked());
    EXPECT_TRUE(picker->caption()->text().isEmpty());
    EXPECT_FALSE(picker->angleField()->isEnabled());
    EXPECT_EQ(picker->viewModel().optionLocations().size(), 7u) << "every choice reported its frame";
}

TEST_F(PickerTest, ChoosingWritesAndReplays)
{
    click(WiggleDirection::custom);
    EXPECT_EQ(model.get().currentSettings().wiggleDirection, WiggleDirection::custom);
    EXPECT_TRUE(model.get().currentSettingsNeedReset());
    EXPECT_FALSE(model.get().request().action.isStop());
    // The angle belongs to the custom choice alone, and the field has to be enabled before
    // anything is typed into it.
    ASSERT_TRUE(picker->angleField()->isEnabled());
    WidgetTesting::typeInto(*picker->angleField(), "45");
    EXPECT_EQ(model.get().currentSettings().customWiggleAngle, 45);
    // The degree sign is added by the field; 45 was typed and 45 is stored.
    EXPECT_EQ(picker->angleField()->text(), "45°");

    // Angles that are no finite number are never stored.
    for (const char *typed : {"abc", "NaN", "1e400"}) {
        WidgetTesting::typeInto(*picker->angleField(), typed);
        EXPECT_EQ(model.get().currentSettings().customWiggleAngle, 45) << typed;
    }

    click(WiggleDirection::left);
    EXPECT_EQ(model.get().currentSettings().wiggleDirection, WiggleDirection::left);
    EXPECT_FALSE(picker->angleField()->isEnabled());
    EXPECT_EQ(model.get().currentSettings().customWiggleAngle, 45) << "the angle is kept";
    EXPECT_TRUE(picker->radioButton(WiggleDirection::left)->isChecked());
    // Choosing another option has to clear the earlier one, so both buttons are checked.
    EXPECT_FALSE(picker->radioButton(WiggleDirection::custom)->isChecked());
    EXPECT_EQ(picker->caption()->text(), "Left");
}

TEST_F(PickerTest, CaptionSitsUnderItsChoiceAndNotPastTheRow)
{
    const auto &locations = picker->viewModel().optionLocations();
    // The right edge of the custom choice, the same limit the view model test uses; the caption
    // may end up to 8 beyond it.
    const double limit = locations.at(WiggleDirection::custom).right();

    click(WiggleDirection::up);
    EXPECT_NEAR(picker->captionFrame().center().x(), locations.at(WiggleDirection::up).center().x(), 1);

    // The long title under the next-to-last choice would run past the row.
    click(WiggleDirection::counterclockwise);
    const QRectF caption = picker->captionFrame();
    // Makes sure the title really is long. A short caption would fit under its choice, and the
    // checks that follow would not concern the limit.
    ASSERT_GT(caption.width(), 40);
    EXPECT_TRUE(picker->viewModel().labelExceedsLimits());
    EXPECT_NEAR(caption.right(), limit + 8, 1);
    // The 8 beyond the limit still has to fit into the picker, which is only 190 wide here.
    EXPECT_LE(caption.right(), picker->width());
}

// --- Defaults popover ----------------------------------------------------------------

struct PopoverTest : ::testing::Test {
    // Both states come before the popover, so they outlive it; it is bound to them, and its
    // callback reads the annotation.
    State<UnifiedSymbolAnnotation> annotation;
    State<bool> variableRendering{false};
    // One entry per call of the version callback: the version before, the version after, and the
    // one the annotation held at that moment.
    std::vector<std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::int64_t>>> told;
    std::unique_ptr<AnimationOptionsPopover> popover;

    void SetUp() override
    {
        auto a = annotation.get();
        // Cleared so that the style picker starts from a missing value, which
        // StyleAndLayoutDefaults depends on.
        a.defaultVariableRendering.reset();
        annotation.set(a);
        popover = std::make_unique<AnimationOptionsPopover>(
            annotation.binding(), variableRendering.binding(),
            [this](std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
                // Reads the annotation from inside the callback, which reveals whether the new
                // version was stored before the callback ran.
                told.emplace_back(from, to, annotation.get().compatibilityVersion);
            });
        popover->show();
        WidgetTesting::runMainLoopTurn();
    }
    // Changes the annotation behind the popover's back, as another part of the program would, and
    // gives the widgets a turn to follow.
    void edit(const std::function<void(UnifiedSymbolAnnotation &)> &change)
    {
        auto a = annotation.get();
        change(a);
        annotation.set(a);
        WidgetTesting::runMainLoopTurn();
    }
};

TEST_F(PopoverTest, AngleShowsWithinOneTurnAndStoresAsTyped)
{
    // The angle field is shown for "Custom" alone, so this choice comes before anything else.
    WidgetTesting::chooseItem(*popover->wiggleEditor()->picker(), "Custom");
    ASSERT_EQ(annotation.get().preferredWiggleDirection, WiggleDirection::custom);
    QLineEdit &field = *popover->wiggleEditor()->angleField();
    // Asks whether the field is hidden within the popover, independently of whether the popover
    // itself is on screen.
    EXPECT_TRUE(field.isVisibleTo(popover.get()));

    // The remainder after whole turns keeps its sign: 400 - 360 shows 40, -400 + 360 shows -40,
    // and -30 stays as it is instead of becoming 330. A missing angle shows as 0, like two full
    // turns.
    const struct {
        std::optional<std::int64_t> stored;
        const char *shown;
    } shown[] = {{400, "40°"}, {-30, "-30°"}, {std::nullopt, "0°"}, {720, "0°"}, {-400, "-40°"}};
    for (const auto &c : shown) {
        edit([&](auto &a) { a.customWiggleAngle = c.stored; });
        EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    }

    // Whole turns are kept as typed, and fractions are rounded: 12.6 becomes 13. 1e20 does not fit
    // into 64 bits and is held at 2 to the 53rd, up to which a double is exact for each integer.
    // "abc" and "NaN" leave the value before them, so the order matters.
    const struct {
        const char *typed;
        std::optional<std::int64_t> stored;
    } typed[] = {{"400", 400}, {"-30", -30}, {"12.6", 13}, {"1e20", 9007199254740992}, {"-1e20", -9007199254740992},
                 {"abc", -9007199254740992}, {"NaN", -9007199254740992}};
    for (const auto &c : typed) {
        SCOPED_TRACE(c.typed);
        WidgetTesting::typeInto(field, c.typed);
        EXPECT_EQ(annotation.get().customWiggleAngle, c.stored);
    }

    // Another direction hides the field and keeps the angle.
    WidgetTesting::chooseItem(*popover->wiggleEditor()->picker(), "Clockwise");
    EXPECT_FALSE(field.isVisibleTo(popover.get()));
    EXPECT_EQ(annotation.get().customWiggleAngle, -9007199254740992);
}

TEST(PreferredWiggleDirectionEditor, StoredAngles)
{
    // NaN and infinity have no angle to store, so the result is empty, unlike a finite number that
    // is too large, which is held at the limit as above.
    EXPECT_EQ(PreferredWiggleDirectionEditor::storedAngle(std::nan("")), std::nullopt);
    EXPECT_EQ(PreferredWiggleDirectionEditor::storedAngle(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(PreferredWiggleDirectionEditor::storedAngle(-0.0), 0);
    EXPECT_EQ(PreferredWiggleDirectionEditor::shownAngle(std::nullopt), 0);
    EXPECT_EQ(PreferredWiggleDirectionEditor::shownAngle(400), 40);
    EXPECT_EQ(PreferredWiggleDirectionEditor::shownAngle(-30), -30);
}

TEST_F(PopoverTest, StyleAndLayoutDefaults)
{
    EXPECT_EQ(popover->defaultStylePicker()->currentText(), "Color");
    EXPECT_FALSE(annotation.get().defaultVariableRendering);
    // "Color" is already shown while nothing is stored. Choosing the item that is already current
    // must still write, although the picker's index does not change.
    WidgetTesting::chooseItem(*popover->defaultStylePicker(), "Color");
    EXPECT_EQ(annotation.get().defaultVariableRendering, VariableMode::color) << "stored, no longer absent";
    WidgetTesting::chooseItem(*popover->defaultStylePicker(), "Draw");
    EXPECT_EQ(annotation.get().defaultVariableRendering, VariableMode::draw);

    EXPECT_EQ(popover->layoutPicker()->currentText(), "Open Loop");
    WidgetTesting::chooseItem(*popover->layoutPicker(), "Closed Loop");
    EXPECT_EQ(annotation.get().variableColorGaplessLooping, true);
    WidgetTesting::chooseItem(*popover->layoutPicker(), "Open Loop");
    // The open loop is expressed by leaving the value out, so going back to it has to remove the
    // true stored above.
    EXPECT_EQ(annotation.get().variableColorGaplessLooping, std::nullopt) << "cleared, not false";

    WidgetTesting::chooseItem(*popover->orderPicker(), "Back to Front");
    EXPECT_EQ(annotation.get().variableColorOrder, UnifiedSymbolAnnotation::VariableColorOrder::backToFront);
    WidgetTesting::chooseItem(*popover->rotationEditor()->picker(), "Counterclockwise");
    EXPECT_EQ(annotation.get().preferredRotationDirection, RotationDirection::counterclockwise);
    // "None" removes the preference instead of storing a direction of its own.
    WidgetTesting::chooseItem(*popover->rotationEditor()->picker(), "None");
    EXPECT_EQ(annotation.get().preferredRotationDirection, std::nullopt);

    QTest::mouseClick(popover->variableRenderingSwitch(), Qt::LeftButton);
    EXPECT_TRUE(variableRendering.get());

    // An outside change (an undo) shows at once.
    edit([](auto &a) { a.variableColorGaplessLooping = true; });
    EXPECT_EQ(popover->layoutPicker()->currentText(), "Closed Loop");
}

TEST_F(PopoverTest, VersionIsStoredThenTold)
{
    WidgetTesting::chooseItem(*popover->versionPicker(), "Tessary 4");
    // Repeats the choice on purpose: the callback is told again, from 4 to 4, even though nothing
    // changes.
    WidgetTesting::chooseItem(*popover->versionPicker(), "Tessary 4");
    // The newest entry stands for no version at all, so this clears the stored 4, and the callback
    // sees an empty target and an already empty annotation.
    WidgetTesting::chooseItem(*popover->versionPicker(), "Tessary 7+");
    using V = std::optional<std::int64_t>;
    const decltype(told) expected{{V(), V(4), V(4)}, {V(4), V(4), V(4)}, {V(4), V(), V()}};
    EXPECT_EQ(told, expected) << "(from, to, what the annotation held when told)";
    EXPECT_EQ(annotation.get().compatibilityVersion, std::nullopt);

    // Set from outside, without the picker; its text has to follow the annotation.
    edit([](auto &a) { a.compatibilityVersion = 3; });
    EXPECT_EQ(popover->versionPicker()->currentText(), "Tessary 3");
}

} // namespace
