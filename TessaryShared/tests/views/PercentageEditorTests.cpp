/*
 * Checks the conversion between fractions and percent texts, then the editor that uses it on a
 * bound value. Typed text passes through the parser when Return is pressed, and a valid result is
 * written to the binding as a clamped whole percent. Text that can't be parsed writes nothing, and
 * the field returns to the stored value. Changes of the model reach the field after a main loop
 * turn, so the tests run one before reading it back.
 */
#include "TessaryShared/views/PercentageEditor.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

using namespace TessaryShared;
using WidgetTesting::runMainLoopTurn;

namespace {

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(PercentageFormat, WholePercentsRoundTripAndTypedTexts)
{
    for (int percent = 0; percent <= 100; ++percent) {
        const double fraction = percent / 100.0;
        const auto parsed = PercentageFormat::fraction(PercentageFormat::string(fraction));
        ASSERT_TRUE(parsed) << percent;
        EXPECT_DOUBLE_EQ(*parsed, fraction);
    }
    // Shown rounded as a Percentage rounds, never clamped.
    EXPECT_EQ(PercentageFormat::string(0.375), PercentageFormat::string(0.38));
    // As a double, 0.285 times 100 comes to just under 28.5, yet the text must be that of 29
    // percent. Simply rounding that product would give 28.
    EXPECT_EQ(PercentageFormat::string(0.285), PercentageFormat::string(0.29));
    EXPECT_NE(PercentageFormat::string(1.5), PercentageFormat::string(1));
    // NaN has no percentage to show and is displayed like zero.
    EXPECT_EQ(PercentageFormat::string(nan), PercentageFormat::string(0));

    // The sign may stand before or after the number, or be left out. Typed values are rounded to
    // whole percents, with halves going up (12.5 gives 0.13), and limited to 0 through 1, unlike
    // the displayed text. 1e309 is beyond the range of a double and is refused instead of being
    // clamped to 1.
    const std::vector<std::pair<QString, std::optional<double>>> typed{
        {"37%", 0.37},     {"37", 0.37},      {" 45 % ", 0.45},  {"%45", 0.45},     {"12.5", 0.13},
        {"150%", 1.0},     {"-5%", 0.0},      {"0.4%", 0.0},     {"99.5%", 1.0},    {"abc", std::nullopt},
        {"", std::nullopt}, {"%", std::nullopt}, {"1e309%", std::nullopt}, {"NaN", std::nullopt},
        {"NaN%", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto &[text, expected] : typed) {
        const auto parsed = PercentageFormat::fraction(text);
        EXPECT_EQ(parsed.has_value(), expected.has_value()) << text.left(20).toStdString();
        // The value is compared only when both sides have one, so a mismatch is reported above
        // without reading an empty optional.
        if (parsed && expected) {
            EXPECT_DOUBLE_EQ(*parsed, *expected) << text.toStdString();
        }
    }
}

TEST(PercentageEditor, CommitsClampedWholePercentsAndIgnoresBadText)
{
    State<double> fraction(0.5);
    int writes = 0;
    // Wraps the state to count the editor's writes. Passing on its change notification lets the
    // editor also follow values set directly on the state.
    const Binding<double> counted([&] { return fraction.get(); },
                                  [&](double value) {
                                      ++writes;
                                      fraction.set(value);
                                  },
                                  &fraction.changes());
    PercentageEditor editor(counted);
    EXPECT_EQ(editor.text(), PercentageFormat::string(0.5));
    EXPECT_EQ(editor.width(), PercentageEditor::fieldWidth);

    // Leaving without typing writes nothing.
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(writes, 0);

    const auto type = [&](const QString &text) {
        // Selecting first makes the keystrokes replace the old text instead of adding to it.
        editor.selectAll();
        QTest::keyClicks(&editor, text);
        QTest::keyClick(&editor, Qt::Key_Return);
        runMainLoopTurn();
    };
    type("45");
    EXPECT_EQ(fraction.get(), 0.45);
    EXPECT_EQ(editor.text(), PercentageFormat::string(0.45));
    for (const QString bad : {"abc", "1e309%", "NaN"}) {
        type(bad);
        EXPECT_EQ(fraction.get(), 0.45) << bad.toStdString();
        EXPECT_EQ(editor.text(), PercentageFormat::string(0.45));
    }
    // The one write is that of "45". The three bad texts added none, not even a rewrite of the old
    // value.
    EXPECT_EQ(writes, 1);
    type("-5%");
    EXPECT_EQ(fraction.get(), 0);
    type("150");
    EXPECT_EQ(fraction.get(), 1);
    type("33.4");
    EXPECT_EQ(fraction.get(), 0.33);

    // A model change shows on the next turn.
    fraction.set(0.7);
    runMainLoopTurn();
    EXPECT_EQ(editor.text(), PercentageFormat::string(0.7));

    // On a Percentage it edits the fraction, stored in single precision.
    State<Percentage> percentage(Percentage::fromIntValue(10));
    PercentageEditor percentageEditor(percentage.binding());
    percentageEditor.selectAll();
    QTest::keyClicks(&percentageEditor, "33");
    QTest::keyClick(&percentageEditor, Qt::Key_Return);
    // The fraction is stored as soon as Return is pressed, so no loop turn is needed before this
    // check. The comparison uses 0.33f because the nearest float differs from the double 0.33.
    EXPECT_EQ(percentage.get().floatValue, 0.33f);
    runMainLoopTurn();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&percentageEditor)->text(QAccessible::Value),
              PercentageFormat::string(0.33));
}

} // namespace
