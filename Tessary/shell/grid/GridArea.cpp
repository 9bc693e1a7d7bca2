/*
 * Creates the grid once and gives it a single owner, the registry or unregistered_, while grid_
 * only points at it.
 */
#include "Tessary/shell/grid/GridArea.h"

#include "Tessary/browserviews/GlyphGridViewController.h"

namespace Tessary {

GridArea::GridArea(WindowContext &context) : grid_(new GlyphGridViewController(context))
{
    if (DisplayModeRegistry *modes = context.displayModes())
        modes->addDisplayMode(DisplayMode::grid, *grid_, grid_);
    else
        unregistered_.reset(grid_);
}

GridArea::~GridArea() = default;

} // namespace Tessary
