// Where the display modes of the browsers take their place: the middle
// column offers it in the window's context, and the area of each display
// mode registers its browser there once, from its constructor. The column
// shows the browser of the navigation model's mode, one at a time.
#pragma once

#include "Tessary/browser/GlyphCollectionController.h"
#include "Tessary/browser/NavigationModel.h"

class QWidget;

namespace Tessary {

// The class of a display mode's browser, for the code that knows it (the
// frame, tests): the header of each browser names the class of its mode, so
// that the registry and the column need none of them.
template <DisplayMode Mode>
struct DisplayModeBrowser;

class DisplayModeRegistry {
public:
    virtual ~DisplayModeRegistry() = default;
    // The browser of the mode, as the column drives it, and its widget (the
    // same object), which the column takes and owns from then on. One browser
    // per mode: a second for the same mode is refused (std::logic_error).
    virtual void addDisplayMode(DisplayMode mode, GlyphCollectionController &browser, QWidget *widget) = 0;
};

} // namespace Tessary
