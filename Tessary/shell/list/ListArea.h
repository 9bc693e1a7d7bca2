// The list, the browsers' second display mode, as an area of the window: it
// makes the list once with the window's context and registers it with the
// middle column, which shows it while the navigation model is in the list
// mode. The list follows the window's models itself, and builds no rows
// until it is first shown.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <memory>

namespace Tessary {

class GlyphListViewController;

class ListArea final : public WindowArea {
public:
    explicit ListArea(WindowContext &context);
    ~ListArea() override;

    GlyphListViewController &list() const { return *list_; }

private:
    GlyphListViewController *list_ = nullptr;
    // The list while no middle column took it (a context without one).
    std::unique_ptr<GlyphListViewController> unregistered_;
};

} // namespace Tessary
