// Toggle buttons and bars, in the colour and in the colourless setting.
#include "TessaryShared/editor/ToggleBar.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QPalette>
#include <QTest>

namespace TessaryShared {
namespace {

// Clicks toggle buttons, singly and in bars, and checks both the state behind them and the look
// they take on. A Flags object owns the states, its entries hand bindings to a bar, and a click
// writes through the binding into the state. The state can be read right after the click, while
// the look is read after a turn of the main loop. Bars are built in both settings, since each
// shows an option's state by other means.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

TEST(ToggleTint, FollowsStateAndRowColours)
{
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 120, 250));
    palette.setColor(QPalette::WindowText, QColor(20, 20, 20));
    struct Case {
        bool on;
        bool alternate;
        QColor expected;
    };
    // The expected colours are made with setAlphaF because QColor compares its channels exactly at
    // 16 bits: an alpha set as 128 of 255 would not equal 0.5.
    QColor secondary(20, 20, 20);
    secondary.setAlphaF(0.5);
    QColor dimWhite(Qt::white);
    dimWhite.setAlphaF(0.6);
    for (const Case &c : std::vector<Case>{{true, false, QColor(10, 120, 250)},
                                           {true, true, QColor(Qt::white)},
                                           {false, false, secondary},
                                           {false, true, dimWhite}})
        EXPECT_EQ(toggleTint(c.on, c.alternate, palette), c.expected) << c.on << " " << c.alternate;
}

// The start values differ so that a flip is seen in both directions: color goes from off to on,
// draw from on to off. Declare it before the bar, so that the states outlive the buttons bound to
// them.
struct Flags {
    State<bool> color{false};
    State<bool> draw{true};
    State<bool> locked{false};

    std::vector<ToggleBar::Entry> entries()
    {
        // The text of an entry serves as both tool tip and accessible name, and the last value
        // disables the entry.
        return {{"slider.horizontal.below.square.and.square.filled", color.binding(), "Activate variable color", false},
                {"slider.horizontal.below.scribble", draw.binding(), "Deactivate variable draw", false},
                {"plus", locked.binding(), "Locked", true}};
    }
};

TEST(ToggleBar, BothSettingsFlipOnlyTheClickedEntry)
{
    for (const bool colourless : {false, true}) {
        SCOPED_TRACE(colourless ? "differentiate without colour" : "colours");
        Flags flags;
        ToggleBar bar(flags.entries(), false, colourless);
        ASSERT_EQ(bar.isSegmented(), colourless);
        ASSERT_EQ(bar.buttons().size(), 3u);
        EXPECT_EQ(bar.buttons()[0]->toolTip(), "Activate variable color");
        EXPECT_EQ(bar.buttons()[0]->accessibleName(), "Activate variable color");

        QTest::mouseClick(bar.buttons()[0], Qt::LeftButton);
        EXPECT_TRUE(flags.color.get());
        EXPECT_TRUE(flags.draw.get()) << "the other entries keep their values";

        QTest::mouseClick(bar.buttons()[1], Qt::LeftButton);
        EXPECT_FALSE(flags.draw.get());

        QTest::mouseClick(bar.buttons()[2], Qt::LeftButton);
        EXPECT_FALSE(flags.locked.get()) << "a disabled entry cannot be pressed";
        EXPECT_FALSE(bar.buttons()[2]->isEnabled());

        // Lets pending updates reach the buttons before their look is read.
        WidgetTesting::runMainLoopTurn();
        if (colourless) {
            EXPECT_TRUE(bar.buttons()[0]->isChecked()) << "a selected segment shows the option on";
            EXPECT_FALSE(bar.buttons()[1]->isChecked());
        } else {
            // The cast is not checked at run time. It holds only in this branch, where the bar is
            // not segmented.
            auto *on = static_cast<ToggleButton *>(bar.buttons()[0]);
            auto *off = static_cast<ToggleButton *>(bar.buttons()[1]);
            EXPECT_TRUE(on->isOn());
            EXPECT_EQ(on->tint(), bar.palette().color(QPalette::Highlight));
            EXPECT_FALSE(off->isOn());
            EXPECT_FALSE(on->isCheckable()) << "the colour alone shows the state";
            auto *dim = qobject_cast<QGraphicsOpacityEffect *>(bar.buttons()[2]->graphicsEffect());
            ASSERT_NE(dim, nullptr);
            EXPECT_DOUBLE_EQ(dim->opacity(), 0.6);
        }
    }
}

TEST(ToggleBar, ShowsChangesMadeElsewhere)
{
    for (const bool colourless : {false, true}) {
        Flags flags;
        ToggleBar bar(flags.entries(), true, colourless);
        // Set on the state itself, not through a button, so the bar has to notice the change by
        // its binding.
        flags.color.set(true);
        WidgetTesting::runMainLoopTurn();
        if (colourless) {
            EXPECT_TRUE(bar.buttons()[0]->isChecked());
        } else {
            auto *button = static_cast<ToggleButton *>(bar.buttons()[0]);
            EXPECT_TRUE(button->isOn());
            EXPECT_EQ(button->tint(), QColor(Qt::white)) << "alternate colours in a selected row";
        }
    }
}

TEST(ToggleButton, RunsItsActionOrFlipsItsBinding)
{
    State<bool> flag{false};
    ToggleButton bound("ellipsis.circle", flag.binding(), false);
    QTest::mouseClick(&bound, Qt::LeftButton);
    EXPECT_TRUE(flag.get());

    int presses = 0;
    // This form has no binding: it gets a fixed state and a callback. The counter is captured by
    // reference and so has to be declared before the button.
    ToggleButton action("ellipsis.circle", true, [&] { ++presses; }, false);
    QTest::mouseClick(&action, Qt::LeftButton);
    QTest::mouseClick(&action, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(action.isOn()) << "the shown state is the caller's";
}

} // namespace
} // namespace TessaryShared
