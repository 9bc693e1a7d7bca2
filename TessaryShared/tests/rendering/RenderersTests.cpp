/*
 * Renders small symbols with each rendering mode and checks the paints, shapes and extra data of
 * the layers that come out. A symbol supplies outlines and an annotation, a renderer turns them
 * into rendering information for given metrics, and modifiers such as centring change that
 * information afterwards. Where outlines or annotation are absent there is no result, and the
 * modifiers pass that absence on. The main fixture is a symbol of four squares whose third layer
 * erases, so its expected lists have an erase in third place. The last tests check that snapshots
 * render like the symbols they were taken from.
 */
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/rendering/ModeRenderers.h"
#include "TessaryShared/rendering/SymbolRenderer.h"

#include "SymbolRenderingFixtures.h"

#include <gtest/gtest.h>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;

namespace {

using Operation = SymbolRenderingInfo::Operation;
using DrawMode = Operation::DrawMode;

ColorDescriptor named(const ColorName &name, float opacity = 1, std::optional<HierarchyLevel> level = std::nullopt)
{
    ColorDescriptor d(name);
    d.opacity = Percentage(opacity);
    d.hierarchyLevel = level;
    return d;
}

DrawMode fill(const ColorName &name, float opacity = 1, std::optional<HierarchyLevel> level = std::nullopt)
{
    return DrawMode::fill(named(name, opacity, level));
}

// Only the paint of each layer is kept, in layer order; thresholds, tags and amounts are dropped,
// so tests that care about those read the operations themselves.
std::vector<DrawMode> drawModes(const SymbolRenderingInfo &info)
{
    std::vector<DrawMode> modes;
    for (const auto &op : info.operations())
        modes.push_back(op.drawMode);
    return modes;
}

// The result is an optional, which fits the renderers' optional amount directly; where a plain
// percentage is needed, as in map keys, it is dereferenced.
std::optional<Percentage> percent(int value) { return Percentage::fromIntValue(value); }

const SymbolRenderingMetrics regular100;

} // namespace

// With neither an amount nor a mode, variable colour is off and each layer gets its plain paint,
// the eraser its full erase.
TEST(Renderers, LayeredMonochromePaintsEveryLayerWithTheBaseColour)
{
    const auto symbol = annotatedSquares();
    const auto info = LayeredMonochromeRenderer(named(ColorName::labelColor), std::nullopt, std::nullopt)
                          .render(symbol, regular100);
    ASSERT_TRUE(info);
    EXPECT_EQ(drawModes(*info), (std::vector<DrawMode>{fill(ColorName::labelColor), fill(ColorName::labelColor),
                                                       DrawMode::erase(1), fill(ColorName::labelColor)}));
    // Layers keep their subpaths, in drawing order.
    const auto &layers = info->constructedLayerSet().layers;
    for (std::int64_t i = 0; i < 4; ++i)
        EXPECT_EQ(layers[i].shape, ConstructedShape::subpathIndices({i}));

    const Operation &ring = layers[3].info;
    EXPECT_TRUE(ring.canPulse);
    EXPECT_EQ(ring.layerTags, std::set<std::string>{"ring"});
    EXPECT_FALSE(ring.variableThreshold);
    EXPECT_FALSE(ring.variableDrawAmount);
    EXPECT_FALSE(ring.variableMode);
    ASSERT_TRUE(ring.drawRailRoadTies);
    EXPECT_EQ(ring.gradientInfo, GradientInfo());
    // Variable paints are there even when variable colour is off.
    ASSERT_TRUE(ring.variableColors);
    // The inactive paint is the same colour at opacity 0.3. The ring carries both paints although
    // it has no threshold to choose between them.
    EXPECT_EQ(ring.variableColors->at(true), fill(ColorName::labelColor));
    EXPECT_EQ(ring.variableColors->at(false), fill(ColorName::labelColor, 0.3f));

    EXPECT_TRUE(layers[2].info.clearBehind);
    // An eraser fades too: inactive, it erases by 0.3 instead of 1.
    EXPECT_EQ(layers[2].info.variableColors->at(false), DrawMode::erase(0.3));
    // Defaults of the rendering information.
    EXPECT_EQ(info->backgroundColor, named(ColorName::black));
    EXPECT_TRUE(GkAffineTransformIsIdentity(info->transform));
    EXPECT_FALSE(info->showGradients);
    EXPECT_EQ(info->symbolPath, *symbol.symbolPath(regular100));
    EXPECT_EQ(info->annotation.encode(), symbol.renderingAnnotation()->encode());
}

// A layer is active once the amount reaches its threshold, so 68 turns on the layer at 68 % and 33
// leaves the one at 34 % off. The ring has no threshold and keeps the full paint at each amount
// tried.
TEST(Renderers, VariableThresholdsChooseActiveOrInactivePaint)
{
    const auto symbol = annotatedSquares();
    // Thresholds: layer 0 at 68 %, layer 1 at 34 %, the eraser at 0 %.
    struct Case {
        int value;
        std::optional<VariableMode> mode;
        std::vector<DrawMode> expected;
    };
    const auto on = fill(ColorName::labelColor);
    const auto off = fill(ColorName::labelColor, 0.3f);
    // In each expected list the order is layer 0, layer 1, eraser, ring. At 50, layer 0 needs 68
    // and is off, layer 1 needs 34 and is on.
    const std::vector<Case> cases{
        {50, VariableMode::color, {off, on, DrawMode::erase(1), on}},
        {68, VariableMode::color, {on, on, DrawMode::erase(1), on}},
        {34, VariableMode::color, {off, on, DrawMode::erase(1), on}},
        {33, VariableMode::color, {off, off, DrawMode::erase(1), on}},
        // A 0 % layer is active only above 0 %.
        {0, VariableMode::color, {off, off, DrawMode::erase(0.3), on}},
        {100, std::nullopt, {on, on, DrawMode::erase(1), on}},
        // Draw mode keeps the plain paint whatever the thresholds.
        {0, VariableMode::draw, {on, on, DrawMode::erase(1), on}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const auto info = LayeredMonochromeRenderer(named(ColorName::labelColor), percent(c.value), c.mode)
                              .render(symbol, regular100);
        ASSERT_TRUE(info);
        EXPECT_EQ(drawModes(*info), c.expected);
        // The amount and mode asked for are written to every operation, also to those whose paint
        // they do not change, such as the ring.
        for (const auto &op : info->operations()) {
            EXPECT_EQ(op.variableDrawAmount, percent(c.value));
            EXPECT_EQ(op.variableMode, c.mode);
        }
    }
    const auto info = LayeredMonochromeRenderer(named(ColorName::labelColor), percent(50), VariableMode::color)
                          .render(symbol, regular100);
    EXPECT_EQ(info->operations()[0].variableThreshold, percent(68));
    EXPECT_EQ(info->operations()[1].variableThreshold, percent(34));
    EXPECT_EQ(info->operations()[2].variableThreshold, percent(0));
    // The lookup numbers the distinct thresholds from 0 in ascending order, not in layer order:
    // layer 0 has the highest, 68 %, and gets 2. The ring has none and adds no entry.
    EXPECT_EQ(info->variableColorThresholdLookup(),
              (std::map<Percentage, int>{{*percent(0), 0}, {*percent(34), 1}, {*percent(68), 2}}));
}

// Only the default mode is looked up in the annotation. An explicit mode is returned as given, and
// no mode stays no mode, so variable rendering that is off is not switched on here.
TEST(Renderers, DefaultVariableModeFollowsTheAnnotation)
{
    const auto annotation = annotationFromJSON(annotatedSquaresJSON);
    // Only automatic variable colour in the tree: color.
    EXPECT_EQ(resolvedVariableMode(VariableMode::default_, annotation), VariableMode::color);
    EXPECT_EQ(resolvedVariableMode(VariableMode::draw, annotation), VariableMode::draw);
    EXPECT_EQ(resolvedVariableMode(std::nullopt, annotation), std::nullopt);

    const auto drawOnly = annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [0], "monochrome": "draw", "enableVariableDraw": true}],
        "variableColorOrder": "frontToBack"})");
    EXPECT_EQ(resolvedVariableMode(VariableMode::default_, drawOnly), VariableMode::draw);

    auto neither = annotationFromJSON(R"({"layerTree": [], "variableColorOrder": "frontToBack"})");
    // With an empty layer tree and the annotation's own default cleared, nothing is left to decide
    // the mode, and color is the result.
    neither.defaultVariableRendering.reset();
    EXPECT_EQ(resolvedVariableMode(VariableMode::default_, neither), VariableMode::color);
}

// The colour stays the base colour in each painted layer and the level alone tells them apart; the
// eraser gets no level.
TEST(Renderers, HierarchicalSetsTheLayerLevel)
{
    const auto symbol = annotatedSquares();
    const auto base = named(ColorName::systemBlueColor);
    const auto info = HierarchicalRenderer(base, std::nullopt, std::nullopt).render(symbol, regular100);
    ASSERT_TRUE(info);
    EXPECT_EQ(drawModes(*info),
              (std::vector<DrawMode>{fill(ColorName::systemBlueColor, 1, HierarchyLevel::primary),
                                     fill(ColorName::systemBlueColor, 1, HierarchyLevel::tertiary),
                                     DrawMode::erase(1),
                                     fill(ColorName::systemBlueColor, 1, HierarchyLevel::secondary)}));
    // With a level, variable colour switches levels rather than opacity.
    const auto variable = HierarchicalRenderer(base, percent(50), VariableMode::color).render(symbol, regular100);
    // At 50, layer 0 has threshold 68 and is inactive, so it moves from primary to tertiary; layer
    // 1 has threshold 34 and is active, so it moves from tertiary to primary. The opacity stays 1
    // in both.
    EXPECT_EQ(drawModes(*variable)[0], fill(ColorName::systemBlueColor, 1, HierarchyLevel::tertiary));
    EXPECT_EQ(drawModes(*variable)[1], fill(ColorName::systemBlueColor, 1, HierarchyLevel::primary));
}

TEST(Renderers, PaletteColoursByLevel)
{
    const auto red = named(ColorName::systemRedColor);
    const auto green = named(ColorName::systemGreenColor);
    const auto blue = named(ColorName::systemBlueColor);
    // Levels secondary and tertiary only.
    const auto symbol = TestSymbol(squaresOutlines(2), annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [0], "hierarchical": 1},
        {"type": "layer", "components": [1], "hierarchical": 2}],
        "variableColorOrder": "frontToBack"})"));
    struct Case {
        const char *name;
        std::vector<ColorDescriptor> palette;
        std::vector<DrawMode> expected;
    };
    // How a level picks a colour depends on the palette's length. Three colours are indexed by
    // level, so level 1 takes green and level 2 blue, and red goes unused. Two colours are counted
    // from the lowest level present, so level 1 takes red. A single colour is not used at all, and
    // both layers are black.
    const std::vector<Case> cases{
        {"two colours: the lowest level used takes the first", {red, green},
         {DrawMode::fill(red), DrawMode::fill(green)}},
        {"three colours by level", {red, green, blue}, {DrawMode::fill(green), DrawMode::fill(blue)}},
        {"one colour: black", {red}, {fill(ColorName::black), fill(ColorName::black)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = PaletteRenderer(c.palette, std::nullopt, std::nullopt).render(symbol, regular100);
        ASSERT_TRUE(info);
        EXPECT_EQ(drawModes(*info), c.expected);
    }
    // The four-layer symbol with three colours: quaternary and tertiary share the third.
    const auto four = PaletteRenderer({red, green, blue}, std::nullopt, std::nullopt).render(annotatedSquares(), regular100);
    // Colours follow the levels, not the layer order: layer 0 is primary and red, layer 1 takes
    // the third colour, blue, and the ring is secondary and green. The eraser takes no colour.
    EXPECT_EQ(drawModes(*four), (std::vector<DrawMode>{DrawMode::fill(red), DrawMode::fill(blue), DrawMode::erase(1),
                                                       DrawMode::fill(green)}));
}

TEST(Renderers, FallbackLayerCoversEveryLayerWhenTheModeHasNoLayers)
{
    // The annotation describes subpath 1 for monochrome only, so the palette renderer finds no
    // layer of its own and must still draw the whole symbol.
    const auto onlyMonochrome = TestSymbol(squaresOutlines(3), annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [1], "monochrome": "draw"}],
        "variableColorOrder": "frontToBack"})"));
    // No hierarchical infos and no palette colours: one layer in "labelColor".
    const auto info = PaletteRenderer({}, percent(50), VariableMode::color).render(onlyMonochrome, regular100);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->constructedLayerSet().layers.size(), 1u);
    const auto &layer = info->constructedLayerSet().layers[0];
    EXPECT_EQ(layer.shape, ConstructedShape::subpathIndices({0, 1, 2}));
    EXPECT_EQ(layer.info.drawMode, fill(ColorName::labelColor));
    // An amount of 50 and a mode were passed in, but the fallback layer carries neither the amount
    // nor variable paints.
    EXPECT_FALSE(layer.info.variableDrawAmount);
    EXPECT_FALSE(layer.info.variableColors);
    ASSERT_TRUE(layer.info.drawRailRoadTies);
    EXPECT_TRUE(layer.info.drawRailRoadTies->isEmpty());

    // Monochrome of an annotation for releases before 4 draws one layer.
    struct Case {
        std::string version;
        std::size_t layers;
    };
    for (const auto &c : std::vector<Case>{{R"(, "compatibilityVersion": 3)", 1}, {R"(, "compatibilityVersion": 4)", 4}, {"", 4}}) {
        SCOPED_TRACE(c.version);
        // The extra member goes in just before the last closing brace, which is why the version
        // texts start with a comma; the empty text leaves the annotation unchanged and gives the
        // same four layers as version 4.
        const auto symbol = TestSymbol(squaresOutlines(4), annotationFromJSON(
            std::string(annotatedSquaresJSON).insert(std::string(annotatedSquaresJSON).rfind('}'), c.version)));
        const auto rendered = LayeredMonochromeRenderer(named(ColorName::labelColor), std::nullopt, std::nullopt)
                                  .render(symbol, regular100);
        ASSERT_TRUE(rendered);
        EXPECT_EQ(rendered->constructedLayerSet().layers.size(), c.layers);
    }
}

TEST(Renderers, MulticolorFoldsLayerOpacityIntoTheProvidedColour)
{
    const auto symbol = annotatedSquares();
    // Colours go through the provider by name: the tint colour becomes purple here and every other
    // name keeps its own colour. Layer 1 uses the tint at half opacity, and that half ends up in
    // the descriptor, 1 × 0.5 = 0.5.
    const auto provider = [](const ColorName &name) {
        return name == ColorName::tintColor ? named(ColorName::systemPurpleColor) : named(name);
    };
    const auto info = MulticolorRenderer(named(ColorName::labelColor), provider, std::nullopt, std::nullopt)
                          .render(symbol, regular100);
    ASSERT_TRUE(info);
    EXPECT_EQ(drawModes(*info), (std::vector<DrawMode>{fill(ColorName::systemRedColor),
                                                       fill(ColorName::systemPurpleColor, 0.5f), DrawMode::erase(1),
                                                       fill(ColorName::systemGreenColor)}));
}

TEST(Renderers, NothingToRenderWithoutOutlineOrAnnotation)
{
    const auto base = named(ColorName::labelColor);
    const auto unannotated = TestSymbol(squaresOutlines(2), std::nullopt);
    const auto noOutlines = TestSymbol(SymbolOutlines(), annotationFromJSON(annotatedSquaresJSON));
    // An annotation without outlines has nothing to draw, and outlines without an annotation have
    // no layers, so each renderer must return no result instead of falling back to a single layer.
    for (const RenderableSymbol *symbol : {static_cast<const RenderableSymbol *>(&unannotated),
                                           static_cast<const RenderableSymbol *>(&noOutlines)}) {
        EXPECT_FALSE(LayeredMonochromeRenderer(base, std::nullopt, std::nullopt).render(*symbol, regular100));
        EXPECT_FALSE(HierarchicalRenderer(base, std::nullopt, std::nullopt).render(*symbol, regular100));
        EXPECT_FALSE(PaletteRenderer({base}, std::nullopt, std::nullopt).render(*symbol, regular100));
        EXPECT_FALSE(MulticolorRenderer(base, {}, std::nullopt, std::nullopt).render(*symbol, regular100));
    }
}

TEST(Renderers, FactoriesWrapTheRenderers)
{
    const auto symbol = annotatedSquares();
    const auto base = named(ColorName::labelColor);
    const auto direct = LayeredMonochromeRenderer(base, percent(50), VariableMode::color).render(symbol, regular100);
    const auto erased =
        AnySymbolRenderer::layeredMonochrome(base, percent(50), VariableMode::color, true).render(symbol, regular100);
    ASSERT_TRUE(erased);
    EXPECT_EQ(drawModes(*erased), drawModes(*direct));
    EXPECT_FALSE(erased->showGradients);
    EXPECT_EQ(drawModes(*AnySymbolRenderer::palette({base}, std::nullopt, std::nullopt).render(symbol, regular100))[0],
              fill(ColorName::black));
}

// A renderer that returns a fixed result.
class FixedRenderer final : public SymbolRendererBase<FixedRenderer> {
public:
    // The stored result is returned whatever the symbol and metrics, so the modifier tests see
    // only what the modifier did. An empty result stands for a renderer with nothing to draw.
    explicit FixedRenderer(std::optional<SymbolRenderingInfo> result) : result_(std::move(result)) {}
    std::optional<SymbolRenderingInfo> render(const RenderableSymbol &, const SymbolRenderingMetrics &) const override
    {
        // This returns a copy, so a modifier that changes the transform or background leaves the
        // stored result as it was for the next check.
        return result_;
    }

private:
    std::optional<SymbolRenderingInfo> result_;
};

namespace {

// Each entry of thresholds makes one layer, and an empty entry makes a layer without a threshold;
// an empty list gives information without layers. The path has no elements, so advance and cap
// height are the only measures.
SymbolRenderingInfo infoWithAdvance(double advance, double capHeight,
                                    std::vector<std::optional<float>> thresholds = {})
{
    Platform::GkMutablePathPtr path;
    SymbolRenderingInfo::LayerSet layers;
    for (const auto &t : thresholds) {
        Operation op(DrawMode::fill(named(ColorName::labelColor)), 0, false, false, {}, std::nullopt, false, false,
                     GradientInfo());
        if (t)
            op.variableThreshold = Percentage(*t);
        layers.layers.push_back(ConstructedLayer<Operation>(op, ConstructedShape::subpathIndices({})));
    }
    return SymbolRenderingInfo(UnifiedSymbolAnnotation(), SymbolPath(regular100, path, advance, capHeight),
                               std::nullopt, layers, std::nullopt);
}

} // namespace

TEST(RendererModifiers, CentringAndTransformsComposeInOrder)
{
    const auto symbol = annotatedSquares();
    const FixedRenderer fixed(infoWithAdvance(60, 70));
    const GkRect rect{{0, 0}, {100, 100}};
    const GkAffineTransform scale = GkAffineTransformMakeScale(2, 2);
    // Centring uses the advance and the cap height, not the path's bounds: x is (100 - 60) / 2 =
    // 20 and y is 50 + 70 / 2 = 85, the baseline that puts the capital height in the middle with y
    // pointing down.
    const GkAffineTransform centring = GkAffineTransformMakeTranslation(20, 85);

    EXPECT_TRUE(GkAffineTransformEqualToTransform(fixed.centered(rect).render(symbol, regular100)->transform, centring));
    // The modifier called first is the first argument of the concatenation. The order shows in the
    // result because a scale applied after centring also scales the translation.
    EXPECT_TRUE(GkAffineTransformEqualToTransform(fixed.transform(scale).centered(rect).render(symbol, regular100)->transform,
                                                  GkAffineTransformConcat(scale, centring)));
    EXPECT_TRUE(GkAffineTransformEqualToTransform(fixed.centered(rect).transform(scale).render(symbol, regular100)->transform,
                                                  GkAffineTransformConcat(centring, scale)));
    EXPECT_TRUE(GkAffineTransformEqualToTransform(fixed.centered(GkPoint{50, 50}).render(symbol, regular100)->transform,
                                                  centring));
    const auto background = named(ColorName::white);
    EXPECT_EQ(fixed.backgroundColor(background).render(symbol, regular100)->backgroundColor, background);

    // The static centring transform reads the symbol's own outline: 40 wide, cap height 70.458984375.
    const auto t = SymbolRenderer::centeringTransform(symbol, rect, regular100);
    EXPECT_DOUBLE_EQ(t.tx, 30);
    EXPECT_DOUBLE_EQ(t.ty, 50 + symbolCapHeightAt100 / 2);
    const auto none = TestSymbol(SymbolOutlines(), std::nullopt);
    // Without outlines there is nothing to measure, and the identity is returned.
    EXPECT_TRUE(GkAffineTransformIsIdentity(SymbolRenderer::centeringTransform(none, rect, regular100)));
}

TEST(RendererModifiers, MissingResultsStayMissing)
{
    const auto symbol = annotatedSquares();
    const FixedRenderer nothing(std::nullopt);
    int calls = 0;
    // The function given to map must not run when there is no information to change; the counter
    // shows that it was skipped rather than handed a default.
    EXPECT_FALSE(nothing.map([&](SymbolRenderingInfo &) { ++calls; }).render(symbol, regular100));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(nothing.transform(GkAffineTransformMakeScale(2, 2)).render(symbol, regular100));
    EXPECT_FALSE(nothing.centered(GkRect{{0, 0}, {10, 10}}).render(symbol, regular100));
    EXPECT_FALSE(nothing.backgroundColor(named(ColorName::white)).render(symbol, regular100));
    EXPECT_FALSE(nothing.eraseToAnySymbolRenderer().render(symbol, regular100));
}

TEST(RendererModifiers, ErasingAnErasedRendererKeepsItsClosure)
{
    int calls = 0;
    const AnySymbolRenderer counting([&](const RenderableSymbol &, const SymbolRenderingMetrics &) {
        ++calls;
        return std::optional<SymbolRenderingInfo>();
    });
    const AnySymbolRenderer again = counting.eraseToAnySymbolRenderer();
    // The same closure, not a wrapper around it.
    EXPECT_EQ(again.capture.target_type(), counting.capture.target_type());
    again.render(annotatedSquares(), regular100);
    EXPECT_EQ(calls, 1);
}

TEST(SymbolRenderingInfo, ThresholdLookupFollowsTheLayers)
{
    auto info = infoWithAdvance(10, 10, {0.25f, 0.251f, 0.5f, std::nullopt});
    // 0.25 and 0.251 share one entry, so thresholds this close count as the same percentage, and
    // the layer without one is skipped.
    EXPECT_EQ(info.variableColorThresholdLookup(),
              (std::map<Percentage, int>{{Percentage(0.25f), 0}, {Percentage(0.5f), 1}}));

    // The lookup must follow the layer set whichever way it changes, by replacement or in place.
    // Removing the last layer drops 0.1, so 0.9 moves from 1 to 0.
    info.setConstructedLayerSet(infoWithAdvance(10, 10, {0.9f, 0.1f}).constructedLayerSet());
    EXPECT_EQ(info.variableColorThresholdLookup(),
              (std::map<Percentage, int>{{Percentage(0.1f), 0}, {Percentage(0.9f), 1}}));
    info.modifyConstructedLayerSet([](SymbolRenderingInfo::LayerSet &layers) { layers.layers.pop_back(); });
    EXPECT_EQ(info.variableColorThresholdLookup(), (std::map<Percentage, int>{{Percentage(0.9f), 0}}));

    const auto empty = infoWithAdvance(10, 10);
    EXPECT_TRUE(empty.operations().empty());
    EXPECT_TRUE(empty.motionGroups().empty());
    EXPECT_TRUE(empty.variableColorThresholdLookup().empty());
}

TEST(SymbolRenderingInfo, MotionGroupsCollapse)
{
    auto info = infoWithAdvance(10, 10, {std::nullopt, std::nullopt, std::nullopt});
    info.modifyConstructedLayerSet([](SymbolRenderingInfo::LayerSet &layers) {
        layers.layers[0].info.motionGroup = 2;
        layers.layers[1].info.motionGroup = 0;
        layers.layers[2].info.motionGroup = 2;
    });
    EXPECT_EQ(info.motionGroups(), (std::set<std::int64_t>{0, 2}));
}

TEST(SymbolRenderingInfo, PairedDrawModeRecipes)
{
    auto main = infoWithAdvance(10, 10, {std::nullopt, std::nullopt, std::nullopt});
    auto second = infoWithAdvance(10, 10, {std::nullopt, std::nullopt});
    second.modifyConstructedLayerSet([](SymbolRenderingInfo::LayerSet &layers) {
        layers.layers[1].info.drawMode = DrawMode::erase(1);
    });

    // Indices are paired by position: 0 with 1, while 2 has no partner and is dropped. The first
    // map is keyed by the layer in main, the other by the layer in the second rendering, and both
    // hold the same recipe.
    const auto [first, other] = SymbolRenderingInfo::pairedDrawModeRecipes({0, 2}, {1}, main, second, 0.5);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    const auto &recipe = first.at(0);
    EXPECT_EQ(recipe.initialValue, fill(ColorName::labelColor));
    ASSERT_EQ(recipe.segments.size(), 1u);
    const auto &animate = std::get<SymbolRenderingInfo::DrawModeRecipe::Segment::Animate>(recipe.segments[0].value);
    EXPECT_EQ(animate.toValue, DrawMode::erase(1));
    EXPECT_EQ(animate.curvePoints, SymbolAnimationCurvePoints(0.33, 0, 0.67, 1));
    EXPECT_DOUBLE_EQ(animate.duration, 0.5);
    EXPECT_FALSE(recipe.evaluateToEndIfOvershoots);
    EXPECT_EQ(other.at(1), recipe);

    // Pairs past the last layer, and no second rendering, give nothing.
    const auto [past, pastOther] = SymbolRenderingInfo::pairedDrawModeRecipes({4, 5}, {0, 1}, main, second, 1);
    EXPECT_TRUE(past.empty());
    const auto [none, noneOther] = SymbolRenderingInfo::pairedDrawModeRecipes({0}, {0}, main, std::nullopt, 1);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noneOther.empty());
}

TEST(ArrayUtilities, SumAndAverage)
{
    EXPECT_EQ(sum(std::vector<int>{}), 0);
    EXPECT_EQ(sum(std::vector<int>{1, 2, 3}), 6);
    // The average of no values is 0, not the NaN that 0.0 / 0 would give.
    EXPECT_DOUBLE_EQ(average({}), 0);
    EXPECT_DOUBLE_EQ(average({1, 2}), 1.5);
}

TEST(RenderableSymbol, SnapshotsKeepTheValuesAndShareTheDrawCache)
{
    const auto symbol = annotatedSquares(RenderingMode::hierarchical);
    const RenderableSymbolSnapshot snapshot = symbol.snapshot();
    // The snapshot holds the same draw cache as the symbol, not a new one, and equality of
    // snapshots depends on it: a second symbol with the same squares is unequal below.
    EXPECT_EQ(snapshot.drawCache(), symbol.drawCache());
    EXPECT_EQ(snapshot.outlines(), symbol.outlines());
    EXPECT_EQ(snapshot.defaultRenderingMode(), RenderingMode::hierarchical);
    EXPECT_EQ(snapshot.renderingAnnotation()->encode(), symbol.renderingAnnotation()->encode());
    EXPECT_TRUE(snapshot.snapshot() == snapshot);

    // Another draw cache, mode or annotation makes another snapshot.
    const auto other = annotatedSquares(RenderingMode::hierarchical).snapshot();
    EXPECT_FALSE(other == snapshot);
    // Here and with the changed annotation, one part differs and the rest is kept, including the
    // draw cache, so the inequality can come only from that part.
    const RenderableSymbolSnapshot noMode(snapshot.outlines(), snapshot.renderingAnnotation(), std::nullopt,
                                          snapshot.drawCache());
    EXPECT_FALSE(noMode == snapshot);
    // This copies the annotation, so setting the anchor point does not touch the snapshot it is
    // compared with.
    auto anchored = *snapshot.renderingAnnotation();
    anchored.setNormalizedRotationAnchorPoint(GkPoint{0.25, 0.5}, HaldenWeight::regular);
    EXPECT_FALSE(RenderableSymbolSnapshot(snapshot.outlines(), anchored, RenderingMode::hierarchical,
                                          snapshot.drawCache()) == snapshot);

    for (const auto &metrics : {regular100, SymbolRenderingMetrics(HaldenWeight::regular, 50, HaldenScale::small),
                                SymbolRenderingMetrics(HaldenWeight::bold, 100, HaldenScale::large)})
        EXPECT_EQ(snapshot.symbolPath(metrics), symbol.outlines().symbolPath(metrics));

    // Rendering a snapshot gives what rendering the symbol gives.
    const HierarchicalRenderer renderer(named(ColorName::labelColor), std::nullopt, std::nullopt);
    EXPECT_EQ(drawModes(*renderer.render(snapshot, regular100)), drawModes(*renderer.render(symbol, regular100)));
}

TEST(RenderableSymbol, FontSymbolsDrawFromTheirSnapshot)
{
    const SymbolOutlines outlines = squaresOutlines(4);
    FontSymbol symbol{"squares", 0x100000, outlines.vxlSymbol(), std::nullopt, std::nullopt, std::nullopt, outlines,
                      std::make_shared<DrawCache>()};
    symbol.annotation = annotationFromJSON(annotatedSquaresJSON);
    // No metadata, and a custom symbol's metadata: no default mode.
    EXPECT_FALSE(symbol.defaultRenderingMode());
    symbol.metadata = SymbolMetadata(CustomSymbol{Platform::Uuid(), "custom"});
    EXPECT_FALSE(symbol.defaultRenderingMode());

    const RenderableSymbolSnapshot snapshot = symbol.snapshot();
    EXPECT_EQ(snapshot.drawCache(), symbol.drawCache);
    EXPECT_EQ(snapshot.outlines(), symbol.symbolOutlines);
    EXPECT_FALSE(snapshot.defaultRenderingMode());
    EXPECT_TRUE(snapshot.snapshot() == snapshot);
    // Copies of a font symbol are the same symbol: one draw cache.
    const FontSymbol copy = symbol;
    EXPECT_TRUE(copy.snapshot() == snapshot);

    const auto info = LayeredMonochromeRenderer(named(ColorName::labelColor), std::nullopt, std::nullopt)
                          .render(snapshot, regular100);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->constructedLayerSet().layers.size(), 4u);
}

TEST(RenderableSymbol, CatalogueSymbolsRenderThroughTheModel)
{
    const auto resources = std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    options.metadataDirectory = resources / "Metadata";
    options.enhancedKeywordsURL = resources / "symbols_with_enhanced_keywords.plist";
    // The metadata folder and keyword file have to be set before this call, since the reader gets
    // the options here.
    const auto reader = FontPackReader(resources / "Fonts/manifest.json").makeBrowsingFontReader(options);

    const auto circle = reader->symbol("circle", false);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->defaultRenderingMode(), RenderingMode::monochrome);
    const auto snapshot = circle->snapshot();
    // Drawing from the snapshot must match drawing from the symbol's own outline data, at the
    // default metrics and at another weight, size and scale.
    for (const auto &metrics : {regular100, SymbolRenderingMetrics(HaldenWeight::black, 40, HaldenScale::large)})
        EXPECT_EQ(snapshot.symbolPath(metrics), symbolPath(circle->outlines, metrics));
    const auto info = RenderingModel().render(snapshot, regular100);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->constructedLayerSet().layers.empty());
    // The same symbol read again has equal outlines.
    EXPECT_EQ(reader->symbol("circle", false)->symbolOutlines, circle->symbolOutlines);
    EXPECT_FALSE(reader->symbol("circle.fill", false)->symbolOutlines == circle->symbolOutlines);

    const auto square = reader->symbol("square", false);
    ASSERT_TRUE(square);
    // The default mode belongs to the symbol: circle has monochrome and square has palette, from
    // the same reader.
    EXPECT_EQ(square->defaultRenderingMode(), RenderingMode::palette);
}
