// The layer list's pane as an area of a window, without the rest of the
// window: what the pane maker makes for a selection, the rows' controls as
// the inspector's rendering mode sets them, and the error of a symbol whose
// design variants do not match.
#include "Tessary/shell/annotation/AnnotationArea.h"
#include "Tessary/tests/app-symbols/CustomSymbolFixture.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "TessaryShared/editor/AnnotationList.h"
#include "TessaryShared/views/ColorNamePicker.h"
#include "TessaryShared/views/LayerModePickers.h"
#include "TessaryShared/views/OverlayMenuSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <memory>
#include <string>

namespace {

using namespace Tessary;
using AppTestSupport::pumpEvents;
using RenderingMode = TessaryShared::RenderingModel::Mode;

// The tests share the models inside the harness: select() changes the navigation,
// paneForSelection() then hands that navigation to the area's pane maker. So a test selects first
// and builds afterwards. The pane belongs to the test, and the list and outline pointers are
// borrowed from it, so it must outlive them.
class AnnotationAreaTest : public AppTestSupport::AreaTest<AnnotationArea> {
protected:
    std::shared_ptr<DrawnSymbol> makeDrawn(const std::string &name, const std::string &svg)
    {
        CustomSymbolManager &library = harness->context->customSymbols();
        // The new symbol is looked up again by what makeNewDrawnSymbol returns. The first nullopt
        // stands where an annotation could be passed, so the symbol starts with no layers of its
        // own. The cast gives null if the lookup finds no drawn symbol.
        return std::dynamic_pointer_cast<DrawnSymbol>(
            library.symbol(library.makeNewDrawnSymbol(name, std::nullopt, svg, true, std::nullopt)));
    }
    void select(const TskSymbolPtr &symbol, const SidebarSelection &sidebar)
    {
        // The symbols are set after the sidebar, so the selection that stands when the events run
        // is the one given here, whatever a change of section does to it.
        harness->navigation().setSidebarSelection(sidebar);
        harness->navigation().setSelectedSymbols({symbol});
        pumpEvents();
    }
    // What the inspector would show below its tabs.
    std::unique_ptr<QWidget> paneForSelection()
    {
        const auto &makers = harness->context->inspectorPaneMakers();
        // Null has two meanings here: no maker is registered, or the maker declined the selection.
        // Only the first maker is asked.
        return std::unique_ptr<QWidget>(makers.empty() ? nullptr : makers.front()(harness->navigation()));
    }
};

TEST_F(AnnotationAreaTest, ADrawnSymbolGetsAPaneASystemSymbolNone)
{
    // With exactly one maker registered, the null pane expected for the system symbol below can
    // only mean that the maker declined it.
    ASSERT_EQ(harness->context->inspectorPaneMakers().size(), 1u);
    select(harness->named("trash"), SidebarSelection::allSystemSymbols());
    EXPECT_EQ(paneForSelection(), nullptr);

    const auto symbol = makeDrawn("ring", CustomSymbolFixture::ringAndDotTemplate());
    select(symbol, SidebarSelection::allCustomSymbols());
    const std::unique_ptr<QWidget> pane = paneForSelection();
    // Casting a null pane gives null as well, so the one assertion below covers both a missing
    // pane and one of another type.
    auto *annotation = dynamic_cast<AnnotationPane *>(pane.get());
    ASSERT_NE(annotation, nullptr);
    ASSERT_NE(annotation->list(), nullptr);
    EXPECT_EQ(annotation->list()->errorPanel(), nullptr);
    EXPECT_EQ(annotation->list()->outline()->topLevelItemCount(), 1) << "one layer of all three subpaths";
    // The model's edited annotation holds the default layer with subpaths 0, 1 and 2, while the
    // symbol's own annotation, checked last, still has none. Building a pane must not write to the
    // symbol.
    const auto shown = annotation->model()->editedAnnotation().layerTree.layerSet().layers;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().subpathIndices, (TessaryShared::SubpathIndexSet{0, 1, 2}));
    EXPECT_TRUE(symbol->unifiedAnnotation().layerTree.layerSet().layers.empty()) << "shown, not written";
}

TEST_F(AnnotationAreaTest, TheRowsShowThePickerOfTheInspectorsRenderingMode)
{
    select(makeDrawn("ring", CustomSymbolFixture::ringAndDotTemplate()), SidebarSelection::allCustomSymbols());
    const std::unique_ptr<QWidget> pane = paneForSelection();
    auto &annotation = dynamic_cast<AnnotationPane &>(*pane);
    // The row is looked up afresh for each mode, so no row or form pointer is kept across a change
    // that may replace it. A row that is no layer cell gives null.
    const auto firstForm = [&] {
        TessaryShared::AnnotationOutlineViewController &outline = *annotation.list()->outline();
        auto *row = dynamic_cast<TessaryShared::LayerOutlineCell *>(outline.rowFor(outline.topLevelItem(0)));
        return row ? row->form() : nullptr;
    };
    struct Case {
        RenderingMode mode;
        const char *picker;
    };
    for (const Case &test : {Case{RenderingMode::hierarchical, "hierarchical"}, Case{RenderingMode::multicolor, "colour"},
                             Case{RenderingMode::monochrome, "monochrome"}}) {
        SCOPED_TRACE(test.picker);
        // The model is copied, changed in its mode alone and set back whole, which leaves its
        // other settings as they were.
        TessaryShared::RenderingModel rendering = harness->context->inspectorModel().renderingModel();
        rendering.mode = test.mode;
        harness->context->inspectorModel().setRenderingModel(rendering);
        pumpEvents();
        TessaryShared::LayerForm *form = firstForm();
        ASSERT_NE(form, nullptr);
        // Each picker must be there in its own mode and absent in the other two. For multicolor
        // both casts must give null and colorPicker() must not; for hierarchical only the first
        // cast succeeds and colorPicker() is null.
        const bool hierarchical = dynamic_cast<TessaryShared::HierarchicalPicker *>(form->modePicker());
        const bool monochrome = dynamic_cast<TessaryShared::MonochromePicker *>(form->modePicker());
        EXPECT_EQ(hierarchical, test.mode == RenderingMode::hierarchical);
        EXPECT_EQ(monochrome, test.mode == RenderingMode::monochrome);
        EXPECT_EQ(form->colorPicker() != nullptr, test.mode == RenderingMode::multicolor);
    }
}

TEST_F(AnnotationAreaTest, ASymbolWhoseVariantsDifferShowsTheErrorInPlaceOfTheLayers)
{
    // The black master lacks the dot.
    std::string svg = CustomSymbolFixture::ringAndDotTemplate();
    const std::string dot = "<rect x=\"129\" y=\"655\" width=\"12\" height=\"12\"/>";
    // Only the last occurrence goes, so the other variants keep their dot and the subpath counts
    // differ. Should the template no longer contain this exact text, rfind returns npos and erase
    // throws, so the test fails rather than running on an unchanged symbol.
    svg.erase(svg.rfind(dot), dot.size());
    select(makeDrawn("odd", svg), SidebarSelection::allCustomSymbols());
    const std::unique_ptr<QWidget> pane = paneForSelection();
    auto &annotation = dynamic_cast<AnnotationPane &>(*pane);
    ASSERT_NE(annotation.list(), nullptr);
    // The list itself is still made for such a symbol; the panel within it carries the error. For
    // a matching symbol errorPanel() is null, as the first test checks.
    ASSERT_NE(annotation.list()->errorPanel(), nullptr);
    EXPECT_EQ(annotation.list()->errorDescription()->text(), "Incompatible Variants");
}

// The outline's menu offers the draw-guide and rotation-anchor commands of the
// animation the inspector plays, at the weight the font picker shows.
TEST_F(AnnotationAreaTest, TheLayerMenuFollowsTheInspectorsAnimationAndTheWeight)
{
    using Preset = TessaryShared::AnimatingModel::Preset;
    using TessaryShared::HaldenWeight;
    const auto symbol = makeDrawn("ring", CustomSymbolFixture::ringAndDotTemplate());
    select(symbol, SidebarSelection::allCustomSymbols());
    const std::unique_ptr<QWidget> pane = paneForSelection();
    auto *annotation = dynamic_cast<AnnotationPane *>(pane.get());
    ASSERT_TRUE(annotation && annotation->list());
    const std::string layerID =
        TessaryShared::layerIDContainingSubpath(symbol->unifiedAnnotation().layerTree, TessaryShared::SubpathIndex(0)).value_or("");
    annotation->model()->setUnifiedSelection({TessaryShared::AnnotationSelection::layer(layerID)});
    pumpEvents();

    // The commands are recognised in the menu by their titles, taken from the shared functions so
    // that the test holds no wording of its own.
    const QString guides = QString::fromStdString(TessaryShared::OverlayMenuTitles::deleteGuidePoints());
    const QString anchor = QString::fromStdString(TessaryShared::OverlayMenuTitles::centerRotationAnchorOnLayer());
    struct Case {
        Preset preset;
        HaldenWeight weight;
        bool offersGuides;
        bool offersAnchor;
    };
    // The two rotate cases differ only in weight: black offers the anchor and medium does not, so
    // the preset alone does not decide. The appear and drawOn cases share the regular weight, so
    // there the preset makes the difference for the guides.
    for (const Case &c : {Case{Preset::appear, HaldenWeight::regular, false, false},
                          Case{Preset::drawOn, HaldenWeight::regular, true, false},
                          Case{Preset::drawOff, HaldenWeight::medium, false, false},
                          Case{Preset::rotate, HaldenWeight::black, false, true},
                          Case{Preset::rotate, HaldenWeight::medium, false, false}}) {
        TessaryShared::AnimatingModel animating = harness->context->inspectorModel().animatingModel();
        animating.setPreset(c.preset);
        harness->context->inspectorModel().setAnimatingModel(animating);
        // The preset and the weight live in separate models. Both are set before the events run,
        // so the menu is asked for only once the pair is complete.
        harness->context->fontPickerModel().setSelectedWeight(c.weight);
        pumpEvents();
        TessaryShared::AnnotationOutlineViewController &outline = *annotation->list()->outline();
        // The menu is requested again in each round, because its commands depend on the preset and
        // weight just set.
        QMenu *menu = outline.contextMenuFor(outline.itemFor(layerID)); // the outline keeps it
        ASSERT_TRUE(menu);
        QStringList titles;
        for (const QAction *action : menu->actions())
            titles << action->text();
        const std::string name = std::to_string(int(c.preset)) + " at " + c.weight.displayName();
        // Comparing with the expected flag checks absence as strictly as presence: a command
        // offered in the wrong case fails too.
        EXPECT_EQ(titles.contains(guides), c.offersGuides) << name;
        EXPECT_EQ(titles.contains(anchor), c.offersAnchor) << name;
    }
}

} // namespace
