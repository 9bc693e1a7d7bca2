/*
 * Checks a constructor that puts a slash over a base symbol: its glyphs, its layer annotation, the
 * draw guides in that annotation and the finished SVGSymbol. Parts supplies a valid set of inputs;
 * a test changes the fields it is about and calls constructor(). The subpath numbering ties the
 * pieces together: base contours come first, then the band, then the bar, and the annotation's
 * layers refer to them by those indices. slashLayers picks band and bar back out of the tree, and
 * SlashComponent::metrics turns a drawn contour into end points and a thickness.
 */
#include "TessaryShared/generators/SlashComponent.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/LayerTreeTestSupport.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;
using Info = UnifiedLayerInfo;
using Strings = std::vector<std::string>;
using VexillaLib::Symbol;

const ColorName red = ColorName::systemRedColor;

// Gives the key under which a glyph for this master is stored. Size takes no part in it, just
// scale and weight, so the regular master is looked up as the small scale with the regular weight.
Symbol::Configuration configuration(MainWeight weight)
{
    const SymbolRenderingMetrics m = SymbolRenderingMetrics::templateDefault(weight);
    return {m.scale.vxlScale(), m.weight.vxlWeight()};
}

// The bars' annotation: the first bar (drawing automatically and pulsing),
// then a group of an erasing layer over the other two.
UnifiedSymbolAnnotation barLayers()
{
    // The indices {0} and {1, 2} below cover the three contours of barsSymbol(), which is why the
    // slash later gets subpaths 3 and 4.
    TreeBuilder b;
    b.layer("root", with(drawing(), [](Info &i) {
                i.useAutovariable = true;
                i.canPulse = true;
            }),
            {0});
    const std::string group = b.group("root", false);
    b.layer(group, drawing().erasing(), {1, 2});
    return b.annotation();
}

// Inputs that make a symbol as they stand: the bar centred on the base, length multiplier 1 in
// each master and no whole-symbol tag. Fields have to be set before constructor() is called, which
// passes them on.
struct Parts {
    std::optional<UnifiedSymbolAnnotation> baseAnnotation = barLayers();
    MainWeightMap<GkPoint> anchors = MainWeightMap<GkPoint>::singleValue({0.5, 0.5});
    MainWeightMap<double> lengths = MainWeightMap<double>::singleValue(1);
    std::optional<std::string> wholeSymbolName;

    SlashedSymbolConstructor constructor(VexillaLib::SimpleSymbol base = barsSymbol()) const
    {
        return SlashedSymbolConstructor(renderable(std::move(base), baseAnnotation), anchors, lengths, red,
                                        wholeSymbolName);
    }
};

// One contour of a glyph drawn with y pointing down, as symbol paths are.
Platform::GkPathPtr contourYDown(const VexillaLib::Glyph &glyph, std::int64_t index)
{
    // A scale of (1, -1) sends (x, y) to (x, -y): a point 70 above the baseline in the glyph ends
    // up at y = -70. Without it the bar would seem to run from the lower left to the upper right.
    const GkAffineTransform flip = GkAffineTransformMakeScale(1, -1);
    return Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(glyph.contour(index)->get(), &flip));
}

// The slash group's two layers: band, bar.
std::pair<Layer<Info>, Layer<Info>> slashLayers(const UnifiedSymbolAnnotation &a)
{
    const auto &tree = a.layerTree.tree;
    // Relies on two positions: the slash group is the last child of the root, and its children are
    // the band and then the bar. The group's own id is not assumed. The layers are returned as
    // copies, so a caller may pass a temporary annotation.
    const std::string slash = tree.children("root")->back();
    const Strings layers = *tree.children(slash);
    return {*a.layerTree.layer(layers.at(0)), *a.layerTree.layer(layers.at(1))};
}

TEST(SlashedSymbolConstructor, GlyphsHoldTheBaseThenTheBandAndTheBar)
{
    Parts parts;
    // The anchor and the length are changed in different masters, so a value read from the wrong
    // master shows up in the expected centres or lengths below.
    parts.anchors.black = {0.25, 0.75};
    parts.lengths.regular = 0.9;
    const auto glyphs = parts.constructor().slashedGlyphs();
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(glyphs->name, "");
    EXPECT_EQ(glyphs->representations().size(), 3u);
    EXPECT_TRUE(glyphs->canInterpolate());

    const VexillaLib::SimpleSymbol bars = barsSymbol();
    const double capHeight = symbolCapHeightAt100;
    struct Case {
        MainWeight weight;
        GkPoint anchor;
        // For regular this is 0.9 × (106.07 − 6.77) = 0.9 × 99.30 = 89.37, using the width and
        // height that slashMetrics() holds for that master.
        double length; // multiplier × (slashWidth − slashHeight)
    };
    const Case cases[] = {{MainWeight::ultralight, {0.5, 0.5}, 98.79},
                          {MainWeight::regular, {0.5, 0.5}, 89.37},
                          {MainWeight::black, {0.25, 0.75}, 105.66}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.weight));
        const VexillaLib::Glyph &glyph = *glyphs->storedRepresentation(configuration(c.weight));
        const VexillaLib::Glyph &base = *bars.storedRepresentation(configuration(c.weight));
        // Three base contours plus band and bar; the assertion ends the test before contours 3 and
        // 4 are read from a glyph that lacks them.
        ASSERT_EQ(glyph.numContours(), 5);
        EXPECT_EQ(glyph.pointSize(), 100);
        // The base stays where it was, and so does the advance.
        const auto baseContours = glyph.contoursGkPath(std::vector<std::int64_t>{0, 1, 2});
        EXPECT_TRUE(GkPathEqualToPath(baseContours.get(), base.gkPath().get()));
        EXPECT_NEAR(glyph.xAdvance(), base.xAdvance(), 1e-9);

        // The bar runs from the upper left to the lower right (y down) along
        // its guide, centred on the anchor; the band lies around it.
        const auto bar = SlashComponent::metrics(contourYDown(glyph, 4).get());
        const auto band = SlashComponent::metrics(contourYDown(glyph, 3).get());
        ASSERT_TRUE(bar && band);
        // The anchor is a fraction of the advance across and of the cap height down from the top.
        // With y down and the baseline at 0, an anchor y of 0 lies at -capHeight and 1 on the
        // baseline, so 0.75 gives -0.25 × capHeight.
        const GkPoint centre{c.anchor.x * base.xAdvance(), c.anchor.y * capHeight - capHeight};
        EXPECT_NEAR((bar->startPoint.x + bar->endPoint.x) / 2, centre.x, 1e-9);
        EXPECT_NEAR((bar->startPoint.y + bar->endPoint.y) / 2, centre.y, 1e-9);
        EXPECT_NEAR(bar->endPoint.x - bar->startPoint.x, bar->endPoint.y - bar->startPoint.y, 1e-9); // 45 degrees
        EXPECT_NEAR(std::hypot(bar->endPoint.x - bar->startPoint.x, bar->endPoint.y - bar->startPoint.y), c.length,
                    1e-9);
        // The band starts where the bar does and is thicker, so erasing it leaves a gap along the
        // sides of the bar.
        EXPECT_NEAR(band->startPoint.x, bar->startPoint.x, 1e-9);
        EXPECT_GT(band->thickness, bar->thickness);
    }
}

TEST(SlashedSymbolConstructor, OnlyTheBandAndTheBarGetDrawKeyframes)
{
    // A base of two contours shaped like slash bars: keyframes meant for the
    // slash must not land on them.
    const auto capsules = masters("capsules", [](Platform::GkMutablePathPtr &p, double w) {
        addCapsule(p, {10, 50}, {60, 50}, w);
        addCapsule(p, {10, 20}, {60, 20}, w);
    });
    // A control on a copy: given keyframes directly, contour 0 takes them. If it did not, the
    // empty checks on the base contours below would pass without proving anything.
    VexillaLib::SimpleSymbol keyed = capsules;
    keyed.synthesizeSlashKeyframes({0, 1});
    ASSERT_FALSE(keyed.storedRepresentation(configuration(MainWeight::regular))->contours()[0].clipStrokeKeyframes().isEmpty())
        << "the base's contours are shapes that would take slash keyframes";

    const auto glyphs = Parts().constructor(capsules).slashedGlyphs();
    ASSERT_TRUE(glyphs);
    for (MainWeight weight : MainWeight::allCases()) {
        const auto &contours = glyphs->storedRepresentation(configuration(weight))->contours();
        // Two base contours plus band and bar. The slash follows the base's own count, so its
        // indices are 2 and 3 here, against 3 and 4 over the three-bar base.
        ASSERT_EQ(contours.size(), 4u);
        EXPECT_TRUE(contours[0].clipStrokeKeyframes().isEmpty());
        EXPECT_TRUE(contours[1].clipStrokeKeyframes().isEmpty());
        EXPECT_FALSE(contours[2].clipStrokeKeyframes().isEmpty()) << "band";
        EXPECT_FALSE(contours[3].clipStrokeKeyframes().isEmpty()) << "bar";
    }
}

TEST(SlashedSymbolConstructor, AnnotationNestsTheBaseAndAddsTheSlashGroup)
{
    const auto a = Parts().constructor().slashedAnnotation();
    ASSERT_TRUE(a);
    const auto &tree = a->layerTree.tree;
    const Strings top = *tree.children("root");
    // The wrapped base comes first and the slash group second; slashLayers depends on this order
    // because it takes the last child.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], "__enclosed-root");
    EXPECT_EQ(*a->layerTree.group("__enclosed-root"), (LayerGroup{"Root", false}));
    EXPECT_EQ(tree.children("__enclosed-root"), (Strings{"__enclosed-encapsulated-symbol"}));
    EXPECT_EQ(*a->layerTree.group("__enclosed-encapsulated-symbol"), (LayerGroup{"nested", true}));
    EXPECT_EQ(tree.children("__enclosed-encapsulated-symbol"), (Strings{"__enclosed-L0", "__enclosed-G1"}));
    EXPECT_EQ(tree.children("__enclosed-G1"), (Strings{"__enclosed-L2"}));

    // The base's layers: drawn in the colour as secondary, erasing as erase;
    // no automatic variable colour, no pulsing; subpaths unchanged.
    const Info drawn = with(drawing(), [](Info &i) {
        i.multicolor = Info::MulticolorInfo(red, Percentage::oneHundred);
        i.hierarchical = Info::UnifiedHierarchyLevel::secondary;
    });
    EXPECT_EQ(*a->layerTree.layer("__enclosed-L0"), Layer<Info>(drawn, {0}));
    EXPECT_EQ(*a->layerTree.layer("__enclosed-L2"), Layer<Info>(drawing().erasing(), {1, 2}));

    // The slash: band (subpath 3) erasing, then the bar (subpath 4) in the colour.
    EXPECT_EQ(*a->layerTree.group(top[1]), (LayerGroup{"slash", true}));
    const auto [band, bar] = slashLayers(*a);
    EXPECT_EQ(band.subpathIndices, (SubpathIndexSet{3}));
    EXPECT_EQ(bar.subpathIndices, (SubpathIndexSet{4}));
    // The ties depend on the outline of each master, so they are emptied before the comparison;
    // the remaining fields must match the shared slash infos exactly.
    EXPECT_EQ(with(band.info, [](Info &i) { i.drawRailRoadTies = {}; }), slashEraseInfo());
    EXPECT_EQ(with(bar.info, [](Info &i) { i.drawRailRoadTies = {}; }), slashBarInfo().withMulticolorName(red));
    EXPECT_EQ(slashBarInfo().tags, (Strings{"_slash"}));
    EXPECT_EQ(slashEraseInfo().monochrome, Info::MonochromeMode::erase);
    EXPECT_EQ(slashEraseInfo().shapeGroupBehavior, Info::MonochromeMode::erase);
    EXPECT_EQ(a->variableColorOrder, UnifiedSymbolAnnotation::VariableColorOrder::backToFront);
}

TEST(SlashedSymbolConstructor, DrawGuidesHaveTheFixedIdsPerMasterAndPart)
{
    const auto a = Parts().constructor().slashedAnnotation();
    ASSERT_TRUE(a);
    const auto [band, bar] = slashLayers(*a);
    struct Case {
        const Layer<Info> *layer;
        MainWeight weight;
        const char *first;
        const char *second;
    };
    // The second and third groups of an id tell the first tie from the second, the fourth changes
    // with the master, and the last depends on both the part and the tie.
    const Case cases[] = {
        {&bar, MainWeight::regular, "57451100-AAAA-AAAA-1236-D13A55574127", "57451100-FFFF-FFFF-1236-D13A55D01130"},
        {&bar, MainWeight::ultralight, "57451100-AAAA-AAAA-7124-D13A55574127", "57451100-FFFF-FFFF-7124-D13A55D01130"},
        {&bar, MainWeight::black, "57451100-AAAA-AAAA-8718-D13A55574127", "57451100-FFFF-FFFF-8718-D13A55D01130"},
        {&band, MainWeight::regular, "57451100-AAAA-AAAA-1236-312453574127", "57451100-FFFF-FFFF-1236-312453D01130"},
        {&band, MainWeight::black, "57451100-AAAA-AAAA-8718-312453574127", "57451100-FFFF-FFFF-8718-312453D01130"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const RailRoadSection &section = c.layer->info.drawRailRoadTies[c.weight];
        ASSERT_EQ(section.ties.size(), 2u);
        EXPECT_TRUE(section.attachments.empty());
        EXPECT_EQ(section.ties[0].id.uuidString(), c.first);
        EXPECT_EQ(section.ties[1].id.uuidString(), c.second);
        // The linked ids are the same on every master.
        std::string linked0 = c.first, linked1 = c.second;
        // Position 19 is where the fourth group starts: 8 + 1 + 4 + 1 + 4 + 1. Replacing its four
        // characters turns "-1236-" into "-7118-" and removes what tells the masters apart, so
        // corresponding ties share a linked id.
        linked0.replace(19, 4, "7118");
        linked1.replace(19, 4, "7118");
        EXPECT_EQ(section.ties[0].linkedID.uuidString(), linked0);
        EXPECT_EQ(section.ties[1].linkedID.uuidString(), linked1);
        // The index counts within the layer: the bar is subpath 4 of the symbol but entry 0 of its
        // own layer.
        for (const RailRoadTie &tie : section.ties) {
            // The favoured subpath is the layer's one subpath.
            EXPECT_EQ(tie.favoredSubpathIndex, 0);
            EXPECT_FALSE(tie.isOverridden || tie.isArtificialEndTie || tie.pairedPathsInverted || tie.useSmartEndCap);
            EXPECT_FALSE(tie.articialLinkedStartTieId);
            EXPECT_EQ(tie.style, RailRoadTieStyle::automatic);
        }
    }
}

TEST(SlashedSymbolConstructor, TiesJoinTheEndsOfTheBarFromItsUpperLeft)
{
    const Parts parts;
    const auto symbol = parts.constructor().makeSymbol();
    ASSERT_TRUE(symbol);
    const Layer<Info> bar = slashLayers(symbol->annotation()).second;
    for (MainWeight weight : MainWeight::allCases()) {
        SCOPED_TRACE(static_cast<int>(weight));
        // The path is taken at the drawing size of 1000, not the template's 100. Ties are stored
        // in normalized coordinates, and unnormalize() maps them onto this path so that they can
        // be compared with its measured ends.
        const auto path = symbol->symbolPath(SymbolRenderingMetrics::drawConfig(weight));
        ASSERT_TRUE(path);
        const auto ends = SlashComponent::metrics(compoundPath(path->path().get(), {4}).get());
        ASSERT_TRUE(ends);
        const auto &ties = bar.info.drawRailRoadTies[weight].ties;
        ASSERT_EQ(ties.size(), 2u);
        // Each tie crosses one end of the bar: the first the upper left one.
        const GkPoint first = path->unnormalize({(ties[0].start.x + ties[0].end.x) / 2, (ties[0].start.y + ties[0].end.y) / 2});
        const GkPoint second = path->unnormalize({(ties[1].start.x + ties[1].end.x) / 2, (ties[1].start.y + ties[1].end.y) / 2});
        EXPECT_NEAR(first.x, ends->startPoint.x, 1e-6);
        EXPECT_NEAR(first.y, ends->startPoint.y, 1e-6);
        EXPECT_NEAR(second.x, ends->endPoint.x, 1e-6);
        EXPECT_NEAR(second.y, ends->endPoint.y, 1e-6);
        EXPECT_LT(ties[0].start.x, ties[1].start.x);
        EXPECT_LE(ties[0].start.x, ties[0].end.x); // sorted left to right
    }
}

TEST(SlashedSymbolConstructor, AMasterWithoutFourCornersGetsNoGuides)
{
    // A bar of length 0 is a round dot: its straight sides meet in two points.
    Parts parts;
    // Just the black multiplier is 0, so its length is 0 × (width − height) = 0 and the two end
    // points coincide. The symbol is still made: a master whose guides cannot be found gets an
    // empty section and leaves the other two as they were.
    parts.lengths.black = 0;
    const auto symbol = parts.constructor().makeSymbol();
    ASSERT_TRUE(symbol);
    const auto [band, bar] = slashLayers(symbol->annotation());
    for (const Layer<Info> *layer : {&band, &bar}) {
        EXPECT_EQ(layer->info.drawRailRoadTies.ultralight.ties.size(), 2u);
        EXPECT_EQ(layer->info.drawRailRoadTies.regular.ties.size(), 2u);
        EXPECT_TRUE(layer->info.drawRailRoadTies.black.isEmpty());
    }

    // Straight to the guides: a master without a path, and subpaths of five
    // corners, get none.
    Platform::GkMutablePathPtr pentagon;
    pentagon.moveTo(0, 0);
    pentagon.lineTo(10, 0);
    pentagon.lineTo(12, 5);
    pentagon.lineTo(5, 9);
    pentagon.lineTo(-2, 5);
    pentagon.close();
    const SymbolPath fivePoints(SymbolRenderingMetrics::drawRegularConfig, pentagon.get(), 100, 70);
    // Regular gets the five-cornered path while ultralight and black get no path, so one call
    // covers both reasons for having no guides.
    const RailRoadTieStore guides = slashDrawGuides(SlashPart::bar, {0}, [&](MainWeight weight) -> std::optional<SymbolPath> {
        if (weight == MainWeight::regular)
            return fivePoints;
        return std::nullopt;
    });
    EXPECT_TRUE(guides.isEmpty());
}

TEST(SlashedSymbolConstructor, WholeSymbolNameTagsEveryLayerLast)
{
    Parts parts;
    const auto plain = parts.constructor().slashedAnnotation();
    ASSERT_TRUE(plain);
    const auto [band, bar] = slashLayers(*plain);
    EXPECT_EQ(band.info.tags, (Strings{"_slash"}));
    EXPECT_EQ(bar.info.tags, (Strings{"_slash"}));
    EXPECT_TRUE(plain->layerTree.layer("__enclosed-L0")->info.tags.empty());

    parts.wholeSymbolName = "heart.slash";
    const auto named = parts.constructor().slashedAnnotation();
    ASSERT_TRUE(named);
    // The name is appended and does not replace existing tags: it becomes the sole tag of a base
    // layer and comes second, after "_slash", on band and bar.
    for (const auto &[id, layer] : named->layerTree.identifiedLayers()) {
        ASSERT_FALSE(layer.info.tags.empty()) << id;
        EXPECT_EQ(layer.info.tags.back(), "heart.slash") << id;
    }
    EXPECT_EQ(slashLayers(*named).second.info.tags, (Strings{"_slash", "heart.slash"}));
}

TEST(SlashedSymbolConstructor, MissingPartsGiveNoSymbol)
{
    Parts noAnnotation;
    // Glyphs need no annotation, but makeSymbol() needs both halves, so the lack of one is enough
    // for it to return nothing.
    noAnnotation.baseAnnotation = std::nullopt;
    EXPECT_TRUE(noAnnotation.constructor().slashedGlyphs());
    EXPECT_FALSE(noAnnotation.constructor().slashedAnnotation());
    EXPECT_FALSE(noAnnotation.constructor().makeSymbol());

    // A base with only a regular master cannot give the other two.
    const Parts parts;
    // The slash is built for three masters and none is derived from another, so a base holding one
    // representation gives nothing rather than a partial symbol.
    VexillaLib::SimpleSymbol regularOnly("bars");
    regularOnly.setRepresentation(*barsSymbol().storedRepresentation(configuration(MainWeight::regular)),
                                  configuration(MainWeight::regular));
    EXPECT_FALSE(parts.constructor(regularOnly).slashedGlyphs());
    EXPECT_FALSE(parts.constructor(regularOnly).makeSymbol());
    EXPECT_FALSE(parts.constructor(VexillaLib::SimpleSymbol("empty")).makeSymbol());

    // An anchor or a length that is not a number cannot place the bar.
    Parts nanAnchor;
    // One bad coordinate in one master is enough to refuse the whole symbol. A length of 0, by
    // contrast, is accepted.
    nanAnchor.anchors.regular = {std::nan(""), 0.5};
    EXPECT_FALSE(nanAnchor.constructor().makeSymbol());
    Parts nanLength;
    nanLength.lengths.black = std::nan("");
    EXPECT_FALSE(nanLength.constructor().slashedGlyphs());

    SlashedSymbolConstructor unset = parts.constructor();
    unset.setBaseSymbol(nullptr);
    EXPECT_FALSE(unset.makeSymbol());
}

TEST(SlashedSymbolConstructor, MakesTheSymbolOfTheGlyphsAndTheAnnotation)
{
    Parts parts;
    SlashedSymbolConstructor constructor = parts.constructor();
    // Colour and name are changed after construction and the results below reflect them, so they
    // are read when the symbol is built.
    constructor.multicolorColorName() = ColorName::systemBlueColor;
    constructor.setWholeSymbolName("x");
    EXPECT_EQ(constructor.wholeSymbolName(), "x");

    std::shared_ptr<SVGSymbol> symbol;
    std::optional<UnifiedSymbolAnnotation> annotation;
    {
        // Each build runs in its own block with a new SequentialIDs, so both start from the same
        // id sequence. With one object across both calls, generated ids such as that of the slash
        // group would differ and the annotations would not compare equal.
        LayerTreeTesting::SequentialIDs ids;
        symbol = constructor.makeSymbol();
    }
    {
        LayerTreeTesting::SequentialIDs ids;
        annotation = constructor.slashedAnnotation();
    }
    ASSERT_TRUE(symbol && annotation);
    EXPECT_EQ(symbol->annotation(), *annotation);
    for (MainWeight weight : MainWeight::allCases()) {
        const auto path = symbol->symbolPath(SymbolRenderingMetrics::templateDefault(weight));
        ASSERT_TRUE(path);
        EXPECT_EQ(subpathsByIndex(path->path().get()).size(), 5u);
    }
    EXPECT_EQ(slashLayers(symbol->annotation()).second.info.multicolor->colorName, ColorName::systemBlueColor);
    EXPECT_EQ(SlashedSymbolConstructor::slashMetrics().regular,
              (SlashedSymbolConstructor::SlashMetrics{106.07, 6.77, 4.8}));
}

} // namespace
