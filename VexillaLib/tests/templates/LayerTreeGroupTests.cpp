// The "LayerTree" group: numbering when written, the tree when read back.
#include "VexillaLib/templates/LayerTreeTemplateGroup.h"
#include "VexillaLib/templates/SVGAttributeReader.h"
#include "VexillaLib/templates/SVGNode.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace VexillaLib;
using Platform::SvgAtom;
using Platform::SvgDocument;
using Platform::SvgNode;
using Layer = LayerTree::Layer;
using Shape = LayerTree::Shape;
using Backing = LayerTree::Backing;

namespace {

std::string classOf(const SvgNode &n) { return std::string(n.attribute(SvgAtom::classAttribute()).value_or("<none>")); }

MonochromeInfo mono(FillAction action = FillAction::add) { return MonochromeInfo(action); }
MulticolorInfo multi(ColorName color = ColorName::systemRedColor, int opacity = 100)
{
    return MulticolorInfo(std::move(color), opacity);
}
HierarchicalInfo hier(HierarchicalGroup level = HierarchicalGroup::secondary) { return HierarchicalInfo(level, 100); }

// An info passed as nullopt keeps the layer out of that mode's numbering. With m, c and h all
// absent the layer is unannotated and the writer makes no node for it.
Layer layer(Backing backing, std::optional<MonochromeInfo> m, std::optional<MulticolorInfo> c,
            std::optional<HierarchicalInfo> h, std::set<std::string> tags = {})
{
    return Layer(std::move(tags), std::move(backing), {}, std::move(m), std::move(c), std::move(h));
}

// The document owns the nodes and group is a plain pointer into it, so doc has to live as long as
// group is used. Moving a Written is fine, because the document itself stays where it is on the
// heap.
struct Written {
    std::unique_ptr<SvgDocument> doc;
    SvgNode *group = nullptr;
    std::vector<LayerClass> classes;
    LayerTreeIterationContext context;
};

// Writes the tree into a group of a fresh document. The identifier matters for reading back, since
// the reader looks for "LayerTree" among the root's children. The classes are returned by
// templateGroupNodes, while the numbering is left in the context.
Written write(const LayerTree &tree)
{
    Written w;
    w.doc = SvgDocument::create({3300, 2200});
    w.group = &w.doc->pushGroup();
    w.group->setIdentifier("LayerTree");
    w.doc->popGroup();
    w.classes = templateGroupNodes(tree, *w.group, w.context);
    return w;
}

// The document as a template would carry it: the classes' style sheet, written and parsed again.
std::unique_ptr<SvgDocument> roundTrip(Written &w)
{
    // The nodes carry just class names; indices, opacity, tags and the rest are in the style
    // rules, so the tree cannot be read back without this sheet. The style element is added to the
    // given document itself, and a second call on the same Written would add another.
    std::vector<CSSClassRepresentable> classes(w.classes.begin(), w.classes.end());
    SvgNode *style = w.doc->root()->appendChild(SvgNode::makeElement("style"));
    style->setText(styleSheetText(classes));
    auto parsed = SvgDocument::parse(w.doc->write());
    EXPECT_TRUE(parsed);
    return parsed;
}

} // namespace

TEST(LayerTreeGroupWriting, NumbersLayersGroupsAndShapes)
{
    // Tag t; layer A (monochrome and multicolor); an untagged group holding layer B
    // (two shapes, hierarchical).
    Layer a = layer(Backing::subpaths({3, 1}), mono(), multi(), std::nullopt);
    // B is backed by shapes, so its subpaths are listed per shape and stored on the shapes'
    // classes.
    Layer b = layer(Backing::shapes({Shape{FillAction::add, Backing::subpaths({2, 0})},
                                     Shape{FillAction::subtract, Backing::subpaths({4})}}),
                    std::nullopt, std::nullopt, hier());
    // Flat positions count layers in tree order and look through groups: A is 0, and B is 1
    // although it sits inside a nested group.
    LayerTree tree({"t"}, {a, LayerTree(LayerTree::Nodes{b})});
    Written w = write(tree);

    // The tag t is what earns the outer group a class. The nested group below has no tags and is
    // written as a plain element.
    EXPECT_EQ(classOf(*w.group), "group-0");
    ASSERT_EQ(w.group->childCount(), 2u);
    EXPECT_EQ(classOf(*w.group->child(0)), "monochrome-0 multicolor-0:systemRedColor");
    const SvgNode &g = *w.group->child(1);
    EXPECT_EQ(classOf(g), "<none>");
    ASSERT_EQ(g.childCount(), 1u);
    const SvgNode &bNode = *g.child(0);
    EXPECT_EQ(classOf(bNode), "hierarchical-0:secondary");
    ASSERT_EQ(bNode.childCount(), 2u);
    EXPECT_EQ(classOf(*bNode.child(0)), "shapeGroupLayer-0");
    EXPECT_EQ(classOf(*bNode.child(1)), "shapeGroupLayer-1");

    std::vector<std::string> names;
    for (const LayerClass &c : w.classes)
        names.push_back(c.name());
    // Classes come in the order the tree is walked: a group before its layers, a layer's modes as
    // monochrome, multicolor, hierarchical, and then its shapes. The subscripts used below depend
    // on this order.
    EXPECT_EQ(names, (std::vector<std::string>{"group-0", "monochrome-0", "multicolor-0:systemRedColor",
                                               "hierarchical-0:secondary", "shapeGroupLayer-0", "shapeGroupLayer-1"}));
    // A's subpaths sorted; a shape's kept as stored.
    EXPECT_EQ(w.classes[1].subpaths, (std::vector<SubpathInfo>{SubpathInfo(1), SubpathInfo(3)}));
    EXPECT_EQ(w.classes[4].subpaths, (std::vector<SubpathInfo>{SubpathInfo(2), SubpathInfo(0)}));
    // Entry 3 is B's own class. It has no subpaths because they are on entries 4 and 5, the two
    // shapes.
    EXPECT_TRUE(w.classes[3].subpaths.empty());

    using Mapping = LayerTreeIterationContext::IndexMapping;
    // Each mapping leads from a flat position to the index within that mode. B is hierarchical
    // index 0 at flat position 1, hence the empty entry for A in front. The other two mappings end
    // after A, as no later layer has those modes.
    EXPECT_EQ(w.context.monochromeIndexInfo.mapping, (Mapping{0}));
    EXPECT_EQ(w.context.multicolorIndexInfo.mapping, (Mapping{0}));
    EXPECT_EQ(w.context.hierarchicalIndexInfo.mapping, (Mapping{std::nullopt, 0}));
    // Groups are not counted here: two layers make flatCount 2, and B's two shapes make shapeCount
    // 2.
    EXPECT_EQ(w.context.flatCount, 2);
    EXPECT_EQ(w.context.shapeCount, 2);
}

TEST(LayerTreeGroupWriting, UnannotatedLayersAndModeNumbering)
{
    // The bare layer still takes flat position 0 although nothing is written for it, so m is at 1
    // and h at 2. Skipping it in the count would shift every position that draw attachments refer
    // to.
    Layer bare = layer(Backing::subpaths({0}), std::nullopt, std::nullopt, std::nullopt);
    Layer m = layer(Backing::subpaths({1}), std::nullopt, multi(), std::nullopt);
    Layer h = layer(Backing::subpaths({2}), std::nullopt, std::nullopt, hier());
    LayerTree tree({}, {bare, m, LayerTree({"x"}, LayerTree::Nodes{h}), LayerTree({"y"}, LayerTree::Nodes{})});
    Written w = write(tree);

    EXPECT_EQ(classOf(*w.group), "<none>");    // no tags: no class
    ASSERT_EQ(w.group->childCount(), 3u);      // the bare layer writes nothing
    // Each mode numbers from 0 on its own, so m is multicolor 0 and h is hierarchical 0.
    EXPECT_EQ(classOf(*w.group->child(0)), "multicolor-0:systemRedColor");
    EXPECT_EQ(classOf(*w.group->child(1)), "group-0"); // first tagged nested group
    EXPECT_EQ(classOf(*w.group->child(1)->child(0)), "hierarchical-0:secondary");
    // A group without layers is still written, and its tag still uses up a group number.
    EXPECT_EQ(classOf(*w.group->child(2)), "group-1");
    EXPECT_FALSE(w.context.multicolorIndexInfo.mapping[0]);
    EXPECT_EQ(w.context.multicolorIndexInfo.mapping[1], 0);
    EXPECT_EQ(w.context.hierarchicalIndexInfo.mapping[2], 0);
    // Positions outside the mapping, below zero or past its end, read as "no index", so lookups
    // with an attachment's position need no range check first.
    EXPECT_FALSE(w.context.hierarchicalIndexInfo.mapping[-1]);
    EXPECT_FALSE(w.context.hierarchicalIndexInfo.mapping[99]);
}

TEST(LayerTreeGroupWriting, DrawAttachmentsAreRenumberedIntoTheMode)
{
    // In a tree the layer index of an attachment is a flat position. The writer turns it into an
    // index within the mode, and the reader turns it back.
    auto attachment = [](intptr_t layerIndex) {
        ClipStrokeAttachment a;
        a.attachingLayerIndex = layerIndex;
        a.subpathIndices = {0};
        return a;
    };
    MulticolorInfo onlyMulti = multi();
    MonochromeInfo attachedToFirst = mono();
    // Flat position 1 is the first layer with monochrome info, so it should be written as
    // monochrome index 0.
    attachedToFirst.baseInfo.drawAttachments = {attachment(1)};
    MulticolorInfo attachedToMono = multi(ColorName::systemBlueColor);
    // Flat position 2 has multicolor index 1 and could be renumbered by itself. Position 1 could
    // not, and a list that mixed both kinds of number could not be read back, so it is converted
    // as a whole or left alone.
    attachedToMono.baseInfo.drawAttachments = {attachment(2), attachment(1)}; // 1 has no multicolor info
    LayerTree tree({}, {layer(Backing::subpaths({0}), std::nullopt, onlyMulti, std::nullopt),
                        layer(Backing::subpaths({1}), mono(), std::nullopt, std::nullopt),
                        layer(Backing::subpaths({2}), attachedToFirst, attachedToMono, std::nullopt)});
    Written w = write(tree);
    // The untagged root adds no class. The first two layers give multicolor-0 and monochrome-0,
    // and the third gives entries 2 and 3, its monochrome class before its multicolor one.
    ASSERT_EQ(w.classes.size(), 4u);
    EXPECT_EQ(w.classes[2].name(), "monochrome-1");
    EXPECT_EQ(w.classes[2].clipStrokeAttachments[0].attachingLayerIndex, 0); // flat 1 is monochrome 0
    EXPECT_EQ(w.classes[3].name(), "multicolor-1:systemBlueColor");
    // One position has nothing in the mode: all stay flat.
    EXPECT_EQ(w.classes[3].clipStrokeAttachments[0].attachingLayerIndex, 2);
    EXPECT_EQ(w.classes[3].clipStrokeAttachments[1].attachingLayerIndex, 1);

    // Read back, monochrome index 0 becomes flat position 1 again, not layer 0.
    auto doc = roundTrip(w);
    auto back = layerTreeFromTemplateDocument(*doc);
    ASSERT_TRUE(back);
    auto flat = back->flatLayers();
    ASSERT_EQ(flat.size(), 3u);
    ASSERT_EQ(flat[2].monochrome->baseInfo.drawAttachments.size(), 1u);
    EXPECT_EQ(flat[2].monochrome->baseInfo.drawAttachments[0].attachingLayerIndex, 1);
    // The multicolor layers have indices 0 and 1, so the 2 in this list cannot be an index and the
    // numbers are taken as flat positions. Converting the 1 alone would have turned it into flat
    // position 2.
    EXPECT_EQ(flat[2].multicolor->baseInfo.drawAttachments[0].attachingLayerIndex, 2);
    EXPECT_EQ(flat[2].multicolor->baseInfo.drawAttachments[1].attachingLayerIndex, 1);
}

TEST(LayerTreeGroupRoundTrip, NestedTreeComesBackWithItsStyleSheet)
{
    // Opacity is held in percent and written as a fraction, so 50 appears as 0.5 in the sheet
    // below.
    MulticolorInfo red = multi(ColorName::systemRedColor, 50);
    red.baseInfo.motionGroup = 1;
    red.baseInfo.canPulse = true;
    HierarchicalInfo tertiary = hier(HierarchicalGroup::tertiary);
    tertiary.clearBehind = true;
    // A colour given by hex value is written under the class name "custom", with the value itself
    // in the fill rule.
    MulticolorInfo hex = multi(ColorName::fromRawValue("#12AB34"));
    Layer a = layer(Backing::subpaths({SubpathInfo(0), SubpathInfo(2)}), mono(FillAction::subtract), red, tertiary,
                    {"outline", "two words"});
    // The second shape holds a further shape instead of subpaths. It is numbered 1 and its child
    // 2, and its own rule has no indices.
    Layer b = layer(Backing::shapes({Shape{FillAction::add, Backing::subpaths({1})},
                                     Shape{FillAction::subtract, Backing::shapes({Shape{FillAction::invert,
                                                                                        Backing::subpaths({3, 4})}})}}),
                    std::nullopt, hex, std::nullopt);
    Layer bare = layer(Backing::subpaths({5}), std::nullopt, std::nullopt, std::nullopt);
    LayerTree tree({"root"}, {a, LayerTree({"inner"}, LayerTree::Nodes{b, bare}), LayerTree(LayerTree::Nodes{})});

    Written w = write(tree);
    std::vector<CSSClassRepresentable> classes(w.classes.begin(), w.classes.end());
    // The sheet is ordered by kind, not by tree position: modes, shapes and then groups, with a
    // blank line between kinds. A layer's indices and tags are repeated on each of its mode
    // classes. Monochrome subtract is written as opacity 0.0 with clear-behind, and a motion group
    // of 0 is spelled out. The blank inside "two words" is escaped because plain blanks separate
    // tags.
    EXPECT_EQ(styleSheetText(classes),
              ".monochrome-0 {opacity:0.0;-tessary-clear-behind:true;-tessary-motion-group:0;-tessary-indices:0 2;"
              "-tessary-layer-tags:outline two\\000020words}\n"
              "\n"
              ".multicolor-0:systemRedColor {opacity:0.5;-tessary-motion-group:1;-tessary-always-pulses:true;"
              "-tessary-indices:0 2;-tessary-layer-tags:outline two\\000020words}\n"
              ".multicolor-1:custom {fill:#12AB34;-tessary-motion-group:0}\n"
              "\n"
              ".hierarchical-0:tertiary {-tessary-clear-behind:true;-tessary-motion-group:0;-tessary-indices:0 2;"
              "-tessary-layer-tags:outline two\\000020words}\n"
              "\n"
              ".shapeGroupLayer-0 {-tessary-fill-action:draw;-tessary-indices:1}\n"
              ".shapeGroupLayer-1 {-tessary-fill-action:erase}\n"
              ".shapeGroupLayer-2 {-tessary-fill-action:invert;-tessary-indices:3 4}\n"
              "\n"
              ".group-0 {-tessary-layer-tags:root}\n"
              ".group-1 {-tessary-layer-tags:inner}\n");

    auto doc = roundTrip(w);
    auto back = layerTreeFromTemplateDocument(*doc);
    ASSERT_TRUE(back);
    // What comes back: structure, tags, annotated layers with backings, shapes with
    // actions; the bare layer does not.
    LayerTree expected({"root"}, {a, LayerTree({"inner"}, LayerTree::Nodes{b}), LayerTree(LayerTree::Nodes{})});
    // The comparison covers the untagged empty group at the end too, so an empty element has to
    // come back as an empty group and not vanish.
    EXPECT_EQ(*back, expected);
}

TEST(LayerTreeGroupReading, TolerantOfOddNodes)
{
    auto doc = SvgDocument::parse(R"svg(<svg>
      <style>
        .shapeGroupLayer-0 {-tessary-fill-action:Draw;-tessary-indices:1}
        .shapeGroupLayer-1 {-tessary-fill-action:draw}
        .shapeGroupLayer-2 {-tessary-fill-action:erase;-tessary-indices:2}
        .multicolor-0:systemRedColor {-tessary-indices:0}
        .multicolor-1:systemRedColor {-tessary-indices:x}
      </style>
      <g id="LayerTree">
        <g class="TessaryPreviewNone"/>
        <g class="multicolor-0:systemRedColor"><g class="shapeGroupLayer-0"/><g class="shapeGroupLayer-1"/></g>
        <g class="multicolor-0:systemRedColor"><g class="shapeGroupLayer-2"/></g>
        <g class="multicolor-1:systemRedColor"/>
        <g class="multicolor-0:systemRedColor monochrome-9"/>
        <g class="hierarchical-0:Primary"><g class="shapeGroupLayer-2"/></g>
      </g>
    </svg>)svg");
    ASSERT_TRUE(doc);
    auto tree = layerTreeFromTemplateDocument(*doc);
    ASSERT_TRUE(tree);
    // Six nodes give four layers. The second node, with two unusable shapes, and the fourth, with
    // indices "x", are dropped, so subscripts 1, 2 and 3 below stand for the third, fifth and
    // sixth nodes.
    ASSERT_EQ(tree->layers.size(), 4u);
    // Only a preview class, no children: an empty nested group.
    ASSERT_TRUE(tree->layers[0].tree());
    EXPECT_TRUE(tree->layers[0].tree()->layers.empty());
    // Shapes with "Draw" or without indices are dropped, so that layer is dropped.
    // The next has one erase shape.
    const Layer *withShape = tree->layers[1].layer();
    ASSERT_TRUE(withShape);
    ASSERT_TRUE(withShape->backing.shapeList());
    EXPECT_EQ(withShape->backing.shapeList()->size(), 1u);
    EXPECT_EQ(withShape->backing.shapeList()->front().action, FillAction::subtract);
    // No readable indices: dropped. Two mode classes: the node is one layer with
    // both infos and the last style's indices (monochrome-9 has no style).
    const Layer *twoModes = tree->layers[2].layer();
    ASSERT_TRUE(twoModes);
    // The mode is taken from the class name, so monochrome-9 gives its info even without a rule in
    // the style sheet.
    EXPECT_TRUE(twoModes->multicolor && twoModes->monochrome);
    // An unreadable level gives a layer without infos but with its shapes.
    const Layer *noInfo = tree->layers[3].layer();
    ASSERT_TRUE(noInfo);
    // Level names are case-sensitive and "Primary" is not one. The layer survives because its
    // child shape has a fill action and indices.
    EXPECT_TRUE(noInfo->isUnannotated());

    // No "LayerTree" among the root's children: no tree.
    auto none = SvgDocument::parse(R"svg(<svg><g><g id="LayerTree"/></g></svg>)svg");
    // The search does not go below the root's direct children, so a group with the right
    // identifier one level deeper is ignored.
    ASSERT_TRUE(none);
    EXPECT_FALSE(layerTreeFromTemplateDocument(*none));
}

TEST(LayerTreeGroupReading, DeepNestingStopsAtTheCap)
{
    std::string data = "<svg><g id=\"LayerTree\">";
    // The svg element and the LayerTree group add two levels, which puts the innermost group one
    // below maximumNestingDepth. The document must still parse, so that the tree reader itself
    // meets the deep chain.
    const int depth = SvgDocument::maximumNestingDepth - 3;
    for (int i = 0; i < depth; ++i)
        data += "<g>";
    for (int i = 0; i < depth; ++i)
        data += "</g>";
    data += "</g></svg>";
    auto doc = SvgDocument::parse(data);
    ASSERT_TRUE(doc);
    auto tree = layerTreeFromTemplateDocument(*doc);
    ASSERT_TRUE(tree);
    // The groups form a chain, each inside the one before, so the top level has a single entry
    // however deep the chain goes.
    EXPECT_EQ(tree->layers.size(), 1u);
}

TEST(LayerTreeGroupReading, HostileValuesNeverCrash)
{
    // Every name is a valid monochrome class, so a single node ends up with 20000 classes of the
    // same mode.
    std::string manyClasses;
    for (int i = 0; i < 20000; ++i)
        manyClasses += "monochrome-" + std::to_string(i) + " ";
    // The numbers sit at or past the limits of their types: 9223372036854775807 is the largest
    // signed 64-bit value, 4294967296 is one more than 32 bits can hold, and 1e309 and 1e400
    // overflow a double while 1e-400 underflows it. The last rule has no closing brace, and the
    // sheet ends inside it.
    const std::string data = R"svg(<svg><style>
        .monochrome-0 {-tessary-indices:99999999999999999999 -1 9223372036854775807;-tessary-clipstroke-indices:1e400 -0 2;
                       opacity:1e309;-tessary-motion-group:99999999999999999999;-tessary-variable-threshold:nan;
                       -tessary-variable-draw:1e-400 1;-tessary-clipstroke-attachments:1 4294967296 0 0 0,1 1 -9223372036854775808 0 0;
                       -tessary-layer-tags:\;}
        .multicolor-0:custom {fill:#GGGGGG;-tessary-indices:0}
        .shapeGroupLayer-0 {-tessary-fill-action:}
        .group-0 {-tessary-layer-tags
      </style>
      <g id="LayerTree" class="group-0 group-0 group-">
        <g class="monochrome-0"/>
        <g class="multicolor-0:custom"/>
        <g class="monochrome-0"><g class="shapeGroupLayer-0"/><g/></g>
        <g class=")svg" + manyClasses + R"svg("/>
        <g class=""/>
        <g/>
      </g></svg>)svg";
    // Unreadable values and an open rule must not fail the document; they are dealt with when the
    // single attributes are read.
    auto doc = SvgDocument::parse(data);
    ASSERT_TRUE(doc);
    auto tree = layerTreeFromTemplateDocument(*doc);
    ASSERT_TRUE(tree);
    // The first layer keeps only the readable positions of its indices.
    const Layer *first = tree->layers.at(0).layer();
    ASSERT_TRUE(first && first->monochrome);
    ASSERT_TRUE(first->backing.subpathList());
    // Positions and clip indices pair by place. The twenty-digit number drops out together with
    // 1e400, -1 pairs with -0 and gets 0, and the largest value pairs with 2. It equals INTPTR_MAX
    // where pointers have 64 bits.
    EXPECT_EQ(*first->backing.subpathList(), (std::vector<SubpathInfo>{SubpathInfo(-1, 0), SubpathInfo(INTPTR_MAX, 2)}));
    // An overflowing motion group falls back to 0, while a threshold of "nan" is left unset.
    EXPECT_EQ(first->monochrome->baseInfo.motionGroup, 0);
    EXPECT_FALSE(first->monochrome->baseInfo.variableThreshold);
    // A fill that is no hex colour gives no multicolor info for a non-system name.
    const Layer *second = tree->layers.at(1).layer();
    ASSERT_TRUE(second);
    // The layer itself remains, since its rule has a readable index 0; what it loses is the colour
    // info.
    EXPECT_FALSE(second->multicolor);
    // The shape without a fill action is dropped, and with it the layer; the
    // class list of 20000 names reads as one layer.
    EXPECT_GE(tree->layers.size(), 4u);
}

TEST(TemplateFixtures, SmallTemplateReadWrittenAndReadAgain)
{
    std::ifstream file(std::string(TESSARY_SOURCE_DIR) + "/VexillaLib/tests/templates/fixtures/small-template.svg");
    ASSERT_TRUE(file);
    // The empty braces become a default-constructed istreambuf_iterator, which marks the end of
    // the stream. The file is read character by character, blanks and line breaks included.
    const std::string data((std::istreambuf_iterator<char>(file)), {});
    auto doc = SvgDocument::parse(data);
    ASSERT_TRUE(doc);

    const SvgNode &root = *doc->root();
    EXPECT_EQ(doc->canvasSize().width, 3300);
    // Identifiers are found at any depth.
    const SvgNode *version = root.findIdentifier("template-version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), "Template v.7.0");
    EXPECT_EQ(version->primitive(), Platform::SvgShapePrimitive::text);
    // Guides and the glyph group in document space, transforms applied.
    const double capline = root.findIdentifier("Capline-M")->boundingBox().origin.y;
    const double baseline = root.findIdentifier("Baseline-M")->boundingBox().origin.y;
    // In SVG y grows downwards, so the baseline has the larger y and the difference is positive.
    EXPECT_NEAR((baseline - capline) / 0.70458984375, 100, 0.01);
    const SvgNode *glyph = root.findIdentifier("Regular-M");
    ASSERT_TRUE(glyph);
    // The box is copied out as a value within this one statement, so it stays valid after the
    // temporary path is released. Starting from the identity transform leaves just the document's
    // own transforms in the result.
    GkRect box = GkPathGetBoundingBox(glyph->compoundPath(GkAffineTransformIdentity).get());
    EXPECT_NEAR(box.origin.x, 1400, 1e-9);
    EXPECT_NEAR(box.origin.y, 1116, 1e-6);
    EXPECT_NEAR(box.size.width, 50, 1e-6);
    EXPECT_EQ(doc->namedStyle(".defaults")->text(SvgAtom::intern("-tessary-wiggle-style")), "linear");

    auto tree = layerTreeFromTemplateDocument(*doc);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->tags, (std::set<std::string>{"fixture"}));
    ASSERT_EQ(tree->layers.size(), 2u);
    const Layer *blue = tree->layers[0].layer();
    // One node carries both mode classes and comes back as a single layer with two infos, not as
    // two layers.
    ASSERT_TRUE(blue && blue->monochrome && blue->multicolor);
    EXPECT_EQ(blue->multicolor->opacity, 50);
    EXPECT_EQ(blue->tags, (std::set<std::string>{"outline"}));
    const Layer *shaped = tree->layers[1].layer();
    ASSERT_TRUE(shaped && shaped->multicolor && shaped->backing.shapeList());
    EXPECT_EQ(shaped->multicolor->color.rawValue(), "#12AB34");
    EXPECT_EQ(shaped->multicolor->baseInfo.motionGroup, 1);

    // Written and read again, the document says the same.
    auto again = SvgDocument::parse(doc->write());
    ASSERT_TRUE(again);
    // Both sides are optionals, and tree is known to hold a value, so a second reading that found
    // no tree would fail here as well.
    EXPECT_EQ(layerTreeFromTemplateDocument(*again), tree);
    EXPECT_EQ(again->root()->findIdentifier("descriptive-name")->text(), "Generated from fixture.shape");
    GkRect box2 = GkPathGetBoundingBox(again->root()->findIdentifier("Regular-M")->compoundPath(GkAffineTransformIdentity).get());
    // The compare is exact, without the tolerance used for the first reading: coordinates and
    // transforms must be written with enough digits to give the same doubles when parsed again.
    EXPECT_TRUE(box2.origin.x == box.origin.x && box2.size.width == box.size.width);
}
