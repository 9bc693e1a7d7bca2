// How an area of the main window takes its place: the window's frame makes
// every area once, with the window's context, after its slots exist. An area
// registers its commands and fills its slot in its constructor, and watches
// the models it shows itself.
#pragma once

#include <string>

class QWidget;

namespace Tessary {

// The places of the window that an area can fill.
enum class WindowSlot {
    sidebar,   // the left column
    browser,   // the middle column
    inspector, // the right column
    toolbar,   // above the columns
};

// What the window's frame offers its areas.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    // The window itself, for sheets and alerts.
    virtual QWidget &window() = 0;
    // Puts the widget into the slot, in place of what was there (which is
    // deleted); the frame owns it from then on.
    virtual void fillSlot(WindowSlot slot, QWidget *content) = 0;
    // The columns collapse and expand; the toolbar is always shown.
    virtual bool isSlotShown(WindowSlot slot) const = 0;
    virtual void showSlot(WindowSlot slot, bool shown) = 0;
};

class WindowArea {
public:
    virtual ~WindowArea() = default;
    // The window has been laid out (its frame and columns restored); runs once.
    virtual void windowDidAwake() {}
    // The window is up: it has been painted once, and what a start leaves
    // for later begins now, on a turn of the main loop of its own; runs once,
    // after windowDidAwake(). The frame alone starts that work.
    virtual void windowDidStart() {}
};

} // namespace Tessary
