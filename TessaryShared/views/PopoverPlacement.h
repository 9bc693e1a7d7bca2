// Where a popover opens: beside the control (or the part of a view) it
// belongs to, whole on the screen that holds that control. It opens on the
// side it prefers when it fits there, else on the opposite side, else on one
// of the two other sides, as the toolkit's own menus flip; where no side has
// room it is pushed onto the screen, over its anchor if it must. It is sized
// within the screen's available area, as far as its content can shrink.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace TessaryShared {

enum class PopoverEdge {
    // Under the anchor, their leading edges in line (a pop-up menu's place).
    below,
    // After the anchor in the reading direction, centred on it.
    trailing,
};

struct PopoverPlacement {
    PopoverEdge preferred = PopoverEdge::below;
    // The room between the anchor and the popover.
    int gap = 0;
    bool rightToLeft = false;
};

// The popover's frame for its wanted size, in the coordinates of the anchor
// rectangle and the screen area (both global).
QRect popoverFrame(QSize size, const QRect &anchor, const QRect &screen, const PopoverPlacement &placement = {});

// Sizes the popover (a window) to what it asks for within the screen that
// holds the anchor, moves it where popoverFrame puts it, and shows it.
// anchorRect is in the anchor's coordinates; empty for the whole anchor.
void showPopover(QWidget &popover, const QWidget &anchor, const QRect &anchorRect = {},
                 PopoverEdge preferred = PopoverEdge::below, int gap = 0);

} // namespace TessaryShared
