/*
 * Supplies the inspector with an editor pane when exactly one derived symbol is selected. The
 * constructor registers makePane with the window context, and makePane answers null for other
 * selections.
 */
#include "Tessary/shell/componenteditor/ComponentEditorArea.h"

#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"

namespace Tessary {

using TessaryShared::Binding;
using TessaryShared::HaldenWeight;

ComponentEditorArea::ComponentEditorArea(WindowContext &context) : context_(context)
{
    // The maker calls back into this object, so the area has to exist for as long as the context
    // may ask for panes.
    context_.addInspectorPaneMaker([this](NavigationModel &navigationModel) { return makePane(navigationModel); });
}

ComponentEditorArea::~ComponentEditorArea() = default;

QWidget *ComponentEditorArea::makePane(NavigationModel &navigationModel)
{
    if (navigationModel.selectedKeys().size() != 1)
        return nullptr;
    const TskSymbolPtr symbol = navigationModel.selectedSymbol();
    if (auto derived = std::dynamic_pointer_cast<DerivedSymbol>(symbol)) {
        FontPickerModel &fontPicker = context_.fontPickerModel();
        RightSidebarModel &inspector = context_.inspectorModel();
        // The editor is created without a parent, so whoever receives the pane must take it over.
        // Its weight and guide bindings read and write the window's own models, which keeps the
        // editor in step with the font picker.
        auto *editor = new DerivedSymbolEditor(
            derived,
            Binding<HaldenWeight>::property(fontPicker, &FontPickerModel::selectedWeight,
                                            &FontPickerModel::setSelectedWeight),
            Binding<bool>::property(inspector, &RightSidebarModel::showLayoutGuides,
                                    &RightSidebarModel::setShowLayoutGuides));
        editor->setObjectName(QStringLiteral("componentEditor"));
        return editor;
    }
    return nullptr;
}

} // namespace Tessary
