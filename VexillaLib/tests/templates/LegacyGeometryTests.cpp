// Shape flattening, the monochrome coverage check, winding correction and
// layer flattening for templates older than 4.0 and 5.0.
#include "TemplateFixtures.h"

#include "VexillaLib/templates/ShapeFlattening.h"
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateWriter.h"
#include "VexillaLib/templates/WindingCorrection.h"
#include "platform/geometry/PathOps.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TemplateFixtures;
using Version = Template::Version;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

namespace {

using MonoLayer = SimpleLayer<MonochromeInfo>;
using ColorLayer = SimpleLayer<MulticolorInfo>;
using LevelLayer = SimpleLayer<HierarchicalInfo>;

// Same outline drawn the other way round. Under a nonzero winding fill an outer contour and a
// reversed one inside it add up to 1 - 1 = 0, so the inner area is empty, while two contours of
// one direction add up to 2 and stay filled.
Path reversed(const Path &p) { return Path::reversing(p.path()); }

// One glyph, stored at Regular-S with both margins.
SimpleSymbol symbolOf(std::vector<Path> contours, double left = 10, double right = 12,
                      std::vector<Config> configs = {regularS})
{
    // The position of a path in contours is the index that SubpathInfo uses in the layers below,
    // so reordering a test's rectangles changes what its layers mean. The result of Glyph::make is
    // dereferenced unchecked, so callers must pass contours and margins that yield a glyph.
    SimpleSymbol s("legacy");
    // Each configuration receives the same contours and margins, so tests with several
    // configurations vary the key and not the drawing.
    for (const Config &c : configs)
        s.setRepresentation(*Glyph::make(std::span<const Path>(contours), left, right, CompositionAnchorStore::empty,
                                         100),
                            c);
    return s;
}

// Outer square 0..100 and a hole 25..75; the hole runs against the outer
// contour or with it.
SimpleSymbol ring(bool holeReversed)
{
    const Path hole = rect(25, 25, 50, 50);
    // Contour 0 is the outer square and contour 1 the hole. ringLayers depends on this order.
    return symbolOf({rect(0, 0, 100, 100), holeReversed ? reversed(hole) : hole});
}

LayerSet<MonochromeInfo> ringLayers()
{
    // The add layer must come first: the last layer that contains a point decides, so inside the
    // hole the subtract layer overrides the add layer below it.
    return {MonoLayer({SubpathInfo(0)}, MonochromeInfo(FillAction::add)),
            MonoLayer({SubpathInfo(1)}, MonochromeInfo(FillAction::subtract))};
}

const Glyph &glyphAt(const SimpleSymbol &s, const Config &c = regularS)
{
    // The reference handed back comes from a pointer that the symbol gives out, so use it only
    // while that symbol is alive and its glyph has not been replaced or removed.
    const Glyph *g = s.storedRepresentation(c);
    // Throwing ends the test with the configuration's name instead of dereferencing null. Tests
    // that expect a missing glyph call storedRepresentation directly.
    if (!g)
        throw std::runtime_error("no glyph at " + c.description());
    return *g;
}

// The point is in glyph coordinates, where the outline starts at the left margin. With the default
// margin of 10, a contour built at x 20..60 is found at 30..70.
bool filledAt(const Glyph &g, double x, double y) { return Platform::containsPoint(g.path().path(), GkPoint{x, y}); }

// The last argument makes the layer an eraser. Its colour plays no part in the expectations.
MulticolorInfo eraseColor() { return MulticolorInfo(ColorName::systemRedColor, 0, true); }

} // namespace

TEST(FlattenedGlyph, NoGlyphForEmptyOutlineOrBadMargin)
{
    // Three separate reasons for getting no glyph: no outline, a NaN left margin and an infinite
    // right margin. An absent margin is not among them, as the next case shows.
    EXPECT_FALSE(flattenedGlyph(Path(), 1, 2));
    EXPECT_FALSE(flattenedGlyph(rect(0, 0, 10, 10), NAN, 2));
    EXPECT_FALSE(flattenedGlyph(rect(0, 0, 10, 10), 1, INFINITY));

    // The outline starts at 30 and is moved so that its left edge lies at the requested margin, 5.
    // The missing right margin is accepted and stays missing.
    const std::optional<Glyph> g = flattenedGlyph(rect(30, 0, 10, 10), 5, std::nullopt);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->bounds()->minX, 5, 1e-9);
    EXPECT_EQ(g->rightMargin(), std::nullopt);
    // The call passes neither value, so both metrics are supplied by flattenedGlyph itself.
    EXPECT_DOUBLE_EQ(g->ascender(), 95.21484375);
    EXPECT_DOUBLE_EQ(g->descender(), 24.12109375);
    EXPECT_FALSE(g->rotateAnchor());
    EXPECT_TRUE(g->drawAttachmentData().empty());
}

TEST(FlattenedGlyph, KeepsPositionAndAdvance)
{
    // Left margin 10, outline 10..60, right margin 12; flattened to 20..50.
    const SimpleSymbol s = symbolOf({rect(0, 0, 50, 60)}, 10, 12);
    // The original glyph is read from s while copy is changed, so replacing the stored glyph
    // cannot disturb the one being measured against.
    SimpleSymbol copy = s;
    storeFlattenedGlyph(copy, regularS, glyphAt(s), rect(20, 0, 30, 60));
    const Glyph &g = glyphAt(copy);
    // The new outline is already in glyph coordinates, so its left edge, 20, is the left margin.
    // The right side lost 60 - 50 = 10 units, which are added to the old margin: 12 + 10 = 22.
    EXPECT_NEAR(*g.leftMargin(), 20, 1e-9);
    EXPECT_NEAR(*g.rightMargin(), 22, 1e-9);
    // The advance is 10 + 50 + 12 = 72 before and 20 + 30 + 22 = 72 after, so neighbouring text
    // does not move.
    EXPECT_NEAR(g.xAdvance(), glyphAt(s).xAdvance(), 1e-9);

    // An empty outline has to remove the glyph stored by the call above. Leaving it in place would
    // show a stale drawing.
    storeFlattenedGlyph(copy, regularS, glyphAt(s), Path());
    EXPECT_FALSE(copy.storedRepresentation(regularS));
}

TEST(FlattenShapeLayers, ShapeBecomesContoursAndLayersAreRebacked)
{
    // Two overlapping squares merged by an add shape; a third contour unused.
    const SimpleSymbol s = symbolOf({rect(0, 0, 40, 40), rect(20, 20, 40, 40), rect(100, 0, 10, 10)});
    // The shape names contours 0 and 1 only, which leaves contour 2 without any user.
    LayerTree::Shape shape{FillAction::add, Backing::subpaths({0, 1})};
    // One layer carries monochrome and multicolor info, so both layer sets must end up pointing at
    // the same new contours.
    const Layer layer({"t"}, Backing::shapes({shape}), {}, MonochromeInfo(FillAction::add),
                      MulticolorInfo(ColorName::systemBlueColor, 100));
    const LayerTree tree(std::vector<Layer>{layer});

    const FlattenedTemplateSymbol flat = flattenShapeLayers(s, tree.layers);
    // The answer is keyed by configuration, because the new contour indices describe the outline
    // made for that configuration's glyph.
    const auto *mixed = flat.annotation.mixedValue();
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(mixed->orders.empty());
    ASSERT_EQ(mixed->containers.size(), 1u);
    const LayerSetsContainer &c = mixed->containers.at(regularS);

    const Glyph &g = glyphAt(flat.symbol);
    // How many contours a union yields is left to the path operations, so the count is read from
    // the glyph. The layer must then own all of them, 0 to k - 1.
    const std::int64_t k = g.numContours();
    ASSERT_GE(k, 1);
    std::set<SubpathInfo> expected;
    for (std::int64_t i = 0; i < k; ++i)
        expected.emplace(i, 0);
    // Both sets are optional, so this has to hold before they are dereferenced below.
    ASSERT_TRUE(c.monochrome && c.multicolor);
    ASSERT_EQ(c.monochrome->layers.size(), 1u);
    EXPECT_EQ(c.monochrome->layers[0].subpaths, expected);
    EXPECT_EQ(c.multicolor->layers[0].subpaths, expected);
    EXPECT_EQ(c.monochrome->layers[0].tags, std::set<std::string>{"t"});

    // The union is drawn where it was; the unused contour is gone, the advance kept.
    EXPECT_TRUE(filledAt(g, 30, 30));
    // After the shift by the margin the first square covers y 0..40 and the second x 30..70, y
    // 20..60, so only the second square can fill this point.
    EXPECT_TRUE(filledAt(g, 50, 50));
    EXPECT_FALSE(filledAt(g, 105, 5));
    EXPECT_NEAR(*g.leftMargin(), 10, 1e-6);
    // The old advance is 10 + 110 + 12 = 132. The union is 60 wide and starts at 10, so the right
    // margin has to grow from 12 to 62 to make up for the dropped contour.
    EXPECT_NEAR(g.xAdvance(), glyphAt(s).xAdvance(), 1e-6);
}

TEST(FlattenShapeLayers, UnusedContoursGoAndEmptyOutlinesLoseTheGlyph)
{
    const SimpleSymbol s = symbolOf({rect(0, 0, 10, 10), rect(20, 0, 10, 10), rect(40, 0, 10, 10)});
    // The only layer uses contour 0, so contours 1 and 2 are dropped and one contour is left.
    const LayerTree one(std::vector<Layer>{Layer({}, Backing::subpaths({0}), {}, MonochromeInfo(FillAction::add))});
    EXPECT_EQ(glyphAt(flattenShapeLayers(s, one.layers).symbol).numContours(), 1);

    // A shape that removes everything leaves no outline: the layer and the glyph go.
    LayerTree::Shape cut{FillAction::subtract, Backing::subpaths({0})};
    // The subtract shape is the first of its layer, so there is nothing yet for it to cut and the
    // layer's outline comes out empty.
    const LayerTree nothing(std::vector<Layer>{Layer({}, Backing::shapes({cut}), {}, MonochromeInfo(FillAction::add))});
    const FlattenedTemplateSymbol flat = flattenShapeLayers(s, nothing.layers);
    EXPECT_FALSE(flat.symbol.storedRepresentation(regularS));
    // The container for the configuration is still present although its glyph is gone; at() would
    // throw otherwise.
    const LayerSetsContainer &c = flat.annotation.mixedValue()->containers.at(regularS);
    // A missing monochrome set and one without layers are both accepted as "nothing left".
    EXPECT_TRUE(!c.monochrome || c.monochrome->layers.empty());
}

TEST(MonochromeCoverage, LastContainingLayerDecides)
{
    const SimpleSymbol s = ring(false);
    const Glyph &g = glyphAt(s);
    // With the margin added, the outer square covers x 10..110 and the hole 35..85. The hole runs
    // with the outer contour, so the plain fill and the layers disagree inside it.
    const LayerSet<MonochromeInfo> layers = ringLayers();
    // The glyph's left edge sits at its left margin, 10.
    EXPECT_TRUE(monochromeCoverage({15, 5}, g, &layers));
    // The point lies in both contours; the subtract layer comes later and wins over the add layer.
    EXPECT_FALSE(monochromeCoverage({50, 50}, g, &layers));
    // No layer contains x = 150, so the point is not covered.
    EXPECT_FALSE(monochromeCoverage({150, 50}, g, &layers));
    // Without layers the winding fill decides: the same-direction hole is filled.
    EXPECT_TRUE(monochromeCoverage({50, 50}, g, nullptr));
    const LayerSet<MonochromeInfo> none;
    // An empty layer set behaves like no set at all: the fill decides, and the two contours of one
    // direction leave the centre filled.
    EXPECT_TRUE(monochromeCoverage({50, 50}, g, &none));
}

TEST(NeedsWindingCorrection, RingsAndVersions)
{
    const Template::Annotation annotation = Template::Annotation::unified(LayerSetsContainer(ringLayers()));
    // The reversed hole is already empty in the plain fill, which agrees with the layers, so
    // nothing needs correcting.
    EXPECT_FALSE(needsWindingCorrection(ring(true), annotation, Version::version_3_0));
    EXPECT_TRUE(needsWindingCorrection(ring(false), annotation, Version::version_3_0));
    EXPECT_TRUE(needsWindingCorrection(ring(false), annotation, Version::version_2_0));
    // From 4.0 on the answer is no even for the ring that needs correcting in 3.0.
    for (Version v : {Version::version_4_0, Version::version_5_0, Version::version_7_0})
        EXPECT_FALSE(needsWindingCorrection(ring(false), annotation, v)) << v.description();

    // The same as a tree and as a per-configuration annotation.
    EXPECT_TRUE(needsWindingCorrection(ring(false), Template::Annotation::tree(LayerTree(LayerSetsContainer(ringLayers()))),
                                       Version::version_3_0));
    Template::Annotation::Mixed mixed;
    // The container is stored under the configuration of the ring's glyph, so the check finds an
    // outline to compare with these layers.
    mixed.containers.emplace(regularS, LayerSetsContainer(ringLayers()));
    EXPECT_TRUE(needsWindingCorrection(ring(false), Template::Annotation::mixed(mixed), Version::version_3_0));
    EXPECT_FALSE(needsWindingCorrection(ring(true), Template::Annotation::mixed(mixed), Version::version_3_0));
}

TEST(NeedsWindingCorrection, EraseLayersAndMissingMonochrome)
{
    // An erasing multicolor layer answers yes, even without any glyph to look at.
    const LayerSetsContainer erasing(std::nullopt, LayerSet<MulticolorInfo>{ColorLayer({SubpathInfo(0)}, eraseColor())});
    // The symbol has no glyph at all, so this answer can only come from the erase flag in the
    // layers.
    EXPECT_TRUE(needsWindingCorrection(SimpleSymbol("empty"), Template::Annotation::unified(erasing),
                                       Version::version_3_0));
    const LayerSetsContainer levels(std::nullopt, std::nullopt,
                                    LayerSet<HierarchicalInfo>{LevelLayer(
                                        {SubpathInfo(0)}, HierarchicalInfo(HierarchicalGroup::primary, 0, true))});
    // An erasing hierarchical layer counts in the same way, here reached through a
    // per-configuration annotation.
    Template::Annotation::Mixed mixed;
    mixed.containers.emplace(regularS, levels);
    EXPECT_TRUE(needsWindingCorrection(SimpleSymbol("empty"), Template::Annotation::mixed(mixed),
                                       Version::version_3_0));

    const LayerSetsContainer colours(std::nullopt, LayerSet<MulticolorInfo>{ColorLayer(
                                                       {SubpathInfo(0)}, MulticolorInfo(ColorName::systemRedColor, 100))});
    // The ring would need correcting if it had monochrome layers. Without them there is no wanted
    // coverage to compare the fill with, and an ordinary colour layer does not erase.
    EXPECT_FALSE(needsWindingCorrection(ring(false), Template::Annotation::unified(colours), Version::version_3_0));
}

TEST(SubpathSets, EraseLayersJoinEarlierSets)
{
    // The eraser stands between two drawing layers, so the result shows which side it acts on. The
    // first layer lists its contours as 1, 0 to show that order within a layer does not matter.
    const LayerSet<MulticolorInfo> set{
        ColorLayer({SubpathInfo(1), SubpathInfo(0)}, MulticolorInfo(ColorName::systemRedColor, 100)),
        ColorLayer({SubpathInfo(1)}, eraseColor()),
        ColorLayer({SubpathInfo(2)}, MulticolorInfo(ColorName::systemBlueColor, 100))};
    // Each entry pairs a drawing layer's contours with the erasers that follow it. The eraser {1}
    // joins the entry before it; {2} is drawn later and has none. The eraser gets no entry of its
    // own.
    const std::vector<TemplateSubpathSet> expected{
        {{SubpathInfo(0), SubpathInfo(1)}, {{SubpathInfo(1)}}},
        {{SubpathInfo(2)}, {}},
    };
    EXPECT_EQ(subpathSets(set), expected);

    // The three kinds are kept apart, and a kind that the container lacks gives an empty list.
    const ContainerSubpathSets all = subpathSets(LayerSetsContainer(std::nullopt, set));
    EXPECT_TRUE(all.monochrome.empty());
    EXPECT_EQ(all.multicolor, expected);
    EXPECT_TRUE(all.hierarchical.empty());
}

TEST(WindingCorrection, ReversesTheHoleOfASameDirectionRing)
{
    const SimpleSymbol s = ring(false);
    const Template::Annotation annotation = Template::Annotation::unified(LayerSetsContainer(ringLayers()));
    // An empty result means that reversing contours cannot produce the wanted look; here reversing
    // contour 1 is enough.
    const std::optional<FlattenedTemplateSymbol> corrected = correctingMonochromeWinding(s, annotation);
    ASSERT_TRUE(corrected);
    ASSERT_TRUE(corrected->annotation.unifiedValue());
    // Contours are turned round in place and keep their indices, so the annotation can stay as it
    // was.
    EXPECT_EQ(corrected->annotation.unifiedValue()->container, LayerSetsContainer(ringLayers()));

    const Glyph &g = glyphAt(corrected->symbol);
    ASSERT_EQ(g.numContours(), 2);
    // The sign of the area shows the direction: the filled outer contour is not negative and the
    // hole is negative, so their windings cancel inside the hole.
    EXPECT_GE(g.contours()[0].signedArea(), 0);
    EXPECT_LT(g.contours()[1].signedArea(), 0);
    EXPECT_FALSE(filledAt(g, 50, 50));
    EXPECT_TRUE(filledAt(g, 15, 5));
    // Compared exactly, without a tolerance, because turning a contour round must not move the
    // outline.
    EXPECT_EQ(g.leftMargin(), glyphAt(s).leftMargin());
    EXPECT_EQ(g.rightMargin(), glyphAt(s).rightMargin());
    // The corrected symbol passes the check that the input failed, so a second correction would
    // not be asked for.
    EXPECT_FALSE(needsWindingCorrection(corrected->symbol, annotation, Version::version_3_0));

    // flattenedForLegacyVersions takes the correction when it works.
    const FlattenedTemplateSymbol legacy = flattenedForLegacyVersions(s, annotation);
    EXPECT_TRUE(legacy.annotation.unifiedValue());
    EXPECT_EQ(glyphAt(legacy.symbol), g);
}

TEST(WindingCorrection, FallsBackToFlatteningForAnErasedTopLevelContour)
{
    // Contour 1 lies in no other contour and only a subtract layer covers it.
    const SimpleSymbol s = symbolOf({rect(0, 0, 40, 40), rect(60, 0, 40, 40)});
    const LayerSetsContainer c(LayerSet<MonochromeInfo>{MonoLayer({SubpathInfo(0)}, MonochromeInfo(FillAction::add)),
                                                         MonoLayer({SubpathInfo(1)}, MonochromeInfo(FillAction::subtract))});
    const Template::Annotation annotation = Template::Annotation::unified(c);
    // Reversing contour 1 would not hide it: alone it has winding 1 or -1, and both are filled.
    // With no contour around it to cancel against, the correction has to give up.
    EXPECT_FALSE(correctingMonochromeWinding(s, annotation));

    const FlattenedTemplateSymbol flat = flattenedForLegacyVersions(s, annotation);
    const auto *mixed = flat.annotation.mixedValue();
    ASSERT_TRUE(mixed);
    // After the fallback the monochrome look lives in the outline itself, and the container holds
    // no monochrome set.
    EXPECT_FALSE(mixed->containers.at(regularS).monochrome);
    const Glyph &g = glyphAt(flat.symbol);
    EXPECT_TRUE(filledAt(g, 20, 20));
    // Shifted by the margin, contour 1 covered x 70..110, so this point was filled before
    // flattening removed it.
    EXPECT_FALSE(filledAt(g, 80, 20));
}

TEST(WindingCorrection, ParentLoopsFailInsteadOfRecursing)
{
    std::vector<Path> contours{rect(0, 0, 10, 10), rect(2, 2, 5, 5)};
    Glyph::ContourRelationships relationships;
    // Contour 0 names 1 as its target and 1 names 0, so following targets without a check for
    // loops would never end.
    relationships.targets = {{0, 1}, {1, 0}};
    std::map<std::int64_t, bool> resolved;
    const std::map<std::int64_t, WantedContourState> wanted{{0, WantedContourState::filled}};
    EXPECT_THROW(resolveOrientation(0, contours, resolved, wanted, relationships), TemplateConversionError);

    // Only contours 0 and 1 exist, so target 7 must be rejected before it is used as an index.
    relationships.targets = {{1, 7}};
    // Entries left over from the loop case could answer for contour 1 and hide the bad target.
    resolved.clear();
    EXPECT_THROW(resolveOrientation(1, contours, resolved, wanted, relationships), TemplateConversionError);
}

TEST(LayerFlattening, SharedOutlinesAreMadeOnceAndErasersGo)
{
    // Multicolor [E erases {2}, A {0}, B {1}], hierarchical [H {0}].
    const SimpleSymbol s = symbolOf({rect(0, 0, 10, 10), rect(20, 0, 10, 10), rect(5, 0, 20, 10)});
    const LayerSetsContainer c(
        std::nullopt,
        LayerSet<MulticolorInfo>{ColorLayer({SubpathInfo(2)}, eraseColor()),
                                 ColorLayer({SubpathInfo(0)}, MulticolorInfo(ColorName::systemRedColor, 100)),
                                 ColorLayer({SubpathInfo(1)}, MulticolorInfo(ColorName::systemBlueColor, 100))},
        LayerSet<HierarchicalInfo>{LevelLayer({SubpathInfo(0)}, HierarchicalInfo(HierarchicalGroup::primary, 100))});
    const FlattenedTemplateSymbol flat = flattenedForLegacyVersions(s, Template::Annotation::unified(c));
    const LayerSetsContainer &w = flat.annotation.mixedValue()->containers.at(regularS);
    ASSERT_TRUE(w.multicolor && w.hierarchical);
    // The eraser lies below both drawing layers and has nothing to cut, so it disappears and A and
    // B move up to positions 0 and 1.
    ASSERT_EQ(w.multicolor->layers.size(), 2u);
    EXPECT_EQ(w.multicolor->layers[0].subpaths, std::set<SubpathInfo>{SubpathInfo(0)});
    EXPECT_EQ(w.multicolor->layers[1].subpaths, std::set<SubpathInfo>{SubpathInfo(1)});
    // H uses the same contour as A, so it points at the outline already made for A instead of a
    // copy.
    EXPECT_EQ(w.hierarchical->layers[0].subpaths, std::set<SubpathInfo>{SubpathInfo(0)});
    EXPECT_EQ(w.multicolor->layers[0].info.color, ColorName::systemRedColor);
    // Two outlines serve three drawing layers. Contour 2 was used by the eraser alone and is gone.
    EXPECT_EQ(glyphAt(flat.symbol).numContours(), 2);
}

TEST(LayerFlattening, EraseLayersCutTheLayersBelow)
{
    // Multicolor [A {0, 1}, E erases {1}, B {2}]: A becomes contour 0 minus contour 1.
    const SimpleSymbol s = symbolOf({rect(0, 0, 40, 40), rect(20, 0, 40, 40), rect(100, 0, 10, 10)});
    const LayerSetsContainer c(
        std::nullopt, LayerSet<MulticolorInfo>{
                          ColorLayer({SubpathInfo(0), SubpathInfo(1)}, MulticolorInfo(ColorName::systemRedColor, 100)),
                          ColorLayer({SubpathInfo(1)}, eraseColor()),
                          ColorLayer({SubpathInfo(2)}, MulticolorInfo(ColorName::systemBlueColor, 100))});
    const FlattenedTemplateSymbol flat = flattenedForLegacyVersions(s, Template::Annotation::unified(c));
    const Glyph &g = glyphAt(flat.symbol);
    // Contour 0's left edge stays the outline's left edge.
    const double x = g.bounds()->minX;
    // A covered 0..60 from its left edge. Without contour 1, which covers 20..60, the strip 0..20
    // is left, and this point lies in it.
    EXPECT_TRUE(filledAt(g, x + 10, 20));
    // x + 30 was in both contours and x + 50 in contour 1 only. Both must be empty, so the eraser
    // cuts everything A draws there.
    EXPECT_FALSE(filledAt(g, x + 30, 20));
    EXPECT_FALSE(filledAt(g, x + 50, 20));
    // B comes after the eraser and keeps its full outline at 100..110.
    EXPECT_TRUE(filledAt(g, x + 105, 5));
    const LayerSetsContainer &w = flat.annotation.mixedValue()->containers.at(regularS);
    ASSERT_EQ(w.multicolor->layers.size(), 2u);
    EXPECT_EQ(w.multicolor->layers[1].subpaths.size(), 1u);
}

TEST(LayerFlattening, ConfigurationWithoutContainerKeepsItsGlyph)
{
    const SimpleSymbol s = symbolOf({rect(0, 0, 10, 10), rect(20, 0, 10, 10)}, 10, 12, {regularS, regularM});
    Template::Annotation::Mixed mixed;
    // Only Regular-S has a container. Its eraser covers contour 1, which no other layer draws.
    mixed.containers.emplace(
        regularS, LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{
                                                       ColorLayer({SubpathInfo(0)}, MulticolorInfo(ColorName::systemRedColor, 100)),
                                                       ColorLayer({SubpathInfo(1)}, eraseColor())}));
    const FlattenedTemplateSymbol flat = flattenedForLegacyVersions(s, Template::Annotation::mixed(mixed));
    const auto *result = flat.annotation.mixedValue();
    // No container is made up for Regular-M, and its glyph keeps both contours, while in Regular-S
    // one contour is left.
    EXPECT_EQ(result->containers.count(regularM), 0u);
    EXPECT_EQ(glyphAt(flat.symbol, regularM), glyphAt(s, regularM));
    EXPECT_EQ(glyphAt(flat.symbol, regularS).numContours(), 1);
}

TEST(PathClippingWriter, Version3OutlineShowsTheMonochromeLayers)
{
    // A ring whose hole runs with the outer contour, annotated [outer add, hole subtract].
    const Path hole = rect(25, 25, 50, 50);
    const SimpleSymbol s = symbolOf({rect(0, 0, 100, 100), hole}, 10, 12, {ultralightS, regularS, blackS});
    const LayerTree tree{LayerSetsContainer(ringLayers())};
    for (bool clipping : {false, true}) {
        // Everything but the clipping flag is the same in both rounds, so a different centre can
        // only come from that flag.
        Template::WritingOptions o = options(Version::version_3_0, tree);
        o.allowPathClipping = clipping;
        const SymbolTemplate read = SymbolTemplate::fromData(SVGTemplateWriter::data(Symbol(s), o));
        ASSERT_TRUE(read.symbol().simple());
        const Glyph *g = read.symbol().simple()->storedRepresentation(regularS);
        ASSERT_TRUE(g) << clipping;
        // Points are measured from the bounds of the glyph that was read back, so the test does
        // not depend on where the template places it. The ring is 100 wide and high, so + 50 is
        // its centre.
        const double x = g->bounds()->minX + 50, y = g->bounds()->minY + 50;
        // Without clipping the raw contours are written and the hole with the same direction is
        // filled. With clipping the subtract layer is worked into the outline and the centre is
        // empty.
        EXPECT_EQ(filledAt(*g, x, y), !clipping) << clipping;
        // The rim is 25 wide, so this point stays filled in both rounds.
        EXPECT_TRUE(filledAt(*g, g->bounds()->minX + 5, y)) << clipping;
    }
}

TEST(PathClippingWriter, Version4ShapeLayersBecomeOutlines)
{
    // Two overlapping squares cut by a subtract shape; a third contour unused.
    const SimpleSymbol s = symbolOf({rect(0, 0, 40, 40), rect(20, 20, 40, 40), rect(10, 10, 10, 10)}, 10, 12,
                                    {ultralightS, regularS, blackS});
    const LayerTree::Shape add{FillAction::add, Backing::subpaths({0, 1})};
    const LayerTree::Shape cut{FillAction::subtract, Backing::subpaths({2})};
    // The order of the shapes matters: contour 2 can only be cut out of the union once the add
    // shape has made it.
    const LayerTree tree(
        std::vector<Layer>{Layer({}, Backing::shapes({add, cut}), {}, MonochromeInfo(FillAction::add))});
    Template::WritingOptions o = options(Version::version_4_0, tree);
    o.allowPathClipping = true;
    const SymbolTemplate read = SymbolTemplate::fromData(SVGTemplateWriter::data(Symbol(s), o));
    ASSERT_TRUE(read.symbol().simple());
    const Glyph *g = read.symbol().simple()->storedRepresentation(regularS);
    ASSERT_TRUE(g);
    const double x = g->bounds()->minX, y = g->bounds()->minY;
    EXPECT_TRUE(filledAt(*g, x + 5, y + 5));
    EXPECT_TRUE(filledAt(*g, x + 50, y + 50));
    // The cut square covers 10..20 in both directions, so this point is empty, while (5, 5) just
    // outside it is filled.
    EXPECT_FALSE(filledAt(*g, x + 15, y + 15));
    // This corner lies inside the bounds but in neither square: the first ends at y 40 and the
    // second starts at x 20. A filled bounding box would fail here.
    EXPECT_FALSE(filledAt(*g, x + 5, y + 55));
}
