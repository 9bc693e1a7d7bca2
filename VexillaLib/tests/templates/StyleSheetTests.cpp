// Style-class property texts, declarations, class-name patterns, template
// nodes and the style sheet.
#include "VexillaLib/templates/CSSClasses.h"
#include "VexillaLib/templates/SVGNode.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace VexillaLib;

namespace {

LayerClass multicolor(int index, std::string suffix, int opacity = 100)
{
    // The last argument, 0, is the motion group, which is why the expected texts carry
    // -tessary-motion-group:0. An opacity of 100 is the default here and leaves no trace in the
    // declaration.
    LayerClass c = LayerClass::layer(CSSClassType::multicolor, index, std::move(suffix), std::nullopt, false, opacity,
                                     BaseInfo::defaultValue(), {}, {}, 0);
    return c;
}

LayerClass monochrome(int index, std::vector<SubpathInfo> subpaths = {})
{
    return LayerClass::monochrome(index, false, 100, BaseInfo::defaultValue(), std::move(subpaths), {}, 0);
}

LayerClass group(int index, std::vector<std::string> tags)
{
    // Without a motion group the declaration holds the tags as its only property, which the
    // injection test below relies on.
    LayerClass c = LayerClass::layer(CSSClassType::group, index, std::nullopt, std::nullopt, false, 100,
                                     BaseInfo::defaultValue(), {}, std::move(tags), std::nullopt);
    return c;
}

} // namespace

TEST(LayerClassText, DeclarationsTable)
{
    LayerClass example = multicolor(1, "systemRedColor", 50);
    example.fillColor = "#FF3B30";
    // The second number of both subpaths is 0, so only the index list "3 4" is written, with no
    // clip-stroke list.
    example.subpaths = {SubpathInfo(3, 0), SubpathInfo(4, 0)};

    LayerClass opacity0 = monochrome(0);
    // Fully transparent is a real value and is written as 0.0; it must not be mistaken for "not
    // set".
    opacity0.opacity = 0;
    LayerClass opacity120 = monochrome(0);
    // Values outside the range, 120 here and -5 below, are left out and not clamped, so the text
    // is the same as for a plain class.
    opacity120.opacity = 120;
    LayerClass opacityNeg = monochrome(0);
    opacityNeg.opacity = -5;
    LayerClass threshold100 = monochrome(2);
    // Unlike an opacity of 100, a threshold of 100 is written, as 1.0. The first value to be
    // dropped is 101.
    threshold100.variableThreshold = 100;
    LayerClass threshold101 = monochrome(2);
    threshold101.variableThreshold = 101;
    LayerClass clipZero = monochrome(0, {SubpathInfo(1, 0), SubpathInfo(2, 0)});
    // One second number other than 0 brings out the whole clip-stroke list, zeros included. "0 3"
    // therefore lines up position by position with the indices "1 2".
    LayerClass clipOne = monochrome(0, {SubpathInfo(1, 0), SubpathInfo(2, 3)});
    // A hex colour has no usable name, so the class is called custom and the value itself appears
    // only in fill.
    LayerClass hex = multicolor(4, "#12AB34");
    hex.fillColor = "#12AB34";
    LayerClass flat = monochrome(0);
    // The flat gradient type is spelled "none" in the style sheet.
    flat.gradientType = GradientType::flat;

    // Every property, in its fixed order.
    LayerClass all = LayerClass::hierarchical(3, "secondary", true, 5, BaseInfo::defaultValue(),
                                              {SubpathInfo(7, 1)}, {"b", "a"}, 2);
    // The factory call sets clear-behind, an opacity of 5, the tags and motion group 2; the lines
    // from here on fill in what is left, so that the expected text fixes the position of each
    // property.
    all.fillColor = "#000000";
    all.variableThreshold = 25;
    // The range is written as two fractions separated by a blank: 25 and 50 become "0.25 0.5".
    all.variableDrawRange = VariableDrawRange{25, 50};
    all.fillAction = FillAction::invert;
    all.canPulse = all.canRotate = all.canBreathe = all.canWiggle = all.canBounce = true;
    ClipStrokeAttachment a1;
    // The attaching layer index becomes the third number of the record, and the subpath indices
    // follow at its end: "1 0 2 0 0 3 4".
    a1.attachingLayerIndex = 2;
    a1.subpathIndices = {3, 4};
    // A default attachment has no subpath indices, so its record ends in a blank: "1 0 0 0 0 ".
    // That blank is part of the expected text.
    ClipStrokeAttachment a2;
    all.clipStrokeAttachments = {a1, a2};
    all.gradientType = GradientType::flat;
    all.gradientSizeToLayer = true;

    const std::pair<LayerClass, std::string> cases[] = {
        {example, ".multicolor-1:systemRedColor {fill:#FF3B30;opacity:0.5;-tessary-motion-group:0;-tessary-indices:3 4}"},
        {monochrome(0), ".monochrome-0 {-tessary-motion-group:0}"},
        {opacity0, ".monochrome-0 {opacity:0.0;-tessary-motion-group:0}"},
        {opacity120, ".monochrome-0 {-tessary-motion-group:0}"},
        {opacityNeg, ".monochrome-0 {-tessary-motion-group:0}"},
        {threshold100, ".monochrome-2 {-tessary-variable-threshold:1.0;-tessary-motion-group:0}"},
        {threshold101, ".monochrome-2 {-tessary-motion-group:0}"},
        {clipZero, ".monochrome-0 {-tessary-motion-group:0;-tessary-indices:1 2}"},
        {clipOne, ".monochrome-0 {-tessary-motion-group:0;-tessary-indices:1 2;-tessary-clipstroke-indices:0 3}"},
        {hex, ".multicolor-4:custom {fill:#12AB34;-tessary-motion-group:0}"},
        {flat, ".monochrome-0 {-tessary-motion-group:0;-tessary-gradient-type:none}"},
        {LayerClass::shape(3, {SubpathInfo(5)}, FillAction::subtract),
         ".shapeGroupLayer-3 {-tessary-fill-action:erase;-tessary-indices:5}"},
        {LayerClass::shape(0, {}, FillAction::add), ".shapeGroupLayer-0 {-tessary-fill-action:draw}"},
        {group(0, {"a", "b"}), ".group-0 {-tessary-layer-tags:a b}"},
        {all, ".hierarchical-3:secondary {fill:#000000;opacity:0.05;-tessary-clear-behind:true;"
              "-tessary-variable-threshold:0.25;-tessary-variable-draw:0.25 0.5;-tessary-motion-group:2;"
              "-tessary-fill-action:invert;-tessary-always-pulses:true;-tessary-always-rotates:true;"
              "-tessary-always-breathes:true;-tessary-always-wiggles:true;-tessary-always-bounces:true;"
              "-tessary-indices:7;-tessary-clipstroke-indices:1;-tessary-layer-tags:b a;"
              "-tessary-clipstroke-attachments:1 0 2 0 0 3 4,1 0 0 0 0 ;-tessary-gradient-type:none;"
              "-tessary-gradient-size-to-layer:true}"},
    };
    // Whole declarations are compared, so a moved property or an extra separator fails as surely
    // as a wrong value.
    for (const auto &[c, expected] : cases)
        EXPECT_EQ(declaration(c), expected);

    // The number is a percentage written as a fraction with at least one decimal: 0 gives "0.0"
    // and 100 gives "1.0", while 5 needs two places and gives "0.05".
    EXPECT_EQ(fractionText(0), "0.0");
    EXPECT_EQ(fractionText(5), "0.05");
    EXPECT_EQ(fractionText(99), "0.99");
    EXPECT_EQ(fractionText(100), "1.0");
}

TEST(LayerClassText, FreeTextCannotSplitOrInject)
{
    // A tag with a blank stays one tag, and ";" or "}" cannot add declarations.
    LayerClass c = group(1, {"two words", "x;-tessary-indices:0 1 2", "}"});
    const std::string d = declaration(c);
    // The layer tags are the only property of this class and need no separator, so a semicolon
    // found here could only have come from a tag.
    EXPECT_EQ(d.find(';'), std::string::npos) << d;
    // The first closing brace must also be the last character. A brace let through from a tag
    // would end the rule early.
    EXPECT_EQ(d.find('}'), d.size() - 1) << d;
    // The first 30 characters are the selector and property name, which leaves "tw" of the first
    // tag. What replaces the blank is not fixed by this check.
    EXPECT_EQ(d.substr(0, 32), ".group-1 {-tessary-layer-tags:tw");

    // A custom colour name with other characters than letters keeps only its letters
    // in the class name, wherever the name is written.
    LayerClass custom = multicolor(0, "my red} .monochrome-0 {x");
    EXPECT_EQ(styleClassName(custom), "multicolor-0:myredmonochromex");
    // The same cleaned name has to appear in the selector and in the node's class attribute below.
    // If only one side were cleaned, the node would lose its style.
    EXPECT_EQ(declaration(custom), ".multicolor-0:myredmonochromex {-tessary-motion-group:0}");
    EXPECT_EQ(SVGNode(Path(), {{CSSClassType::multicolor, {custom}}}).classAttribute(), "multicolor-0:myredmonochromex");
    // No letters remain of "42", so the name falls back to custom instead of ending in a bare
    // colon.
    EXPECT_EQ(styleClassName(multicolor(1, "42")), "multicolor-1:custom");
    EXPECT_EQ(styleClassName(multicolor(1, "systemRedColor")), "multicolor-1:systemRedColor");

    // Without transforms the name is the only property, so here too a semicolon could only come
    // from the name.
    ComponentClass k{2, "evil;-tessary-k-transform:x}", std::nullopt};
    EXPECT_EQ(k.attributes().find(';'), std::string::npos);
    // The anchor's own text contains a semicolon, so this case looks at the brace alone: the first
    // one must be the one that closes the rule.
    EXPECT_EQ(AnchorClass{"a}b"}.declaration().find('}'), AnchorClass{"a}b"}.declaration().size() - 1);
}

TEST(PreviewClassText, NamesAndDeclarations)
{
    EXPECT_EQ(declaration(LayerPreviewClass::wireframe()),
              ".TessaryPreviewWireframe {fill:none;opacity:1.0;stroke:black;stroke-width:0.5}");
    EXPECT_EQ(declaration(LayerPreviewClass::hidden()), ".TessaryPreviewNone {fill:none;opacity:1.0}");
    LayerPreviewClass orange;
    // The class name is built from fill and opacity: "#ff8000" at 50 becomes FF8000o50, in
    // capitals and without the number sign. The fill in the declaration keeps its small letters.
    orange.fillColor = "#ff8000";
    orange.opacity = 50;
    EXPECT_EQ(declaration(orange), ".TessaryPreviewFF8000o50 {fill:#ff8000;opacity:0.5}");
    orange.opacity = 0;
    // An opacity of 0 is still part of the name, which keeps this class apart from the same colour
    // at 50.
    EXPECT_EQ(orange.name(), "TessaryPreviewFF8000o0");
    LayerPreviewClass unknown;
    // A stroke alone gives nothing to build a name from, so the class is called Unknown.
    unknown.miscAttributes = {{"stroke", "black"}};
    EXPECT_EQ(unknown.name(), "TessaryPreviewUnknown");
}

TEST(OtherClassText, ComponentsAnchorsDefaults)
{
    ComponentClass base{0, "star.fill", std::nullopt};
    EXPECT_EQ(base.name(), "component-0");
    // With no transform set, the three transform properties are left out altogether.
    EXPECT_EQ(base.attributes(), "-tessary-component-name:star.fill");
    // The transforms are written in the order given here. A pure translation takes the short form,
    // a scaled one is written as a matrix with six numbers, and the identity becomes translate(0
    // 0) and is not left out.
    ComponentClass badge{1, "_badge.plus",
                         CompoundSymbol::ComponentTransform{GkAffineTransformMakeTranslation(1, 2),
                                                    GkAffineTransformMake(0.5, 0, 0, 0.5, 3, 4),
                                                    GkAffineTransformIdentity}};
    EXPECT_EQ(badge.attributes(), "-tessary-component-name:_badge.plus;-tessary-u-transform:translate(1 2);"
                                  "-tessary-r-transform:matrix(0.5 0 0 0.5 3 4);-tessary-k-transform:translate(0 0)");
    // The anchor's class name carries no number, so different anchors share it, and its
    // declaration ends in a semicolon before the brace, unlike the layer declarations above.
    EXPECT_EQ(AnchorClass{"top"}.declaration(), ".anchor {-tessary-anchor-name:top;}");
    // The attributes are written in the order they are listed.
    DefaultsClass d{CSSClassType::defaults, {{"-tessary-wiggle-style", "linear"}, {"-tessary-rotates-clockwise", "true"}}};
    EXPECT_EQ(d.attributes(), "-tessary-wiggle-style:linear;-tessary-rotates-clockwise:true");

    // The wrapper takes any of the class kinds and passes name and type through, which lets the
    // style sheet accept one mixed list.
    CSSClassRepresentable any = badge;
    EXPECT_EQ(any.name(), "component-1");
    EXPECT_EQ(any.type(), CSSClassType::component);
    EXPECT_EQ(CSSClassRepresentable(group(3, {})).type(), CSSClassType::group);
    EXPECT_EQ(CSSClassRepresentable(LayerPreviewClass::hidden()).name(), "TessaryPreviewNone");
}

TEST(ClassNamePatterns, Classification)
{
    using namespace CSSClassPatterns;
    // The whole name has to fit: a leading letter, a trailing blank, a missing number or an empty
    // suffix each leaves the name without a type.
    const std::pair<const char *, std::optional<CSSClassType>> cases[] = {
        {"monochrome-0", CSSClassType::monochrome},
        {"group-12", CSSClassType::group},
        {"shapeGroupLayer-0", CSSClassType::shape},
        {"multicolor-2:systemRedColor", CSSClassType::multicolor},
        {"hierarchical-0:primary", CSSClassType::hierarchical},
        {"multicolor-2:red2", std::nullopt},   // a digit in the suffix
        {"multicolor-2:", std::nullopt},
        {"monochrome-", std::nullopt},
        {"xmonochrome-0", std::nullopt},
        {"monochrome-0 ", std::nullopt},
        {"template-3", std::nullopt},          // read only by the older-class reader
        {"", std::nullopt},
    };
    for (const auto &[name, type] : cases)
        EXPECT_EQ(classType(name), type) << name;
    // The pattern itself accepts this name; it is classType that leaves it without a type in the
    // table above.
    EXPECT_TRUE(matches(templateClassPattern(), "template-3"));
    EXPECT_TRUE(matches(clearBehindLayerClassPattern(), "clearBehindLayer"));
    EXPECT_FALSE(matches(clearBehindLayerClassPattern(), "clearBehindLayer2"));
    // A name this long is refused although its form fits. It is tried on matches alone, since
    // std::regex can use up the stack on very long input.
    EXPECT_FALSE(matches(monochromeClassPattern(), "monochrome-" + std::string(100000, '1')));

    EXPECT_EQ(fillActionFromSVGName("erase"), FillAction::subtract);
    // The names are case sensitive, and they are the words of the file format: "erase" and "draw"
    // are known, the enumerator's name "add" is not.
    EXPECT_EQ(fillActionFromSVGName("Draw"), std::nullopt);
    EXPECT_EQ(fillActionFromSVGName("add"), std::nullopt);
}

// The patterns are matched by hand; the regular expressions they stand for
// answer the same for every name: near misses at each part of each pattern,
// letters and digits outside ASCII's ranges, line breaks where the anchors are.
TEST(ClassNamePatterns, MatchedAsTheirRegularExpressions)
{
    using namespace CSSClassPatterns;
    // Addresses are kept so that matches receives the very objects the accessors return and not
    // copies.
    const std::regex *patterns[] = {&monochromeClassPattern(),   &templateClassPattern(),
                                    &multicolorClassPattern(),   &hierarchicalClassPattern(),
                                    &shapeGroupLayerClassPattern(), &groupClassPattern(),
                                    &clearBehindLayerClassPattern()};
    std::vector<std::string> names;
    // The list holds the stems of the patterns and three near misses: a capital, a missing last
    // letter and an extra one. Each is joined with each tail, so a suffix that suits one pattern
    // is also tried on the others.
    for (const char *stem : {"monochrome", "template", "multicolor", "hierarchical", "shapeGroupLayer", "group",
                             "clearBehindLayer", "Monochrome", "monochrom", "groups"})
        for (const char *tail : {"", "-", "-0", "-12", "-1x", "-x1", "-0:", "-0:a", "-0:primary", "-10:systemRedColor",
                                 "-0:a1", "-0:-", "-0::a", "-0:a:b", "-:a", "0", "-0\n", "-0:a\n", "\n-0", " -0",
                                 "-0 ", "-\xd9\xa3", "-0:\xc3\xa9", "-0:Z", "-٣", "-0:é", "-0\0"}) {
            // The tail arrives as a C string and ends at its first null character, so "-0\0" adds
            // the same text as "-0". A name that really contains a null is added separately below.
            std::string name = std::string(stem) + tail;
            names.push_back(name);
            // Line breaks go before and after each name, because anchors may be taken to match at
            // a line break and not just at the ends of the text.
            names.push_back("\n" + name);
            names.push_back(name + "\n");
        }
    // The explicit length of 13 keeps the null: "monochrome-0" has 12 characters and the null is
    // the last one.
    names.push_back(std::string("monochrome-0\0", 13));
    names.push_back(std::string("monochrome-") + std::string(4000, '9'));
    // Each name is tried on each pattern, so a name accepted by the wrong pattern is caught too.
    for (const std::regex *pattern : patterns)
        for (const std::string &name : names)
            EXPECT_EQ(matches(*pattern, name), std::regex_search(name, *pattern)) << name;
}

TEST(TemplateNodes, ClassAttributeAndMergeTest)
{
    SVGNode none;
    EXPECT_FALSE(none.classAttribute());
    // A type that is present with an empty list counts as no class: the attribute is absent, not
    // an empty string.
    SVGNode emptyList(Path(), {{CSSClassType::monochrome, {}}});
    EXPECT_FALSE(emptyList.classAttribute());

    LayerAssignments a = {
        {CSSClassType::preview, {LayerPreviewClass::wireframe()}},
        {CSSClassType::multicolor, {multicolor(0, "systemRedColor")}},
        {CSSClassType::monochrome, {monochrome(1), monochrome(0)}},
    };
    SVGNode node(Path(), a);
    // The types come out in a fixed order, whatever order they were listed in, with the preview
    // last. Within one type the given order stays, so monochrome-1 comes before monochrome-0.
    EXPECT_EQ(node.classAttribute(), "monochrome-1 monochrome-0 multicolor-0:systemRedColor TessaryPreviewWireframe");

    // Same monochrome classes in another order, other previews: equal.
    LayerAssignments b = {
        {CSSClassType::monochrome, {monochrome(0), monochrome(1)}},
        {CSSClassType::multicolor, {multicolor(0, "systemRedColor")}},
        {CSSClassType::preview, {LayerPreviewClass::hidden()}},
    };
    EXPECT_TRUE(node.hasSameLayerClasses(b));
    // One tag differs: unequal.
    LayerClass tagged = multicolor(0, "systemRedColor");
    // The class name stays the same and only a tag differs, so the comparison must look at the
    // contents of the classes and not just at their names.
    tagged.tags = {"t"};
    b[CSSClassType::multicolor] = {tagged};
    EXPECT_FALSE(node.hasSameLayerClasses(b));
    // A missing type counts as an empty list.
    LayerAssignments c = {{CSSClassType::monochrome, {monochrome(0), monochrome(1)}},
                          {CSSClassType::multicolor, {multicolor(0, "systemRedColor")}}};
    // The preview entry is missing here, but previews are not compared, so the lists still match.
    EXPECT_TRUE(node.hasSameLayerClasses(c));
    // Without its entry the multicolor list counts as empty, while the node has one such class, so
    // the two now differ.
    c.erase(CSSClassType::multicolor);
    EXPECT_FALSE(node.hasSameLayerClasses(c));

    // Appending outlines in place.
    Path square;
    square.move({0, 0});
    square.addLine({1, 0});
    square.addLine({1, 1});
    square.closeSubpath();
    // This node starts without a path, so the first append has to create one and the second has to
    // extend it.
    SVGNode grow;
    grow.appendPath(square);
    grow.appendPath(square);
    // The same square twice gives two subpaths: outlines are joined as they are, with no merging
    // of equal ones.
    EXPECT_EQ(grow.path()->subpaths().size(), 2u);
}

TEST(StyleSheet, SectionsOrderAndFormat)
{
    std::vector<std::string> duplicates;
    // The names reported by all calls in this test pile up in one list, so the check at the end
    // covers each sheet made here.
    auto sheet = [&](const std::vector<CSSClassRepresentable> &classes) {
        return styleSheetText(classes, [&](const std::string &n) { duplicates.push_back(n); });
    };

    // No classes give an empty text, without even the final line break that other sheets end with.
    EXPECT_EQ(sheet({}), "");

    DefaultsClass defaults{CSSClassType::defaults, {{"-tessary-wiggle-style", "linear"}}};
    // Sections are separated by one blank line, and the sheet ends in a single line break.
    EXPECT_EQ(sheet({defaults, monochrome(0), LayerPreviewClass::wireframe()}),
              ".defaults {-tessary-wiggle-style:linear}\n\n"
              ".monochrome-0 {-tessary-motion-group:0}\n\n"
              ".TessaryPreviewWireframe {fill:none;opacity:1.0;stroke:black;stroke-width:0.5}\n");
    // A defaults class without attributes is still declared, with empty braces.
    EXPECT_EQ(sheet({DefaultsClass{}}), ".defaults {}\n");
    EXPECT_EQ(sheet({LayerPreviewClass::wireframe()}),
              ".TessaryPreviewWireframe {fill:none;opacity:1.0;stroke:black;stroke-width:0.5}\n");

    // Every section, sorted within, a class used by many nodes declared once.
    std::vector<CSSClassRepresentable> many = {
        LayerPreviewClass::wireframe(), multicolor(1, "systemBlueColor"), monochrome(1), monochrome(0),
        LayerPreviewClass::hidden(),    group(0, {"t"}), LayerClass::shape(0, {SubpathInfo(2)}, FillAction::add),
        ComponentClass{1, "b", std::nullopt}, ComponentClass{0, "a", std::nullopt}, AnchorClass{"z"},
        LayerClass::hierarchical(0, "primary", false, 100, BaseInfo::defaultValue(), {}, {}, 0),
        multicolor(0, "systemRedColor"), monochrome(1), monochrome(1),
    };
    // The input is shuffled, so the order must come from the sheet: a fixed order of sections,
    // then ascending within each. monochrome(1) occurs three times with equal contents and is
    // written once.
    EXPECT_EQ(sheet(many), ".monochrome-0 {-tessary-motion-group:0}\n"
                           ".monochrome-1 {-tessary-motion-group:0}\n\n"
                           ".multicolor-0:systemRedColor {-tessary-motion-group:0}\n"
                           ".multicolor-1:systemBlueColor {-tessary-motion-group:0}\n\n"
                           ".hierarchical-0:primary {-tessary-motion-group:0}\n\n"
                           ".shapeGroupLayer-0 {-tessary-fill-action:draw;-tessary-indices:2}\n\n"
                           ".group-0 {-tessary-layer-tags:t}\n\n"
                           ".anchor {-tessary-anchor-name:z;}\n\n"
                           ".component-0 {-tessary-component-name:a}\n"
                           ".component-1 {-tessary-component-name:b}\n\n"
                           ".TessaryPreviewNone {fill:none;opacity:1.0}\n"
                           ".TessaryPreviewWireframe {fill:none;opacity:1.0;stroke:black;stroke-width:0.5}\n");
    // Equal copies are not duplicates. A report is meant for one name that stands for different
    // contents.
    EXPECT_TRUE(duplicates.empty());
}

TEST(StyleSheet, DuplicateNamesAreReportedAndStillDeclared)
{
    std::vector<std::string> duplicates;
    auto sheet = [&](const std::vector<CSSClassRepresentable> &classes) {
        // Clearing first makes each expectation below see the reports of the latest call alone.
        duplicates.clear();
        return styleSheetText(classes, [&](const std::string &n) { duplicates.push_back(n); });
    };

    // The names are equal but the opacities differ, so both rules are written. Neither is dropped,
    // and the first in the list stays first.
    EXPECT_EQ(sheet({multicolor(0, "systemRedColor", 50), multicolor(0, "systemRedColor", 40)}),
              ".multicolor-0:systemRedColor {opacity:0.5;-tessary-motion-group:0}\n"
              ".multicolor-0:systemRedColor {opacity:0.4;-tessary-motion-group:0}\n");
    // Two clashing classes give one report of the shared name, not one for each class.
    EXPECT_EQ(duplicates, std::vector<std::string>{"multicolor-0:systemRedColor"});

    // The two equal "a" anchors collapse into one. "a" and "b" still share the class name anchor,
    // so that name is reported although both declarations are expected.
    EXPECT_EQ(sheet({AnchorClass{"b"}, AnchorClass{"a"}, AnchorClass{"a"}}),
              ".anchor {-tessary-anchor-name:a;}\n.anchor {-tessary-anchor-name:b;}\n");
    EXPECT_EQ(duplicates, std::vector<std::string>{"anchor"});

    DefaultsClass d1{CSSClassType::defaults, {{"k", "1"}}}, d2{CSSClassType::defaults, {{"k", "2"}}};
    // Defaults are the exception to writing every clashing rule: just the last one survives, k:2
    // here, and the clash is still reported.
    EXPECT_EQ(sheet({d1, d2}), ".defaults {k:2}\n");
    EXPECT_EQ(duplicates, std::vector<std::string>{"defaults"});
    EXPECT_EQ(sheet({d1, d1}), ".defaults {k:1}\n");
    // Two equal defaults are one class given twice, so there is nothing to report.
    EXPECT_TRUE(duplicates.empty());

    // Components are named by their number alone, so different component names under number 1
    // clash, and both are written.
    EXPECT_EQ(sheet({ComponentClass{1, "a", std::nullopt}, ComponentClass{1, "b", std::nullopt}}),
              ".component-1 {-tessary-component-name:a}\n.component-1 {-tessary-component-name:b}\n");
    EXPECT_EQ(duplicates, std::vector<std::string>{"component-1"});

    // Without a handler the report goes to the log; the text is the same.
    EXPECT_EQ(styleSheetText({monochrome(0), monochrome(0, {SubpathInfo(1)})}),
              ".monochrome-0 {-tessary-motion-group:0}\n.monochrome-0 {-tessary-motion-group:0;-tessary-indices:1}\n");
}
