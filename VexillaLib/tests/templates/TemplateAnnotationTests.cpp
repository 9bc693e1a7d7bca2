// Annotations while a template is written: adapting to a version, node
// building, legacy contour order and preview colours.
#include "VexillaLib/templates/TemplateAnnotation.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Version = Template::Version;
using Annotation = Template::Annotation;
using Config = Symbol::Configuration;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

namespace {

const Config regularM(Symbol::Scale::medium, Symbol::Weight::regular);

// A square contour of side `size` at (x, 0), counter-clockwise unless reversed.
Path square(double x, double size, bool reversed = false)
{
    Path p;
    p.move({x, 0});
    if (!reversed) {
        p.addLine({x + size, 0});
        p.addLine({x + size, size});
        p.addLine({x, size});
    } else {
        p.addLine({x, size});
        p.addLine({x + size, size});
        p.addLine({x + size, 0});
    }
    p.closeSubpath();
    return p;
}

Glyph glyphOf(std::vector<Path> contours)
{
    auto g = Glyph::make(std::span<const Path>(contours), 0.0, 0.0, CompositionAnchorStore::empty, 100);
    EXPECT_TRUE(g);
    return *g;
}

// Three separate squares with sizes 1, 3 and 2: absolute areas 1, 9, 4.
Glyph threeSquares() { return glyphOf({square(0, 1), square(10, 3), square(20, 2)}); }

MulticolorInfo multi(ColorName color, int opacity = 100, int motionGroup = 0)
{
    BaseInfo b;
    b.motionGroup = motionGroup;
    return MulticolorInfo(std::move(color), opacity, false, b);
}

std::vector<std::string> names(const SVGNode &n, CSSClassType type)
{
    std::vector<std::string> out;
    auto it = n.layerAssignments.find(type);
    if (it != n.layerAssignments.end())
        for (const auto &c : it->second)
            out.push_back(c.name());
    return out;
}

size_t contourCount(const SVGNode &n) { return n.path() ? n.path()->subpaths().size() : 0; }

} // namespace

TEST(TemplateAnnotationAdapt, TreesBecomeLegacySetsBelowFive)
{
    BaseInfo b;
    b.motionGroup = 3;
    b.canPulse = true;
    b.variableThreshold = 40;
    Layer l({}, Backing::subpaths({0}), {}, MonochromeInfo(FillAction::add, false, b),
            MulticolorInfo(ColorName::systemRedColor, 100, false, b), HierarchicalInfo(HierarchicalGroup::primary, 100, false, b));
    const LayerTree tree({"tag"}, {l});

    Annotation five = Annotation::tree(tree);
    five.adapt(Version::version_5_0);
    ASSERT_TRUE(five.treeValue());

    Annotation four = Annotation::tree(tree);
    four.adapt(Version::version_4_0);
    ASSERT_TRUE(four.unifiedValue());
    EXPECT_FALSE(four.unifiedValue()->order);
    const LayerSetsContainer &c4 = four.unifiedValue()->container;
    ASSERT_TRUE(c4.monochrome && c4.multicolor && c4.hierarchical);
    const BaseInfo &b4 = c4.multicolor->layers[0].info.baseInfo;
    EXPECT_EQ(b4.variableThreshold, 40);
    EXPECT_EQ(b4.motionGroup, 0);
    EXPECT_FALSE(b4.canPulse);

    Annotation three = Annotation::tree(tree);
    three.adapt(Version::version_3_0);
    const LayerSetsContainer &c3 = three.unifiedValue()->container;
    EXPECT_FALSE(c3.monochrome);
    ASSERT_TRUE(c3.hierarchical);
    EXPECT_FALSE(c3.hierarchical->layers[0].info.baseInfo.variableThreshold);

    Annotation two = Annotation::tree(tree);
    two.adapt(Version::version_2_0);
    EXPECT_TRUE(two.unifiedValue()->container.isEmpty());
    EXPECT_TRUE(two.isEmpty());

    Annotation::Mixed mixed;
    mixed.containers[regularM] = c4;
    Annotation m = Annotation::mixed(mixed);
    EXPECT_FALSE(m.isEmpty());
    m.adapt(Version::version_2_1);
    EXPECT_TRUE(m.isEmpty());
    EXPECT_TRUE(Annotation::mixed({}).isEmpty());
    EXPECT_TRUE(Annotation::tree(LayerTree()).isEmpty());
}

TEST(TemplateAnnotationNodes, LegacyVerboseAndMerging)
{
    const Glyph g = threeSquares();
    // Contours 0 and 1 in the same red layer, 2 in blue.
    LayerSetsContainer c(std::nullopt,
                         LayerSet<MulticolorInfo>{SimpleLayer<MulticolorInfo>({0, 1}, multi(ColorName::systemRedColor)),
                                                  SimpleLayer<MulticolorInfo>({2}, multi(ColorName::systemBlueColor))});

    // Stored order [2, 0], verbose: contours 2, 0, 1; 1 gets its classes; absent modes no entry.
    auto verbose = Annotation::unified(c, ContourOrder{2, 0}).nodes(g, regularM, false, true, Version::version_4_0);
    ASSERT_EQ(verbose.size(), 3u);
    EXPECT_TRUE(verbose[0].path()->subpaths()[0] == g.contours()[2]);
    EXPECT_TRUE(verbose[1].path()->subpaths()[0] == g.contours()[0]);
    EXPECT_EQ(names(verbose[0], CSSClassType::multicolor), std::vector<std::string>{"multicolor-1:systemBlueColor"});
    EXPECT_EQ(verbose[2].layerAssignments.count(CSSClassType::monochrome), 0u);
    EXPECT_EQ(verbose[2].layerAssignments.count(CSSClassType::preview), 0u); // no preview data

    // Contour 1 in no layer: an empty list for the present mode.
    LayerSetsContainer partial(std::nullopt, LayerSet<MulticolorInfo>{SimpleLayer<MulticolorInfo>({0, 2}, multi(ColorName::systemRedColor))});
    auto gaps = Annotation::unified(partial, ContourOrder{2, 0}).nodes(g, regularM, false, true, Version::version_4_0);
    ASSERT_EQ(gaps.size(), 3u);
    ASSERT_EQ(gaps[2].layerAssignments.count(CSSClassType::multicolor), 1u);
    EXPECT_TRUE(gaps[2].layerAssignments.at(CSSClassType::multicolor).empty());

    // Merging over [0, 1, 2]: 0 and 1 share their classes.
    auto merged = legacyNodes(c, ContourOrder{0, 1, 2}, g.contours(), std::nullopt, false);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(contourCount(merged[0]), 2u);
    EXPECT_EQ(contourCount(merged[1]), 1u);
    // Merging over [0, 2, 1]: three nodes.
    EXPECT_EQ(legacyNodes(c, ContourOrder{0, 2, 1}, g.contours(), std::nullopt, false).size(), 3u);
    // A merged node keeps the preview class of its first contour.
    PreviewClassMap previews{{0, LayerPreviewClass::hidden()}, {1, LayerPreviewClass::wireframe()}};
    auto withPreviews = legacyNodes(c, ContourOrder{0, 1, 2}, g.contours(), previews, false);
    EXPECT_EQ(names(withPreviews[0], CSSClassType::preview), std::vector<std::string>{"TessaryPreviewNone"});
    EXPECT_TRUE(names(withPreviews[1], CSSClassType::preview).empty());

    // Orders with entries outside the glyph never read past its contours.
    auto odd = legacyNodes(c, ContourOrder{7, -1, 1}, g.contours(), std::nullopt, true);
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_TRUE(odd[0].path()->subpaths()[0] == g.contours()[1]);
}

TEST(TemplateAnnotationNodes, PreviewDataByVersion)
{
    const Glyph g = threeSquares();
    LayerSetsContainer c(std::nullopt, LayerSet<MulticolorInfo>{SimpleLayer<MulticolorInfo>({0}, multi(ColorName::systemRedColor, 50))});

    auto v4 = Annotation::unified(c).nodes(g, regularM, true, true, Version::version_4_0);
    ASSERT_EQ(v4.size(), 3u);
    // The computed order puts unused contours first: 2, 1, then 0.
    EXPECT_EQ(names(v4[2], CSSClassType::preview), std::vector<std::string>{"TessaryPreviewFF9D97"});
    EXPECT_EQ(names(v4[0], CSSClassType::preview), std::vector<std::string>{"TessaryPreviewNone"});

    auto v5 = Annotation::unified(c).nodes(g, regularM, true, true, Version::version_5_0);
    for (const SVGNode &n : v5)
        EXPECT_EQ(names(n, CSSClassType::preview), std::vector<std::string>{"TessaryPreviewWireframe"});

    for (const SVGNode &n : Annotation::unified(c).nodes(g, regularM, false, false, Version::version_4_0))
        EXPECT_EQ(n.layerAssignments.count(CSSClassType::preview), 0u);

    // An empty container: the whole glyph as one node, every configuration.
    auto empty = Annotation::unified(LayerSetsContainer()).nodes(g, regularM, false, false, Version::version_4_0);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(contourCount(empty[0]), 3u);
    EXPECT_TRUE(empty[0].layerAssignments.empty());

    // The order is computed once and kept for later configurations.
    Annotation once = Annotation::unified(c);
    once.nodes(g, regularM, false, false, Version::version_4_0);
    ASSERT_TRUE(once.unifiedValue()->order);
    EXPECT_EQ(*once.unifiedValue()->order, (ContourOrder{2, 1, 0}));

    // Mixed: only configurations with a container get an order.
    Annotation::Mixed mixed;
    mixed.containers[regularM] = c;
    Annotation m = Annotation::mixed(mixed);
    const Config blackS(Symbol::Scale::small, Symbol::Weight::black);
    EXPECT_EQ(m.nodes(g, blackS, false, false, Version::version_4_0).size(), 1u);
    EXPECT_EQ(m.nodes(g, regularM, false, false, Version::version_4_0).size(), 2u);
    EXPECT_EQ(m.mixedValue()->orders.size(), 1u);
}

TEST(TemplateAnnotationNodes, Trees)
{
    const Glyph g = threeSquares();
    Layer red({}, Backing::subpaths({0, 1}), {}, std::nullopt, multi(ColorName::systemRedColor));
    LayerTree flat({}, {red});
    auto nodes = Annotation::tree(flat).nodes(g, regularM, false, false, Version::version_7_0);
    // Unused contour 2 first, then 0 and 1 merged.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_TRUE(names(nodes[0], CSSClassType::multicolor).empty());
    EXPECT_EQ(contourCount(nodes[1]), 2u);
    EXPECT_EQ(names(nodes[1], CSSClassType::multicolor), std::vector<std::string>{"multicolor-0:systemRedColor"});
    EXPECT_EQ(nodes[1].layerAssignments.count(CSSClassType::hierarchical), 1u); // tree builders list every mode

    auto withPreview = Annotation::tree(flat).nodes(g, regularM, true, true, Version::version_7_0);
    ASSERT_EQ(withPreview.size(), 3u);
    for (const SVGNode &n : withPreview)
        EXPECT_EQ(names(n, CSSClassType::preview), std::vector<std::string>{"TessaryPreviewWireframe"});

    Layer shaped = red;
    shaped.backing = Backing::shapes({LayerTree::Shape{FillAction::add, Backing::subpaths({0})}});
    for (bool preview : {false, true}) {
        auto one = Annotation::tree(LayerTree({}, {shaped})).nodes(g, regularM, preview, false, Version::version_7_0);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(contourCount(one[0]), 3u);
        EXPECT_EQ(one[0].classAttribute(), preview ? std::optional<std::string>("TessaryPreviewWireframe") : std::nullopt);
    }
    EXPECT_EQ(Annotation::tree(LayerTree()).nodes(g, regularM, false, false, Version::version_7_0).size(), 1u);
}

TEST(LegacyContourOrder, Cases)
{
    const Glyph g = threeSquares(); // areas 1, 9, 4
    auto order = [&](const LayerSetsContainer &c) { return legacyContourOrder(g, c); };
    using MonoSet = LayerSet<MonochromeInfo>;
    using MultiSet = LayerSet<MulticolorInfo>;
    using HierSet = LayerSet<HierarchicalInfo>;
    const MonochromeInfo mono;
    const HierarchicalInfo hier(HierarchicalGroup::primary, 100);

    EXPECT_EQ(order(LayerSetsContainer()), (ContourOrder{0, 1, 2}));
    // An empty multicolor set is chosen first: every contour unused.
    EXPECT_EQ(order(LayerSetsContainer(MonoSet{SimpleLayer<MonochromeInfo>({0}, mono)}, MultiSet{})), (ContourOrder{2, 1, 0}));
    // One layer: largest area first.
    EXPECT_EQ(order(LayerSetsContainer(MonoSet{SimpleLayer<MonochromeInfo>({0, 1, 2}, mono)})), (ContourOrder{1, 2, 0}));
    // The hierarchical set is walked before the monochrome one.
    EXPECT_EQ(order(LayerSetsContainer(MonoSet{SimpleLayer<MonochromeInfo>({0, 1, 2}, mono)}, std::nullopt,
                                       HierSet{SimpleLayer<HierarchicalInfo>({0}, hier)})),
              (ContourOrder{2, 1, 0}));
    // Equal areas: the lower index first.
    const Glyph twins = glyphOf({square(0, 2), square(10, 2)});
    EXPECT_EQ(legacyContourOrder(twins, LayerSetsContainer(MonoSet{SimpleLayer<MonochromeInfo>({0, 1}, mono)})),
              (ContourOrder{0, 1}));
    // A contour used by the first and third layer is placed with the third.
    MultiSet three{SimpleLayer<MulticolorInfo>({0, 1}, multi(ColorName::systemRedColor)),
                   SimpleLayer<MulticolorInfo>({2}, multi(ColorName::systemBlueColor)),
                   SimpleLayer<MulticolorInfo>({0}, multi(ColorName::systemGreenColor))};
    EXPECT_EQ(order(LayerSetsContainer(std::nullopt, three)), (ContourOrder{1, 2, 0}));
    // Indices past the contours never appear; unused contours still lead.
    EXPECT_EQ(order(LayerSetsContainer(MonoSet{SimpleLayer<MonochromeInfo>({1, 7}, mono)})), (ContourOrder{2, 0, 1}));
    // Grouping: by area the multicolor layer gives 1, 2, 0; 1 and 0 share their
    // hierarchical layer too, so 0 is pulled up next to 1.
    MultiSet all{SimpleLayer<MulticolorInfo>({0, 1, 2}, multi(ColorName::systemRedColor))};
    HierSet split{SimpleLayer<HierarchicalInfo>({1, 0}, hier), SimpleLayer<HierarchicalInfo>({2}, hier)};
    EXPECT_EQ(order(LayerSetsContainer(std::nullopt, all, split)), (ContourOrder{1, 0, 2}));
    // By area 0, 1, 2; 0 and 2 are alike. Apart, 2 moves up next to 0; when 2
    // overlaps 1, which comes before it, it stays behind 1.
    HierSet around{SimpleLayer<HierarchicalInfo>({0, 2}, hier), SimpleLayer<HierarchicalInfo>({1}, hier)};
    const Glyph apart = glyphOf({square(0, 3), square(10, 2), square(20, 1.5)});
    const Glyph overlapping = glyphOf({square(0, 3), square(10, 2), square(11, 1.5)});
    EXPECT_EQ(legacyContourOrder(apart, LayerSetsContainer(std::nullopt, all, around)), (ContourOrder{0, 2, 1}));
    EXPECT_EQ(legacyContourOrder(overlapping, LayerSetsContainer(std::nullopt, all, around)), (ContourOrder{0, 1, 2}));
}

TEST(LegacyPreviewClasses, ColoursOfTheReplay)
{
    const Glyph g = threeSquares();
    auto previews = [&](const LayerSetsContainer &c, ContourOrder order = {0, 1, 2}) {
        return legacyPreviewClasses(g, c, order);
    };
    auto fill = [](const PreviewClassMap &m, intptr_t i) { return m.at(i).fillColor + "/" + std::to_string(m.at(i).opacity); };

    EXPECT_FALSE(previews(LayerSetsContainer()));
    auto hidden = previews(LayerSetsContainer(LayerSet<MonochromeInfo>{}));
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->size(), 3u);
    EXPECT_EQ(hidden->at(1), LayerPreviewClass::hidden());

    // Red at 50 over nothing earlier: blended with white.
    auto red = previews(LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{SimpleLayer<MulticolorInfo>({0}, multi(ColorName::systemRedColor, 50))}));
    EXPECT_EQ(fill(*red, 0), "#FF9D97/100");
    EXPECT_EQ(red->at(2), LayerPreviewClass::hidden());

    // Blue at 100 then red at 50 over the same subpath.
    auto twoLayers = previews(LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{
        SimpleLayer<MulticolorInfo>({0}, multi(ColorName::systemBlueColor)),
        SimpleLayer<MulticolorInfo>({0}, multi(ColorName::systemRedColor, 50))}));
    EXPECT_EQ(fill(*twoLayers, 0), "#7F5A97/100");

    // Monochrome: erase only is white; add then erase previews black.
    auto erase = previews(LayerSetsContainer(LayerSet<MonochromeInfo>{SimpleLayer<MonochromeInfo>({0}, MonochromeInfo(FillAction::subtract))}));
    EXPECT_EQ(fill(*erase, 0), "#FFFFFF/100");
    auto addErase = previews(LayerSetsContainer(LayerSet<MonochromeInfo>{
        SimpleLayer<MonochromeInfo>({0}, MonochromeInfo(FillAction::add)),
        SimpleLayer<MonochromeInfo>({0}, MonochromeInfo(FillAction::subtract))}));
    EXPECT_EQ(fill(*addErase, 0), "#000000/100");

    // Hierarchical secondary.
    auto grey = previews(LayerSetsContainer(std::nullopt, std::nullopt, LayerSet<HierarchicalInfo>{
        SimpleLayer<HierarchicalInfo>({2}, HierarchicalInfo(HierarchicalGroup::secondary, 100))}));
    EXPECT_EQ(fill(*grey, 2), "#4D4D4D/100");

    // A hole: contour 1 inside contour 0, running the other way, in one red layer.
    const Glyph ring = glyphOf({square(0, 10), square(3, 4, true)});
    auto hole = legacyPreviewClasses(ring, LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{
        SimpleLayer<MulticolorInfo>({0, 1}, multi(ColorName::systemRedColor))}), ContourOrder{0, 1});
    ASSERT_TRUE(hole);
    EXPECT_EQ(fill(*hole, 0), "#FF3B30/100");
    EXPECT_EQ(fill(*hole, 1), "#FFFFFF/100");

    // A knockout colour ("none") never reaches the blending as text it cannot read.
    auto knockout = previews(LayerSetsContainer(std::nullopt, LayerSet<MulticolorInfo>{
        SimpleLayer<MulticolorInfo>({0}, multi(ColorName::knockout, 50)),
        SimpleLayer<MulticolorInfo>({0}, multi(ColorName::systemRedColor, 50))}));
    ASSERT_TRUE(knockout);
    EXPECT_EQ(knockout->at(0).fillColor.size(), 7u);
}
