// The layer list of the ring-and-dot symbol as a person sees it in the
// inspector: a shape group of the disc with the hole erased, the dot's layer
// (selected) and a group. Saved as a PNG in build/screenshots for review, and
// probed where the selected row's thumbnail fills the dot.
#include "TessaryShared/editor/AnnotationList.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"
#include "TessaryShared/tests/editor/screenshot/ScreenshotApplication.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::EditorFixtures;

UnifiedSymbolAnnotation ringDotAndGroup()
{
    UnifiedSymbolAnnotation annotation;
    UnifiedLayerTree &tree = annotation.layerTree;
    UnifiedLayerInfo eraser = UnifiedLayerInfo::defaultValue();
    eraser.shapeGroupBehavior = UnifiedLayerInfo::MonochromeMode::erase;
    tree.tree.setContent(ShapeGroup<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue()), "ring");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), {0}), "disc");
    tree.tree.setContent(Layer<UnifiedLayerInfo>(eraser, {1}), "hole");
    tree.tree.setChildren({"disc", "hole"}, "ring");
    UnifiedLayerInfo dot = UnifiedLayerInfo::defaultValue();
    dot.multicolor = UnifiedLayerInfo::MulticolorInfo(ColorName::systemRedColor, Percentage(0.5f));
    tree.tree.setContent(Layer<UnifiedLayerInfo>(dot, {2}), "dot");
    tree.tree.setContent(LayerGroup{"Details", true}, "group");
    tree.tree.setChildren({"ring", "dot", "group"}, "root");
    return annotation;
}

TEST(LayerListScreenshot, ShapeGroupLayerAndGroupRows)
{
    EditorScreenshots::application();
    auto model = FixtureModel::make(ringDotAndGroup());
    model->setEditedSelection({AnnotationSelection::layer("dot")});
    AnnotationListOptions options;
    options.showVariableRenderingControls = true;
    AnnotationList list(*model, handler(), options);
    list.resize(440, 420);
    list.show();
    list.outline()->itemFor("ring")->setExpanded(true);
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();

    const std::filesystem::path folder = TESSARY_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const QImage shot = list.grab().toImage();
    shot.save(QString::fromStdString((folder / "layer-list.png").string()));

    auto *row = dynamic_cast<LayerOutlineCell *>(list.outline()->rowFor(list.outline()->itemFor("dot")));
    ASSERT_NE(row, nullptr);
    const QImage thumbnail = row->thumbnail()->image();
    ASSERT_FALSE(thumbnail.isNull());
    const QPoint centre(thumbnail.width() / 2, thumbnail.height() / 2);
    EXPECT_EQ(thumbnail.pixelColor(centre), thumbnailHighlightColor(true, row->palette()))
        << "the selected row fills the dot in the selected text colour";
}

} // namespace
