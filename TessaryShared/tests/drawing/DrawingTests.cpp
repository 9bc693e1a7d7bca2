// Drawing rendering information into a painter: pixel probes on a 64 px image.

#include "TessaryShared/drawing/SymbolDrawing.h"
#include "TessaryShared/drawing/TransparencyLayer.h"

#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace TessaryShared {
namespace {

using DrawMode = SymbolRenderingInfo::Operation::DrawMode;
using Operation = SymbolRenderingInfo::Operation;
using DrawnLayer = ConstructedLayer<Operation>;

// Symbol coordinates equal pixels: subpath 0 covers the image, 1 its middle
// half (16…48; a diamond in that box if asked), 2 the middle quarter
// (24…40), 3 a strip 0…10.5 wide.
SymbolPath probePath(double dy = 0, bool diamond = false)
{
    // The order in which the figures are added gives them their indices 0 to 3, which every index
    // set in the tests relies on, as does the lookup of element 2 after splitting the path. A new
    // figure belongs at the end.
    Platform::GkMutablePathPtr path;
    // Adds one closed rectangle. Both y values are shifted by dy, so the height stays the same:
    // with dy −64 the middle square's 16…48 becomes −48…−16.
    auto rect = [&](double x0, double y0, double x1, double y1) {
        y0 += dy;
        y1 += dy;
        path.moveTo(x0, y0);
        path.lineTo(x1, y0);
        path.lineTo(x1, y1);
        path.lineTo(x0, y1);
        path.close();
    };
    rect(0, 0, 64, 64);
    if (diamond) {
        // The corners touch the middles of the square's sides, so a point lies inside when |x −
        // 32| + |y − 32| ≤ 16. (32, 32) is in both forms, (18, 18) only in the square. Either
        // branch adds exactly one figure, which keeps the later indices unchanged.
        path.moveTo(32, 16 + dy);
        path.lineTo(48, 32 + dy);
        path.lineTo(32, 48 + dy);
        path.lineTo(16, 32 + dy);
        path.close();
    } else {
        rect(16, 16, 48, 48);
    }
    rect(24, 24, 40, 40);
    // The right edge falls in the middle of a pixel column, so column 10 is half covered.
    rect(0, 0, 10.5, 64);
    return SymbolPath(SymbolRenderingMetrics(), path, 64, 64);
}

// Pure primaries, which in 8 bits equal Qt::red and Qt::green, so probes can compare against those
// directly.
const GkColor red = GkColor::sRGB(1, 0, 0);
const GkColor green = GkColor::sRGB(0, 1, 0);

// Only the mode and clearBehind vary here; everything else gets a fixed value. Tests that need
// ties, variable draw or a gradient opt-out write them into the layer's info afterwards.
Operation operation(DrawMode mode, bool clearBehind = false)
{
    return Operation(std::move(mode), 0, false, false, {}, std::nullopt, false, clearBehind, GradientInfo{});
}

DrawnLayer fill(GkColor color, SubpathIndexSet subpaths, bool clearBehind = false)
{
    return DrawnLayer(operation(DrawMode::fill(ColorDescriptor(color)), clearBehind),
                      ConstructedShape::subpathIndices(std::move(subpaths)));
}

// The amount is the share of alpha taken away: 1 leaves nothing of what lies beneath, 0.5 leaves
// alpha 128 of 255.
DrawnLayer erase(double amount, SubpathIndexSet subpaths)
{
    return DrawnLayer(operation(DrawMode::erase(amount)), ConstructedShape::subpathIndices(std::move(subpaths)));
}

SubpathIndexSet indices(std::initializer_list<std::int64_t> values)
{
    SubpathIndexSet set;
    for (auto v : values)
        set.insert(SubpathIndex(v));
    return set;
}

// With dy −64 the outline sits above the baseline as symbols do, and the
// info's transform moves it back into the image.
SymbolRenderingInfo info(std::vector<DrawnLayer> layers, double dy = 0)
{
    // The annotation's layer tree is empty, so the layers to draw are the ones passed in the
    // LayerSet. Their order in the vector runs from bottom to top.
    auto annotation = Fixtures::annotationFromJSON(R"({"layerTree": [], "variableColorOrder": "frontToBack"})");
    SymbolRenderingInfo result(annotation, probePath(dy), std::nullopt,
                               SymbolRenderingInfo::LayerSet(std::move(layers)), std::nullopt);
    // Undoes the shift given to the path: with dy −64 a point at y = 16 is built at −48 and lands
    // at −48 + 64 = 16 again. With dy 0 this is the identity.
    result.transform = GkAffineTransformMakeTranslation(0, -dy);
    return result;
}

QImage draw(const GraphicsContextRenderableSymbol &symbol, QColor background = Qt::transparent, double explode = 0)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    symbol.render(painter, explode);
    return image;
}

// Shorthand for a still symbol in the light appearance, with its outline unshifted and nothing
// exploded.
QImage draw(std::vector<DrawnLayer> layers, QColor background = Qt::transparent)
{
    return draw(GraphicsContextRenderableSymbol(info(std::move(layers)), SystemAppearance::Mode::light), background);
}

// Channels within 2 of the expected 8-bit values (blending rounds).
::testing::AssertionResult pixelIs(const QImage &image, int x, int y, QColor expected)
{
    // pixelColor gives the colour without alpha multiplied in, so red at half strength reads as
    // (255, 0, 0, 128) and not (128, 0, 0, 128). Expected values are written that way.
    const QColor got = image.pixelColor(x, y);
    const int tolerance = 2;
    if (std::abs(got.red() - expected.red()) <= tolerance && std::abs(got.green() - expected.green()) <= tolerance &&
        std::abs(got.blue() - expected.blue()) <= tolerance && std::abs(got.alpha() - expected.alpha()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is rgba(" << got.red() << ", "
                                         << got.green() << ", " << got.blue() << ", " << got.alpha()
                                         << "), expected rgba(" << expected.red() << ", " << expected.green() << ", "
                                         << expected.blue() << ", " << expected.alpha() << ")";
}

TEST(SymbolDrawingTest, EraseCutsThroughTheSymbolOnly)
{
    // The eraser removes the red beneath it, but never the blue page under the symbol.
    const QImage image = draw({fill(red, indices({0})), erase(1, indices({1}))}, Qt::blue);
    // Had the eraser worked on the image itself, this pixel would be transparent. Blue means the
    // symbol is put together apart from the page and only then laid over it.
    EXPECT_TRUE(pixelIs(image, 32, 32, Qt::blue));
    EXPECT_TRUE(pixelIs(image, 8, 8, Qt::red));

    const QImage half = draw({fill(red, indices({0})), erase(0.5, indices({1}))});
    // Half of the red's alpha stays, 255 × 0.5 ≈ 128, while the colour itself is still full red.
    EXPECT_TRUE(pixelIs(half, 32, 32, QColor(255, 0, 0, 128)));

    // An eraser below a later fill erases nothing of that fill.
    const QImage refilled = draw({fill(red, indices({0})), erase(1, indices({1})), fill(green, indices({2}))});
    // (32, 32) lies in the eraser's square and in the later green one, so green wins. (20, 20)
    // lies in the eraser's 16…48 but outside green's 24…40, so it stays erased.
    EXPECT_TRUE(pixelIs(refilled, 32, 32, Qt::green));
    EXPECT_TRUE(pixelIs(refilled, 20, 20, QColor(0, 0, 0, 0)));
}

TEST(SymbolDrawingTest, ClearBehindReplacesWhatLiesBeneath)
{
    const GkColor halfGreen = GkColor::sRGB(0, 1, 0, 0.5);
    const QImage cleared = draw({fill(red, indices({0})), fill(halfGreen, indices({1}), true)});
    // The red is removed before the layer is drawn, so only the layer's own alpha is left, 0.5 ×
    // 255 ≈ 128. Outside subpath 1, at (8, 8), the red is untouched.
    EXPECT_TRUE(pixelIs(cleared, 32, 32, QColor(0, 255, 0, 128)));
    EXPECT_TRUE(pixelIs(cleared, 8, 8, Qt::red));

    // Without it the layer covers: half green over red.
    const QImage covered = draw({fill(red, indices({0})), fill(halfGreen, indices({1}))});
    // Each colour contributes 0.5 × 255 ≈ 128, and the alpha is 0.5 + 1 × (1 − 0.5) = 1, so the
    // pixel is opaque.
    EXPECT_TRUE(pixelIs(covered, 32, 32, QColor(128, 128, 0, 255)));
}

TEST(SymbolDrawingTest, MasksAreAntialiased)
{
    // The strip ends half way through pixel column 10.
    const QImage image = draw({fill(red, indices({3}))});
    EXPECT_TRUE(pixelIs(image, 9, 5, Qt::red));
    // Column 10 spans 10…11 and the strip covers it up to 10.5, so coverage is 0.5 and alpha about
    // 128. A mask with hard edges would give 0 or 255.
    EXPECT_NEAR(image.pixelColor(10, 5).alpha(), 128, 3);
    EXPECT_EQ(image.pixelColor(11, 5).alpha(), 0);
}

TEST(SymbolDrawingTest, CompositeShapesAddAndSubtractInOrder)
{
    // (whole − middle) + (quarter − nothing), the nested step in its own layer.
    ConstructedShape::Composite nested{ShapeConstructor(ConstructedShape::subpathIndices(indices({2})),
                                                        ShapeConstructorAction::add)};
    // The order matters: the quarter lies inside the middle, so if the subtraction came last it
    // would remove the quarter as well and leave the centre empty.
    ConstructedShape::Composite steps{
        ShapeConstructor(ConstructedShape::subpathIndices(indices({0})), ShapeConstructorAction::add),
        ShapeConstructor(ConstructedShape::subpathIndices(indices({1})), ShapeConstructorAction::subtract),
        ShapeConstructor(ConstructedShape::composite(nested), ShapeConstructorAction::add)};
    DrawnLayer layer(operation(DrawMode::fill(ColorDescriptor(red))), ConstructedShape::composite(steps));
    const QImage image = draw({layer});
    // (8, 8) is only in the whole and stays. (20, 20) is taken away by the middle and not given
    // back. (32, 32) is taken away and then added again by the nested step.
    EXPECT_TRUE(pixelIs(image, 8, 8, Qt::red));
    EXPECT_TRUE(pixelIs(image, 20, 20, QColor(0, 0, 0, 0)));
    EXPECT_TRUE(pixelIs(image, 32, 32, Qt::red));
}

// Builds an animation whose adjustments come straight from the given function. The getter's second
// argument is ignored, so the answer depends on the requested layer alone. The function is copied
// into the getter, but whatever it captures by reference must outlive the drawing.
SymbolAnimation animationAnswering(std::function<std::optional<LayerAnimationAdjustments>(
                                       const LayerAnimationAdjustments::Request &)> answer)
{
    SymbolAnimation animation;
    animation.runtime.valueGetter = [answer](const LayerAnimationAdjustments::Request &request, double) {
        return answer(request);
    };
    animation.runtime.durationGetter = [] { return 1.0; };
    return animation;
}

// Pairs an animation with a still symbol from info(), at the fixed position 0.5 and with an empty
// symbol key.
GraphicsContextRenderableSymbol animated(std::vector<DrawnLayer> layers, SymbolAnimation animation)
{
    return GraphicsContextRenderableSymbol(info(std::move(layers)), SystemAppearance::Mode::light,
                                           GraphicsContextRenderableSymbol::Animation{std::move(animation), {}, 0.5});
}

TEST(SymbolDrawingTest, WholeSymbolOpacityIsSetAndZeroDrawsNothing)
{
    struct Case {
        double opacity;
        int alpha;
    };
    // Zero has to count as a set opacity and hide the symbol, not pass for a missing value that
    // leaves it opaque.
    for (const Case &c : {Case{0, 0}, Case{0.5, 128}}) {
        auto animation = animationAnswering([&](const LayerAnimationAdjustments::Request &request) {
            std::optional<LayerAnimationAdjustments> none;
            // Requests for single layers get no answer, so the whole symbol's opacity is the only
            // thing that can change the result.
            if (!request.layer.wholeSymbol)
                return none;
            LayerAnimationAdjustments adjustments;
            adjustments.layeredOpacity = c.opacity;
            return std::optional(adjustments);
        });
        // The background is blue with alpha 0, so it adds nothing to the alpha that is probed: 0.5
        // × 255 ≈ 128 comes from the symbol alone.
        const QImage image = draw(animated({fill(red, indices({0}))}, animation), QColor(0, 0, 255, 0));
        EXPECT_NEAR(image.pixelColor(32, 32).alpha(), c.alpha, 2) << c.opacity;
    }
}

TEST(SymbolDrawingTest, LayerAdjustmentsReplaceOutlineMoveAndSlash)
{
    // Layer 0 moves 16 px right; layer 1 takes subpath 2's outline; layer 2
    // keeps only the slash triangle's corner at the top left.
    auto animation = animationAnswering([](const LayerAnimationAdjustments::Request &request) {
        // The whole symbol is left as it is; every single layer gets adjustments, which stay at
        // their defaults except for the one field its z order selects.
        std::optional<LayerAnimationAdjustments> answer;
        if (request.layer.wholeSymbol)
            return answer;
        LayerAnimationAdjustments adjustments;
        // The z order counts from the bottom, so 0 is the first layer in the vector passed to
        // animated().
        const auto z = request.layer.zOrder;
        if (z == 0)
            adjustments.transform = GkAffineTransformMakeTranslation(16, 0);
        // The layer's own shape is subpath 1, 16…48. The replacement is element 2 of a freshly
        // split probe path, 24…40, so the layer shrinks.
        if (z == 1)
            adjustments.path = subpaths(probePath().path().get())[2];
        if (z == 2)
            adjustments.specialTreatment = LayerAnimationAdjustments::SpecialTreatment::slashMaskTo({32, 0});
        return std::optional(adjustments);
    });
    // The blue layer covers the whole image and lies on top. Without its slash mask it would hide
    // both others, so the probes outside the triangle depend on the mask as well.
    const QImage image = draw(animated({fill(red, indices({3})), fill(green, indices({1})),
                                        fill(GkColor::sRGB(0, 0, 1), indices({0}))},
                                       animation));
    EXPECT_TRUE(pixelIs(image, 20, 60, Qt::red));   // the strip, moved
    // The strip moved from 0…10.5 to 16…26.5, so its old place is empty. Here x + y = 64, which
    // keeps the blue layer out too.
    EXPECT_TRUE(pixelIs(image, 4, 60, QColor(0, 0, 0, 0)));
    EXPECT_TRUE(pixelIs(image, 32, 32, Qt::green)); // the replacement outline
    // Inside the layer's original square but outside the replacement 24…40, and x + y = 62 is
    // beyond the triangle. Green here would mean the old outline was still in use.
    EXPECT_TRUE(pixelIs(image, 44, 18, QColor(0, 0, 0, 0)));
    EXPECT_TRUE(pixelIs(image, 4, 4, Qt::blue));    // inside x + y < 32
    // The replacement outline ends at 40, so pixel 40 is the first one past it.
    EXPECT_TRUE(pixelIs(image, 40, 40, QColor(0, 0, 0, 0)));
}

TEST(SymbolDrawingTest, PaintResolutionMixesOnlyLikeKinds)
{
    const auto light = SystemAppearance::Mode::light;
    // Resolves the paint a share t of the way from the first mode to the second.
    auto paint = [&](DrawMode a, DrawMode b, double t) {
        return SymbolDrawing::resolvePaint(ValueAnimationUnmixed<DrawMode>{a, b, t}, light);
    };
    auto erased = paint(DrawMode::erase(0.2), DrawMode::erase(1), 0.5);
    ASSERT_TRUE(std::holds_alternative<LayerPaint::Erase>(erased.value));
    // Two erasers mix their amounts: 0.2 + (1 − 0.2) × 0.5 = 0.6.
    EXPECT_DOUBLE_EQ(std::get<LayerPaint::Erase>(erased.value).amount, 0.6);

    auto mixed = paint(DrawMode::fill(ColorDescriptor(red)), DrawMode::fill(ColorDescriptor(green)), 0.25);
    ASSERT_TRUE(std::holds_alternative<LayerPaint::Color>(mixed.value));
    const GkColor c = std::get<LayerPaint::Color>(mixed.value).color;
    // A quarter of the way from red to green: the red component is 1 − 0.25 = 0.75 and the green
    // one 0.25, while alpha stays 1 because both ends are opaque.
    EXPECT_NEAR(c.components[0], 0.75, 1e-9);
    EXPECT_NEAR(c.components[1], 0.25, 1e-9);
    EXPECT_NEAR(c.alpha, 1, 1e-9);

    // Fill to erase jumps to the second at once.
    auto jumped = paint(DrawMode::fill(ColorDescriptor(red)), DrawMode::erase(0.7), 0.1);
    // At t = 0.1 the first mode would still dominate a mix, but a colour and an erase amount have
    // no common scale, so the second one's 0.7 is taken whole.
    ASSERT_TRUE(std::holds_alternative<LayerPaint::Erase>(jumped.value));
    EXPECT_DOUBLE_EQ(std::get<LayerPaint::Erase>(jumped.value).amount, 0.7);

    // This colour name does not resolve to a plain colour but to a paint kind of its own, so code
    // that handles the paint variant has to cover that case as well.
    auto glow = SymbolDrawing::resolvePaint(DrawMode::fill(ColorDescriptor(ColorName::sentira)), light);
    EXPECT_TRUE(std::holds_alternative<LayerPaint::Glow>(glow.value));
}

TEST(SymbolDrawingTest, GradientEndPointsFollowTheAngle)
{
    // The rectangle is neither square nor at the origin, so swapped axes or a forgotten offset
    // would show. Its centre is (10 + 50, 20 + 25) = (60, 45).
    const GkRect rect{{10, 20}, {100, 50}};
    struct Case {
        std::int64_t angle;
        GkPoint start, end;
    };
    // At 0 the line runs from the middle of the top edge to the middle of the bottom edge, at 90
    // from left to right through y = 45, and at 180 it is the first one reversed.
    for (const Case &c : {Case{0, {60, 20}, {60, 70}}, Case{90, {10, 45}, {110, 45}}, Case{180, {60, 70}, {60, 20}}}) {
        auto [start, end] = SymbolDrawing::gradientEndPoints(rect, c.angle);
        EXPECT_NEAR(start.x, c.start.x, 1e-9) << c.angle;
        EXPECT_NEAR(start.y, c.start.y, 1e-9) << c.angle;
        EXPECT_NEAR(end.x, c.end.x, 1e-9) << c.angle;
        EXPECT_NEAR(end.y, c.end.y, 1e-9) << c.angle;
    }
}

TEST(SymbolDrawingTest, GradientsRunOverTheLayerAndOptOutStaysFlat)
{
    auto grey = GkColor::sRGB(0.5, 0.5, 0.5);
    // Gradients are switched on in both runs, so the only difference between the two images is the
    // layer's own opt-out.
    auto drawGrey = [&](bool optOut) {
        SymbolRenderingInfo rendering = info({fill(grey, indices({0}))});
        rendering.showGradients = true;
        rendering.modifyConstructedLayerSet([&](auto &set) { set.layers[0].info.gradientInfo.optOut = optOut; });
        return draw(GraphicsContextRenderableSymbol(rendering, SystemAppearance::Mode::light));
    };
    const QImage graded = drawGrey(false);
    // Rows 1 and 62 lie near the two ends of the gradient, in the same column, so a difference can
    // only come from a vertical run.
    EXPECT_NE(graded.pixelColor(32, 1).rgb(), graded.pixelColor(32, 62).rgb());
    EXPECT_EQ(graded.pixelColor(2, 30).rgb(), graded.pixelColor(60, 30).rgb()); // vertical only
    const QImage flat = drawGrey(true);
    EXPECT_EQ(flat.pixelColor(32, 1).rgb(), flat.pixelColor(32, 62).rgb());
}

TEST(SymbolDrawingTest, MovingLayersKeepTheirGradientUnlessPaintsTransform)
{
    // The gradient spans the whole outline; the middle square moves down 16 px.
    const GkColor grey = GkColor::sRGB(0.5, 0.5, 0.5);
    SymbolRenderingInfo whole = info({fill(grey, indices({0}))});
    whole.showGradients = true;
    const QImage reference = draw(GraphicsContextRenderableSymbol(whole, SystemAppearance::Mode::light));
    // Without a clear difference between rows 28 and 44 the two cases below could not be told
    // apart, since pixelIs allows a deviation of 2. The test stops here in that case.
    ASSERT_GT(std::abs(reference.pixelColor(32, 44).red() - reference.pixelColor(32, 28).red()), 5);

    for (bool transformPaints : {false, true}) {
        // Only the middle square is drawn, yet its colours are compared with the fully covered
        // reference. That works because the gradient runs over the whole outline, not over the
        // layer's shape.
        SymbolRenderingInfo moved = info({fill(grey, indices({1}))});
        moved.showGradients = true;
        auto animation = animationAnswering([](const LayerAnimationAdjustments::Request &request) {
            std::optional<LayerAnimationAdjustments> answer;
            if (!request.layer.wholeSymbol) {
                // Each layer moves down by 16, so the square covers 32…64 and row 44 shows the
                // part of the shape that was at row 28. The whole symbol gets no answer.
                answer.emplace();
                answer->transform = GkAffineTransformMakeTranslation(0, 16);
            }
            return answer;
        });
        animation.options.transformPaints = transformPaints;
        const QImage image = draw(GraphicsContextRenderableSymbol(
            moved, SystemAppearance::Mode::light, GraphicsContextRenderableSymbol::Animation{animation, {}, 0}));
        // When paints move too, the gradient travels with the shape and row 44 has the colour of
        // row 44 − 16 = 28. When they do not, the shape slides over a gradient that stays in
        // place, and row 44 keeps its own colour.
        const QColor expected = reference.pixelColor(32, transformPaints ? 28 : 44);
        EXPECT_TRUE(pixelIs(image, 32, 44, expected)) << transformPaints;
    }
}

TEST(SymbolDrawingTest, ExplodedEraserShowsAPlate)
{
    // Flat, the eraser leaves a hole; exploded it erases at half strength
    // and shows an accent plate.
    // The second layer turns about the middle of the metrics rectangle,
    // (32, 32) in the image; the first moves down by a tenth of 100 pt, its
    // squashed diamond still covering the middle.
    GraphicsContextRenderableSymbol symbol(info({fill(red, indices({0})), erase(1, indices({2}))}, -64),
                                           SystemAppearance::Mode::light);
    // The draw overload used here leaves explode at 0, so the eraser works at full strength and
    // empties its square, just as with an unshifted outline.
    EXPECT_EQ(draw(symbol).pixelColor(32, 32).alpha(), 0);
    EXPECT_TRUE(pixelIs(draw(symbol), 8, 8, Qt::red));
    const QImage exploded = draw(symbol, Qt::transparent, 1);
    // Full erasing would give alpha 0 here, as in the flat drawing above.
    EXPECT_GT(exploded.pixelColor(32, 32).alpha(), 0);
    EXPECT_NE(exploded.pixelColor(32, 32), QColor(Qt::red));
    EXPECT_TRUE(pixelIs(exploded, 32, 60, Qt::red));
    EXPECT_EQ(exploded.pixelColor(4, 4).alpha(), 0); // squashed away from the corner
}

TEST(SymbolDrawingTest, GlowLayersPaintTheGlowWithoutGradientsOn)
{
    DrawnLayer glow(operation(DrawMode::fill(ColorDescriptor(ColorName::sentira))),
                    ConstructedShape::subpathIndices(indices({1})));
    // info() does not touch showGradients, so the glow has to appear with the setting at its
    // default.
    const QImage image = draw({glow});
    EXPECT_GT(image.pixelColor(32, 32).alpha(), 0);
    EXPECT_EQ(image.pixelColor(8, 8).alpha(), 0); // only inside the layer
    // Not one flat colour across the layer.
    EXPECT_NE(image.pixelColor(18, 18).rgba(), image.pixelColor(46, 46).rgba());
}

// Variable draw: keyframes come from the draw guides; layers qualify only with
// two ties or more in the section of the rendered master.
TEST(SymbolDrawingTest, VariableDrawAsksForKeyframesOfQualifyingLayers)
{
    // Makes a layer that meets every condition for variable draw except possibly the number of
    // ties. They go into the regular section, the one used when rendering with the probe's default
    // metrics.
    auto withTies = [](int tieCount) {
        DrawnLayer layer = fill(red, indices({1}));
        RailRoadTieStore store;
        for (int i = 0; i < tieCount; ++i)
            store.regular.ties.push_back(RailRoadTie(GkPoint{0.1 * i, 0}, GkPoint{0.1 * i, 1}));
        layer.info.drawRailRoadTies = store;
        layer.info.enableVariableDraw = true;
        layer.info.variableMode = VariableMode::draw;
        layer.info.variableDrawAmount = Percentage(0.0f);
        // A recognisable value that must come back in the query, which shows that the layer's
        // motion group reaches the callback.
        layer.info.motionGroup = 7;
        return layer;
    };
    for (int ties : {1, 2}) {
        GraphicsContextRenderableSymbol symbol(info({withTies(ties)}), SystemAppearance::Mode::light);
        int calls = 0;
        std::vector<std::int64_t> groups;
        // The callback records each query in the locals above, which it captures by reference. It
        // must be set before the symbol is drawn.
        symbol.clipStrokeKeyframes = [&](const ClipStrokeKeyframesQuery &query) {
            ++calls;
            groups = query.variableDrawMotionGroups;
            // Nothing drawn yet: subpath 0 from 0 to 0.
            VexillaLib::PathTypes::RawClipStrokeKeyframe keyframe;
            keyframe.progress = 0;
            keyframe.distance0 = VexillaLib::PathTypes::KeyframeDistance(0, 0.0);
            keyframe.distance1 = VexillaLib::PathTypes::KeyframeDistance(0, 0.5);
            return std::optional(std::vector{keyframe});
        };
        const QImage image = draw(symbol);
        if (ties == 1) {
            // With one tie the layer does not qualify: nobody asks for keyframes, and the variable
            // amount of 0 has no effect on the drawing.
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(pixelIs(image, 32, 32, Qt::red)); // drawn whole
        } else {
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(groups, std::vector<std::int64_t>{7});
            // The undrawn part shows at 30 %.
            EXPECT_NEAR(image.pixelColor(32, 32).alpha(), 77, 3);
        }
    }
}

// --- Layers kept between renderings --------------------------------------------------

// Each rendering through kept layers is, pixel for pixel, a rendering made
// fresh, as the symbol changes step by step (moving or pulsing too, when only
// the outline's subpaths, the layers' shapes and the coverage of layers that
// stay in place are kept); only the layers a still step changed are drawn
// again.
TEST(KeptLayerDrawingsTest, RenderingsThroughKeptLayersMatchFreshOnes)
{
    // The state the steps work on. Changes add up: each step alters what the one before it left,
    // so inserting or reordering steps alters the starting point and the expected counts of later
    // ones.
    struct Symbol {
        std::vector<DrawnLayer> layers{fill(red, indices({0})), erase(0.5, indices({1})), fill(green, indices({2}))};
        bool diamond = false;
        bool gradients = false;
        SystemAppearance::Mode appearance = SystemAppearance::Mode::light;
        double explode = 0;
        double drawnDistance = 0.5; // of a variably drawn layer
        std::optional<double> slide; // the whole symbol moved right by an animation
        std::optional<double> pulse; // every layer's opacity, by an animation
        // Takes effect only together with pulse, because the getter below returns before looking
        // at it otherwise.
        std::optional<double> lift;  // the bottom layer moved up, by the same animation
    };
    // The colour is given by name, so what is painted is settled only when the paint is resolved
    // for the current appearance.
    const auto labelLayer = [](SubpathIndexSet subpaths) {
        return DrawnLayer(operation(DrawMode::fill(ColorDescriptor(ColorName::labelColor))),
                          ConstructedShape::subpathIndices(std::move(subpaths)));
    };
    // Two ties make the layer qualify, so its drawing also depends on the keyframes the callback
    // returns and not just on its own fields.
    const auto variableLayer = [] {
        DrawnLayer layer = fill(red, indices({3}));
        RailRoadTieStore store;
        for (int i = 0; i < 2; ++i)
            store.regular.ties.push_back(RailRoadTie(GkPoint{0.1 * i, 0}, GkPoint{0.1 * i, 1}));
        layer.info.drawRailRoadTies = store;
        layer.info.enableVariableDraw = true;
        layer.info.variableMode = VariableMode::draw;
        layer.info.variableDrawAmount = Percentage(0.0f);
        return layer;
    };
    struct Step {
        const char *name;
        std::function<void(Symbol &)> change;
        // How many layers must be drawn anew in the kept rendering. It is left open for animated
        // and exploded steps, where only the pixels are compared.
        std::optional<int> redrawn; // none: not asked
    };
    // The full counts follow the number of layers: 3 at first, 4 with the label layer, 5 with the
    // variable one. Swapping two layers costs 0, so a kept drawing does not depend on its place in
    // the stack. The diamond costs all 4, although only the eraser uses subpath 1. Going back to a
    // still, flat symbol costs all 5. After the swap, layers[1] is the former top layer, which the
    // later recolouring relies on.
    const std::vector<Step> steps{
        {"first drawn", [](Symbol &) {}, 3},
        {"drawn again unchanged", [](Symbol &) {}, 0},
        {"the top layer takes other subpaths", [](Symbol &s) { s.layers[2] = fill(green, indices({2, 3})); }, 1},
        {"the eraser erases more", [](Symbol &s) { s.layers[1] = erase(0.8, indices({1})); }, 1},
        {"the bottom layer recoloured", [](Symbol &s) { s.layers[0] = fill(green, indices({0})); }, 1},
        {"the top layer clears behind it",
         [](Symbol &s) { s.layers[2] = fill(GkColor::sRGB(0, 0, 1, 0.5), indices({2, 3}), true); }, 1},
        {"two layers swap places", [](Symbol &s) { std::swap(s.layers[1], s.layers[2]); }, 0},
        {"a layer in the label colour added", [&](Symbol &s) { s.layers.push_back(labelLayer(indices({2}))); }, 1},
        {"the dark appearance", [](Symbol &s) { s.appearance = SystemAppearance::Mode::dark; }, 4},
        {"gradients shown", [](Symbol &s) { s.gradients = true; }, 4},
        {"the middle square becomes a diamond", [](Symbol &s) { s.diamond = true; }, 4},
        {"a layer drawn variably added", [&](Symbol &s) { s.layers.push_back(variableLayer()); }, 1},
        {"the variable layer drawn further", [](Symbol &s) { s.drawnDistance = 0.25; }, 1},
        {"moving", [](Symbol &s) { s.slide = 2; }, std::nullopt},
        {"moved further", [](Symbol &s) { s.slide = 5; }, std::nullopt},
        {"still again", [](Symbol &s) { s.slide.reset(); }, 5},
        {"exploded", [](Symbol &s) { s.explode = 0.5; }, std::nullopt},
        {"flat again", [](Symbol &s) { s.explode = 0; }, 5},
        {"pulsing", [](Symbol &s) { s.pulse = 0.5; }, std::nullopt},
        {"pulsing on", [](Symbol &s) { s.pulse = 0.3; }, std::nullopt},
        {"pulsing with the bottom layer lifted", [](Symbol &s) { s.lift = 3; }, std::nullopt},
        {"pulsing with the bottom layer lifted further", [](Symbol &s) { s.lift = 6; }, std::nullopt},
        {"pulsing with the middle square a square again", [](Symbol &s) { s.diamond = false; }, std::nullopt},
        {"pulsing with the bottom layer back", [](Symbol &s) { s.lift.reset(); }, std::nullopt},
        {"pulsing with the top layer recoloured", [](Symbol &s) { s.layers[1] = fill(red, indices({2, 3})); },
         std::nullopt},
        {"pulsing and moving", [](Symbol &s) { s.slide = 1; }, std::nullopt},
        {"pulsing in place again", [](Symbol &s) { s.slide.reset(); }, std::nullopt},
        {"still after pulsing", [](Symbol &s) { s.pulse.reset(); }, 5},
    };
    // Lives across all steps, so each rendering meets what the previous ones left behind. Creating
    // it inside the loop would make every step a first drawing.
    KeptLayerDrawings kept;
    Symbol symbol;
    for (const Step &step : steps) {
        step.change(symbol);
        // Hides the free draw functions. It builds the symbol from scratch on each call, so the
        // kept object is the only way anything can carry over between renderings; with nullptr
        // nothing does.
        auto draw = [&](KeptLayerDrawings *through) {
            SymbolRenderingInfo rendering(
                Fixtures::annotationFromJSON(R"({"layerTree": [], "variableColorOrder": "frontToBack"})"),
                probePath(0, symbol.diamond), std::nullopt,
                SymbolRenderingInfo::LayerSet(symbol.layers), std::nullopt);
            rendering.showGradients = symbol.gradients;
            GraphicsContextRenderableSymbol drawn(rendering, symbol.appearance);
            // Without slide or pulse no animation is attached at all, which is what makes a step a
            // still one.
            if (symbol.slide || symbol.pulse) {
                SymbolAnimation animation;
                animation.runtime.valueGetter = [slide = symbol.slide, pulse = symbol.pulse, lift = symbol.lift](
                                                    const LayerAnimationAdjustments::Request &request,
                                                    double) -> std::optional<LayerAnimationAdjustments> {
                    LayerAnimationAdjustments adjustments;
                    // The whole symbol answers only to slide and the single layers only to pulse
                    // and lift. A symbol that pulses without sliding therefore stays in place
                    // while its layers fade.
                    if (request.layer.wholeSymbol) {
                        if (!slide)
                            return std::nullopt;
                        adjustments.transform = GkAffineTransformMakeTranslation(*slide, 0);
                        return adjustments;
                    }
                    if (!pulse)
                        return std::nullopt;
                    adjustments.layeredOpacity = *pulse;
                    // Only the bottom layer moves, by −lift because y grows downwards: a lift of 3
                    // shifts it 3 px up. The layers above stay where they are.
                    if (lift && request.layer.zOrder == 0)
                        adjustments.transform = GkAffineTransformMakeTranslation(0, -*lift);
                    return adjustments;
                };
                animation.runtime.durationGetter = [] { return 10.0; };
                drawn.animation = GraphicsContextRenderableSymbol::Animation{
                    animation, LayerAnimationAdjustments::Request::SymbolKey::first, 1};
            }
            // Reads the distance from the shared state at the time of drawing. Changing it from
            // 0.5 to 0.25 leaves the rendering info as it was, so the kept drawings must also take
            // the callback's answer into account to redraw that one layer.
            drawn.clipStrokeKeyframes = [&](const ClipStrokeKeyframesQuery &) {
                VexillaLib::PathTypes::RawClipStrokeKeyframe keyframe;
                keyframe.progress = 0;
                keyframe.distance0 = VexillaLib::PathTypes::KeyframeDistance(0, 0.0);
                keyframe.distance1 = VexillaLib::PathTypes::KeyframeDistance(0, symbol.drawnDistance);
                return std::optional(std::vector{keyframe});
            };
            // The premultiplied format makes the comparison below one of stored values, with no
            // conversion in between.
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // The result may be empty, in which case the image stays transparent. Otherwise the
            // offscreen drawing is put down in a second step.
            if (auto offscreen = drawn.renderOffscreen(painter, symbol.explode, nullptr, through))
                offscreen->draw(painter);
            return image;
        };
        const QImage throughKept = draw(&kept);
        // Compares the images exactly, without tolerance. The kept rendering runs first, and the
        // fresh one does not touch the kept object, so the count read below still belongs to the
        // kept rendering.
        EXPECT_EQ(throughKept, draw(nullptr)) << step.name;
        if (step.redrawn) {
            EXPECT_EQ(kept.lastRedrawnLayers(), *step.redrawn) << step.name;
        }
    }
}

// --- Layers fitted to what they cover ---------------------------------------------

// Where a layer lies on the device: its bounds padded by a device pixel,
// rounded out, cut to the device and the clip; bounds that say nothing take
// everything the painter reaches.
TEST(TransparencyLayerTest, ALayerCoversItsBoundsOnTheDevicePixelGrid)
{
    struct Case {
        const char *name;
        qreal ratio;
        QTransform transform;
        std::optional<QRectF> clip; // the painter's coordinates
        QRectF bounds;              // the painter's coordinates
        QRect pixels;
    };
    // The padding is added after the transform and the pixel ratio. With ratio 2 and a shift of
    // 0.25, x runs from 10.25 × 2 = 20.5 to 15.25 × 2 = 30.5, padded to 19.5…31.5 and rounded out
    // to 19…32, which is 13 wide. For the clipped case 9…16 is cut at 12.5 and rounded out to 13,
    // so the width is 4.
    const Case cases[] = {
        {"inside", 1, {}, std::nullopt, QRectF(10, 20, 5, 5), QRect(9, 19, 7, 7)},
        {"fractional", 1, QTransform::fromTranslate(0.25, 0.5), std::nullopt, QRectF(10, 20, 5.5, 5), QRect(9, 19, 8, 8)},
        {"partly outside", 1, {}, std::nullopt, QRectF(-30, 50, 50, 50), QRect(0, 49, 21, 15)},
        {"outside", 1, QTransform::fromTranslate(200, 0), std::nullopt, QRectF(0, 0, 10, 10), QRect()},
        {"clipped", 1, {}, QRectF(0, 0, 12.5, 64), QRectF(10, 20, 5, 5), QRect(9, 19, 4, 7)},
        {"pixel ratio 2", 2, QTransform::fromTranslate(0.25, 0), std::nullopt, QRectF(10, 20, 5, 5), QRect(19, 39, 13, 12)},
        {"pixel ratio 2 at the edge", 2, {}, std::nullopt, QRectF(60, 60, 10, 10), QRect(119, 119, 9, 9)},
        {"no bounds", 2, {}, std::nullopt, QRectF(), QRect(0, 0, 128, 128)},
        {"not finite", 1, {}, QRectF(0, 0, 30, 30), QRectF(0, 0, qInf(), 5), QRect(0, 0, 30, 30)},
        {"scaled", 1, QTransform::fromScale(2, 2), std::nullopt, QRectF(1, 1, 4, 4), QRect(1, 1, 10, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The image grows with the ratio, so the painter's own coordinates reach 64 in every case
        // while device pixels go up to 128 at ratio 2.
        QImage device(QSize(64, 64) * c.ratio, QImage::Format_ARGB32_Premultiplied);
        device.setDevicePixelRatio(c.ratio);
        QPainter painter(&device);
        painter.setTransform(c.transform);
        // The clip is set after the transform and so is read in transformed coordinates, like the
        // bounds.
        if (c.clip)
            painter.setClipRect(*c.clip);
        const TransparencyLayer layer = TransparencyLayer::over(painter, c.bounds);
        EXPECT_EQ(layer.pixels(), c.pixels);
        EXPECT_EQ(layer.isEmpty(), c.pixels.isEmpty());
        // A layer that misses the device has no pixels, so image and nesting are checked only for
        // the others.
        if (!layer.isEmpty()) {
            const Platform::RasterImage image = layer.blank();
            EXPECT_EQ(QSize(image.width(), image.height()), c.pixels.size());
            EXPECT_EQ(image.pixelRatio(), c.ratio);
            // The rectangle sits right at the layer's origin, where padding by a pixel could reach
            // past the edge. A nested layer has to stay within the one that holds it.
            const TransparencyLayer nested = layer.within(QRectF(layer.origin(), QSizeF(1, 1)));
            EXPECT_TRUE(layer.pixels().contains(nested.pixels()));
        }
    }
}

// Drawing through a layer still erases only what the same drawing put down,
// and the painter's opacity applies to the layer as a whole.
TEST(TransparencyLayerTest, DrawingThroughALayerKeepsErasersInsideIt)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // The fraction puts the square's left and right edges at 10.5 and 30.5, in the middle of pixel
    // columns. The probes stay clear of those edges.
    painter.translate(10.5, 10);
    // Set before the layer is begun, so it scales the finished layer once and not each fill inside
    // it.
    painter.setOpacity(0.5);
    drawInTransparencyLayer(painter, QRectF(0, 0, 20, 20), [](QPainter &layer) {
        layer.fillRect(QRectF(0, 0, 20, 20), Qt::red);
        // DestinationOut takes away what is already there in proportion to the source's alpha.
        // Opaque black therefore removes the red completely; its colour plays no part.
        layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        layer.fillRect(QRectF(5, 5, 10, 10), Qt::black);
    });
    // Finishes painting before the image is read.
    painter.end();
    EXPECT_TRUE(pixelIs(image, 13, 13, QColor(128, 0, 127)));  // half red over blue
    // The eraser covers 15.5…25.5 by 15…25. If the opacity of 0.5 had applied to the erasing
    // itself, half of the red would be left and tint this pixel.
    EXPECT_TRUE(pixelIs(image, 20, 20, Qt::blue));             // erased down to the page, not through it
    EXPECT_TRUE(pixelIs(image, 40, 40, Qt::blue));             // outside
}

// The same symbol drawn through layers fitted to what each covers and
// through layers as large as the device, as they were before: no pixel
// differs by more than rounding.
TEST(TransparencyLayerTest, FittedLayersDrawWhatWholeDeviceLayersDrew)
{
    const GkColor halfGreen = GkColor::sRGB(0, 1, 0, 0.5);
    const GkColor grey = GkColor::sRGB(0.5, 0.5, 0.5);
    // Gives every layer position a different kind of adjustment, on top of a scaled and faded
    // whole symbol, so bounds have to be right for moved, replaced, masked and faded layers at
    // once. In the list of three layers, position 1 is the eraser, which then takes subpath 2's
    // outline.
    auto moving = animationAnswering([](const LayerAnimationAdjustments::Request &request) {
        std::optional<LayerAnimationAdjustments> answer;
        LayerAnimationAdjustments adjustments;
        if (request.layer.wholeSymbol) {
            adjustments.layeredOpacity = 0.8;
            // Scaling by 1.1 takes the 64 px outline to 70.4, past the edge of the device.
            adjustments.transform = GkAffineTransformMakeScale(1.1, 1.1);
            return std::optional(adjustments);
        }
        const auto z = request.layer.zOrder;
        if (z == 0)
            adjustments.transform = GkAffineTransformMakeTranslation(16.3, -5.5);
        if (z == 1)
            adjustments.path = subpaths(probePath().path().get())[2];
        if (z == 2)
            adjustments.specialTreatment = LayerAnimationAdjustments::SpecialTreatment::slashMaskTo({40, 0});
        if (z == 3)
            adjustments.layeredOpacity = 0.4;
        return std::optional(adjustments);
    });
    // A frame with its centre filled: the whole without the middle, plus the quarter.
    ConstructedShape::Composite steps{
        ShapeConstructor(ConstructedShape::subpathIndices(indices({0})), ShapeConstructorAction::add),
        ShapeConstructor(ConstructedShape::subpathIndices(indices({1})), ShapeConstructorAction::subtract),
        ShapeConstructor(ConstructedShape::subpathIndices(indices({2})), ShapeConstructorAction::add)};
    DrawnLayer ring(operation(DrawMode::fill(ColorDescriptor(red))), ConstructedShape::composite(steps));
    DrawnLayer glow(operation(DrawMode::fill(ColorDescriptor(ColorName::sentira))),
                    ConstructedShape::subpathIndices(indices({2})));
    DrawnLayer drawing = fill(green, indices({1}));
    // The ties are optional in the layer's info, so an empty store is assigned before the loop
    // writes through it.
    drawing.info.drawRailRoadTies = RailRoadTieStore();
    for (int i = 0; i < 2; ++i)
        drawing.info.drawRailRoadTies->regular.ties.push_back(RailRoadTie(GkPoint{0.5 * i, 0}, GkPoint{0.5 * i, 1}));
    drawing.info.enableVariableDraw = true;
    drawing.info.variableMode = VariableMode::draw;
    drawing.info.variableDrawAmount = Percentage(0.5f);

    const std::vector<DrawnLayer> erasing = {fill(red, indices({0})), erase(1, indices({1})), fill(green, indices({2}))};
    const std::vector<DrawnLayer> clearing = {fill(red, indices({0})), fill(halfGreen, indices({1}), true),
                                              erase(0.5, indices({3}))};
    const std::vector<DrawnLayer> mixed = {fill(red, indices({3})), fill(green, indices({1})),
                                           fill(GkColor::sRGB(0, 0, 1), indices({0})), fill(grey, indices({2}))};
    // One way of drawing a symbol. The members after animation vary the painter (opacity, offset,
    // ratio, clip) or the rendering (gradients, explode).
    struct Case {
        const char *name;
        std::vector<DrawnLayer> layers;
        std::optional<SymbolAnimation> animation;
        double opacity = 1;
        QPointF offset;
        qreal ratio = 1;
        bool gradients = false;
        double explode = 0;
        std::optional<QRectF> clip;
    };
    const std::optional<QRectF> none;
    // Fractional offsets put the layers' edges between pixels, where rounding the bounds matters,
    // and the negative ones push part of the symbol off the device. At ratio 2 an offset of 0.25
    // is half a device pixel.
    const Case cases[] = {
        {"still with an eraser", erasing, std::nullopt, 1, QPointF(0, 0), 1, false, 0, none},
        {"still, clear behind, opacity", clearing, std::nullopt, 0.6, QPointF(10.5, 7.25), 1, false, 0, none},
        {"animated", mixed, moving, 1, QPointF(3.3, 4.6), 1, false, 0, none},
        {"animated, opacity, partly outside", erasing, moving, 0.7, QPointF(-20.3, 40.6), 1, false, 0, none},
        {"still, pixel ratio 2", clearing, std::nullopt, 1, QPointF(0.25, 0.75), 2, false, 0, none},
        {"animated, pixel ratio 2", mixed, moving, 0.9, QPointF(-7.75, 12.5), 2, false, 0, none},
        {"composite and glow with gradients", {ring, glow, fill(grey, indices({3}))}, std::nullopt, 1,
         QPointF(5.5, 0), 1, true, 0, none},
        {"exploded eraser", erasing, std::nullopt, 1, QPointF(0, 0), 1, false, 0.6, none},
        {"variable draw", {fill(red, indices({3})), drawing}, std::nullopt, 1, QPointF(2.5, 2.5), 1, false, 0, none},
        {"clipped", erasing, moving, 1, QPointF(1.5, 0), 2, false, 0, QRectF(10, 10, 30.5, 64)},
    };
    auto keyframes = [](const ClipStrokeKeyframesQuery &) {
        VexillaLib::PathTypes::RawClipStrokeKeyframe keyframe;
        keyframe.progress = 0;
        keyframe.distance0 = VexillaLib::PathTypes::KeyframeDistance(0, 0.0);
        keyframe.distance1 = VexillaLib::PathTypes::KeyframeDistance(0, 1.0);
        return std::optional(std::vector{keyframe});
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SymbolRenderingInfo rendering = info(c.layers);
        rendering.showGradients = c.gradients;
        std::optional<GraphicsContextRenderableSymbol::Animation> animation;
        if (c.animation)
            animation = GraphicsContextRenderableSymbol::Animation{*c.animation, {}, 0.5};
        GraphicsContextRenderableSymbol symbol(rendering, SystemAppearance::Mode::light, animation);
        // Set for every case, though only the one with ties on a layer qualifies for asking it.
        symbol.clipStrokeKeyframes = keyframes;
        // Draws the case from the start on a new image. It runs twice with the same symbol, so the
        // two results differ only in how large the layers are.
        auto drawn = [&] {
            QImage image(QSize(64, 64) * c.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            // The page is partly transparent, so a difference in alpha shows in the result as
            // well; on an opaque page it could be hidden.
            image.fill(QColor(0, 0, 255, 160));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // Set before the translation, so the clip stays fixed to the image and does not move
            // with the symbol.
            if (c.clip)
                painter.setClipRect(*c.clip);
            painter.setOpacity(c.opacity);
            painter.translate(c.offset);
            symbol.render(painter, c.explode);
            return image;
        };
        const QImage fitted = drawn();
        QImage whole;
        {
            // In force for as long as this object lives, hence the block around it. If it lasted
            // longer, the next comparison would set whole-device layers against themselves and
            // always agree.
            TransparencyLayer::WholeDevice asBefore;
            whole = drawn();
        }
        // The loops below take their limits from one image and read both, so differing sizes have
        // to stop the test here.
        ASSERT_EQ(fitted.size(), whole.size());
        // Premultiplied values as stored: unpremultiplying would magnify
        // the rounding of faint edges.
        const QRgb page = qPremultiply(QColor(0, 0, 255, 160).rgba());
        int worst = 0, changed = 0;
        for (int y = 0; y < whole.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(fitted.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x) {
                // Keeps the largest difference in any one channel over the whole image, so a
                // single stray pixel is enough to fail the test.
                worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                  std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
                changed += b[x] != page ? 1 : 0;
            }
        }
        EXPECT_LE(worst, 1);
        // Two empty drawings would match perfectly. Counting the pixels that differ from the page
        // makes sure there was something to compare.
        EXPECT_GT(changed, 100) << "the symbol is drawn";
    }
}

} // namespace
} // namespace TessaryShared
