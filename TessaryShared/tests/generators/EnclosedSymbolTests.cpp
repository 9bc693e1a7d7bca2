/*
 * Checks how a base symbol is placed inside an enclosure, using a two-circle ring and three bars.
 * Parts holds the inputs and builds the constructor; the tests then examine glyphs, annotation and
 * finished symbol. The ring takes subpaths 0 and 1 and the bars 2 to 4, and the annotation must
 * follow the same numbering as the contours. Enclosure nodes keep their ids, while the base's
 * nodes get a prefix. Stack-like enclosures, missing inputs and changes made after construction
 * have tests of their own.
 */
#include "TessaryShared/generators/EnclosedSymbolConstructor.h"
#include "TessaryShared/generators/EnclosureAnnotations.h"

#include "GeneratorFixtures.h"
#include "TessaryShared/tests/annotation/UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace TessaryShared;
using namespace GeneratorTesting;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;
using Info = UnifiedLayerInfo;
using Strings = std::vector<std::string>;
using VexillaLib::Symbol;

// The colour given to the constructor, also passed to enclosing() and enclosable() when expected
// infos are built.
const ColorName red = ColorName::systemRedColor;
// The keys under which the regular and black masters are stored in the fixture symbols.
const Symbol::Configuration regularS(Symbol::Scale::small, Symbol::Weight::regular);
const Symbol::Configuration blackS(Symbol::Scale::small, Symbol::Weight::black);

// The ring's annotation: one layer per circle.
UnifiedSymbolAnnotation ringLayers()
{
    // The two layers get the ids L0 and L1, which the tests use to look them up.
    TreeBuilder b;
    b.layer("root", drawing(), {0});
    b.layer("root", drawing(), {1});
    return b.annotation();
}

// The bars' annotation: the first bar, then a group of the other two.
UnifiedSymbolAnnotation barLayers(bool erasing = false)
{
    TreeBuilder b;
    // Only the first bar switches to erasing; the grouped bars stay drawn, so one erasing layer is
    // enough to change how the base is nested.
    b.layer("root", erasing ? drawing().erasing() : drawing(), {0});
    const std::string group = b.group("root", false);
    b.layer(group, drawing(), {1, 2});
    return b.annotation();
}

// Default inputs for a valid enclosed symbol. Tests change single fields before calling
// constructor(), which reads them at that moment.
struct Parts {
    std::optional<UnifiedSymbolAnnotation> baseAnnotation = barLayers();
    std::optional<UnifiedSymbolAnnotation> enclosureAnnotation = ringLayers();
    std::string enclosure = "circle";
    bool filled = false;
    MainWeightMap<GkPoint> anchors = MainWeightMap<GkPoint>::singleValue({0.5, 0.5});
    // With scale 1 and offset 0 the base is only moved, so the position checks can compare exact
    // distances.
    MainWeightMap<double> scales = MainWeightMap<double>::singleValue(1);
    MainWeightMap<double> offsets = MainWeightMap<double>::singleValue(0);

    EnclosedSymbolConstructor constructor(VexillaLib::SimpleSymbol base = barsSymbol()) const
    {
        return EnclosedSymbolConstructor(renderable(std::move(base), baseAnnotation), Enclosure(enclosure), filled,
                                         renderable(ringSymbol(), enclosureAnnotation), anchors, scales, offsets, red);
    }
};

// The bounds of the contours of a glyph at the given indices.
VexillaLib::Glyph::Bounds contourBounds(const VexillaLib::Glyph &glyph, std::vector<std::int64_t> indices)
{
    // The result is read without a check, so the indices must name contours that the glyph has.
    return *VexillaLib::Glyph::boundsOf(glyph.contoursGkPath(indices).get());
}

TEST(EnclosedSymbolConstructor, GlyphsHoldTheEnclosureThenTheMovedBase)
{
    Parts parts;
    // Only the black anchor differs from the centre, so using one weight's anchor for another
    // would show.
    parts.anchors.black = {0.25, 1.0};
    const auto glyphs = parts.constructor().enclosedGlyphs();
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(glyphs->name, "");
    // One glyph for each main weight.
    ASSERT_EQ(glyphs->representations().size(), 3u);
    EXPECT_TRUE(glyphs->canInterpolate());

    const VexillaLib::SimpleSymbol ring = ringSymbol(), bars = barsSymbol();
    for (const auto &[configuration, anchor] :
         {std::pair{regularS, GkPoint{0.5, 0.5}}, std::pair{blackS, GkPoint{0.25, 1.0}}}) {
        const VexillaLib::Glyph &glyph = *glyphs->storedRepresentation(configuration);
        const VexillaLib::Glyph &enclosure = *ring.storedRepresentation(configuration);
        const VexillaLib::Glyph &base = *bars.storedRepresentation(configuration);
        // Two ring contours and three bars; the index lists below depend on the ring coming first.
        ASSERT_EQ(glyph.numContours(), 5);
        EXPECT_EQ(glyph.pointSize(), 100);
        // The enclosure stays where it was, and so does the advance.
        const auto ringContours = glyph.contoursGkPath(std::vector<std::int64_t>{0, 1});
        EXPECT_TRUE(GkPathEqualToPath(ringContours.get(), enclosure.gkPath().get()));
        EXPECT_DOUBLE_EQ(glyph.xAdvance(), enclosure.xAdvance());
        // The centre of the base's box (its advance across, 70 up) lands on the anchor.
        const auto moved = contourBounds(glyph, {2, 3, 4});
        const auto original = *base.bounds();
        // The target is the anchor's share of the enclosure's advance, less half the base's own
        // advance, because the centre is what gets placed.
        const double dx = enclosure.xAdvance() * anchor.x - base.xAdvance() / 2;
        // Anchors count downwards from the cap line, so 70 - 70 * y is the height above the
        // baseline, and 35 is half the box. For y = 0.5 this gives 70 - 35 - 35 = 0, no vertical
        // move. For y = 1 it gives -35, which puts the centre on the baseline.
        const double dy = 70 - 70 * anchor.y - 35;
        EXPECT_NEAR(moved.minX, original.minX + dx, 1e-9);
        EXPECT_NEAR(moved.minY, original.minY + dy, 1e-9);
        EXPECT_NEAR(moved.maxX - moved.minX, original.width(), 1e-9); // scale 1, no adjustment: unchanged shape
    }
    // At (0.5, 0.5) the base's box centre is 35 points above the baseline.
    EXPECT_DOUBLE_EQ(symbolBoundsRect(*ring.storedRepresentation(regularS)).size.height, 70);
}

TEST(EnclosedSymbolConstructor, ScaleAndWeightCompensationReachTheBase)
{
    Parts parts;
    // Only the regular weight is scaled, and only that master is measured.
    parts.scales.regular = 0.5;
    const auto glyphs = parts.constructor().enclosedGlyphs();
    ASSERT_TRUE(glyphs);
    const auto half = contourBounds(*glyphs->storedRepresentation(regularS), {2, 3, 4});
    const auto full = *barsSymbol().storedRepresentation(regularS)->bounds();
    // The tolerance is half a unit instead of the 1e-9 used for plain moves, which leaves room for
    // small changes to the outline besides the scaling.
    EXPECT_NEAR(half.height(), full.height() / 2, 0.5);
}

TEST(EnclosedSymbolConstructor, AnnotationNestsTheBaseInsideTheEnclosure)
{
    const Parts parts;
    const auto a = parts.constructor().enclosedAnnotation();
    ASSERT_TRUE(a);
    const auto &tree = a->layerTree.tree;
    // The enclosure's layers stay at the root in their order, and the base follows them as one
    // node.
    EXPECT_EQ(tree.children("root"), (Strings{"L0", "L1", "enclosed-shape"}));
    // Enclosure layers: refined by the enclosure, their tags the enclosure's.
    EXPECT_EQ(*a->layerTree.layer("L0"), Layer<Info>(enclosing(Enclosure::circle, false, red, drawing()), {0}));
    EXPECT_EQ(a->layerTree.layer("L1")->info.tags, (Strings{"circle", "_enclosure.stroke"}));
    // The base root's node, then the nesting group, then the base's own nodes.
    EXPECT_EQ(std::get<LayerGroup>(*tree.content("enclosed-shape")).name, "Root");
    EXPECT_EQ(tree.children("enclosed-shape"), (Strings{"__enclosed-encapsulated-symbol"}));
    EXPECT_EQ(*a->layerTree.group("__enclosed-encapsulated-symbol"), (LayerGroup{"nested", true}));
    // The prefix keeps the base's L0 apart from the enclosure's L0 in the same tree. The rest of
    // the id is unchanged, so nodes can still be traced back to barLayers().
    EXPECT_EQ(tree.children("__enclosed-encapsulated-symbol"), (Strings{"__enclosed-L0", "__enclosed-G1"}));
    EXPECT_EQ(tree.children("__enclosed-G1"), (Strings{"__enclosed-L2"}));
    // Base layers refined by enclosable, their subpaths after the ring's two.
    EXPECT_EQ(*a->layerTree.layer("__enclosed-L0"), Layer<Info>(enclosable(false, red, drawing()), {2}));
    // The group's {1, 2} moves up by the ring's two subpaths to {3, 4}.
    EXPECT_EQ(a->layerTree.layer("__enclosed-L2")->subpathIndices, (SubpathIndexSet{3, 4}));
}

TEST(EnclosedSymbolConstructor, ErasingBaseNestsInAShapeGroup)
{
    Parts parts;
    parts.baseAnnotation = barLayers(true);
    // The same flag decides the enclosure's tag and the info of the nested base, so both are
    // checked below.
    parts.filled = true;
    const auto a = parts.constructor().enclosedAnnotation();
    ASSERT_TRUE(a);
    const auto group = a->layerTree.shapeGroup("__enclosed-encapsulated-symbol");
    ASSERT_TRUE(group);
    // The group stands for no single layer of the base, so its info is what enclosable() gives
    // when there is none to start from.
    EXPECT_EQ(group->info, enclosable(true, red, std::nullopt));
    // Nesting must not turn the erasing bar into a drawn one.
    EXPECT_EQ(a->layerTree.layer("__enclosed-L0")->info.monochrome, Info::MonochromeMode::erase);
    EXPECT_EQ(a->layerTree.layer("L1")->info.tags, (Strings{"circle", "_enclosure.fill"}));
}

TEST(EnclosedSymbolConstructor, StacksJoinTheirTopShapeAndTheBase)
{
    for (const char *name : {"square.stack", "rectangle.stack"}) {
        Parts parts;
        parts.enclosure = name;
        const auto a = parts.constructor().enclosedAnnotation();
        ASSERT_TRUE(a) << name;
        const auto &tree = a->layerTree.tree;
        // L1, the later of the ring's two layers, leaves the root and joins the base in a new
        // group, so that the two belong together. L0 stays where it was.
        EXPECT_EQ(tree.children("root"), (Strings{"L0", "__top-motion-group"})) << name;
        EXPECT_EQ(*a->layerTree.group("__top-motion-group"), (LayerGroup{"", true})) << name;
        EXPECT_EQ(tree.children("__top-motion-group"), (Strings{"L1", "enclosed-shape"})) << name;
        // The parent is checked as well as the child lists, because moving a node has to update
        // the tree in both directions.
        EXPECT_EQ(tree.parent("L1"), "__top-motion-group") << name;
    }
    // An enclosure annotation without top-level nodes has no top shape to join.
    Parts bare;
    bare.enclosure = "square.stack";
    // This annotation is present but empty, unlike the missing one in MissingPartsGiveNoSymbol.
    bare.enclosureAnnotation = UnifiedSymbolAnnotation();
    EXPECT_FALSE(bare.constructor().enclosedAnnotation());
    EXPECT_FALSE(bare.constructor().makeSymbol());
    // Not stack-like, the same enclosure annotation is fine.
    bare.enclosure = "circle";
    // With nothing from the enclosure, the base's node is the root's only child.
    EXPECT_EQ(bare.constructor().enclosedAnnotation()->layerTree.tree.children("root"), (Strings{"enclosed-shape"}));
}

TEST(EnclosedSymbolConstructor, MissingPartsGiveNoSymbol)
{
    // Glyphs depend on outlines alone, so they are still made; the symbol also needs both
    // annotations and comes back empty.
    Parts noBaseAnnotation;
    noBaseAnnotation.baseAnnotation = std::nullopt;
    EXPECT_TRUE(noBaseAnnotation.constructor().enclosedGlyphs());
    EXPECT_FALSE(noBaseAnnotation.constructor().makeSymbol());

    Parts noEnclosureAnnotation;
    noEnclosureAnnotation.enclosureAnnotation = std::nullopt;
    EXPECT_FALSE(noEnclosureAnnotation.constructor().makeSymbol());

    // A base with only a regular master cannot give the other two.
    const Parts parts;
    VexillaLib::SimpleSymbol regularOnly("bars");
    // The glyph is copied from the full fixture, so the missing masters are the only difference
    // from a base that works.
    regularOnly.setRepresentation(*barsSymbol().storedRepresentation(regularS), regularS);
    EXPECT_FALSE(parts.constructor(regularOnly).enclosedGlyphs());
    EXPECT_FALSE(parts.constructor(VexillaLib::SimpleSymbol("empty")).makeSymbol());

    // Anchors that are not numbers cannot place the base.
    Parts nan;
    // A bad anchor in one weight is enough to lose the glyphs of all of them, as no partial set is
    // returned.
    nan.anchors.ultralight = {std::nan(""), 0.5};
    EXPECT_FALSE(nan.constructor().enclosedGlyphs());

    EnclosedSymbolConstructor unset = parts.constructor();
    // Null is accepted here and leads to an empty result from makeSymbol().
    unset.setBaseSymbol(nullptr);
    EXPECT_FALSE(unset.makeSymbol());
}

TEST(EnclosedSymbolConstructor, MakesARenderableSymbol)
{
    Parts parts;
    EnclosedSymbolConstructor constructor = parts.constructor();
    // multicolorColorName() gives access to the stored colour, so the assignment changes the
    // constructor itself.
    constructor.multicolorColorName() = ColorName::systemBlueColor;
    constructor.setIsEnclosureFilled(true);
    EXPECT_TRUE(constructor.isEnclosureFilled());
    const auto symbol = constructor.makeSymbol();
    ASSERT_TRUE(symbol);
    for (MainWeight weight : MainWeight::allCases()) {
        const auto path = symbol->symbolPath(SymbolRenderingMetrics::templateDefault(weight));
        ASSERT_TRUE(path);
        // The ring's two contours and the three bars must be present in each weight.
        EXPECT_EQ(subpathsByIndex(path->path().get()).size(), 5u);
    }
    // Blue instead of the red from Parts shows that the annotation is built from the values
    // current when makeSymbol() is called.
    EXPECT_EQ(symbol->annotation().layerTree.layer("L0")->info.multicolor->colorName, ColorName::systemBlueColor);
    EXPECT_EQ(symbol->annotation().layerTree.layer("L0")->info.hierarchical, Info::UnifiedHierarchyLevel::tertiary);
}

} // namespace
