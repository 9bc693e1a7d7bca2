/*
 * Checks the operations of a symbol annotation on its layer tree: choosing the variable rendering,
 * storing and interpolating rotation anchors, editing draw guides, and nesting children under a
 * new node. Trees are assembled by a small builder under readable identifiers, so results can be
 * looked up by name after an edit. Anchors and guides are held for three master weights,
 * ultralight, regular and black, and several tests ask at other weights or scales to see what
 * happens between them. Edits that do not apply are checked by comparing the whole annotation with
 * an earlier copy.
 */
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include "VexillaLib/symbols/KeyframeMutator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using Info = UnifiedLayerInfo;
using Tree = LayerTree<Info>;
using Mode = Info::MonochromeMode;
using Order = UnifiedSymbolAnnotation::VariableColorOrder;

// Builds trees node by node under chosen identifiers.
struct TreeBuilder {
    // Grows with each builder call. Layers, groups and shape groups share one identifier space,
    // and "root" names the top.
    Tree tree;

    // The calls return the builder, so a chain reads from the outside in: a group is added first,
    // and its content then names it as parent. Without indices the layer has an empty set.
    TreeBuilder &layer(const std::string &parent, const std::string &id, Info info, SubpathIndexSet indices = {})
    {
        // A node needs two steps: its content is stored under the identifier, then the identifier
        // is linked below its parent. The order of the append calls is the order of the siblings.
        tree.tree.setContent(Layer<Info>(std::move(info), std::move(indices)), id);
        tree.tree.appendID(id, parent);
        return *this;
    }
    TreeBuilder &group(const std::string &parent, const std::string &id, bool animateTogether = false)
    {
        // The identifier doubles as the display name of the group, so a group made by nesting,
        // which is called "nested", is easy to tell apart.
        tree.tree.setContent(LayerGroup{id, animateTogether}, id);
        tree.tree.appendID(id, parent);
        return *this;
    }
    TreeBuilder &shapeGroup(const std::string &parent, const std::string &id, Info info)
    {
        tree.tree.setContent(ShapeGroup<Info>(std::move(info)), id);
        tree.tree.appendID(id, parent);
        return *this;
    }
    // The builder is left as it was, so it can be asked again for an equal annotation after the
    // first has been edited.
    UnifiedSymbolAnnotation annotation() const { return UnifiedSymbolAnnotation(tree, Order::frontToBack); }
};

Info drawing() { return Info::defaultValue(); }
Info erasing() { return Info::defaultValue().erasing(); }
// The info is taken by value, so the caller's copy keeps its settings.
Info with(Info info, const std::function<void(Info &)> &change) { return info.modifying(change); }

// Compares each axis on its own. A NaN coordinate makes the comparison false, so it never passes
// as the same point.
bool samePoint(GkPoint a, GkPoint b, double tolerance = 1e-12)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

TEST(UnifiedSymbolAnnotation, Initialisers)
{
    const UnifiedSymbolAnnotation fresh;
    EXPECT_EQ(fresh.layerTree, Tree());
    EXPECT_EQ(fresh.variableColorOrder, Order::frontToBack);
    EXPECT_EQ(fresh.defaultVariableRendering, VariableMode::color);
    // An optional counts as true when it holds a value, even if that value is false or 0, so this
    // proves that all six are empty.
    EXPECT_FALSE(fresh.preferredWiggleDirection || fresh.customWiggleAngle || fresh.preferredRotationDirection
                 || fresh.variableColorGaplessLooping || fresh.rotationAnchorPoints || fresh.compatibilityVersion);

    const UnifiedSymbolAnnotation given(Tree(), Order::backToFront);
    EXPECT_EQ(given.variableColorOrder, Order::backToFront);
    EXPECT_EQ(given.defaultVariableRendering, VariableMode::color);

    const LayerSet<Info> legacy({Layer<Info>(drawing(), {0}), Layer<Info>(erasing(), {1, 2})});
    // Legacy layers are ordered back to front, unlike the default of a new annotation, so the
    // conversion has to set the order explicitly.
    const UnifiedSymbolAnnotation fromLegacy = UnifiedSymbolAnnotation::fromLegacyLayerSet(legacy);
    EXPECT_EQ(fromLegacy.variableColorOrder, Order::backToFront);
    // Turning the new tree back into a layer set must give the original layers with their indices.
    EXPECT_EQ(fromLegacy.layerTree.layerSet(), legacy);
    EXPECT_EQ(fromLegacy.defaultVariableRendering, VariableMode::color);
}

TEST(UnifiedSymbolAnnotation, CoercedVariableRendering)
{
    const Info autovariable = with(drawing(), [](Info &i) { i.useAutovariable = true; });
    const Info variableDraw = with(drawing(), [](Info &i) { i.enableVariableDraw = true; });

    // Auto-variable two groups deep, variable draw in a later sibling group: both count.
    TreeBuilder both;
    both.group("root", "G1").group("G1", "G2").layer("G2", "A", autovariable).group("root", "G3").layer("G3", "D",
                                                                                                     variableDraw);
    // The plain layer beside the drawing one does not weaken the result: one variable-draw layer
    // is enough.
    TreeBuilder drawOnly;
    drawOnly.layer("root", "D", variableDraw).layer("root", "P", drawing());
    TreeBuilder autoOnly;
    autoOnly.group("root", "G").layer("G", "A", autovariable);
    TreeBuilder neither;
    neither.layer("root", "P", drawing());
    // A shape group counts by its own info; the layers inside it are not looked at.
    TreeBuilder hiddenInShapeGroup;
    // The layer inside enables variable draw but its shape group does not, so the result is the
    // same as with neither.
    hiddenInShapeGroup.shapeGroup("root", "S", drawing()).layer("S", "D", variableDraw);
    TreeBuilder shapeGroupItself;
    shapeGroupItself.shapeGroup("root", "S", variableDraw).layer("S", "P", drawing());

    // When one kind of variable layer is present, the mode follows it and overrides the default:
    // draw for variable draw, color for auto-variable. With both kinds or none there is nothing to
    // decide by, so the default is handed back, even when it is empty.
    const struct {
        const char *name;
        const TreeBuilder &tree;
        std::optional<VariableMode> defaultMode;
        std::optional<VariableMode> expected;
    } cases[] = {
        {"both", both, VariableMode::default_, VariableMode::default_},
        {"both, no default", both, std::nullopt, std::nullopt},
        {"draw only", drawOnly, VariableMode::color, VariableMode::draw},
        {"auto only", autoOnly, VariableMode::draw, VariableMode::color},
        {"neither", neither, VariableMode::draw, VariableMode::draw},
        {"neither, no default", neither, std::nullopt, std::nullopt},
        {"inside shape group", hiddenInShapeGroup, VariableMode::color, VariableMode::color},
        {"shape group itself", shapeGroupItself, VariableMode::color, VariableMode::draw},
    };
    for (const auto &c : cases) {
        // Each row works on its own annotation, so the default set for one row cannot carry over
        // to the next.
        UnifiedSymbolAnnotation annotation = c.tree.annotation();
        annotation.defaultVariableRendering = c.defaultMode;
        EXPECT_EQ(annotation.coercedVariableRendering(), c.expected) << c.name;
    }
}

// --- Rotation anchors ---------------------------------------------------------

SymbolPath rectanglePath(SymbolRenderingMetrics metrics, double advance, double capHeight)
{
    // The baseline is at y = 0 and the cap height lies at negative y, so points inside the symbol
    // have y between -capHeight and 0.
    Platform::GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.lineTo(advance, 0);
    path.lineTo(advance, -capHeight);
    path.close();
    return SymbolPath(metrics, path, advance, capHeight);
}

TEST(RotationAnchors, FreshAnnotationHasCentresForTheMastersOnly)
{
    UnifiedSymbolAnnotation annotation;
    EXPECT_EQ(annotation.normalizedRotationAnchorPoint(HaldenWeight::regular)->x, 0.5);
    // Bold is not a master, so asking for its stored point gives nothing, not the centre.
    EXPECT_FALSE(annotation.normalizedRotationAnchorPoint(HaldenWeight::bold));
    EXPECT_EQ(annotation.normalizedRotationAnchorPoints().size(), 3u);

    // Another weight stores nothing for itself but fills in three centres.
    EXPECT_TRUE(annotation.setNormalizedRotationAnchorPoint({0.1, 0.2}, HaldenWeight::bold));
    ASSERT_TRUE(annotation.rotationAnchorPoints);
    // The setter reports success, yet the point (0.1, 0.2) itself is dropped; what is stored are
    // the entries for ultralight, regular and black, in that order.
    ASSERT_EQ(annotation.rotationAnchorPoints->size(), 3u);
    for (GkPoint p : *annotation.rotationAnchorPoints)
        EXPECT_TRUE(samePoint(p, {0.5, 0.5}));
    EXPECT_FALSE(annotation.normalizedRotationAnchorPoint(HaldenWeight::bold));

    EXPECT_TRUE(annotation.setNormalizedRotationAnchorPoint({0.25, 0.75}, HaldenWeight::black));
    // Black is the third master, so its point is at index 2.
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoints->at(2), {0.25, 0.75}));
    EXPECT_TRUE(samePoint(*annotation.normalizedRotationAnchorPoint(HaldenWeight::black), {0.25, 0.75}));
}

TEST(RotationAnchors, WritingTheMapStoresExactlyThreePoints)
{
    UnifiedSymbolAnnotation annotation;
    // Starts with a single stored point, to show that it does not survive the write below.
    annotation.rotationAnchorPoints = std::vector<GkPoint>{{0.1, 0.1}};
    // The map replaces all three entries. Regular is taken from it, bold has no slot and is
    // ignored, and the two masters it does not name go back to the centre, so the old (0.1, 0.1)
    // is lost.
    annotation.setNormalizedRotationAnchorPoints({{HaldenWeight::regular, {0.3, 0.4}}, {HaldenWeight::bold, {0.9, 0.9}}});
    ASSERT_EQ(annotation.rotationAnchorPoints->size(), 3u);
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoints->at(0), {0.5, 0.5}));
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoints->at(1), {0.3, 0.4}));
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoints->at(2), {0.5, 0.5}));
}

TEST(RotationAnchors, NonFinitePointsAreNeverStored)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    UnifiedSymbolAnnotation annotation;
    EXPECT_FALSE(annotation.setNormalizedRotationAnchorPoint({nan, 0.5}, HaldenWeight::regular));
    EXPECT_FALSE(annotation.setNormalizedRotationAnchorPoint({0.5, -inf}, HaldenWeight::black));
    // A refused point must not leave the three centres behind either: the list stays absent, not
    // merely unchanged in value.
    EXPECT_FALSE(annotation.rotationAnchorPoints);

    // A zero advance or cap height cannot normalise a point.
    for (const SymbolPath &degenerate : {rectanglePath({}, 0, 70), rectanglePath({}, 80, 0)})
        EXPECT_FALSE(annotation.setRotationAnchorPoint({10, -10}, degenerate));
    // Normalising divides by the advance and the cap height, so a zero in either one leads to a
    // refusal and again nothing is stored.
    EXPECT_FALSE(annotation.rotationAnchorPoints);

    annotation.setNormalizedRotationAnchorPoint({0.2, 0.2}, HaldenWeight::regular);
    annotation.setNormalizedRotationAnchorPoints({{HaldenWeight::regular, {inf, 0}}});
    // The map held an infinite x for regular, so the earlier value at index 1 stays in place.
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoints->at(1), {0.2, 0.2}));
}

TEST(RotationAnchors, PointsInSymbolPathCoordinates)
{
    // Advance 80 and cap height 70 put the centre at (40, -35).
    const SymbolPath regular = rectanglePath({HaldenWeight::regular, 100, HaldenScale::small}, 80, 70);
    UnifiedSymbolAnnotation annotation;
    // Nothing stored: the centre of the metrics rectangle, at any metrics.
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoint(regular), {40, -35}));
    const SymbolPath medium = rectanglePath({HaldenWeight::regular, 100, HaldenScale::medium}, 80, 70);
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoint(medium), {40, -35}));

    // Stored through a point of the black master.
    const SymbolPath black = rectanglePath({HaldenWeight::black, 100, HaldenScale::small}, 100, 50);
    ASSERT_TRUE(annotation.setRotationAnchorPoint({25, -10}, black));
    // The normalised y counts from the top of the cap band: 25 / 100 = 0.25, and 1 - 10 / 50 =
    // 0.8. The way back is (0.8 - 1) * 50 = -10.
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoints->at(2), {0.25, 0.8}));
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoint(black), {25, -10}));

    annotation.setNormalizedRotationAnchorPoint({0.25, 0.5}, HaldenWeight::regular);
    // 0.25 * 80 = 20 and (0.5 - 1) * 70 = -35. The regular path uses the regular entry, not the
    // black one stored before.
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoint(regular), {20, -35}));
}

TEST(RotationAnchors, AwayFromTheMastersTheAnchorsAreInterpolated)
{
    const GkPoint centre{0.5, 0.5};
    // In storage order: ultralight, regular, black.
    const std::vector<GkPoint> masters{{0.2, 0.3}, {0.4, 0.5}, {0.6, 0.9}};
    // Takes the expected weight mix from the library's own interpolation, always at small scale
    // and with 100 as the last argument, even for the row whose metrics carry 48. The effect of
    // the scale is added by hand in the table.
    auto weightMix = [](GkPoint u, GkPoint r, GkPoint b, HaldenWeight weight) {
        return GkPoint(VexillaLib::interpolate(
            u, r, b, VexillaLib::Symbol::Configuration(VexillaLib::Symbol::Scale::small, weight.vxlWeight()), 100));
    };
    const GkPoint boldMix = weightMix(masters[0], masters[1], masters[2], HaldenWeight::bold);
    // A single stored point belongs to ultralight, and the two missing masters count as centres in
    // the mix.
    const GkPoint semiboldMix = weightMix({0.1, 0.2}, centre, centre, HaldenWeight::semibold);
    // The scale factor applies to the distance from 0.5 and to y alone. At medium scale (0.2, 0.3)
    // keeps its x, and its y becomes 1.276 * (0.3 - 0.5) + 0.5 = 0.2448, while a y of 0.5 does not
    // move. In the last row the weights are mixed first and the large-scale factor 1.647 is
    // applied to the result.
    const struct {
        const char *name;
        std::vector<GkPoint> stored;
        SymbolRenderingMetrics metrics;
        GkPoint expected; // normalised
    } cases[] = {
        // Larger scales keep x and spread y about the middle of the cap band.
        {"medium scale", masters, {HaldenWeight::regular, 100, HaldenScale::medium}, {0.4, 0.5}},
        {"medium scale, off centre", {{0.2, 0.3}, {0.2, 0.3}, {0.2, 0.3}},
         {HaldenWeight::regular, 100, HaldenScale::medium}, {0.2, 1.276 * (0.3 - 0.5) + 0.5}},
        {"bold weight", masters, {HaldenWeight::bold, 100, HaldenScale::small}, boldMix},
        {"one stored point", {{0.1, 0.2}}, {HaldenWeight::semibold, 48, HaldenScale::large},
         {semiboldMix.x, 1.647 * (semiboldMix.y - 0.5) + 0.5}},
    };
    for (const auto &c : cases) {
        UnifiedSymbolAnnotation annotation;
        // Written straight into the field, since the setters would fill the list up to three
        // points and the one-point row needs a short list.
        annotation.rotationAnchorPoints = c.stored;
        const SymbolPath path = rectanglePath(c.metrics, 80, 70);
        const GkPoint anchor = annotation.rotationAnchorPoint(path);
        // The expected point is normalised, so it is brought into path coordinates first; the
        // tolerance is looser than elsewhere because two interpolations are being compared.
        EXPECT_TRUE(samePoint(anchor, path.unnormalize(c.expected), 1e-9))
            << c.name << ": " << anchor.x << ", " << anchor.y;
        // Always within reach of the symbol.
        EXPECT_TRUE(anchor.y > -2 * 70 && anchor.y < 70) << c.name;
    }
    // The weight mix lies between the masters.
    EXPECT_GT(boldMix.y, 0.5);
    // Bold lies between regular with y = 0.5 and black with y = 0.9, so its y must fall strictly
    // between those two.
    EXPECT_LT(boldMix.y, 0.9);
    // At a master the stored point is used as it is.
    UnifiedSymbolAnnotation annotation;
    annotation.rotationAnchorPoints = std::vector<GkPoint>{{0.1, 0.2}};
    const SymbolPath black = rectanglePath({HaldenWeight::black, 100, HaldenScale::small}, 80, 70);
    // The stored point belongs to ultralight, and black has none of its own, so the centre is
    // returned and (0.1, 0.2) has no influence.
    EXPECT_TRUE(samePoint(annotation.rotationAnchorPoint(black), {40, -35}));
}

// --- Draw guides ------------------------------------------------------------------

const SymbolRenderingMetrics regularSmall{HaldenWeight::regular, 100, HaldenScale::small};

// Fills the section for regular and leaves the ultralight and black sections empty, so a test can
// tell which section was read.
Info withTies(std::vector<RailRoadTie> regularTies, std::vector<DrawAttachment> regularAttachments = {})
{
    Info info = drawing();
    info.drawRailRoadTies.regular.ties = std::move(regularTies);
    info.drawRailRoadTies.regular.attachments = std::move(regularAttachments);
    return info;
}

DrawAttachment attachment(const RailRoadTie &anchor, const RailRoadTie &attaching)
{
    DrawAttachment a;
    // Attachments get an identity of their own, so two of them between the same pair of ties are
    // still different.
    a.id = Platform::Uuid::random();
    // Ties are referred to by identifier, not by position or copy, which is why removing a layer's
    // ties means searching the other layers for attachments.
    a.anchorTieID = anchor.id;
    a.attachingTieId = attaching.id;
    return a;
}

TEST(DrawGuides, TiesPerLayerForTheMetricsMaster)
{
    const RailRoadTie tie({0.1, 0.1}, {0.2, 0.2});
    TreeBuilder builder;
    // The shape group has ties of its own, while the layer inside it has none.
    builder.layer("root", "A", withTies({tie})).shapeGroup("root", "S", withTies({tie})).layer("S", "B", drawing());
    builder.group("root", "G").layer("G", "C", drawing());
    const UnifiedSymbolAnnotation annotation = builder.annotation();

    const auto regular = annotation.drawRailRoadTiesPerLayer(regularSmall);
    EXPECT_EQ(regular.size(), 3u); // A, B and C; no entry for shape groups or groups
    EXPECT_EQ(regular.at("A").ties, std::vector<RailRoadTie>{tie});
    // Ties of the shape group are not handed down: B has an entry, but it is empty.
    EXPECT_TRUE(regular.at("B").isEmpty());
    EXPECT_FALSE(regular.contains("S"));

    // Bold has no section, and neither has regular at large scale, because sections exist for the
    // masters at small scale. The layers are still listed, so callers can look them up without a
    // check for absence.
    for (const SymbolRenderingMetrics &metrics : {SymbolRenderingMetrics{HaldenWeight::bold, 100, HaldenScale::small},
                                                  SymbolRenderingMetrics{HaldenWeight::regular, 100, HaldenScale::large}}) {
        const auto sections = annotation.drawRailRoadTiesPerLayer(metrics);
        EXPECT_EQ(sections.size(), 3u);
        for (const auto &[id, section] : sections)
            EXPECT_TRUE(section.isEmpty()) << id;
    }
}

TEST(DrawGuides, SettingTiesAndAttachmentsOfOneSection)
{
    const RailRoadTie tie({0.1, 0.1}, {0.2, 0.2});
    TreeBuilder builder;
    builder.layer("root", "A", drawing()).group("root", "G");
    UnifiedSymbolAnnotation annotation = builder.annotation();

    // The number 1000 does not matter: weight and scale select the section, and this one is black.
    annotation.setDrawRailRoadTies({tie}, "A", {HaldenWeight::black, 1000, HaldenScale::small});
    annotation.setDrawAttachments({attachment(tie, tie)}, "A", regularSmall);
    const RailRoadTieStore store = annotation.layerTree.layer("A")->info.drawRailRoadTies;
    // The ties went to black and the attachment to regular, so each setter touched its own part
    // and left the other sections as they were.
    EXPECT_EQ(store.black.ties, std::vector<RailRoadTie>{tie});
    EXPECT_EQ(store.regular.attachments.size(), 1u);
    EXPECT_TRUE(store.ultralight.isEmpty());

    // Not a layer, or metrics that select no section: nothing changes.
    const UnifiedSymbolAnnotation before = annotation;
    annotation.setDrawRailRoadTies({tie}, "G", regularSmall);
    annotation.setDrawRailRoadTies({tie}, "missing", regularSmall);
    // An empty list would erase the black ties if medium scale were taken for a master, so the
    // comparison below would notice it.
    annotation.setDrawRailRoadTies({}, "A", {HaldenWeight::black, 100, HaldenScale::medium});
    // In the same way, light must not fall back to regular, where it would erase the stored
    // attachment.
    annotation.setDrawAttachments({}, "A", {HaldenWeight::light, 100, HaldenScale::small});
    EXPECT_EQ(annotation, before);
}

TEST(DrawGuides, RemovingAttachmentsThatReferToALayersTies)
{
    const RailRoadTie own({0.1, 0.1}, {0.2, 0.2});
    const RailRoadTie other({0.3, 0.3}, {0.4, 0.4});
    Info a = withTies({own});
    // Sits in another section and names none of A's ties, to find out how much of A itself is
    // cleared.
    a.drawRailRoadTies.black.attachments = {attachment(other, other)};
    TreeBuilder builder;
    // Of B's three attachments, one names A's tie as anchor, one does not name it, and one names
    // it as the attaching side.
    builder.layer("root", "A", a)
        .group("root", "G")
        .layer("G", "B", withTies({other}, {attachment(own, other), attachment(other, other), attachment(other, own)}));
    UnifiedSymbolAnnotation annotation = builder.annotation();

    const UnifiedSymbolAnnotation unchanged = annotation;
    // A group has no ties and an unknown identifier has no layer, so neither call changes
    // anything.
    annotation.removeDrawAttachmentsAttachedToTiesOfLayerID("G");
    annotation.removeDrawAttachmentsAttachedToTiesOfLayerID("missing");
    EXPECT_EQ(annotation, unchanged);

    annotation.removeDrawAttachmentsAttachedToTiesOfLayerID("A");
    // The named layer loses all its guides: its ties, and also the black attachment that refers to
    // neither of them.
    EXPECT_TRUE(annotation.layerTree.layer("A")->info.drawRailRoadTies.isEmpty());
    const RailRoadSection b = annotation.layerTree.layer("B")->info.drawRailRoadTies.regular;
    EXPECT_EQ(b.ties, std::vector<RailRoadTie>{other});
    // In B a reference on either side is enough for removal, so just the attachment from other to
    // other is left. B's ties are not touched.
    ASSERT_EQ(b.attachments.size(), 1u);
    EXPECT_EQ(b.attachments[0].anchorTieID, other.id);
    EXPECT_EQ(b.attachments[0].attachingTieId, other.id);

    annotation.clearAllDrawRailRoadTies();
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
        EXPECT_TRUE(layer.info.drawRailRoadTies.isEmpty()) << id;
}

// --- Nesting ----------------------------------------------------------------------

std::vector<std::string> childrenOf(const UnifiedSymbolAnnotation &annotation, const std::string &id)
{
    // An unknown identifier and a node without children both give an empty list here, so a test
    // that must tell them apart has to check the parent link as well.
    return annotation.layerTree.tree.children(id).value_or(std::vector<std::string>{});
}

// The tree stores links in both directions. Moving nodes has to update both, and this checks that
// the children listed under a node name it as their parent.
void expectLinked(const UnifiedSymbolAnnotation &annotation, const std::string &parent)
{
    for (const std::string &child : childrenOf(annotation, parent))
        EXPECT_EQ(annotation.layerTree.tree.parent(child), parent) << child;
}

// Leaves a visible mark on each info it is applied to, so a test can tell whether the adjustment
// ran.
const auto markPulse = [](Info &info) { info.canPulse = true; };

TEST(NestChildren, DrawingLayersGoUnderAGroupThatAnimatesTogether)
{
    TreeBuilder builder;
    builder.layer("root", "A", drawing()).group("root", "G").layer("G", "B", drawing());
    UnifiedSymbolAnnotation annotation = builder.annotation();
    // A shape-group info is offered, but nothing below the root erases, clears or is a shape
    // group, so a plain group is made and the offer is not used.
    annotation.nestChildren("root", markPulse, erasing(), "N");

    EXPECT_EQ(childrenOf(annotation, "root"), std::vector<std::string>{"N"});
    // The former children keep their order under the new node, and G moves as a whole with B still
    // inside it.
    EXPECT_EQ(childrenOf(annotation, "N"), (std::vector<std::string>{"A", "G"}));
    EXPECT_EQ(annotation.layerTree.group("N"), (LayerGroup{"nested", true}));
    expectLinked(annotation, "root");
    expectLinked(annotation, "N");
    // B sits one level deeper, in G, and must be adjusted just like the direct child A.
    for (const auto &[id, layer] : annotation.layerTree.identifiedLayers())
        EXPECT_TRUE(layer.info.canPulse) << id;
    EXPECT_EQ(annotation.layerTree.identifiedLayers().size(), 2u);
}

TEST(NestChildren, ErasingContentBecomesAShapeGroupWhenOneIsOffered)
{
    const Info clearing = with(drawing(), [](Info &i) { i.clearBehind = true; });
    const Info groupInfo = with(drawing(), [](Info &i) { i.tags = {"outer"}; });
    // Each tree needs a shape group for a different reason.
    TreeBuilder erase;
    // The reasons are a layer that erases, a layer that clears behind it although it lies in a
    // subgroup, and a shape group that is already among the children.
    erase.layer("root", "A", drawing()).layer("root", "B", erasing());
    TreeBuilder clear;
    clear.group("root", "G").layer("G", "A", drawing()).layer("G", "B", clearing);
    TreeBuilder nested;
    nested.layer("root", "A", drawing()).shapeGroup("root", "B", drawing());

    for (const TreeBuilder *builder : {&erase, &clear, &nested}) {
        UnifiedSymbolAnnotation annotation = builder->annotation();
        // Taken before nesting, since the comparison below needs the infos in their original
        // state.
        const auto layersBefore = annotation.layerTree.identifiedLayers();
        annotation.nestChildren("root", markPulse, groupInfo, "N");
        EXPECT_EQ(annotation.layerTree.shapeGroup("N"), ShapeGroup<Info>(groupInfo));
        EXPECT_EQ(childrenOf(annotation, "root"), std::vector<std::string>{"N"});
        expectLinked(annotation, "N");
        // Infos keep everything but the shape-group behaviour; no adjustment.
        const auto layersAfter = annotation.layerTree.identifiedLayers();
        ASSERT_EQ(layersAfter.size(), layersBefore.size());
        for (std::size_t i = 0; i < layersAfter.size(); ++i) {
            // The expected info starts from the old one and changes the shape-group behaviour
            // alone. The adjustment would have set canPulse, so full equality also proves that it
            // was not applied. Reading the monochrome value is possible because the layers in
            // these trees have one.
            Info expected = layersBefore[i].second.info;
            expected.shapeGroupBehavior = *expected.monochrome;
            EXPECT_EQ(layersAfter[i].second.info, expected) << layersAfter[i].first;
        }
    }

    // Without a shape-group info the content is nested in a plain group and adjusted.
    UnifiedSymbolAnnotation annotation = erase.annotation();
    // The erasing layer is the same as before; the missing info is what turns the result into a
    // plain group, and with it the adjustment is applied again.
    annotation.nestChildren("root", markPulse, std::nullopt, "N");
    EXPECT_EQ(annotation.layerTree.group("N"), (LayerGroup{"nested", true}));
    EXPECT_TRUE(annotation.layerTree.layer("B")->info.canPulse);
    // The behaviour is brought in line with the monochrome value in this case too, so an erasing
    // layer keeps erasing.
    EXPECT_EQ(annotation.layerTree.layer("B")->info.shapeGroupBehavior, Mode::erase);
}

TEST(NestChildren, ShapeGroupBehaviourFollowsTheMonochromeValue)
{
    // A drawing layer whose shape-group behaviour still says erase, deep in groups.
    const Info stale = with(drawing(), [](Info &i) { i.shapeGroupBehavior = Mode::erase; });
    TreeBuilder builder;
    builder.group("root", "G").group("G", "H").layer("H", "A", stale);
    UnifiedSymbolAnnotation annotation = builder.annotation();
    // The adjustment does nothing, so a changed info can come from the nesting itself.
    annotation.nestChildren("root", [](Info &) {}, std::nullopt, "N");
    // The monochrome value says draw and wins over the stale erase, two groups below the nested
    // node.
    EXPECT_EQ(annotation.layerTree.layer("A")->info.shapeGroupBehavior, Mode::draw);
    EXPECT_EQ(childrenOf(annotation, "N"), std::vector<std::string>{"G"});
}

TEST(NestChildren, LayersWithoutAMonochromeValueAreKept)
{
    // Lacks a monochrome value, so there is nothing to derive a shape-group behaviour from; the
    // layer must still be moved and not dropped.
    const Info multicolorOnly = with(drawing(), [](Info &i) {
        i.monochrome.reset();
        i.hierarchical.reset();
    });
    const Info hierarchicalOnly = with(drawing(), [](Info &i) {
        i.monochrome.reset();
        i.multicolor.reset();
    });
    TreeBuilder builder;
    // One such layer is a direct child and the other is inside a group, with an ordinary layer
    // after them to check the order.
    builder.layer("root", "M", multicolorOnly).group("root", "G").layer("G", "H", hierarchicalOnly).layer("root", "D",
                                                                                                       drawing());
    UnifiedSymbolAnnotation annotation = builder.annotation();
    annotation.nestChildren("root", markPulse, std::nullopt, "N");
    EXPECT_EQ(childrenOf(annotation, "N"), (std::vector<std::string>{"M", "G", "D"}));
    EXPECT_EQ(childrenOf(annotation, "G"), std::vector<std::string>{"H"});
    EXPECT_EQ(annotation.layerTree.identifiedLayers().size(), 3u);
    // The adjustment reaches layers without a monochrome value, and their remaining values are
    // left alone.
    EXPECT_TRUE(annotation.layerTree.layer("M")->info.canPulse);
    EXPECT_TRUE(annotation.layerTree.layer("M")->info.multicolor);
}

TEST(NestChildren, UnknownParentStillGetsTheNewNode)
{
    UnifiedSymbolAnnotation annotation;
    annotation.nestChildren("elsewhere", markPulse, std::nullopt, "N");
    EXPECT_EQ(childrenOf(annotation, "elsewhere"), std::vector<std::string>{"N"});
    // No children were found to move, so the new node is empty; its link to the unknown parent is
    // checked next.
    EXPECT_EQ(childrenOf(annotation, "N"), std::vector<std::string>{});
    EXPECT_EQ(annotation.layerTree.tree.parent("N"), "elsewhere");
    EXPECT_TRUE(annotation.layerTree.identifiedLayers().empty());

    // A node is never made its own descendant.
    TreeBuilder builder;
    builder.group("root", "G").layer("G", "A", drawing());
    // "G" is the node whose children are being nested and "root" is above it. Using either as the
    // new identifier would close a loop in the tree.
    for (const char *newID : {"G", "root"}) {
        UnifiedSymbolAnnotation same = builder.annotation();
        same.nestChildren("G", markPulse, std::nullopt, newID);
        // The call must leave the annotation entirely unchanged, so it is compared with a newly
        // built one and not just checked for its links.
        EXPECT_EQ(same, builder.annotation()) << newID;
    }
}

} // namespace
