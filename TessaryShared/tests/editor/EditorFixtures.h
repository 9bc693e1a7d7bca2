// The editor tests' symbol and editing model. The symbol is a ring and a dot
// on all three masters at 100 points, advance 100: subpath 0 the outer square
// (10, -90)...(90, -10) clockwise, subpath 1 the inner square (30, -70)...
// (70, -30) counter-clockwise (the ring's hole), subpath 2 the dot
// (45, -55)...(55, -45). The model keeps the annotation and the selection,
// counts the annotation's writes and registers the inverse of each with its
// undo manager, as the application's annotation model does through its symbol.
#pragma once

#include "TessaryShared/drawmodel/AnnotationEditingModel.h"
#include "TessaryShared/editor/LayerEditorContext.h"

#include "TessaryShared/tests/drawguides/DrawGuideFixtures.h"
#include "TessaryShared/tests/drawmodel/EditedSymbol.h"

#include "platform/geometry/GkPath.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace TessaryShared::EditorFixtures {

inline Platform::GkPathPtr ringAndDot()
{
    Platform::GkMutablePathPtr path;
    path.moveTo(10, -90);
    path.lineTo(90, -90);
    path.lineTo(90, -10);
    path.lineTo(10, -10);
    path.close();
    path.moveTo(30, -70); // the hole, the other way round
    path.lineTo(30, -30);
    path.lineTo(70, -30);
    path.lineTo(70, -70);
    path.close();
    path.moveTo(45, -55);
    path.lineTo(55, -55);
    path.lineTo(55, -45);
    path.lineTo(45, -45);
    path.close();
    return path.snapshot();
}

// A line there and back: a subpath without area.
inline Platform::GkPathPtr flatPath()
{
    Platform::GkMutablePathPtr flat;
    flat.moveTo(10, -50);
    flat.lineTo(90, -50);
    flat.close();
    return flat.snapshot();
}

class FixtureModel final : public AnnotationEditingModel,
                           public Platform::ObservableObject,
                           public std::enable_shared_from_this<FixtureModel> {
public:
    static std::shared_ptr<FixtureModel> make(UnifiedSymbolAnnotation annotation = {},
                                              Platform::GkPathPtr path = ringAndDot())
    {
        auto model = std::shared_ptr<FixtureModel>(new FixtureModel(std::move(annotation), std::move(path)));
        model->undo.setGroupsByEvent(false); // every explicit group (or lone write) is one step
        return model;
    }

    std::shared_ptr<const RenderableSymbol> annotatedSymbol() const override { return symbol; }
    UnifiedSymbolAnnotation editedAnnotation() const override { return symbol->annotation(); }
    void setEditedAnnotation(UnifiedSymbolAnnotation annotation) override
    {
        objectWillChange().send();
        UnifiedSymbolAnnotation before = symbol->annotation();
        symbol->setAnnotation(std::move(annotation));
        undo.registerUndo(shared_from_this(), [before](FixtureModel &model) { model.setEditedAnnotation(before); });
    }
    AnnotationSelectionSet editedSelection() const override { return selection; }
    void setEditedSelection(AnnotationSelectionSet value) override
    {
        objectWillChange().send();
        selection = std::move(value);
    }
    const Platform::Subject<> &editingChanges() const override { return objectWillChange(); }
    Platform::UndoManager *editingUndoManager() const override { return &undo; }
    std::string editingSessionID() const override { return "5F1C8E2A-0000-4000-8000-000000000001-unified"; }

    UnifiedLayerTree tree() const { return symbol->annotation().layerTree; }
    void setTree(UnifiedLayerTree tree)
    {
        UnifiedSymbolAnnotation a = symbol->annotation();
        a.layerTree = std::move(tree);
        symbol->setAnnotation(std::move(a));
    }
    int writes() const { return symbol->writes; }

    std::shared_ptr<DrawModelTesting::EditedSymbol> symbol;
    AnnotationSelectionSet selection;
    mutable Platform::UndoManager undo;

private:
    FixtureModel(UnifiedSymbolAnnotation annotation, Platform::GkPathPtr path)
        : symbol(std::make_shared<DrawModelTesting::EditedSymbol>(DrawModelTesting::masterOutlines({path, path, path}, 100),
                                                                  std::move(annotation)))
    {
    }
};

// Names new nodes "N1", "N2", ... while it lives.
struct CountingIDs {
    int next = 0;
    LayerTreeIDSource::Scope scope{[this] { return "N" + std::to_string(++next); }};
};

// A tree of layers under the root, named by the given ids, each with the subpaths.
inline UnifiedLayerTree layersTree(const std::vector<std::pair<std::string, SubpathIndexSet>> &layers)
{
    UnifiedLayerTree tree;
    std::vector<std::string> ids;
    for (const auto &[id, subpaths] : layers) {
        tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), subpaths), id);
        ids.push_back(id);
    }
    tree.tree.setChildren(ids, tree.rootID());
    return tree;
}

inline std::vector<std::string> childrenOf(const UnifiedLayerTree &tree, const std::string &id = "root")
{
    return tree.tree.children(id).value_or(std::vector<std::string>{});
}

inline UnifiedAnnotationHandler handler(UnifiedAnnotationHandler::ControlsMode mode =
                                            UnifiedAnnotationHandler::ControlsMode::multicolor,
                                        bool advanced = true)
{
    return UnifiedAnnotationHandler(mode, {ColorName::tintColor, ColorName::systemRedColor, ColorName::systemBlueColor},
                                    nullptr, advanced);
}

// Runs the work posted for later turns of the main loop (widgets re-read then).
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace TessaryShared::EditorFixtures
