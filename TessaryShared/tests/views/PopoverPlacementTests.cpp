// Where a popover opens: on the first side of its anchor that has room for
// it, flipping as a menu does, whole on the screen that holds the anchor.
#include "TessaryShared/views/PopoverPlacement.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <ostream>

// GoogleTest finds PrintTo() through the namespace of its argument, so it must stand in the one
// QRect belongs to. These macros open and close that namespace when Qt is built with one, and make
// failures print readable rectangles.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << "(" << rect.x() << ", " << rect.y() << " " << rect.width() << "×" << rect.height() << ")";
}
QT_END_NAMESPACE

namespace {

using namespace TessaryShared;

[[maybe_unused]] const bool popoverWidgets = WidgetTesting::installWidgetApplication();

TEST(PopoverFrame, OpensOnTheFirstSideWithRoomInTheOrderAMenuFlips)
{
    const QRect screen(0, 0, 1600, 1000);
    // Lies directly to the right of the first screen, so a placement that assumed an origin of
    // zero would fail its case.
    const QRect second(1600, 0, 1280, 800);
    const QSize size(300, 400);
    // With the button at (1378, 913), opening below would end at 933 + 400 = 1333, past 1000, so
    // the frame goes above at 913 - 400 = 513. Its right edge would reach 1678, so x is pushed
    // back to 1300. Beside an anchor the frame is centred: for y 400 and height 40, the middle 420
    // less half of 400 gives 220. With no side large enough, the frame may cover its anchor, but
    // it still stays on the screen.
    const struct Case {
        const char *name;
        QRect screen;
        QSize size;
        QRect anchor;
        PopoverPlacement placement;
        QRect frame;
    } cases[] = {
        {"room below", screen, size, {100, 100, 20, 20}, {}, {100, 120, 300, 400}},
        {"the gap", screen, size, {100, 100, 20, 20}, {PopoverEdge::below, 4}, {100, 124, 300, 400}},
        // The sliders button in the bottom trailing corner of a window.
        {"no room below: above, pushed left", screen, size, {1378, 913, 20, 20}, {}, {1300, 513, 300, 400}},
        {"right to left: trailing edges in line", screen, size, {500, 100, 20, 20}, {PopoverEdge::below, 0, true},
         {220, 120, 300, 400}},
        {"no room below or above: after it, centred", {0, 0, 1600, 500}, size, {100, 200, 20, 20}, {},
         {120, 10, 300, 400}},
        {"after it, centred on it", screen, size, {100, 400, 40, 40}, {PopoverEdge::trailing, 4},
         {144, 220, 300, 400}},
        {"no room after it: before it", screen, size, {1400, 400, 40, 40}, {PopoverEdge::trailing, 4},
         {1096, 220, 300, 400}},
        {"right to left: after it is on its left", screen, size, {400, 400, 40, 40}, {PopoverEdge::trailing, 4, true},
         {96, 220, 300, 400}},
        {"centred, pushed onto the screen", screen, size, {100, 20, 40, 40}, {PopoverEdge::trailing}, {140, 0, 300, 400}},
        {"no side has room: the roomiest, over the anchor", screen, {1500, 900}, {700, 450, 100, 100}, {},
         {100, 100, 1500, 900}},
        {"larger than the screen: the screen's size", screen, {2000, 1200}, {100, 100, 20, 20}, {}, {0, 0, 1600, 1000}},
        {"a second screen's coordinates", second, size, {2800, 700, 20, 20}, {}, {2580, 300, 300, 400}},
        {"an anchor below the screen's edge", screen, size, {700, 1100, 20, 20}, {}, {700, 600, 300, 400}},
    };
    for (const Case &c : cases) {
        const QRect frame = popoverFrame(c.size, c.anchor, c.screen, c.placement);
        EXPECT_EQ(frame, c.frame) << c.name;
        // Checked apart from the expected frame, so a wrong entry in the table can't hide a frame
        // that leaves the screen. A frame of exactly the screen's size counts as contained.
        EXPECT_TRUE(c.screen.contains(frame)) << c.name;
    }
}

// A popover whose button lies in the bottom trailing corner of the screen,
// as the layer list's sliders button lies in a window that fills it.
TEST(ShowPopover, APopoverOfAButtonInTheScreensCornerOpensWholeOnTheScreenAboveIt)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The available area leaves out space reserved by the desktop, such as a task bar.
    const QRect available = screen->availableGeometry();
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("More"), &window);
    button->resize(60, 24);
    window.setGeometry(available);
    // The position is computed from the window's size, so it has to follow setGeometry().
    button->move(window.width() - button->width(), window.height() - button->height());
    window.show();
    // Global positions are only reliable once the window system has placed the window, and
    // showPopover() needs the button's.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5 * 60 * 1000));

    // Qt::Popup makes the frame a window of its own although the button is its parent. Declared
    // after the window, it is destroyed first and leaves its parent's list of children, so it
    // isn't deleted a second time.
    QFrame popover(button, Qt::Popup);
    popover.setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(&popover);
    for (int row = 0; row < 6; ++row)
        column->addWidget(new QLabel(QStringLiteral("A row of the popover's content"), &popover));
    showPopover(popover, *button);
    ASSERT_TRUE(popover.isVisible());
    const QRect frame = popover.frameGeometry();
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(available.contains(frame)) << "on the screen";
    EXPECT_FALSE(frame.intersects(anchor)) << "clear of its button";
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. Two rectangles that
    // touch without overlapping therefore differ by one: a button starting at row 976 needs a
    // popover ending at row 975.
    EXPECT_EQ(frame.bottom(), anchor.top() - 1) << "right above it";
    // Being whole on the screen must not be achieved by squeezing the six rows.
    EXPECT_GE(popover.height(), popover.sizeHint().height()) << "its whole content";
}

} // namespace
