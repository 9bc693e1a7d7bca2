/*
 * Checks how a base symbol and a badge are joined into one symbol, using a three-bar base and a
 * three-contour badge. Parts gathers the inputs and builds a constructor from them. The tests then
 * look at the glyphs, at the annotation and at the symbol made from both. Contours and annotation
 * must agree on one numbering: the badge takes subpaths 0 to 2 and the base 3 to 5. The last tests
 * cover inputs that cannot give a symbol and values changed after construction.
 */
#include "TessaryShared/generators/BadgedSymbolConstructor.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using UnifiedTreeTesting::with;
using Info = UnifiedLayerInfo;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;
using Strings = std::vector<std::string>;
using VexillaLib::Symbol;

// The colour handed to the constructor; it comes back as the multicolour of the base's drawn
// layer.
const ColorName red = ColorName::systemRedColor;

// Finds the key under which the glyph of a main weight is stored. It goes through the default
// template metrics, so the scale comes from there and not from the tests.
Symbol::Configuration configuration(MainWeight weight)
{
    const SymbolRenderingMetrics m = SymbolRenderingMetrics::templateDefault(weight);
    return {m.scale.vxlScale(), m.weight.vxlWeight()};
}

// The bars' annotation: L0 over the first bar (automatic variable colour),
// then G1 holding L2 over the other two.
UnifiedSymbolAnnotation barLayers()
{
    TreeBuilder b;
    b.layer("root", with(drawing(), UnifiedTreeTesting::automatic), {0});
    // The returned id is needed as the parent of the next layer. Layers and groups share one
    // running number, which is why the layer after G1 is L2; the tests look nodes up by these ids.
    const std::string group = b.group("root", false);
    b.layer(group, drawing().erasing(), {1, 2});
    return b.annotation(Order::frontToBack);
}

// Default inputs that give a valid badged symbol. A test changes the fields it cares about before
// calling constructor(), because the fields are read at that moment.
struct Parts {
    std::optional<UnifiedSymbolAnnotation> baseAnnotation = barLayers();
    std::optional<UnifiedSymbolAnnotation> badgeAnnotation = badgeLayers();
    std::string badgeName = "badge.plus";
    bool useBadgeVariableColor = false;
    MainWeightMap<GkPoint> anchors = MainWeightMap<GkPoint>::singleValue({0.5, 0.5});
    std::optional<std::string> wholeSymbolName;

    // The badge is a parameter and not a field, so one unchanged Parts can be tried with several
    // badges.
    BadgedSymbolConstructor constructor(VexillaLib::SimpleSymbol badge = badgeSymbol()) const
    {
        return BadgedSymbolConstructor(renderable(barsSymbol(), baseAnnotation), badgeName, useBadgeVariableColor,
                                       renderable(std::move(badge), badgeAnnotation), anchors, red, wholeSymbolName);
    }
};

TEST(BadgedSymbolConstructor, GlyphsHoldTheMovedBadgeThenTheBase)
{
    Parts parts;
    // Two weights get anchors of their own and the rest stay at the centre, so an anchor applied
    // to the wrong weight shows up in the positions below.
    parts.anchors.ultralight = {1, 0};
    parts.anchors.black = {0.25, 0.75};
    const auto glyphs = parts.constructor().badgedGlyphs();
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(glyphs->name, "");
    EXPECT_TRUE(glyphs->canInterpolate());

    const VexillaLib::SimpleSymbol bars = barsSymbol(), badge = badgeSymbol();
    for (MainWeight weight : MainWeight::allCases()) {
        SCOPED_TRACE(static_cast<int>(weight));
        const VexillaLib::Glyph &glyph = *glyphs->storedRepresentation(configuration(weight));
        const VexillaLib::Glyph &base = *bars.storedRepresentation(configuration(weight));
        // Three badge contours and three bars. The index lists below rely on this order: 0 to 2
        // for the badge, 3 to 5 for the base.
        ASSERT_EQ(glyph.numContours(), 6);
        const auto baseContours = glyph.contoursGkPath(std::vector<std::int64_t>{3, 4, 5});
        EXPECT_TRUE(GkPathEqualToPath(baseContours.get(), base.gkPath().get()));
        EXPECT_NEAR(glyph.xAdvance(), base.xAdvance(), 1e-9);

        // The badge is moved, not scaled: the centre of its box is on the
        // anchor, (0, 0) the left end of the cap line (y up here).
        const auto moved = *VexillaLib::Glyph::boundsOf(glyph.contoursGkPath(std::vector<std::int64_t>{0, 1, 2}).get());
        const auto original = *badge.storedRepresentation(configuration(weight))->bounds();
        const GkPoint anchor = parts.anchors[weight];
        // The black anchor (0.25, 0.75) puts the badge's centre at a quarter of the base's advance
        // and at 1 - 0.75 = 0.25 of the cap height. The ultralight anchor (1, 0) puts it at the
        // right end of the cap line.
        EXPECT_NEAR((moved.minX + moved.maxX) / 2, anchor.x * base.xAdvance(), 1e-9);
        EXPECT_NEAR(moved.midY(), (1 - anchor.y) * symbolCapHeightAt100, 1e-9);
        EXPECT_NEAR(moved.width(), original.width(), 1e-9);
        EXPECT_NEAR(moved.height(), original.height(), 1e-9);
    }
}

TEST(BadgedSymbolConstructor, AnnotationJoinsTheBaseAndTheBadge)
{
    const auto a = Parts().constructor().badgedAnnotation();
    ASSERT_TRUE(a);
    const auto &tree = a->layerTree.tree;
    // In the tree the base comes before the badge, although the badge's contours come first in the
    // glyph.
    EXPECT_EQ(tree.children("root"), (Strings{"enclosed-shape", "badge-group"}));

    // The base: nested, its subpaths after the badge's three, infos by the base rule.
    EXPECT_EQ(*a->layerTree.group("enclosed-shape"), (LayerGroup{"nested", true}));
    EXPECT_EQ(tree.children("enclosed-shape"), (Strings{"__enclosed-L0", "__enclosed-G1"}));
    EXPECT_EQ(tree.children("__enclosed-G1"), (Strings{"__enclosed-L2"}));
    // The expected info is the layer's own with two values replaced: the constructor's colour and
    // the secondary level.
    const Info drawn = with(drawing(), [](Info &i) {
        UnifiedTreeTesting::automatic(i); // kept: the badge does not take the variable colour
        i.multicolor = Info::MulticolorInfo(red, Percentage::oneHundred);
        i.hierarchical = Info::UnifiedHierarchyLevel::secondary;
    });
    // The bars' subpaths move up by the badge's three: 0 becomes 3, and {1, 2} becomes {4, 5}.
    EXPECT_EQ(*a->layerTree.layer("__enclosed-L0"), Layer<Info>(drawn, {3}));
    EXPECT_EQ(*a->layerTree.layer("__enclosed-L2"), Layer<Info>(drawing().erasing(), {4, 5}));

    // The badge: its own ids and subpaths, tagged; all but the multicolour
    // eraser pulse.
    EXPECT_EQ(*a->layerTree.group("badge-group"), (LayerGroup{"badge.plus", true}));
    EXPECT_EQ(tree.children("badge-group"), (Strings{"L0", "L1", "S2"}));
    struct Case {
        const char *id;
        SubpathIndexSet subpaths;
        bool canPulse;
    };
    // L3 is looked up by id although it is not a direct child of the badge group; tags and pulsing
    // must reach nested layers too.
    for (const Case &c : {Case{"L0", {0}, false}, Case{"L1", {1}, true}, Case{"L3", {2}, true}}) {
        const auto layer = a->layerTree.layer(c.id);
        ASSERT_TRUE(layer) << c.id;
        EXPECT_EQ(layer->subpathIndices, c.subpaths) << c.id;
        EXPECT_EQ(layer->info.tags, (Strings{"_badge", "plus"})) << c.id;
        EXPECT_EQ(layer->info.canPulse, c.canPulse) << c.id;
    }
    EXPECT_EQ(a->layerTree.shapeGroup("S2")->info.tags, (Strings{"_badge", "plus"}));
    EXPECT_TRUE(a->layerTree.shapeGroup("S2")->info.canPulse);
    // Without the badge's variable colour the order is the base's.
    EXPECT_EQ(a->variableColorOrder, Order::frontToBack);
}

TEST(BadgedSymbolConstructor, BadgeVariableColorMovesAutomaticLayersToTheBadge)
{
    // The base's L0 starts out automatic in barLayers(), so finding it false below shows that the
    // base gave the variable colour up. On the badge only the drawn layer takes it over, not the
    // erasing one.
    Parts parts;
    parts.useBadgeVariableColor = true;
    const auto a = parts.constructor().badgedAnnotation();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->layerTree.layer("L1")->info.useAutovariable);  // drawn
    EXPECT_FALSE(a->layerTree.layer("L0")->info.useAutovariable); // erasing
    EXPECT_FALSE(a->layerTree.layer("__enclosed-L0")->info.useAutovariable);
    EXPECT_EQ(a->variableColorOrder, Order::backToFront); // the badge's own
}

TEST(BadgedSymbolConstructor, TagsTakeTheShortNameAndTheWholeSymbolName)
{
    Parts parts;
    // This name has no leading "badge." to drop, so the tag and the group carry it in full. The
    // whole symbol's name is added as the last tag, and it is the single tag on the base's layer.
    parts.badgeName = "trianglebadge.exclamationmark";
    parts.wholeSymbolName = "folder.badge";
    const auto a = parts.constructor().badgedAnnotation();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->layerTree.group("badge-group")->name, "trianglebadge.exclamationmark");
    EXPECT_EQ(a->layerTree.layer("L1")->info.tags,
              (Strings{"_badge", "trianglebadge.exclamationmark", "folder.badge"}));
    EXPECT_EQ(a->layerTree.shapeGroup("S2")->info.tags.back(), "folder.badge");
    EXPECT_EQ(a->layerTree.layer("__enclosed-L2")->info.tags, (Strings{"folder.badge"}));
    // Two layers from the base and three from the badge; groups and the shape group are not
    // counted.
    EXPECT_EQ(a->layerTree.identifiedLayers().size(), 5u);
}

TEST(BadgedSymbolConstructor, MissingPartsGiveNoSymbol)
{
    // Glyphs can be made without any annotation, but a symbol needs both, so the first call
    // succeeds where the second fails.
    Parts noBaseAnnotation;
    noBaseAnnotation.baseAnnotation = std::nullopt;
    EXPECT_TRUE(noBaseAnnotation.constructor().badgedGlyphs());
    EXPECT_FALSE(noBaseAnnotation.constructor().makeSymbol());

    Parts noBadgeAnnotation;
    noBadgeAnnotation.badgeAnnotation = std::nullopt;
    EXPECT_FALSE(noBadgeAnnotation.constructor().badgedAnnotation());

    // A badge without a black master cannot be placed there.
    VexillaLib::SimpleSymbol twoMasters = badgeSymbol();
    // Setting an empty representation removes the stored master for that weight.
    twoMasters.setRepresentation(std::nullopt, configuration(MainWeight::black));
    const Parts parts;
    EXPECT_FALSE(parts.constructor(twoMasters).badgedGlyphs());
    EXPECT_FALSE(parts.constructor(twoMasters).makeSymbol());
    // An annotation alone is not enough: with a badge that has no glyphs, the joined annotation is
    // missing as well.
    EXPECT_FALSE(parts.constructor(VexillaLib::SimpleSymbol("empty")).badgedAnnotation());

    BadgedSymbolConstructor unset = parts.constructor();
    // The setter accepts null, and the missing badge shows up as an empty result from
    // makeSymbol().
    unset.setBadgeSymbol(nullptr);
    EXPECT_FALSE(unset.makeSymbol());
}

TEST(BadgedSymbolConstructor, MakesARenderableSymbol)
{
    BadgedSymbolConstructor constructor = Parts().constructor();
    // These changes come after construction and must still count, since makeSymbol() works from
    // the current values. anchorPoints() gives access to the stored map, so one weight can be
    // changed in place.
    constructor.setUseBadgeVariableColor(true);
    constructor.anchorPoints().black = {0.9, 0.1};
    const auto symbol = constructor.makeSymbol();
    ASSERT_TRUE(symbol);
    for (MainWeight weight : MainWeight::allCases()) {
        const auto path = symbol->symbolPath(SymbolRenderingMetrics::templateDefault(weight));
        ASSERT_TRUE(path);
        // The three badge contours and the three bars must be present in each weight.
        EXPECT_EQ(subpathsByIndex(path->path().get()).size(), 6u);
    }
    EXPECT_TRUE(symbol->annotation().layerTree.layer("L1")->info.useAutovariable);
}

} // namespace
