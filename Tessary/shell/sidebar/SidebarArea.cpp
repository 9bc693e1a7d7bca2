#include "Tessary/shell/sidebar/SidebarArea.h"

#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"

namespace Tessary {

SidebarArea::SidebarArea(WindowContext &context)
{
    WindowModels &models = context.models();
    sidebar_ = new GlyphCategoriesViewController(models.navigationModel, models.userSymbolCollectionsManager);
    sidebar_->setContext(&context);
    context.frame().fillSlot(WindowSlot::sidebar, sidebar_);

    // The context menu of the collections: its items say how many collections
    // they act on, which the sidebar counts itself.
    for (Command &command : sidebar_->collectionCommands())
        context.commands().add(std::move(command));
}

} // namespace Tessary
