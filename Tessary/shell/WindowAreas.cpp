// Every area of the main window. A new area is one line here (and one in
// Tessary/CMakeLists.txt): see "Adding an area" in docs/architecture.md.
#include "Tessary/shell/WindowController.h"

#include "Tessary/shell/sidebar/SidebarArea.h"
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/shell/clipboard/ClipboardArea.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/componenteditor/ComponentEditorArea.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "Tessary/shell/gallery/GalleryArea.h"
#include "Tessary/shell/grid/GridArea.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/list/ListArea.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/templatesheets/TemplateSheetsArea.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"

namespace Tessary {

std::vector<std::unique_ptr<WindowArea>> makeWindowAreas(WindowContext &context)
{
    std::vector<std::unique_ptr<WindowArea>> areas;
    // First: the display modes, whose browsers the middle column shows and
    // the other areas' commands act on.
    areas.push_back(std::make_unique<GridArea>(context));
    areas.push_back(std::make_unique<ListArea>(context));
    areas.push_back(std::make_unique<GalleryArea>(context));
    areas.push_back(std::make_unique<SidebarArea>(context));
    areas.push_back(std::make_unique<InspectorArea>(context));
    areas.push_back(std::make_unique<AnnotationArea>(context));
    areas.push_back(std::make_unique<ClipboardArea>(context));
    areas.push_back(std::make_unique<ImportArea>(context));
    areas.push_back(std::make_unique<CollectionsArea>(context));
    areas.push_back(std::make_unique<FontCheckArea>(context));
    areas.push_back(std::make_unique<ComponentEditorArea>(context));
    areas.push_back(std::make_unique<TemplateSheetsArea>(context));
    // Last: its buttons are items of the other areas' commands.
    areas.push_back(std::make_unique<ToolbarArea>(context));
    return areas;
}

} // namespace Tessary
