// The toolbar as an area of the window: its buttons are items of the
// window's commands, its search field and display-mode control follow the
// navigation model both ways. It carries the navigation commands: the
// search field, the variants of the selected symbol and back from them, the
// display mode, and widening the window for the search field.
#pragma once

#include "Tessary/shell/toolbar/MainToolbar.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <string>

namespace Tessary {

class ToolbarArea final : public WindowArea {
public:
    // The window is widened to at least this for its search field.
    static constexpr int searchFieldWindowWidth = 800;

    // Made after the areas whose commands its buttons send.
    explicit ToolbarArea(WindowContext &context);
    ~ToolbarArea() override;

    MainToolbar &toolbar() const { return *toolbar_; }
    // A new window's keyboard focus starts in the search field.
    void windowDidAwake() override;

    // The display-mode control or menu chose a tag; other tags than 0, 1
    // and 2 are ignored.
    void chooseDisplayMode(int tag);
    void focusSearchField();
    // Shows the variants of the one selected symbol (of its base for a variant).
    void focusSelectedSymbol();
    // Leaves the focused symbol's variants.
    void showAllSymbols();
    // Widens the window to at least searchFieldWindowWidth, inside its
    // screen's available area.
    void ensureSearchFieldIsVisible();

private:
    void registerCommands();
    // The search field, the display-mode control and the back item follow
    // the model; the toolbar's items are validated again.
    void update();

    WindowContext &context_;
    MainToolbar *toolbar_ = nullptr;
    Platform::LaterUpdate navigationUpdate_{[this] { update(); }};
};

} // namespace Tessary
