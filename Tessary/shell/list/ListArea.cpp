/*
 * Builds the list and registers it under the list mode, or keeps it in unregistered_ when the
 * context has no registry.
 */
#include "Tessary/shell/list/ListArea.h"

#include "Tessary/shell/list/GlyphListViewController.h"

namespace Tessary {

ListArea::ListArea(WindowContext &context) : list_(new GlyphListViewController(context))
{
    if (DisplayModeRegistry *modes = context.displayModes())
        modes->addDisplayMode(DisplayMode::list, *list_, list_);
    else
        unregistered_.reset(list_);
}

ListArea::~ListArea() = default;

} // namespace Tessary
