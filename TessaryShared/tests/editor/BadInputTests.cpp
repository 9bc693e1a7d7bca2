// Annotations as a hand-edited package may hold them: very deep nesting, very
// many layers, very long names, paths without area. The list opens them, the
// edits work on them, and nothing stores a NaN.
#include "TessaryShared/editor/AnnotationList.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>

namespace TessaryShared {
namespace {

// Loads the list and its editing contexts with extreme annotations and checks that edits still
// land on the right nodes. The builders produce a deep chain of groups or a long flat row of
// layers, and a FixtureModel carries them into an AnnotationList. Most edits go through a
// LayerEditorContext or a direct call on the list instead of simulated clicks, then the model's
// tree is read back. The installer below must run before a test creates a widget.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace EditorFixtures;
using Sel = AnnotationSelection;

// Groups nested `depth` deep with one layer at the bottom.
UnifiedSymbolAnnotation deeplyNested(int depth)
{
    UnifiedSymbolAnnotation annotation;
    // Moves down by one group per turn, so G0 is outermost and, at depth 1000, G999 innermost.
    // With depth 0 the layer hangs directly from the root.
    std::string parent = "root";
    for (int i = 0; i < depth; ++i) {
        const std::string id = "G" + std::to_string(i);
        annotation.layerTree.tree.setContent(LayerGroup{"Level", false}, id);
        annotation.layerTree.tree.setChildren({id}, parent);
        parent = id;
    }
    annotation.layerTree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {0, 1, 2}), "L");
    annotation.layerTree.tree.setChildren({"L"}, parent);
    return annotation;
}

UnifiedSymbolAnnotation manyLayers(int count)
{
    std::vector<std::pair<std::string, SubpathIndexSet>> layers;
    // Subpaths repeat in the cycle 0, 1, 2, so beyond three layers several share one: L0, L3 and
    // L9999 all hold subpath 0.
    for (int i = 0; i < count; ++i)
        layers.push_back({"L" + std::to_string(i), {SubpathIndex(i % 3)}});
    UnifiedSymbolAnnotation annotation;
    annotation.layerTree = layersTree(layers);
    return annotation;
}

TEST(BadInput, ThousandLevelsOfNesting)
{
    auto model = FixtureModel::make(deeplyNested(1000));
    AnnotationList list(*model, handler(), {});
    list.resize(400, 600);
    ASSERT_NE(list.outline()->itemFor("L"), nullptr);

    model->setEditedSelection({Sel::layer("L")});
    settle();
    LayerEditorContext context{EditorBindings::of(*model).layerTree, EditorBindings::of(*model).selection, "L"};
    // The answer depends on the layer's ancestors, here a thousand plain groups and no shape
    // group.
    EXPECT_FALSE(context.isInsideShapeGroup());
    context.field(&UnifiedLayerInfo::canRotate).set(true);
    EXPECT_TRUE(infoOfNode(model->tree(), "L").canRotate);

    list.makeNewGroup();
    // The id comes from the list because no counting source is in scope. L's direct parent must be
    // the new group, not one further up.
    EXPECT_EQ(model->tree().tree.parent("L"), *list.lastCreatedGroupID()) << "wrapped at the bottom of the nesting";
    // Asked of the outermost group, so the subpaths must be collected through the full depth down
    // to L.
    EXPECT_EQ(subpathIndicesOfSelection(model->tree(), {Sel::group("G0")}), (SubpathIndexSet{0, 1, 2}));
}

TEST(BadInput, TenThousandLayers)
{
    auto model = FixtureModel::make(manyLayers(10'000));
    AnnotationList list(*model, handler(), {});
    list.resize(400, 600);
    EXPECT_EQ(list.outline()->topLevelItemCount(), 10'000);

    model->setEditedSelection({Sel::layer("L9999"), Sel::layer("L5000")});
    settle();
    LayerEditorContext context{EditorBindings::of(*model).layerTree, EditorBindings::of(*model).selection, "L5000"};
    // L5000 is in the selection, so its context writes to L9999 as well, while the unselected L0
    // keeps 1.0.
    context.opacity().set(0.25);
    EXPECT_FLOAT_EQ(infoOfNode(model->tree(), "L9999").multicolor->opacity.floatValue, 0.25f);
    EXPECT_FLOAT_EQ(infoOfNode(model->tree(), "L0").multicolor->opacity.floatValue, 1.0f);

    list.reverseLayerOrder();
    EXPECT_EQ(childrenOf(model->tree()).front(), "L0") << "a gap between the two: nothing reversed";
    // With an empty selection the reversal covers all children of the root, so L9999 comes to the
    // front where L0 was.
    model->setEditedSelection({});
    settle();
    list.reverseLayerOrder();
    EXPECT_EQ(childrenOf(model->tree()).front(), "L9999");
}

TEST(BadInput, LongNamesAndTags)
{
    // Below the 32,767 characters a QLineEdit accepts by default, so the field can show the name
    // uncut.
    const std::string name(10'000, 'W');
    UnifiedSymbolAnnotation annotation = manyLayers(2);
    annotation.layerTree.tree.setContent(LayerGroup{name, true}, "G");
    annotation.layerTree.tree.setChildren({"L0", "L1", "G"}, "root");
    UnifiedLayerInfo info = UnifiedLayerInfo::defaultValue();
    info.tags = {name};
    setInfoOfNode(annotation.layerTree, info, "L0");
    auto model = FixtureModel::make(annotation);
    AnnotationList list(*model, handler(), {});
    list.resize(400, 600);
    auto *group = dynamic_cast<GroupRow *>(list.outline()->rowFor(list.outline()->itemFor("G")));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->nameField()->text().size(), 10'000);
    LayerEditorContext context{EditorBindings::of(*model).layerTree, EditorBindings::of(*model).selection, "L0"};
    ManualLayerTagView tags(context);
    // The new tag is appended, and the long one before it must be kept in full.
    tags.addButton()->click();
    EXPECT_EQ(infoOfNode(model->tree(), "L0").tags, (std::vector<std::string>{name, "New Tag"}));
}

TEST(BadInput, NoNaNReachesTheAnnotation)
{
    auto model = FixtureModel::make(manyLayers(1));
    LayerEditorContext context{EditorBindings::of(*model).layerTree, EditorBindings::of(*model).selection, "L0"};
    // The opacity is 1.0 before the loop and must still read 1.0 after each value; even negative
    // infinity does not end as 0.
    for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        context.opacity().set(bad);
        const float stored = infoOfNode(model->tree(), "L0").multicolor->opacity.floatValue;
        EXPECT_TRUE(std::isfinite(stored));
        EXPECT_FLOAT_EQ(stored, 1.0f);
    }
    context.opacity().set(7);
    EXPECT_FLOAT_EQ(infoOfNode(model->tree(), "L0").multicolor->opacity.floatValue, 1.0f) << "clamped to 100 %";
}

TEST(BadInput, FlatAndEmptySymbolsOpenAndReset)
{
    // The layers name subpaths 0, 1 and 2, yet the flat path has one subpath and the empty path
    // none, so the indices point past what the symbol offers. Opening, showing and resetting must
    // simply complete.
    for (const Platform::GkPathPtr &path : {flatPath(), Platform::GkMutablePathPtr().snapshot()}) {
        auto model = FixtureModel::make(manyLayers(3), path);
        AnnotationList list(*model, handler(), {});
        list.resize(400, 400);
        list.show();
        settle();
        list.resetLayerTree();
        list.hide();
    }
    // A symbol whose advance and cap height are zero cannot centre an anchor.
    const SymbolPath zero(SymbolRenderingMetrics{}, ringAndDot().get(), 0, 0);
    EXPECT_EQ(centeredRotationAnchor(zero, {0}), std::nullopt);
}

} // namespace
} // namespace TessaryShared
