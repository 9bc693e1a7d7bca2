/*
 * Checks the drawing order of contours and the fill and opacity each contour gets when layer sets
 * are turned into a flat preview. The order is computed first, and the classes are then computed
 * for the contours in that order. Both steps take contour areas into account and may ask a
 * callback how contours relate, namely which are cut out of others and which overlap earlier ones.
 * Most tests supply those relations by hand, so plain rectangles are enough; the last test lets a
 * real glyph supply them.
 */
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/symbols/LegacyPreview.h"

#include <gtest/gtest.h>

using namespace VexillaLib;

namespace {

using MonoLayer = SimpleLayer<MonochromeInfo>;
using MultiLayer = SimpleLayer<MulticolorInfo>;
using HierLayer = SimpleLayer<HierarchicalInfo>;

// A w x h rectangle at x, so its area is w * h.
Path rect(double x, double w, double h)
{
    Path p;
    p.move({x, 0});
    p.addLine({x + w, 0});
    p.addLine({x + w, h});
    p.addLine({x, h});
    p.closeSubpath();
    return p;
}

// The width is 1, so the height equals the requested area. The rectangles are 10 apart and do not
// touch, so holes and overlaps exist only where a test declares them through the callback.
std::vector<Path> contoursWithAreas(std::initializer_list<double> areas)
{
    std::vector<Path> contours;
    double x = 0;
    for (double a : areas) {
        contours.push_back(rect(x, 1, a));
        x += 10;
    }
    return contours;
}

// Returns the same relations whatever order it is asked about. They have two parts: pairs of a
// hole and the contour it is cut from, as in {2, 1}, and a map from a contour to the earlier
// contours it overlaps, as in {2, {1}}.
ContourRelationsForOrder fixed(ContourOrderRelations relations)
{
    return [relations](std::span<const intptr_t>) { return relations; };
}

MulticolorInfo color(const ColorName &c, int opacity = 100) { return MulticolorInfo(c, opacity); }

// Pairs fill and opacity so that one comparison covers both. The optional must hold a value, and
// at() throws for a contour without an entry.
std::pair<std::string, int> look(const std::optional<std::map<intptr_t, LayerPreviewClass>> &classes, intptr_t k)
{
    const LayerPreviewClass &c = classes->at(k);
    return {c.fillColor, c.opacity};
}

using V = std::vector<intptr_t>;

} // namespace

TEST(LegacyContourOrder, SetChoice)
{
    auto contours = contoursWithAreas({1, 2, 3});
    // With no sets at all the glyph's own order is kept. The extra parentheses are needed because
    // the macro would otherwise split the braced list at its commas.
    EXPECT_EQ(previewCompatibleContourOrder(LayerSetsContainer::empty(), contours, nullptr), (V{0, 1, 2}));
    EXPECT_EQ(previewCompatibleContourOrder(LayerSetsContainer::empty(), {}, nullptr), V{});

    LayerSetsContainer emptyMulti(LayerSet<MonochromeInfo>{MonoLayer({0, 1, 2}, MonochromeInfo())},
                                  LayerSet<MulticolorInfo>{});
    EXPECT_EQ(previewCompatibleContourOrder(emptyMulti, contours, nullptr), (V{2, 1, 0}));

    // Hierarchical is preferred over monochrome.
    LayerSetsContainer monoAndHier(LayerSet<MonochromeInfo>{MonoLayer({0}, MonochromeInfo())}, std::nullopt,
                                   LayerSet<HierarchicalInfo>{HierLayer({1}, HierarchicalInfo())});
    // The hierarchical set uses contour 1, so the unused 2 and 0 come first. Had the monochrome
    // set been chosen, the result would be 2, 1, 0, as in the next check.
    EXPECT_EQ(previewCompatibleContourOrder(monoAndHier, contours, nullptr), (V{2, 0, 1}));
    LayerSetsContainer monoOnly(LayerSet<MonochromeInfo>{MonoLayer({0}, MonochromeInfo())});
    EXPECT_EQ(previewCompatibleContourOrder(monoOnly, contours, nullptr), (V{2, 1, 0}));
}

TEST(LegacyContourOrder, LayersInOrderLargestFirst)
{
    auto contours = contoursWithAreas({10, 30, 20});
    LayerSetsContainer one(LayerSet<MonochromeInfo>{MonoLayer({0, 1, 2}, MonochromeInfo())});
    // Within a layer the larger contour goes first, so that smaller ones are drawn on top: areas
    // 10, 30 and 20 give the order 1, 2, 0.
    EXPECT_EQ(previewCompatibleContourOrder(one, contours, nullptr), (V{1, 2, 0}));

    // Contours of equal area fall back to ascending index.
    auto equal = contoursWithAreas({5, 5});
    LayerSetsContainer tie(LayerSet<MonochromeInfo>{MonoLayer({1, 0}, MonochromeInfo())});
    EXPECT_EQ(previewCompatibleContourOrder(tie, equal, nullptr), (V{0, 1}));

    // Contour 0 is used by the first and the third layer, so it goes with the third.
    auto five = contoursWithAreas({1, 1, 1, 1, 1});
    // Contours 4 and 3 are unused and lead. The first layer then contributes just 1, the second 2,
    // and the third 0.
    LayerSetsContainer shared(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0, 1}, color(ColorName::black)),
                                                       MultiLayer({2}, color(ColorName::white)),
                                                       MultiLayer({0}, color(ColorName::systemRedColor))});
    EXPECT_EQ(previewCompatibleContourOrder(shared, five, nullptr), (V{4, 3, 1, 2, 0}));

    // An index the glyph lacks never appears; unused contours lead, highest first.
    LayerSetsContainer outside(LayerSet<MonochromeInfo>{MonoLayer({7, 1}, MonochromeInfo())});
    EXPECT_EQ(previewCompatibleContourOrder(outside, contoursWithAreas({1, 1, 1}), nullptr), (V{2, 0, 1}));
}

TEST(LegacyContourOrder, AlikeContoursAreGrouped)
{
    // One multicolor layer gives a, b, c by area; the monochrome set styles a and c alike.
    auto contours = contoursWithAreas({30, 20, 10});
    LayerSetsContainer sets(LayerSet<MonochromeInfo>{MonoLayer({0, 2}, MonochromeInfo()),
                                                     MonoLayer({1}, MonochromeInfo(FillAction::subtract))},
                            LayerSet<MulticolorInfo>{MultiLayer({0, 1, 2}, color(ColorName::black))});
    // By area the order is 0, 1, 2. Contour 2 has the same styles as contour 0 and nothing ties it
    // to contour 1, so it moves forward next to 0.
    EXPECT_EQ(previewCompatibleContourOrder(sets, contours, nullptr), (V{0, 2, 1}));
    // c overlaps b, which comes before it: c cannot move past b.
    EXPECT_EQ(previewCompatibleContourOrder(sets, contours, fixed({{}, {{2, {1}}}})), (V{0, 1, 2}));
    // c cut out of b: the same.
    EXPECT_EQ(previewCompatibleContourOrder(sets, contours, fixed({{{2, 1}}, {}})), (V{0, 1, 2}));

    // The relationships are asked for the collected order.
    std::vector<intptr_t> asked;
    // The span only views the caller's sequence, so the callback copies it. The recorded order is
    // the one before grouping, since the relations decide which moves are allowed.
    previewCompatibleContourOrder(sets, contours, [&](std::span<const intptr_t> order) {
        asked.assign(order.begin(), order.end());
        return ContourOrderRelations{};
    });
    EXPECT_EQ(asked, (V{0, 1, 2}));
}

TEST(LegacyPreviewClasses, Colours)
{
    auto contours = contoursWithAreas({4, 1});
    EXPECT_FALSE(previewClasses(LayerSetsContainer::empty(), contours, V{0, 1}, nullptr));

    // An absent container gives no classes at all, whereas a present but empty set gives each
    // contour in the order a hidden class.
    auto emptyMono = previewClasses(LayerSetsContainer(LayerSet<MonochromeInfo>{}), contours, V{0, 1}, nullptr);
    ASSERT_TRUE(emptyMono);
    EXPECT_EQ(emptyMono->at(0), LayerPreviewClass::hidden());
    EXPECT_EQ(emptyMono->at(1).name(), "TessaryPreviewNone");

    // Each row describes the look of contour 0. Contour 1 is in the order but in no layer, so it
    // has to come out hidden in each row.
    struct Case {
        const char *name;
        LayerSetsContainer sets;
        ContourOrderRelations relations;
        std::string fill;
        int opacity;
    };
    // Half opaque red #FF3B30 on white paper averages each channel: green (59 + 255) / 2 = 157 is
    // 9D, and blue (48 + 255) / 2 = 151.5 is cut to 97, giving #FF9D97 at full opacity. Where an
    // earlier contour lies beneath, the colour is not blended in advance and keeps its opacity of
    // 50.
    const Case cases[] = {
        {"half red on paper", LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, color(ColorName::systemRedColor, 50))}),
         {}, "#FF9D97", 100},
        {"half red over an earlier contour",
         LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, color(ColorName::systemRedColor, 50))}),
         {{}, {{0, {1}}}}, "#FF3B30", 50},
        {"half red over blue",
         LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, color(ColorName::systemBlueColor)),
                                                                   MultiLayer({0}, color(ColorName::systemRedColor, 50))}),
         {}, "#7F5A97", 100},
        {"erase only", LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({0}, MonochromeInfo(FillAction::subtract))}),
         {}, "#FFFFFF", 100},
        {"add then erase",
         LayerSetsContainer(LayerSet<MonochromeInfo>{MonoLayer({0}, MonochromeInfo(FillAction::add)),
                                                     MonoLayer({0}, MonochromeInfo(FillAction::subtract))}),
         {}, "#000000", 100},
        {"secondary", LayerSetsContainer(std::nullopt, std::nullopt,
                                         LayerSet<HierarchicalInfo>{HierLayer({0}, HierarchicalInfo(HierarchicalGroup::secondary, 100))}),
         {}, "#4D4D4D", 100},
        // "none" paints nothing: what lies beneath shows.
        {"knockout colour over red",
         LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, color(ColorName::systemRedColor)),
                                                                   MultiLayer({0}, color(ColorName::knockout, 50))}),
         {}, "#FF3B30", 100},
        {"knockout colour", LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, color(ColorName::knockout))}),
         {}, "none", 100},
    };
    for (const Case &c : cases) {
        auto classes = previewClasses(c.sets, contours, V{0, 1}, fixed(c.relations));
        ASSERT_TRUE(classes) << c.name;
        // The row name is printed on failure, because the rows share these checks.
        EXPECT_EQ(look(classes, 0), std::make_pair(c.fill, c.opacity)) << c.name;
        EXPECT_EQ(classes->at(1), LayerPreviewClass::hidden()) << c.name;
    }
}

TEST(LegacyPreviewClasses, Holes)
{
    // Contour 1 is cut out of the larger contour 0 in the same layer.
    auto contours = contoursWithAreas({4, 1});
    LayerSetsContainer red(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0, 1}, color(ColorName::systemRedColor))});
    // The pair {1, 0} makes contour 1 a hole of contour 0. Both are in the red layer, but the hole
    // takes the white of the paper instead of the layer's colour.
    auto classes = previewClasses(red, contours, V{0, 1}, fixed({{{1, 0}}, {}}));
    EXPECT_EQ(look(classes, 0), std::make_pair(std::string("#FF3B30"), 100));
    EXPECT_EQ(look(classes, 1), std::make_pair(std::string("#FFFFFF"), 100));

    // The hole is larger, so it is replayed before its target has any paint.
    auto early = previewClasses(red, contoursWithAreas({1, 4}), V{0, 1}, fixed({{{1, 0}}, {}}));
    EXPECT_EQ(look(early, 1), std::make_pair(std::string("#FFFFFF"), 100));

    // Target in an earlier layer: painted over whichever of the two was painted last.
    LayerSetsContainer two(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0}, color(ColorName::systemBlueColor)),
                                                                  MultiLayer({1}, color(ColorName::systemRedColor, 50))});
    // The hole shows half opaque red over the blue of its target, which is the same blend as when
    // both layers paint a single contour.
    auto over = previewClasses(two, contours, V{0, 1}, fixed({{{1, 0}}, {}}));
    EXPECT_EQ(look(over, 1), std::make_pair(std::string("#7F5A97"), 100));
}

TEST(LegacyPreviewClasses, IndicesOutsideTheGlyphKeepTheirEntries)
{
    auto contours = contoursWithAreas({1});
    LayerSetsContainer sets(LayerSet<MonochromeInfo>{MonoLayer({0, 5}, MonochromeInfo())});
    auto classes = previewClasses(sets, contours, V{0}, nullptr);
    ASSERT_TRUE(classes);
    // The glyph has one contour, yet the set also names 5, and both get an entry. The contour
    // order leaves such an index out, so the map can hold more contours than the order does.
    EXPECT_EQ(classes->size(), 2u);
    EXPECT_EQ(look(classes, 5), std::make_pair(std::string("#000000"), 100));
}

// The glyph model supplies the relationships: a ring's inner contour is a hole
// of the outer one.
TEST(LegacyPreviewClasses, RingThroughTheGlyphModel)
{
    Path ring;
    // The first value serves as both x and y, so the squares share a centre: the outer spans 0 to
    // 40 and the inner 10 to 30. The inner one runs in the opposite direction, which makes it a
    // hole by winding.
    for (auto [x, size, clockwise] : {std::tuple{0.0, 40.0, false}, std::tuple{10.0, 20.0, true}}) {
        double y = x;
        ring.move({x, y});
        if (clockwise) {
            ring.addLine({x, y + size});
            ring.addLine({x + size, y + size});
            ring.addLine({x + size, y});
        } else {
            ring.addLine({x + size, y});
            ring.addLine({x + size, y + size});
            ring.addLine({x, y + size});
        }
        ring.closeSubpath();
    }
    auto glyph = Glyph::make(ring.path(), 0.0, 0.0, CompositionAnchorStore::empty, 100);
    ASSERT_TRUE(glyph);
    // The layer below names contours 0 and 1, so both squares have to arrive as separate contours
    // for the rest to mean anything.
    ASSERT_EQ(glyph->numContours(), 2);
    LayerSetsContainer red(std::nullopt, LayerSet<MulticolorInfo>{MultiLayer({0, 1}, color(ColorName::systemRedColor))});
    // The areas are 1600 and 400, so the outer contour leads. No callback is passed here, because
    // this overload takes the glyph itself.
    auto order = previewCompatibleContourOrder(red, *glyph);
    EXPECT_EQ(order, (V{0, 1}));
    auto classes = previewClasses(red, *glyph, order);
    EXPECT_EQ(look(classes, 0), std::make_pair(std::string("#FF3B30"), 100));
    EXPECT_EQ(look(classes, 1), std::make_pair(std::string("#FFFFFF"), 100));
}
