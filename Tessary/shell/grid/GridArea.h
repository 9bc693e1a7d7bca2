// The grid, the browsers' first display mode, as an area of the window: it
// makes the grid once with the window's context and registers it with the
// middle column, which shows it while the navigation model is in the grid
// mode. The grid follows the window's models itself.
#pragma once

#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <memory>

namespace Tessary {

class GlyphGridViewController;

class GridArea final : public WindowArea {
public:
    explicit GridArea(WindowContext &context);
    ~GridArea() override;

    GlyphGridViewController &grid() const { return *grid_; }

private:
    GlyphGridViewController *grid_ = nullptr;
    // The grid while no middle column took it (a context without one).
    std::unique_ptr<GlyphGridViewController> unregistered_;
};

} // namespace Tessary
