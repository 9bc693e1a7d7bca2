// The animation inspector and its options form driven through their widgets:
// rows per preset, play and stop, once and continuously, the delay field,
// Reset, copying the code, the wiggle category, the speed row.
#include "TessaryShared/inspector/AnimatingInspector.h"
#include "TessaryShared/inspector/AnimationOptionsForm.h"
#include "TessaryShared/inspector/WiggleFixedDirectionPicker.h"

#include "TessaryShared/tests/views/WidgetDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace TessaryShared;

namespace {

// Initialised at namespace scope, so the application is installed before a fixture here builds its
// first widget; Qt cannot construct widgets without one. The value is not read afterwards, hence
// maybe_unused.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

using Preset = AnimatingModel::Preset;
using RepeatSetting = AnimatingModel::RepeatSetting;

// Searches all descendants of the row's control and returns the first button whose title matches
// exactly, so a title has to be spelled as shown. A missing title gives null, which clickChoice
// reports as a failure before it touches the pointer.
QAbstractButton *button(const AnimationOptionsForm::Row &row, const QString &title)
{
    for (QAbstractButton *candidate : row.control->findChildren<QAbstractButton *>())
        if (candidate->text() == title)
            return candidate;
    return nullptr;
}

// On the radio's indicator: a click beside its title misses the button.
void clickChoice(QAbstractButton *radio)
{
    // A fatal assertion in a helper returns from the helper alone: the calling test goes on with
    // no click sent, and its later expectations fail as well.
    ASSERT_TRUE(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    WidgetTesting::runMainLoopTurn();
}

// The counterpart of clickChoice for reading. A row with nothing checked gives an empty string,
// which differs from every title the tests expect, so a lost selection shows up as a mismatch.
QString checkedChoice(const AnimationOptionsForm::Row &row)
{
    for (QAbstractButton *candidate : row.control->findChildren<QAbstractButton *>())
        if (candidate->isChecked())
            return candidate->text();
    return {};
}

// The model is declared before the inspector, so it is destroyed after it; the inspector works
// through a binding into this state and must not outlive it.
struct InspectorTest : ::testing::Test {
    State<AnimatingModel> model;
    std::unique_ptr<AnimatingInspector> inspector;

    // Tests that need the advanced inspector call this again after SetUp. The new inspector is
    // built before the old one is destroyed, so for a moment both are bound to the same model, and
    // whatever the model holds carries over.
    void make(bool advanced = false)
    {
        inspector = std::make_unique<AnimatingInspector>(model.binding(), advanced);
        inspector->resize(400, 600);
        inspector->show();
        WidgetTesting::runMainLoopTurn();
    }
    void SetUp() override { make(); }
    void choosePreset(const QString &title) { WidgetTesting::chooseItem(*inspector->presetMenu(), title); }
    // The same button plays and stops. Which of the two a press does depends on the model at that
    // moment, so the tests check the request or needsStop() after pressing.
    void press()
    {
        QTest::mouseClick(inspector->playButton(), Qt::LeftButton);
        WidgetTesting::runMainLoopTurn();
    }
    // Asked of the inspector on each call instead of being kept, so it still refers to the right
    // form after make() has replaced the inspector.
    AnimationOptionsForm &form() { return *inspector->optionsForm(); }
    // Row labels in the form's order, with empty and repeated ones kept. The wiggle test relies on
    // both: one category adds an unlabelled row, another a second "Direction".
    std::vector<QString> labels()
    {
        std::vector<QString> result;
        for (const auto &row : form().rows())
            result.push_back(row.label);
        return result;
    }
};

TEST_F(InspectorTest, RowsPerPreset)
{
    using Labels = std::vector<QString>;
    // The last column belongs to whichever row comes first. That is "Animate" for most presets,
    // "Style" for Variable Color, and for Replace the "With" row, which holds a text field and so
    // offers no choices.
    const struct {
        const char *preset;
        Labels labels;
        Labels firstRowChoices;
    } cases[] = {
        {"Appear", {"Animate", "Direction"}, {"Whole Symbol", "By Layer"}},
        {"Draw On", {"Animate"}, {"Whole Symbol", "By Layer", "Individually"}},
        {"Bounce", {"Animate", "Direction"}, {"Whole Symbol", "By Layer"}},
        {"Pulse", {"Animate"}, {"Whole Symbol", "By Layer"}},
        {"Wiggle", {"Animate", "Direction"}, {"Whole Symbol", "By Layer"}},
        {"Rotate", {"Animate", "Direction"}, {"Whole Symbol", "By Layer"}},
        {"Replace", {"With", "Animate", "Direction", "Prefer Morphal Replace"}, {}},
        {"Scale", {"Animate", "Direction"}, {"Whole Symbol", "By Layer"}},
        {"Variable Color", {"Style", "Inactive Layers", "Reversing"}, {"Cumulative", "Iterative"}},
        {"Breathe", {"Animate", "Pulses"}, {"Whole Symbol", "By Layer"}},
        {"Disappear", {"Animate", "Direction"}, {"Whole Symbol", "By Layer"}},
        {"Draw Off", {"Animate", "Reverse"}, {"Whole Symbol", "By Layer", "Individually"}},
    };
    // One inspector goes through all cases, so each preset takes over the form from the one before
    // it. A row left behind by the previous preset would show up in the labels.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preset);
        choosePreset(c.preset);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(form().rows().front().choices, c.firstRowChoices);
        // Nothing plays until the user asks; the form starts at the defaults.
        EXPECT_TRUE(model.get().request().action.isStop());
        // Reset is enabled by a departure from the defaults, so a disabled button right after
        // choosing a preset says that showing the form has not written any setting.
        EXPECT_FALSE(inspector->resetButton()->isEnabled());
        // Variable Color has no "Animate" row, so the check is conditional; the other presets in
        // the table all have one and start on "By Layer", even where "Whole Symbol" is listed
        // first.
        if (const auto *animate = form().row("Animate")) {
            EXPECT_EQ(checkedChoice(*animate), "By Layer");
        }
    }

    // The same label starts differently per preset: "Direction" is Up for Appear but Down for
    // Disappear, and Replace pairs both as Down-Up. Variable Color is listed twice because two of
    // its rows are checked, which also chooses a preset that is already chosen.
    const struct {
        const char *preset;
        const char *row;
        const char *checked;
    } defaults[] = {
        {"Appear", "Direction", "Up"},          {"Bounce", "Direction", "Up"},
        {"Scale", "Direction", "Up"},           {"Disappear", "Direction", "Down"},
        {"Rotate", "Direction", "Default"},     {"Replace", "Direction", "Down-Up"},
        {"Variable Color", "Style", "Cumulative"}, {"Variable Color", "Inactive Layers", "Dim"},
    };
    for (const auto &d : defaults) {
        SCOPED_TRACE(std::string(d.preset) + " " + d.row);
        choosePreset(d.preset);
        // Looked up after the preset is chosen, since choosing changes the rows. A label without a
        // row gives null, and the assertion stops the test before the dereference.
        const auto *row = form().row(d.row);
        ASSERT_TRUE(row);
        EXPECT_EQ(checkedChoice(*row), d.checked);
    }
    choosePreset("Rotate");
    EXPECT_EQ(form().row("Direction")->choices, (Labels{"Default", "Clockwise", "Counterclockwise"}));
}

TEST_F(InspectorTest, AdvancedRowsOfReplace)
{
    // Replaces the plain inspector from SetUp; the model behind it stays the same.
    make(true);
    choosePreset("Replace");
    // Compared with the plain form, the advanced one adds the motion-optimized row second and
    // "Draw Off Reverse" last. The four plain rows keep their order between them.
    EXPECT_EQ(labels(), (std::vector<QString>{"With", "Prefer motion-optimized version", "Animate", "Direction",
                                              "Prefer Morphal Replace", "Draw Off Reverse"}));
    ASSERT_TRUE(inspector->speedSlider());
}

TEST_F(InspectorTest, ChangingAnOptionCustomizesAndReplaysThePreset)
{
    choosePreset("Bounce");
    const auto *direction = form().row("Direction");
    ASSERT_TRUE(direction);
    // Bounce starts at Up, so Down is a real change. Clicking the choice that is already checked
    // would prove nothing about storing or replaying.
    clickChoice(button(*direction, "Down"));
    WidgetTesting::runMainLoopTurn();
    EXPECT_EQ(model.get().currentSettings().direction, SymbolAnimationDirection::down);
    EXPECT_FALSE(model.get().request().action.isStop()) << "the option replays the preset";
    EXPECT_TRUE(inspector->resetButton()->isEnabled());

    // Other presets keep their own settings.
    choosePreset("Scale");
    // Settings are held per preset. Bounce now differs from its defaults, but the Reset button and
    // the checked direction answer for Scale, which is untouched.
    EXPECT_FALSE(inspector->resetButton()->isEnabled());
    EXPECT_EQ(checkedChoice(*form().row("Direction")), "Up");
}

TEST_F(InspectorTest, PlayAndStopOnceAndContinuously)
{
    // Bounce plays once: every press replays, the button never says Stop.
    choosePreset("Bounce");
    // A second play of the same preset asks for the same kind of action, so the action cannot show
    // that a press replayed anything. The request's id can: it changes with each play.
    std::string lastID = model.get().request().id;
    for (int press = 0; press < 2; ++press) {
        // The loop counter hides the fixture's method of the same name, so the call has to go
        // through this.
        this->press();
        EXPECT_FALSE(model.get().request().action.isStop());
        EXPECT_NE(model.get().request().id, lastID);
        // Carried forward so that the second press is compared with the first play and not with
        // the request from before the loop.
        lastID = model.get().request().id;
        // The request is a running one, yet needsStop() is false: the button's title follows
        // needsStop(), which is true for loops and not for a preset that plays once.
        EXPECT_FALSE(model.get().needsStop());
        EXPECT_EQ(inspector->playButton()->text(), "Preview");
    }

    // Pulse loops by default: one press plays, the next stops.
    choosePreset("Pulse");
    EXPECT_TRUE(model.get().request().action.isStop()) << "choosing a preset stops";
    press();
    EXPECT_TRUE(model.get().needsStop());
    EXPECT_FALSE(model.get().request().action.isStop());
    EXPECT_EQ(inspector->playButton()->text(), "Stop");
    press();
    EXPECT_FALSE(model.get().needsStop());
    EXPECT_TRUE(model.get().request().action.isStop());
    EXPECT_EQ(inspector->playButton()->text(), "Preview");

    // Continuously chosen for bounce: the choice plays, a press stops, and
    // choosing another preset while the loop runs stops it too.
    choosePreset("Bounce");
    WidgetTesting::chooseItem(*inspector->repeatPicker(), "Continuously");
    EXPECT_TRUE(model.get().needsStop());
    EXPECT_EQ(inspector->playButton()->text(), "Stop");
    // Stopping leaves the repeat choice in place, so the next press starts the loop again and the
    // button returns to "Stop" instead of playing once.
    press();
    EXPECT_EQ(inspector->playButton()->text(), "Preview");
    press();
    EXPECT_EQ(inspector->playButton()->text(), "Stop");
    choosePreset("Scale");
    EXPECT_TRUE(model.get().request().action.isStop());
    EXPECT_EQ(inspector->playButton()->text(), "Preview");
}

TEST_F(InspectorTest, DelayFieldClampsAndReplays)
{
    // isVisible() is also false when a parent is hidden, so this check and the next one mean
    // something only because make() has shown the inspector.
    EXPECT_FALSE(inspector->delayField()->isVisible());
    WidgetTesting::chooseItem(*inspector->repeatPicker(), "Repeat with Delay");
    ASSERT_TRUE(inspector->delayField()->isVisible());

    // Values above 60 end at 60 and negative ones at 0. Starting from a delay of 0, each entry
    // differs from the one stored before it (60, 0, 2.5, 12, 0, 60), so each pass is a real change
    // as well as a new entry.
    const struct {
        const char *typed;
        double stored;
    } cases[] = {{"75", 60}, {"-3", 0}, {"2.5", 2.5}, {"12", 12}, {"-0", 0}, {"60.04", 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string before = model.get().request().id;
        WidgetTesting::typeInto(*inspector->delayField(), c.typed);
        EXPECT_EQ(model.get().repeatInterval(), c.stored);
        // Needed beside the equality check, because -0.0 compares equal to 0. Typing "-0" could
        // otherwise store a negative zero unnoticed.
        EXPECT_FALSE(std::signbit(model.get().repeatInterval()));
        EXPECT_NE(model.get().request().id, before) << "each entry replays";
        EXPECT_FALSE(model.get().request().action.isStop());
    }
    WidgetTesting::typeInto(*inspector->delayField(), "2.25");
    // 2.25 is exact in binary, so this is a true tie at one fraction digit, and the field shows
    // 2.2 and not 2.3.
    EXPECT_EQ(inspector->delayField()->text(), "2.2 s") << "one fraction digit, then the unit";

    // What is not a usable number never stores a value outside the range.
    for (const char *typed : {"abc", "1e309", "NaN", "", "-1e309"}) {
        SCOPED_TRACE(typed);
        WidgetTesting::typeInto(*inspector->delayField(), typed);
        const double stored = model.get().repeatInterval();
        EXPECT_TRUE(std::isfinite(stored));
        EXPECT_GE(stored, 0);
        EXPECT_LE(stored, 60);
    }

    // The delay is kept while hidden.
    WidgetTesting::typeInto(*inspector->delayField(), "5");
    WidgetTesting::chooseItem(*inspector->repeatPicker(), "Once");
    EXPECT_FALSE(inspector->delayField()->isVisible());
    // 5 differs from the default of 0, so a delay dropped along with the hidden field would be
    // noticed.
    EXPECT_EQ(model.get().repeatInterval(), 5);
}

// Calls the clamp directly, without widgets, and so reaches values such as NaN and the infinities
// regardless of how the field parses its text.
TEST(AnimatingInspectorClamp, RepeatIntervals)
{
    const double inf = std::numeric_limits<double>::infinity();
    // NaN fails every ordered comparison, so a plain min and max could let it through; here it has
    // to become 0. The infinities end at their nearest bound, and 59.9 comes back unchanged, so
    // the clamp does not round.
    const struct {
        double typed;
        double stored;
    } cases[] = {{75, 60}, {-3, 0}, {std::nan(""), 0}, {inf, 60}, {-inf, 0}, {-0.0, 0}, {59.9, 59.9}};
    for (const auto &c : cases) {
        EXPECT_EQ(AnimatingInspector::clampedRepeatInterval(c.typed), c.stored) << c.typed;
        EXPECT_FALSE(std::signbit(AnimatingInspector::clampedRepeatInterval(c.typed))) << c.typed;
    }
}

TEST_F(InspectorTest, ResetDropsThisPresetsSettingsAndTheDelay)
{
    choosePreset("Scale");
    // Gives Scale a setting of its own first, so the last check can tell dropping one preset's
    // settings from dropping them all.
    clickChoice(button(*form().row("Animate"), "Whole Symbol"));
    choosePreset("Bounce");
    EXPECT_FALSE(inspector->resetButton()->isEnabled());
    WidgetTesting::chooseItem(*inspector->repeatPicker(), "Repeat with Delay");
    WidgetTesting::typeInto(*inspector->delayField(), "4");
    // None of Bounce's own options was touched: the repeat choice and the delay are enough to
    // enable Reset.
    EXPECT_TRUE(inspector->resetButton()->isEnabled());

    const std::string before = model.get().request().id;
    QTest::mouseClick(inspector->resetButton(), Qt::LeftButton);
    WidgetTesting::runMainLoopTurn();
    EXPECT_FALSE(inspector->resetButton()->isEnabled());
    EXPECT_EQ(model.get().repeatInterval(), 0);
    // Reset takes back the repeat choice together with the delay, and the picker has to follow the
    // model, as checked two lines on.
    EXPECT_EQ(model.get().repeatSetting(), RepeatSetting::once);
    EXPECT_NE(model.get().request().id, before) << "Reset replays";
    EXPECT_EQ(inspector->repeatPicker()->currentText(), "Once");
    EXPECT_TRUE(model.get().customizedSettingsByPreset().contains(Preset::scale)) << "other presets keep theirs";
}

TEST_F(InspectorTest, CopyPutsOneStringPerLanguage)
{
    const AnimationCodeLanguage languages[] = {AnimationCodeLanguage::corsa, AnimationCodeLanguage::velloc};
    QClipboard *clipboard = QApplication::clipboard();
    for (AnimationCodeLanguage language : languages) {
        // The clipboard takes ownership of the data, so it is not deleted here. Three formats are
        // put in so that any left over after copying would be seen in the list of formats.
        auto *old = new QMimeData;
        old->setText("old");
        old->setHtml("<b>old</b>");
        old->setData("application/x-other", "x");
        clipboard->setMimeData(old);

        choosePreset("Bounce");
        // The first language leaves Bounce on "Continuously", so the second has to start with a
        // reset. Without it the plain code would already contain the repeat options, and the
        // comparison at the end of the loop would find no difference.
        model.set([&] {
            auto m = model.get();
            m.resetCurrentSettings();
            return m;
        }());
        inspector->copyCode(language);
        const QString untouched = clipboard->text();
        const QMimeData *data = clipboard->mimeData();
        ASSERT_TRUE(data);
        // The exact list matters: the old HTML and the custom format must be gone, or another
        // program could paste the stale content.
        EXPECT_EQ(data->formats(), QStringList{"text/plain"});
        EXPECT_EQ(untouched.toStdString(), AnimatingInspector::code(model.get(), language));

        // Speed alone changes nothing; a repeat choice adds the options.
        auto faster = model.get();
        // The speed is written straight into the model, so the second copy differs from the first
        // in nothing else.
        faster.speed = 0.5;
        model.set(faster);
        inspector->copyCode(language);
        EXPECT_EQ(clipboard->text(), untouched);
        WidgetTesting::chooseItem(*inspector->repeatPicker(), "Continuously");
        inspector->copyCode(language);
        EXPECT_NE(clipboard->text(), untouched);
        // Four characters are enough to show that the code still begins the same way once options
        // are added, without fixing the rest of its wording.
        EXPECT_TRUE(clipboard->text().startsWith(untouched.left(4)));
    }
    // Both strings come from one model with the same repeat choice, so a difference between them
    // is due to the language.
    EXPECT_NE(AnimatingInspector::code(model.get(), AnimationCodeLanguage::corsa),
              AnimatingInspector::code(model.get(), AnimationCodeLanguage::velloc));
}

TEST_F(InspectorTest, WiggleCategoryResetsTheDirection)
{
    choosePreset("Wiggle");
    const auto *category = form().row("Direction");
    ASSERT_TRUE(category);
    // For Wiggle the "Direction" row holds a popup of categories, not radio buttons, so the
    // helpers for choices do not apply to it.
    auto *popup = qobject_cast<QComboBox *>(category->control);
    ASSERT_TRUE(popup);
    // "Fixed" comes up twice, once after Localized and once after Default, and lands on up both
    // times: the direction depends on the category and not on what was set before. Default clears
    // the direction altogether, and its extra row goes with it.
    const struct {
        const char *category;
        std::optional<WiggleDirection> direction;
        std::vector<QString> labels;
        bool fixedPicker;
    } cases[] = {
        {"Localized", WiggleDirection::forward, {"Animate", "Direction", ""}, false},
        {"Fixed", WiggleDirection::up, {"Animate", "Direction", "Direction"}, true},
        {"Default", std::nullopt, {"Animate", "Direction"}, false},
        {"Fixed", WiggleDirection::up, {"Animate", "Direction", "Direction"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.category);
        // Choosing a category changes the rows, so the popup is looked up anew each time. Under
        // "Fixed" two rows share this label, and the lookup has to return the one with the popup.
        popup = qobject_cast<QComboBox *>(form().row("Direction")->control);
        WidgetTesting::chooseItem(*popup, c.category);
        EXPECT_EQ(model.get().currentSettings().wiggleDirection, c.direction);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(form().fixedDirectionPicker() != nullptr, c.fixedPicker);
        EXPECT_FALSE(model.get().request().action.isStop());
    }
    WidgetTesting::chooseItem(*qobject_cast<QComboBox *>(form().row("Direction")->control), "Localized");
    // The last row is the unlabelled one that "Localized" adds, so it is reached by position and
    // not by label.
    EXPECT_EQ(form().rows().back().choices, (std::vector<QString>{"Forward", "Backward"}));
    EXPECT_EQ(checkedChoice(form().rows().back()), "Forward");
}

TEST_F(InspectorTest, ReplaceWithAnUnknownSymbolPlaysNothing)
{
    choosePreset("Replace");
    auto *with = form().findChild<QLineEdit *>("replacementName");
    ASSERT_TRUE(with);
    EXPECT_EQ(with->text(), "square.and.arrow.up");
    // Selecting the text first makes the typed name replace the default; otherwise the keys would
    // be added to it.
    with->selectAll();
    // No Return is sent and the focus stays put, so the name has to reach the model as it is
    // typed.
    QTest::keyClicks(with, "no.such.symbol");
    WidgetTesting::runMainLoopTurn();
    EXPECT_EQ(model.get().replacementSymbolQuery().name, "no.such.symbol");
    EXPECT_TRUE(model.get().request().action.isStop()) << "nothing to swap in, nothing plays";
    // Pressing the button is no way around the missing symbol: the request stays a stop and the
    // title does not turn to "Stop".
    press();
    EXPECT_TRUE(model.get().request().action.isStop());
    EXPECT_EQ(inspector->playButton()->text(), "Preview");
}

TEST_F(InspectorTest, SpeedStaysWithinTheSlidersRange)
{
    make(true);
    QSlider &slider = *inspector->speedSlider();
    slider.setFocus();
    // Home and End take a slider to its ends, so the two checks compare the slider's range with
    // the limits the inspector declares.
    QTest::keyClick(&slider, Qt::Key_Home);
    WidgetTesting::runMainLoopTurn();
    EXPECT_DOUBLE_EQ(model.get().speed, AnimatingInspector::minimumSliderSpeed);
    QTest::keyClick(&slider, Qt::Key_End);
    WidgetTesting::runMainLoopTurn();
    EXPECT_DOUBLE_EQ(model.get().speed, AnimatingInspector::maximumSliderSpeed);
    EXPECT_EQ(inspector->speedField()->text(), "100 %");

    // The percent sign is optional: "50 %" and "25" give 0.5 and 0.25. "abc" keeps the 0.25 of the
    // entry before it, so the order of the cases matters. "-0" and "2" are raised to 0.05, and
    // "400" is lowered to 1.0.
    const struct {
        const char *typed;
        double speed;
    } cases[] = {{"50 %", 0.5}, {"25", 0.25}, {"abc", 0.25}, {"-0", 0.05}, {"2", 0.05}, {"400", 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        WidgetTesting::typeInto(*inspector->speedField(), c.typed);
        EXPECT_DOUBLE_EQ(model.get().speed, c.speed);
    }
    // Numbers that overflow and NaN are held to the range alone; which speed they leave behind is
    // not fixed here.
    for (const char *typed : {"1e309", "NaN", "-1e309"}) {
        SCOPED_TRACE(typed);
        WidgetTesting::typeInto(*inspector->speedField(), typed);
        EXPECT_GE(model.get().speed, AnimatingInspector::minimumSliderSpeed);
        EXPECT_LE(model.get().speed, AnimatingInspector::maximumSliderSpeed);
    }
    // Speed is stored without a replay.
    EXPECT_TRUE(model.get().request().action.isStop());
}

} // namespace
