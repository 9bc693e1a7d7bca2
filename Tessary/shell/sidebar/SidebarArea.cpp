#include "Tessary/shell/sidebar/SidebarArea.h"

#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"

#include <tuple>

namespace Tessary {

SidebarArea::SidebarArea(WindowContext &context)
{
    WindowModels &models = context.models();
    sidebar_ = new GlyphCategoriesViewController(models.navigationModel, models.userSymbolCollectionsManager);
    sidebar_->setContext(&context);
    context.frame().fillSlot(WindowSlot::sidebar, sidebar_);

    // The context menu of the collections: its items say how many collections
    // they act on, which the sidebar counts itself.
    for (const auto &[name, title, counted] : {std::tuple{"duplicateCollections:", "Duplicate Collections", duplicateCollectionsTitle},
                                               std::tuple{"deleteCollections:", "Delete Collections", deleteCollectionsTitle}}) {
        Command command;
        command.name = name;
        command.title = title;
        command.countedTitle = counted;
        command.rule = [sidebar = sidebar_](const Command &self, ValidatedItem &item, const ValidationState &) {
            const std::size_t count = sidebar->targetedCollectionUUIDs().size();
            if (item.isMenuItem)
                item.title = localizedCount(*self.countedTitle, "menu item", count > 0 ? count : 1);
            return count > 0;
        };
        command.action = [sidebar = sidebar_, name = std::string(name)](const CommandSender &) {
            sidebar->tryToPerform(name);
        };
        context.commands().add(std::move(command));
    }
}

} // namespace Tessary
