// The drawn-symbol editing canvas: what shows per preset, layer mode, weight
// and selection (the overlays' menu, the weight previews, the draw-guide
// editing and the canvas settings), its metrics, and its session.
#include "TessaryShared/editor/EditingCanvas.h"

#include "TessaryShared/tests/editor/canvas/CanvasFixtures.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace TessaryShared {
namespace {

// The initializer is run for its effect, and the value is not read. Qt needs an application object
// before the first widget is made, and a namespace-scope constant is set up ahead of the test
// bodies.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace CanvasFixtures;
using Preset = AnimatingModel::Preset;
using LayerMode = SymbolAnimationLayerMode;

// Checks the three flags as a plain function of state and selection, with no canvas widget made.
// Neighbouring rows differ in few inputs, so a failing row points at the input that matters.
TEST(EditingCanvas, MenuAndPreviewsPerPresetModeAndWeight)
{
    struct Case {
        const char *name;
        Preset preset;
        LayerMode mode;
        HaldenWeight weight;
        // Whether the masters interpolate. The draw off row has it false and expects no previews
        // although draw-guide editing is on, so the two flags do not simply follow each other.
        bool interpolates;
        bool selected;
        bool menu;
        bool previews;
        bool drawEditing;
    };
    // The first two rows differ in weight alone: going from regular to medium drops the menu and
    // keeps the previews. The third changes the layer mode of the first and loses both. The two
    // draw on rows differ in the selection alone, which turns on previews and draw-guide editing
    // together.
    const std::vector<Case> cases{
        {"rotate by layer, regular", Preset::rotate, LayerMode::byLayer, HaldenWeight::regular, true, false, true, true,
         false},
        {"rotate by layer, medium", Preset::rotate, LayerMode::byLayer, HaldenWeight::medium, true, false, false, true,
         false},
        {"rotate, whole symbol", Preset::rotate, LayerMode::wholeSymbol, HaldenWeight::regular, true, false, false,
         false, false},
        {"draw on, nothing selected", Preset::drawOn, LayerMode::byLayer, HaldenWeight::regular, true, false, false,
         false, false},
        {"draw on, a layer selected", Preset::drawOn, LayerMode::byLayer, HaldenWeight::regular, true, true, false,
         true, true},
        {"draw off, masters that do not interpolate", Preset::drawOff, LayerMode::byLayer, HaldenWeight::black, false,
         true, false, false, true},
        {"bounce", Preset::bounce, LayerMode::byLayer, HaldenWeight::regular, true, true, false, false, false},
    };
    for (const Case &c : cases) {
        EditingCanvasState state;
        state.preset = c.preset;
        state.layerMode = c.mode;
        state.selectedWeight = c.weight;
        state.mastersInterpolate = c.interpolates;
        const AnnotationSelectionSet selection =
            c.selected ? AnnotationSelectionSet{Sel::layer("A")} : AnnotationSelectionSet{};
        const EditingCanvasFlags flags = editingCanvasFlags(state, selection);
        EXPECT_EQ(flags.showsOverlayMenu, c.menu) << c.name;
        EXPECT_EQ(flags.showsWeightPreviews, c.previews) << c.name;
        EXPECT_EQ(flags.isDrawGuideEditing, c.drawEditing) << c.name;
    }
}

// Tries the tie and animation switches together under one preset, then the rotation anchors by
// themselves.
TEST(EditingCanvas, CanvasSettingsFollowTheOverlays)
{
    struct Case {
        const char *name;
        // Three states: unset, false and true. The first two rows show that unset and false both
        // let the guides appear while a tie is being added.
        std::optional<bool> animating;
        bool addingTies;
        AnnotationSelectionSet selection;
        bool guides, hideWires, forceFocus;
    };
    // Forced focus needs a selection made of subpaths alone: two subpaths keep it, and adding
    // layer B loses it while the guides stay. Animating outranks adding a tie, so that row hides
    // the wireframe and shows no guides even though addingTies is true.
    const std::vector<Case> cases{
        {"adding a tie on a subpath", std::nullopt, true, {Sel::subpath("A", 0)}, true, false, true},
        {"adding a tie, not animating", false, true, {Sel::subpath("A", 0), Sel::subpath("B", 1)}, true, false, true},
        {"adding a tie on a layer", std::nullopt, true, {Sel::subpath("A", 0), Sel::layer("B")}, true, false, false},
        {"animating", true, true, {Sel::subpath("A", 0)}, false, true, false},
        {"not adding", false, false, {Sel::subpath("A", 0)}, false, false, false},
    };
    for (const Case &c : cases) {
        EditingCanvasState state;
        state.preset = Preset::drawOn;
        state.isAnimating = c.animating;
        state.isAddingDrawTies = c.addingTies;
        state.shouldAnimateInLayoutGuides = true;
        const AnnotationCanvasSettings settings = editingCanvasFlags(state, c.selection).canvasSettings;
        EXPECT_EQ(settings.showLayoutGuides, c.guides) << c.name;
        EXPECT_EQ(settings.hideWireframePaths, c.hideWires) << c.name;
        EXPECT_EQ(settings.forceFocusSelectedSubpath, c.forceFocus) << c.name;
        // These two are the same in every row. Animating in the guides follows the state field set
        // above, whatever the other switches say.
        EXPECT_FALSE(settings.showAutoVectorPaths) << c.name;
        EXPECT_TRUE(settings.animateInLayoutGuides) << c.name;
    }
    // Rotation anchors bring up the guides on their own, with no tie being added and nothing
    // selected.
    EditingCanvasState anchors;
    anchors.preset = Preset::rotate;
    anchors.showRotationAnchors = true;
    EXPECT_TRUE(editingCanvasFlags(anchors, {}).canvasSettings.showLayoutGuides);
}

TEST(EditingCanvas, TheSymbolFillsThreeQuartersOfTheSmallerSide)
{
    // The smaller side is 300, and three quarters of it is 225; the width of 400 plays no part.
    const SymbolRenderingMetrics metrics = editingCanvasMetrics(HaldenWeight::black, QSizeF(400, 300));
    EXPECT_EQ(metrics, SymbolRenderingMetrics(HaldenWeight::black, 225, HaldenScale::small));
    // A side of zero or less gives size 0 and not a negative one: −5 would otherwise come to
    // −3.75.
    EXPECT_EQ(editingCanvasMetrics(HaldenWeight::regular, QSizeF(0, 300)).pointSize, 0);
    EXPECT_EQ(editingCanvasMetrics(HaldenWeight::regular, QSizeF(-5, 300)).pointSize, 0);
}

// Follows one canvas through a change of state and a change of selection, to show that the widgets
// in its slots appear and hide with the flags.
TEST(EditingCanvas, SlotsShowAsTheFlagsSay)
{
    auto model = FixtureModel::make(fourLayers(), fiveSquares());
    EditingCanvas canvas(*model, handler());
    canvas.resize(400, 300);
    canvas.show();
    auto *overlay = new QLabel("overlay");
    auto *menu = new QLabel("menu");
    auto *previews = new QLabel("previews");
    canvas.setOverlay(overlay);
    canvas.setOverlayMenu(menu);
    canvas.setWeightPreviews(previews);
    settle();
    EXPECT_EQ(canvas.sessionID(), model->editingSessionID());
    // The same 400 by 300 gives 225 here, so the canvas's own size has reached the inner
    // annotation canvas.
    EXPECT_EQ(canvas.annotationCanvas()->metrics().pointSize, 225);
    EXPECT_EQ(overlay->geometry(), canvas.rect());
    // No state has been set yet, and the default one shows neither slot.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(previews->isVisible());

    EditingCanvasState state;
    // Preset and interpolation are the two fields set; the defaults of the others are enough for
    // both the menu and the previews to show.
    state.preset = Preset::rotate;
    state.mastersInterpolate = true;
    canvas.setState(state);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry().topRight(), canvas.rect().topRight()) << "the top trailing corner";
    EXPECT_TRUE(previews->isVisible());
    EXPECT_EQ(previews->geometry().bottom(), canvas.rect().bottom());
    // Centres are whole pixels, so an odd and an even width can differ by one after rounding;
    // hence the tolerance of 1.
    EXPECT_NEAR(previews->geometry().center().x(), canvas.rect().center().x(), 1) << "centred along the bottom";

    state.preset = Preset::drawOn;
    canvas.setState(state);
    EXPECT_FALSE(previews->isVisible());
    // The selection changes in the model and setState is not called again, so the canvas has to
    // pick it up from the model by itself.
    model->setEditedSelection({Sel::layer("A")});
    settle();
    EXPECT_TRUE(previews->isVisible()) << "selecting a layer turns draw-guide editing on";
    EXPECT_TRUE(canvas.flags().isDrawGuideEditing);

    // Null empties the slot, and the getter then reports null.
    canvas.setWeightPreviews(nullptr);
    EXPECT_EQ(canvas.weightPreviews(), nullptr);
}

} // namespace
} // namespace TessaryShared
