// How menu commands find who carries them out: the widget with the keyboard
// focus, then each of its parents, then the window's controller. Widgets
// that answer commands implement Responder; the first that performs the
// action ends the search.
#pragma once

#include <string_view>

class QWidget;

namespace Tessary {

class Responder {
public:
    virtual ~Responder() = default;
    // Performs the action and answers true, or answers false to pass it on.
    virtual bool tryToPerform(std::string_view action) = 0;
};

// Sends the action along the chain that starts at `first` (the focus widget
// when null) and ends with `last`; whether someone performed it.
bool sendAction(std::string_view action, QWidget *first = nullptr, Responder *last = nullptr);

} // namespace Tessary
