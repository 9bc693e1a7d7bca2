/*
 * Checks how a RenderingModel's settings turn an annotated symbol into an ordered list of paint
 * operations plus a background colour. Most tests build a fresh model, change a few fields, render
 * a fixture symbol and compare the draw modes or colour descriptors with hand-written
 * expectations. The helpers at the top build those expected values and flatten a rendering so that
 * it can be compared in one step. The remaining tests cover type erasure, UserColor copies and the
 * annotation editor handler derived from a model.
 */
#include "TessaryShared/rendering/RenderingModel.h"

#include "SymbolRenderingFixtures.h"

#include <gtest/gtest.h>

using namespace TessaryShared;
using namespace TessaryShared::Fixtures;

namespace {

using DrawMode = SymbolRenderingInfo::Operation::DrawMode;

// Default-constructed metrics, passed to every render call here, so differences between results
// come from the model or the symbol and not from the metrics.
const SymbolRenderingMetrics regular100;

// Builds the descriptor a test expects. Level and appearance mode stay empty unless given, so
// comparing with a plain named(x) also checks that rendering attached neither of them.
ColorDescriptor named(const ColorName &name, float opacity = 1, std::optional<HierarchyLevel> level = std::nullopt,
                      std::optional<SystemAppearance::Mode> mode = std::nullopt)
{
    ColorDescriptor d(name);
    d.opacity = Percentage(opacity);
    d.hierarchyLevel = level;
    d.systemAppearanceMode = mode;
    return d;
}

// Keeps the order of the operations, so comparing the result checks the drawing order and the
// number of operations as well as each paint.
std::vector<DrawMode> drawModes(const SymbolRenderingInfo &info)
{
    std::vector<DrawMode> modes;
    for (const auto &op : info.operations())
        modes.push_back(op.drawMode);
    return modes;
}

// The colour carries no hierarchy level, and its background appearance is fixed to the default
// background whatever the name is.
UserColor user(const ColorName &name, double opacity = 1)
{
    return UserColor(name, opacity, std::nullopt, ColorName::defaultSymbolBackground);
}

// Every colour descriptor the rendering carries.
std::vector<ColorDescriptor> descriptors(const SymbolRenderingInfo &info)
{
    // The background comes first, so the list is never empty and a loop over it always checks at
    // least one descriptor.
    std::vector<ColorDescriptor> all{info.backgroundColor};
    for (const auto &op : info.operations()) {
        // An operation without a fill colour adds nothing here.
        if (auto color = op.drawMode.fillColor())
            all.push_back(*color);
        // Variable colours are optional. When present, the paints of both active and inactive
        // entries are collected, so a mismatch in a paint that is not currently chosen still shows
        // up.
        if (op.variableColors)
            for (const auto &[active, mode] : *op.variableColors)
                if (auto color = mode.fillColor())
                    all.push_back(*color);
    }
    return all;
}

} // namespace

TEST(RenderingModel, DefaultModelDrawsLayeredMonochromeInLabelColour)
{
    const RenderingModel model;
    EXPECT_EQ(model.mode, RenderingModel::Mode::automatic);
    EXPECT_EQ(model.primaryColor, RenderingModel::defaultPrimaryColor);
    EXPECT_EQ(model.secondaryColor.colorName, ColorName::tintColor);
    EXPECT_FALSE(model.tertiaryColor);
    EXPECT_EQ(model.variableColorThreshold, Percentage::oneHundred);

    const auto info = model.render(annotatedSquares(), regular100);
    ASSERT_TRUE(info);
    // The default primary colour is expected to come out as labelColor, with no hierarchy level
    // although the symbol has several layers.
    const auto label = DrawMode::fill(named(ColorName::labelColor));
    // The eraser stays in the list as the third operation, so the last square has index 3 and not
    // 2.
    EXPECT_EQ(drawModes(*info), (std::vector<DrawMode>{label, label, DrawMode::erase(1), label}));
    EXPECT_EQ(info->backgroundColor, named(ColorName::defaultSymbolBackground));
    EXPECT_FALSE(info->showGradients);
    EXPECT_TRUE(GkAffineTransformIsIdentity(info->transform));
    for (const auto &op : info->operations()) {
        EXPECT_FALSE(op.variableDrawAmount);
        EXPECT_EQ(op.variableMode, VariableMode::color); // default resolved by the annotation
    }
}

TEST(RenderingModel, AutomaticModeFollowsTheSymbolsPreference)
{
    RenderingModel model;
    // Set away from the default false, so the check inside the loop shows that the flag reaches
    // the rendering in each effective mode.
    model.showGradients = true;
    struct Case {
        std::optional<RenderingMode> preferred;
        RenderingModel::Mode effective;
    };
    const std::vector<Case> cases{
        {std::nullopt, RenderingModel::Mode::monochrome},
        {RenderingMode::monochrome, RenderingModel::Mode::monochrome},
        {RenderingMode::hierarchical, RenderingModel::Mode::hierarchical},
        {RenderingMode::multicolor, RenderingModel::Mode::multicolor},
        // No palette colours are chosen in automatic mode: monochrome, not nothing.
        {RenderingMode::palette, RenderingModel::Mode::monochrome},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effective));
        const auto symbol = annotatedSquares(c.preferred);
        EXPECT_EQ(model.effectiveMode(symbol), c.effective);
        const auto info = model.render(symbol, regular100);
        // The rendering is dereferenced just below, so an empty one has to end the test here.
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->showGradients);
        const auto first = *info->operations()[0].drawMode.fillColor();
        // The first layer alone tells the modes apart: hierarchical adds a level to the label
        // colour, multicolor uses the layer's own red, and monochrome gives the plain label
        // colour.
        switch (c.effective) {
        case RenderingModel::Mode::hierarchical:
            EXPECT_EQ(first, named(ColorName::labelColor, 1, HierarchyLevel::primary));
            break;
        case RenderingModel::Mode::multicolor:
            EXPECT_EQ(first, named(ColorName::systemRedColor));
            break;
        default:
            EXPECT_EQ(first, named(ColorName::labelColor));
        }
    }
    // An explicit mode wins over the preference.
    model.mode = RenderingModel::Mode::hierarchical;
    EXPECT_EQ(model.effectiveMode(annotatedSquares(RenderingMode::multicolor)), RenderingModel::Mode::hierarchical);
}

TEST(RenderingModel, PaletteTakesTwoOrThreeColours)
{
    // The layers sit at hierarchy levels 1 and 2, with none at the first level. This makes the
    // shift visible when a third palette colour is added.
    const auto symbol = TestSymbol(squaresOutlines(2), annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [0], "hierarchical": 1},
        {"type": "layer", "components": [1], "hierarchical": 2}],
        "variableColorOrder": "frontToBack"})"));
    RenderingModel model;
    model.mode = RenderingModel::Mode::palette;
    model.primaryColor = user(ColorName::systemRedColor);
    model.secondaryColor = user(ColorName::systemGreenColor);
    // With two colours, level 1 takes the primary red and level 2 the secondary green.
    EXPECT_EQ(drawModes(*model.render(symbol, regular100)),
              (std::vector<DrawMode>{DrawMode::fill(named(ColorName::systemRedColor)),
                                     DrawMode::fill(named(ColorName::systemGreenColor))}));
    // A third colour moves both layers along by one: level 1 now takes green and level 2 blue, and
    // neither layer uses red. Blue keeps its own 50 % opacity.
    model.tertiaryColor = user(ColorName::systemBlueColor, 0.5);
    EXPECT_EQ(drawModes(*model.render(symbol, regular100)),
              (std::vector<DrawMode>{DrawMode::fill(named(ColorName::systemGreenColor)),
                                     DrawMode::fill(named(ColorName::systemBlueColor, 0.5f))}));
}

TEST(RenderingModel, MulticolorReplacesTintWithThePrimaryColour)
{
    RenderingModel model;
    model.mode = RenderingModel::Mode::multicolor;
    model.primaryColor = user(ColorName::systemRedColor, 0.5);
    // The tint layer has no opacity of its own, so it ends up with the primary's 50 %. The green
    // layer names another colour and keeps full opacity.
    const auto single = TestSymbol(squaresOutlines(2), annotationFromJSON(R"({"layerTree": [
        {"type": "layer", "components": [0], "multicolor": {"color": "tintColor"}},
        {"type": "layer", "components": [1], "multicolor": {"color": "systemGreenColor"}}],
        "variableColorOrder": "frontToBack"})"));
    EXPECT_EQ(drawModes(*model.render(single, regular100)),
              (std::vector<DrawMode>{DrawMode::fill(named(ColorName::systemRedColor, 0.5f)),
                                     DrawMode::fill(named(ColorName::systemGreenColor))}));
    // A tint layer at 50 % under a primary at 50 %: 25 %.
    EXPECT_EQ(drawModes(*model.render(annotatedSquares(), regular100))[1],
              DrawMode::fill(named(ColorName::systemRedColor, 0.25f)));
}

TEST(RenderingModel, BackgroundDecidesTheAppearance)
{
    using Mode = SystemAppearance::Mode;
    struct Case {
        ColorName background;
        std::optional<Mode> defaultMode;
        std::optional<Mode> expected;
    };
    // A dark background gives dark even when the default mode is light. A light background gives
    // way to a dark default and gives light only without one. The default background passes the
    // default mode through, so with no mode set the descriptors stay without one.
    const std::vector<Case> cases{
        {ColorName::darkSymbolBackground, Mode::light, Mode::dark},
        {ColorName::lightSymbolBackground, Mode::dark, Mode::dark},
        {ColorName::lightSymbolBackground, std::nullopt, Mode::light},
        {ColorName::defaultSymbolBackground, Mode::light, Mode::light},
        {ColorName::defaultSymbolBackground, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.background.rawValue);
        // The appearance must not depend on how layers are coloured, so each background case runs
        // through all four explicit modes.
        for (auto mode : {RenderingModel::Mode::monochrome, RenderingModel::Mode::hierarchical,
                          RenderingModel::Mode::palette, RenderingModel::Mode::multicolor}) {
            RenderingModel model;
            model.mode = mode;
            // The helper leaves the colour's background appearance at the default, so the outcome
            // is decided by the colour's name.
            model.backgroundColor = user(c.background);
            model.defaultSystemAppearanceMode = c.defaultMode;
            const auto info = model.render(annotatedSquares(), regular100);
            ASSERT_TRUE(info);
            for (const auto &d : descriptors(*info))
                EXPECT_EQ(d.systemAppearanceMode, c.expected);
            // The loop above already covers the background's appearance mode; this also pins its
            // name, its full opacity and the lack of a hierarchy level.
            EXPECT_EQ(info->backgroundColor, named(c.background, 1, std::nullopt, c.expected));
        }
    }
}

TEST(RenderingModel, VariableColour)
{
    RenderingModel model;
    // 40 lies between the layer thresholds 34 and 68, so one rendering shows both an active and an
    // inactive layer.
    model.variableColorThreshold = Percentage::fromIntValue(40);
    // Disabled: plain paints and no draw amount, whatever the threshold.
    auto info = model.render(annotatedSquares(), regular100);
    for (const auto &op : info->operations())
        EXPECT_FALSE(op.variableDrawAmount);
    EXPECT_EQ(*info->operations()[0].drawMode.fillColor(), named(ColorName::labelColor));

    model.isVariableColorEnabled = true;
    // The layer at 68 is above 40 and is dimmed to 30 % opacity, not removed, so the operation
    // count stays at four.
    info = model.render(annotatedSquares(), regular100);
    // Thresholds 68 % (inactive), 34 % (active), 0 % (active eraser).
    EXPECT_EQ(drawModes(*info), (std::vector<DrawMode>{DrawMode::fill(named(ColorName::labelColor, 0.3f)),
                                                       DrawMode::fill(named(ColorName::labelColor)),
                                                       DrawMode::erase(1),
                                                       DrawMode::fill(named(ColorName::labelColor))}));
    // The draw amount is the model's threshold, the same on each operation including the eraser,
    // and not the layer's own threshold.
    for (const auto &op : info->operations())
        EXPECT_EQ(op.variableDrawAmount, Percentage::fromIntValue(40));

    // Set to a non-default value to show that ignoring variable colour resets the flag and the
    // threshold (40 back to 100) but keeps the variable mode.
    model.variableMode = VariableMode::draw;
    const RenderingModel ignoring = model.ignoringVariableColor();
    EXPECT_FALSE(ignoring.isVariableColorEnabled);
    EXPECT_EQ(ignoring.variableColorThreshold, Percentage::oneHundred);
    EXPECT_EQ(ignoring.variableMode, VariableMode::draw);
}

TEST(RenderingModel, ErasedModelKeepsItsValues)
{
    RenderingModel model;
    // Must be taken before the primary colour changes: the renderer keeps the values from this
    // moment and still paints labelColor after the model turns red.
    const AnySymbolRenderer erased = model.eraseToAnySymbolRenderer();
    model.primaryColor = user(ColorName::systemRedColor);
    EXPECT_EQ(*erased.render(annotatedSquares(), regular100)->operations()[0].drawMode.fillColor(),
              named(ColorName::labelColor));
    // A symbol without an annotation yields no rendering, so callers have to check the result
    // before using it.
    EXPECT_FALSE(model.render(TestSymbol(squaresOutlines(1), std::nullopt), regular100));
}

TEST(UserColor, CopiesAndEffectiveColour)
{
    const UserColor red(ColorName("#FF0000"), 0.5, std::nullopt, ColorName::lightSymbolBackground);
    EXPECT_EQ(red.withHierarchyLevel(HierarchyLevel::secondary).hierarchyLevel, HierarchyLevel::secondary);
    EXPECT_EQ(red.withBackgroundAppearance(ColorName::darkSymbolBackground).backgroundAppearance,
              ColorName::darkSymbolBackground);
    // The original has no level, so clearing it again must give an equal value; the copy may not
    // alter any other compared field.
    EXPECT_EQ(red.withHierarchyLevel(std::nullopt), red);

    const auto color = red.effectivePlatformColor();
    // The first half guards the second: fixedColor() is only reached when a platform colour
    // exists, and the alpha check below relies on both.
    ASSERT_TRUE(color && color->fixedColor());
    EXPECT_DOUBLE_EQ(color->fixedColor()->alpha, 0.5);
    // A name that cannot be resolved gives an empty result, not a fallback colour.
    EXPECT_FALSE(UserColor(ColorName("noSuchColour"), 1, std::nullopt, ColorName::lightSymbolBackground)
                     .effectivePlatformColor());
}

TEST(RenderingModel, AnnotationEditorControlsFollowTheMode)
{
    using Controls = UnifiedAnnotationHandler::ControlsMode;
    // The handler is made without a symbol, so automatic has no preference to follow and gets the
    // monochrome controls. Palette shares the hierarchical controls.
    const std::vector<std::pair<RenderingModel::Mode, Controls>> cases{
        {RenderingModel::Mode::automatic, Controls::monochrome},
        {RenderingModel::Mode::monochrome, Controls::monochrome},
        {RenderingModel::Mode::hierarchical, Controls::hierarchical},
        {RenderingModel::Mode::palette, Controls::hierarchical},
        {RenderingModel::Mode::multicolor, Controls::multicolor},
    };
    for (const auto &[mode, controls] : cases) {
        RenderingModel model;
        model.mode = mode;
        const auto handler = model.unifiedAnnotationHandler();
        EXPECT_EQ(handler.controlsMode(), controls);
        // From here on the expectations are the same for each mode; only the controls mode varies.
        EXPECT_EQ(handler.selectableColorNames(), selectableSystemColorNames());
        EXPECT_TRUE(handler.colorNameMapper());
        EXPECT_FALSE(handler.showAdvancedOptions());
        EXPECT_FALSE(handler.resetOverriddenTieAction());
    }
}
