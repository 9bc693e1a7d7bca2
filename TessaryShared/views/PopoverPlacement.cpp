#include "TessaryShared/views/PopoverPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

namespace TessaryShared {

namespace {

enum class Side { below, above, after, before };

// `start` moved so that [start, start + length) lies within [low, high),
// its low end first when it cannot.
int clampedStart(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

struct Edges {
    int left, top, right, bottom; // right and bottom one past the last pixel
    explicit Edges(const QRect &r) : left(r.x()), top(r.y()), right(r.x() + r.width()), bottom(r.y() + r.height()) {}
};

// The screen that holds the rectangle of the widget (in its coordinates):
// the one under its centre, else the widget's own, else the primary screen.
QScreen *screenHolding(const QWidget &widget, const QRect &rectangle)
{
    if (QScreen *under = QGuiApplication::screenAt(widget.mapToGlobal(rectangle.center())))
        return under;
    if (QScreen *own = widget.screen())
        return own;
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect popoverFrame(QSize size, const QRect &anchorRect, const QRect &screenRect, const PopoverPlacement &placement)
{
    size = size.boundedTo(screenRect.size()).expandedTo(QSize(0, 0));
    const int width = size.width(), height = size.height();
    const Edges anchor(anchorRect), screen(screenRect);
    const int gap = placement.gap;
    const bool rtl = placement.rightToLeft;

    // Where the popover lies on each side, pushed along that side onto the
    // screen, and the room the side has across it.
    const auto onSide = [&](Side side) {
        int x = 0, y = 0;
        switch (side) {
        case Side::below:
        case Side::above:
            x = clampedStart(rtl ? anchor.right - width : anchor.left, width, screen.left, screen.right);
            y = side == Side::below ? anchor.bottom + gap : anchor.top - gap - height;
            break;
        case Side::after:
        case Side::before: {
            const bool right = (side == Side::after) != rtl;
            x = right ? anchor.right + gap : anchor.left - gap - width;
            y = clampedStart((anchor.top + anchor.bottom - height) / 2, height, screen.top, screen.bottom);
            break;
        }
        }
        return QRect(x, y, width, height);
    };
    const auto room = [&](Side side) {
        const bool right = (side == Side::after) != rtl;
        switch (side) {
        case Side::below: return screen.bottom - anchor.bottom - gap;
        case Side::above: return anchor.top - gap - screen.top;
        case Side::after:
        case Side::before: return right ? screen.right - anchor.right - gap : anchor.left - gap - screen.left;
        }
        return 0;
    };
    const auto needs = [&](Side side) { return side == Side::below || side == Side::above ? height : width; };

    const std::array<Side, 4> order = placement.preferred == PopoverEdge::below
                                          ? std::array{Side::below, Side::above, Side::after, Side::before}
                                          : std::array{Side::after, Side::before, Side::below, Side::above};
    const auto fits = [&](Side side) { return room(side) >= needs(side); };
    const auto first = std::find_if(order.begin(), order.end(), fits);
    // No side has room: the roomiest one.
    const Side side = first != order.end() ? *first : *std::max_element(order.begin(), order.end(), [&](Side a, Side b) {
        return room(a) - needs(a) < room(b) - needs(b);
    });
    // Pushed onto the screen, also where the anchor itself lies off it.
    const QRect frame = onSide(side);
    return QRect(clampedStart(frame.x(), width, screen.left, screen.right),
                 clampedStart(frame.y(), height, screen.top, screen.bottom), width, height);
}

void showPopover(QWidget &popover, const QWidget &anchor, const QRect &anchorRect, PopoverEdge preferred, int gap)
{
    const QRect local = anchorRect.isEmpty() ? anchor.rect() : anchorRect;
    const QRect global(anchor.mapToGlobal(local.topLeft()), local.size());
    QScreen *screen = screenHolding(anchor, local);
    const QRect available = screen ? screen->availableGeometry() : global;
    popover.ensurePolished();
    popover.adjustSize();
    // The frame's size within the screen, the window's own size within the
    // frame it gets (a popover's frame seldom differs from its window).
    const QSize frameExtra = popover.frameGeometry().size() - popover.size();
    const QSize wanted = (popover.size() + frameExtra).boundedTo(available.size());
    popover.resize(wanted - frameExtra);
    const QSize frameSize = popover.size() + frameExtra;
    const QRect frame = popoverFrame(frameSize, global, available, {preferred, gap, anchor.isRightToLeft()});
    popover.move(frame.topLeft());
    popover.show();
    // A platform may place a window that it shows for the first time by a
    // frame it does not give it: once shown, it goes where it belongs.
    if (popover.frameGeometry().topLeft() != frame.topLeft())
        popover.move(frame.topLeft());
}

} // namespace TessaryShared
