// The SVG document service: path data, shapes, transforms, style sheets,
// the node tree, serialisation and hostile input.
#include "platform/support/Numbers.h"
#include "platform/svg/SvgDocument.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

using namespace Platform;

namespace {

// Runs literal SVG text through the parsers and compares the outcome with values worked out by
// hand. Path data goes through parseSvgPathData and comes back as absolute path text from
// svgPathData, so differences in spelling vanish before the comparison; shapes are mostly compared
// by bounding box in document space. Whole documents enter through the parse helper or
// SvgDocument::parse, and their nodes are then reached by identifier. Where a value has to survive
// being written and read again, the comparison takes no tolerance. The last tests feed broken or
// extreme input and check for a refusal, or for results that stay finite and bounded.
std::string text(const GkPathPtr &p) { return p ? svgPathData(p.get()) : std::string("<none>"); }

// The ASSERT ends only this helper, not the calling test, so a null rectangle is reported once and
// its coordinates are not compared. An empty but non-null rectangle, such as the box of a
// horizontal line, goes on to the comparisons.
void expectRect(GkRect r, double x, double y, double w, double h, double tol = 1e-9)
{
    ASSERT_FALSE(GkRectIsNull(r));
    EXPECT_NEAR(r.origin.x, x, tol);
    EXPECT_NEAR(r.origin.y, y, tol);
    EXPECT_NEAR(r.size.width, w, tol);
    EXPECT_NEAR(r.size.height, h, tol);
}

// The check is non-fatal, so after a failed parse the null pointer still reaches the caller. An
// ASSERT_TRUE on the result is what ends the test there, before the document is used.
std::unique_ptr<SvgDocument> parse(const std::string &s)
{
    SvgParseError e;
    auto d = SvgDocument::parse(s, &e);
    EXPECT_TRUE(d) << e.message;
    return d;
}

} // namespace

TEST(SvgPathData, CommandsTable)
{
    // When complete is false, expected holds the path built before the point where reading
    // stopped, not an empty path.
    struct Case {
        const char *data;
        const char *expected;
        bool complete;
    };
    // Expected text is absolute, with H and V written as lines and S and T expanded. The missing
    // control point is the previous one mirrored in the current point: after C1 1 2 2 3 3 it is
    // 2*3-2 = 4, giving 4 4, and after Q1 1 2 0 it is 2*2-1 and 0-1, giving 3 -1. With no curve of
    // the same kind before, the current point itself is used.
    const Case cases[] = {
        {"M1 2L3 4Z", "M1 2L3 4Z", true},
        {"m1 2 3 4 l1 1", "M1 2L4 6L5 7", true},                 // pairs after m are relative lines
        {"M0,0 10,0 10-10", "M0 0L10 0L10 -10", true},           // implicit lines, sign as separator
        {"M0 0H5V6h1v-1", "M0 0L5 0L5 6L6 6L6 5", true},
        {"M.5.5L1e1 2E-1", "M0.5 0.5L10 0.2", true},
        {"M0 0C1 1 2 2 3 3S5 5 6 6", "M0 0C1 1 2 2 3 3C4 4 5 5 6 6", true},
        {"M0 0S1 1 2 2", "M0 0C0 0 1 1 2 2", true},               // S without a cubic before
        {"M0 0Q1 1 2 0T4 0", "M0 0Q1 1 2 0Q3 -1 4 0", true},
        {"M0 0T2 0", "M0 0Q0 0 2 0", true},
        {"M0 0L10 0L10 10zl5 5", "M0 0L10 0L10 10ZM0 0L5 5", true}, // drawing after a close restarts at the start
        {"M0 0L10 0Z Z", "M0 0L10 0Z", true},
        {"M0 0L10", "M0 0", false},                              // incomplete pair: keep what was read
        {"M0 0L10 0X5 5", "M0 0L10 0", false},
        {"L10 10", "", false},                                   // must start with a move
        {"M1e999 0", "", false},                                 // overflow is no number
        {"", "", true},
    };
    for (const Case &c : cases) {
        SvgPathDataResult r = parseSvgPathData(c.data);
        EXPECT_EQ(text(r.path), c.expected) << c.data;
        EXPECT_EQ(r.complete, c.complete) << c.data;
    }
}

TEST(SvgPathData, ArcsBecomeCubicsOnTheEllipse)
{
    // A quarter circle of radius 10 around the origin, counter-clockwise in y-down space.
    GkPathPtr p = parseSvgPathData("M10 0A10 10 0 0 1 0 10").path;
    // The arc's end is read from points[2], since a cubic stores its two control points first.
    int cubics = 0;
    GkPoint end{};
    forEachElement(p.get(), [&](const GkPathElement &e) {
        if (e.type == kGkPathElementAddCurveToPoint) {
            ++cubics;
            end = e.points[2];
        }
    });
    EXPECT_EQ(cubics, 1);
    // Compared without a tolerance: the curve has to end on the very numbers in the data, not on a
    // sine or cosine that is almost 0 or 10, or the next segment would start slightly off.
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.y, 10);
    GkRect b = GkPathGetBoundingBox(p.get());
    expectRect(b, 0, 0, 10, 10, 1e-6);

    // Large arc, sweep: three quarters of the circle, bounds reach the far sides.
    GkPathPtr big = parseSvgPathData("M10 0A10 10 0 1 0 0 10").path;
    expectRect(GkPathGetBoundingBox(big.get()), -10, -10, 20, 20, 0.01);

    // Radii too small to reach the end point are scaled up: a half circle.
    GkPathPtr half = parseSvgPathData("M0 0a1 1 0 0 1 20 0").path;
    // The chord is 20 long and the radius only 1, so the radius grows to 10, the smallest that
    // spans it. The centre is then (10, 0), and the sweep flag takes the arc through (10, -10),
    // hence a box from y -10 to 0.
    expectRect(GkPathGetBoundingBox(half.get()), 0, -10, 20, 10, 0.01);

    // A zero radius is a line; a zero-length arc draws nothing.
    EXPECT_EQ(text(parseSvgPathData("M0 0A0 5 0 0 1 10 0").path), "M0 0L10 0");
    EXPECT_EQ(text(parseSvgPathData("M3 3A5 5 0 0 1 3 3").path), "M3 3");
    // Compact flags.
    EXPECT_TRUE(parseSvgPathData("M0 0a5 5 0 1110 0").complete);
    // A flag is one character, 0 or 1. That is why 1110 0 above reads as flags 1 and 1 followed by
    // the point 10 0, while the 2 here stops the reading.
    EXPECT_FALSE(parseSvgPathData("M0 0a5 5 0 2 1 10 0").complete);
}

// Circles as an editor writes them: four quarter arcs whose radius and end
// points carry a few significant digits, so each arc is a hair more or less
// than a quarter turn. Each is one cubic whatever the rounding, so the same
// circle drawn on three masters has the same curves on all three.
TEST(SvgPathData, RoundedQuarterArcsAreOneCubicEach)
{
    // The chord of each quarter stays the same while the radius shifts, and this moves the angle.
    // A chord of 7.0710678 on a radius of 4.9999999 turns slightly more than 90 degrees, so simply
    // rounding the number of quarter turns up would give two cubics. A radius rounded up turns
    // slightly less.
    const struct {
        const char *what;
        const char *data;
    } cases[] = {
        {"exact", "M75 -12a5 5 0 0 1 -5 5 5 5 0 0 1 -5 -5 5 5 0 0 1 5 -5 5 5 0 0 1 5 5z"},
        {"radius rounded up", "M2966.34 -12.07a5.0791001,5.0791001 0 0 1 -5.0791,5.0791 5.0791001,5.0791001 0 0 1 "
                              "-5.0791,-5.0791 5.0791001,5.0791001 0 0 1 5.0791,-5.0791 5.0791001,5.0791001 0 0 1 "
                              "5.0791,5.0791 z"},
        {"radius rounded down", "M10 0a4.9999999 4.9999999 0 0 1 -5 5 4.9999999 4.9999999 0 0 1 -5 -5 "
                                "4.9999999 4.9999999 0 0 1 5 -5 4.9999999 4.9999999 0 0 1 5 5z"},
        {"end points rounded", "M75.000005,-12 a 5,5 0 0 1 -5,5 5,5 0 0 1 -5,-5 5,5 0 0 1 5,-5 5,5 0 0 1 5,5 z"},
    };
    for (const auto &c : cases) {
        const SvgPathDataResult r = parseSvgPathData(c.data);
        EXPECT_TRUE(r.complete) << c.what;
        // Counting the other elements catches an arc that came out as a line or a quadratic, which
        // a count of cubics alone would not explain.
        int cubics = 0, others = 0;
        forEachElement(r.path.get(), [&](const GkPathElement &e) {
            if (e.type == kGkPathElementAddCurveToPoint)
                ++cubics;
            else if (e.type != kGkPathElementMoveToPoint && e.type != kGkPathElementCloseSubpath)
                ++others;
        });
        EXPECT_EQ(cubics, 4) << c.what;
        EXPECT_EQ(others, 0) << c.what;
    }
    // More than a quarter turn by a visible amount still takes two.
    int cubics = 0;
    // The end point lies about 2.9 degrees past the quarter turn, far more than rounding of the
    // digits could cause. The temporary parse result lives until the end of the full expression,
    // so the raw path pointer stays valid while the elements are visited.
    forEachElement(parseSvgPathData("M10 0A10 10 0 0 1 -0.5 9.987").path.get(),
                   [&](const GkPathElement &e) { cubics += e.type == kGkPathElementAddCurveToPoint; });
    EXPECT_EQ(cubics, 2);
}

// Values such as 0.1 and 1/3 have no exact binary form, so the writer has to put out enough digits
// for the reader to arrive at the same double. The paths are compared rather than their text, and
// without a tolerance.
TEST(SvgPathData, WritingRoundTripsExactly)
{
    GkMutablePathPtr p;
    p.moveTo(0.1, -0.2);
    p.quadTo(1.0 / 3, 2, 1e-9, 5);
    p.cubicTo(1, 2, 3, 4, 5, 6);
    p.lineTo(-0.0, 7);
    p.close();
    GkPathPtr back = parseSvgPathData(svgPathData(p)).path;
    EXPECT_TRUE(GkPathEqualToPath(back.get(), p));
}

TEST(SvgShapes, BasicShapesAsPaths)
{
    auto doc = parse(R"svg(<svg xmlns="http://www.w3.org/2000/svg">
        <rect id="r" x="1" y="2" width="10" height="20"/>
        <rect id="rr" x="0" y="0" width="10" height="4" rx="8"/>
        <rect id="r0" width="0" height="5"/>
        <circle id="c" cx="5" cy="5" r="5"/>
        <circle id="cneg" r="-1"/>
        <ellipse id="e" cx="0" cy="0" rx="4" ry="2"/>
        <line id="l" x1="0" y1="3" x2="10px" y2="3"/>
        <polyline id="pl" points="0,0 10,0 10,10 7"/>
        <polygon id="pg" points="0 0 4 0 4 4"/>
        <path id="p" d="M0 0h5v5z"/>
        <path id="nod"/>
        <text id="t">hello</text>
    </svg>)svg");
    ASSERT_TRUE(doc);
    // findIdentifier returns null for an unknown id and the result is used directly, so the ids
    // passed here must exist in the markup above.
    auto box = [&](const char *id) { return doc->root()->findIdentifier(id)->boundingBox(); };
    expectRect(box("r"), 1, 2, 10, 20);
    expectRect(box("rr"), 0, 0, 10, 4);          // radii clamp to half the sides
    // A rectangle with a zero side draws nothing and has a null box. This differs from the line
    // below, whose box has no height but is still a real rectangle.
    EXPECT_TRUE(GkRectIsNull(box("r0")));
    expectRect(box("c"), 0, 0, 10, 10, 1e-9);
    EXPECT_TRUE(GkRectIsNull(box("cneg")));
    expectRect(box("e"), -4, -2, 8, 4, 1e-9);
    expectRect(box("l"), 0, 3, 10, 0);
    expectRect(box("pl"), 0, 0, 10, 10);
    // The seventh number has no partner, so it is dropped and the three full pairs remain. A
    // polyline stays open, whereas the polygon on the next line gets a closing Z.
    EXPECT_EQ(text(doc->root()->findIdentifier("pl")->shapePath()), "M0 0L10 0L10 10");
    EXPECT_EQ(text(doc->root()->findIdentifier("pg")->shapePath()), "M0 0L4 0L4 4Z");
    EXPECT_EQ(text(doc->root()->findIdentifier("p")->shapePath()), "M0 0L5 0L5 5Z");
    // A path element without path data gives a null path, not an empty one.
    EXPECT_FALSE(doc->root()->findIdentifier("nod")->shapePath());

    SvgNode *t = doc->root()->findIdentifier("t");
    // Text counts as a shape although it has no outline, so code that handles shapes must expect a
    // null shapePath.
    EXPECT_EQ(t->kind(), SvgNodeKind::shape);
    EXPECT_EQ(t->primitive(), SvgShapePrimitive::text);
    EXPECT_EQ(t->text(), "hello");
    EXPECT_FALSE(t->shapePath());
}

TEST(SvgTransforms, ListsTable)
{
    struct Case {
        const char *text;
        GkPoint in;
        GkPoint out;
    };
    // For translate(1,2) scale(2) the point (1, 1) is first scaled to (2, 2) and then moved to (3,
    // 4). In the opposite order it is moved to (2, 3) and then scaled to (4, 6). For rotate(90 10
    // 10), the point (20, 10) is 10 to the right of the centre and ends 10 below it, at (10, 20).
    const Case cases[] = {
        {"translate(10)", {1, 1}, {11, 1}},
        {"translate(10, 5)", {1, 1}, {11, 6}},
        {"scale(2)", {1, 3}, {2, 6}},
        {"scale(2 3)", {1, 1}, {2, 3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {20, 10}, {10, 20}},
        {"matrix(1 0 0 1 5 6)", {0, 0}, {5, 6}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"translate(1,2) scale(2)", {1, 1}, {3, 4}}, // the last item acts first
        {"scale(2),translate(1 2)", {1, 1}, {4, 6}},
    };
    for (const Case &c : cases) {
        auto t = parseSvgTransform(c.text);
        ASSERT_TRUE(t) << c.text;
        GkPoint p = GkPointApplyAffineTransform(c.in, *t);
        EXPECT_NEAR(p.x, c.out.x, 1e-12) << c.text;
        EXPECT_NEAR(p.y, c.out.y, 1e-12) << c.text;
    }
    // A transform list is all or nothing, unlike path data, which keeps what was read. Both
    // factors in scale(1e300) scale(1e300) are finite, but their product overflows, so the
    // combined matrix has to be checked as well as the single numbers. rotate takes one number or
    // three, never two.
    for (const char *bad : {"", "foo(1)", "translate(1", "translate()", "scale(1 2 3)", "matrix(1 2 3)",
                            "translate(1e999)", "scale(1e300) scale(1e300)", "rotate(1 2)"})
        EXPECT_FALSE(parseSvgTransform(bad)) << bad;

    // The text must carry enough digits to give back the same matrix, so there is no tolerance
    // here.
    for (GkAffineTransform t : {GkAffineTransformMake(0.5, 0.1, -0.2, 2, 1e-7, -3), GkAffineTransformMakeTranslation(263.25, 696)}) {
        auto back = parseSvgTransform(svgTransformText(t));
        ASSERT_TRUE(back);
        EXPECT_TRUE(GkAffineTransformEqualToTransform(*back, t)) << svgTransformText(t);
    }
}

TEST(SvgStyleSheet, NamedStylesFromStyleElements)
{
    auto doc = parse(R"svg(<svg xmlns="http://www.w3.org/2000/svg">
      <style>
        /* layers */
        .multicolor-1:systemRedColor {fill:#FF3B30;opacity:0.5;-tessary-motion-group:0}
        @media print { .a {fill:red} }
        @import url("x.css");
        .a, .b { fill : blue !important; content: "x;y}" }
        .a {opacity:0.25}
        .t {-tessary-layer-tags:a\3b b\;c \}d}
      </style>
      <defs><style><![CDATA[ .c {-tessary-indices:3 4} ]]></style></defs>
    </svg>)svg");
    ASSERT_TRUE(doc);
    // Names are looked up with the leading dot, and the colon belongs to the name instead of
    // starting a pseudo-class.
    auto m = doc->namedStyle(".multicolor-1:systemRedColor");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size(), 3u);
    EXPECT_EQ(m->text(SvgAtom::fill()), "#FF3B30");
    EXPECT_EQ(m->text(SvgAtom::opacity()), "0.5");
    EXPECT_EQ(m->text(SvgAtom::intern("-tessary-motion-group")), "0");

    auto a = doc->namedStyle(".a");
    ASSERT_TRUE(a);
    // The !important mark is dropped from the value.
    EXPECT_EQ(a->text(SvgAtom::fill()), "blue");       // not the one inside @media
    EXPECT_EQ(a->text(SvgAtom::opacity()), "0.25");    // later rules add and override
    // The semicolon and brace inside the quotes do not end the declaration, and the quotes stay
    // part of the value.
    EXPECT_EQ(a->text(SvgAtom::intern("content")), "\"x;y}\"");
    EXPECT_EQ(doc->namedStyle(".b")->text(SvgAtom::fill()), "blue");
    EXPECT_EQ(doc->namedStyle(".c")->text(SvgAtom::intern("-tessary-indices")), "3 4");
    EXPECT_FALSE(doc->namedStyle(".missing"));
    // Escaped characters never end a declaration or a rule.
    EXPECT_EQ(doc->namedStyle(".t")->text(SvgAtom::intern("-tessary-layer-tags")), "a\\3b b\\;c \\}d");

    // The sheet follows edits to the style text.
    SvgNode *style = doc->root()->child(0);
    style->setText(".a {fill:green}");
    // A lookup made before the edit must not leave a stale result behind: .a was already read as
    // blue from the old text.
    EXPECT_EQ(doc->namedStyle(".a")->text(SvgAtom::fill()), "green");
    EXPECT_FALSE(doc->namedStyle(".b"));

    // Unterminated and junk sheets give what was complete.
    auto rules = parseSvgStyleSheet(".x {fill:red} .y {fill:");
    // The rule for .y is cut off in the middle of a declaration and still counts as a rule, which
    // makes two.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].first, ".x");
    EXPECT_TRUE(parseSvgStyleSheet("}}}{{{;;;/*").size() <= 1);
}

TEST(SvgDocumentTree, CanvasWritingAndReadingBack)
{
    auto doc = SvgDocument::create({3300, 2200});
    SvgNode *root = doc->root();
    ASSERT_EQ(root->childCount(), 0u);
    EXPECT_EQ(doc->canvasSize().width, 3300);

    SvgNode *style = root->appendChild(SvgNode::makeElement("style"));
    style->setText(".a {fill:red}\n");
    // The double hyphen inside the name matters: XML forbids it within a comment, so the writer
    // has to break it up, as checked below.
    style->setComment(R"(symbol: "x--y", point size: 100.0)");

    // pushGroup makes the new group the current one. The next pushGroup and addLine therefore nest
    // inside it, until popGroup steps back out.
    SvgNode &notes = doc->pushGroup();
    notes.setIdentifier("Notes");
    SvgNode &inner = doc->pushGroup();
    inner.setTransform(GkAffineTransformMake(2, 0, 0, 2, 10, 20));
    SvgNode *line = doc->addLine({0, 0}, {5, 0});
    line->setIdentifier("Baseline-M");
    doc->popGroup();
    doc->popGroup();
    doc->popGroup(); // popping past the root keeps the root current
    EXPECT_EQ(&doc->currentGroup(), root);

    auto t = SvgNode::makeElement("text");
    t->setText("A & B < \"C\"");
    t->setIdentifier("descriptive-name");
    t->setAttribute("data-x", "1 & 2");
    // Ownership passes to the root here, so t is empty afterwards; the node is found again by its
    // identifier.
    root->appendChild(std::move(t));

    GkMutablePathPtr sq;
    sq.moveTo(0, 0);
    sq.lineTo(10, 0);
    sq.lineTo(10, 10);
    sq.close();
    SvgNode *path = notes.appendChild(SvgNode::makePath(sq));
    path->setAttribute(SvgAttribute(SvgAtom::classAttribute(), "monochrome-0 multicolor-0:systemRedColor"));

    // Deep search reaches the line inside two groups.
    EXPECT_EQ(root->findIdentifier("Baseline-M"), line);
    EXPECT_EQ(root->findIdentifier("nothing"), nullptr);
    // The inner matrix maps x to 2x+10 and y to 2y+20, so the line from (0, 0) to (5, 0) runs from
    // (10, 20) to (20, 20) in the document, 10 wide.
    expectRect(line->boundingBox(), 10, 20, 10, 0);
    // Only the inner group carries a transform, so the line's full chain of transforms equals that
    // one.
    EXPECT_TRUE(GkAffineTransformEqualToTransform(line->documentTransform(), inner.transform()));
    // The compound outline under the identity includes the node's own transform.
    expectRect(GkPathGetBoundingBox(inner.compoundPath(GkAffineTransformIdentity).get()), 10, 20, 10, 0);

    std::string written = doc->write();
    EXPECT_NE(written.find("<!--symbol: \"x- -y\", point size: 100.0-->"), std::string::npos) << written;

    auto back = parse(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->canvasSize().height, 2200);
    EXPECT_EQ(back->namedStyle(".a")->text(SvgAtom::fill()), "red");
    SvgNode *name = back->root()->findIdentifier("descriptive-name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "A & B < \"C\"");
    EXPECT_EQ(name->attribute(SvgAtom::intern("data-x")), "1 & 2");
    SvgNode *bl = back->root()->findIdentifier("Baseline-M");
    ASSERT_TRUE(bl);
    expectRect(bl->boundingBox(), 10, 20, 10, 0);
    SvgNode *backNotes = back->root()->findIdentifier("Notes");
    ASSERT_EQ(backNotes->childCount(), 2u);
    // The path was appended after the inner group was pushed, so it is the second child; order
    // among siblings has to survive writing and reading.
    SvgNode *backPath = backNotes->child(1);
    EXPECT_TRUE(GkPathEqualToPath(backPath->shapePath().get(), sq));
    EXPECT_EQ(backPath->attribute(SvgAtom::classAttribute()), "monochrome-0 multicolor-0:systemRedColor");

    // Removing by identity, by index.
    EXPECT_TRUE(back->root()->removeChild(*name));
    // The lookup goes through the identifier again, because the name pointer must not be used once
    // its node has been removed.
    EXPECT_FALSE(back->root()->findIdentifier("descriptive-name"));
    EXPECT_TRUE(backNotes->removeChild(0));
    EXPECT_EQ(backNotes->childCount(), 1u);
    // An index past the end is refused with false and changes nothing.
    EXPECT_FALSE(backNotes->removeChild(7));
}

TEST(SvgDocumentTree, WalkOrderAndStop)
{
    auto doc = parse(R"svg(<svg><g id="a"><g id="b"/><path id="c" d="M0 0"/></g><g id="d"/></svg>)svg");
    std::string trace;
    doc->root()->walk([&](SvgNode &n, SvgWalkEvent e, bool &) {
        // The root has no id and shows up as r. A node without children still gets both an enter
        // and a leave event.
        trace += (e == SvgWalkEvent::enter ? "+" : "-") + std::string(n.identifier().value_or("r"));
    });
    EXPECT_EQ(trace, "+r+a+b-b+c-c-a+d-d-r");

    trace.clear();
    doc->root()->findIdentifier("a")->walk([&](SvgNode &n, SvgWalkEvent e, bool &stop) {
        trace += (e == SvgWalkEvent::enter ? "+" : "-") + std::string(n.identifier().value_or("r"));
        // Stopping takes effect at once: neither the sibling c nor the leave event of a, which is
        // still open, is reported.
        stop = e == SvgWalkEvent::leave && n.identifier() == "b";
    });
    EXPECT_EQ(trace, "+a+b-b");
}

// The kind follows the element name: svg and a are groups just as g is, and tspan is a shape like
// text.
TEST(SvgDocumentTree, NodeKinds)
{
    auto doc = parse(R"svg(<svg><g id="g"/><a id="a"/><use id="u"/><image id="i"/><tspan id="s"/></svg>)svg");
    auto kind = [&](const char *id) { return doc->root()->findIdentifier(id)->kind(); };
    EXPECT_EQ(doc->root()->kind(), SvgNodeKind::group);
    EXPECT_EQ(kind("g"), SvgNodeKind::group);
    EXPECT_EQ(kind("a"), SvgNodeKind::group);
    EXPECT_EQ(kind("u"), SvgNodeKind::other);
    EXPECT_EQ(kind("i"), SvgNodeKind::other);
    EXPECT_EQ(kind("s"), SvgNodeKind::shape);
}

TEST(SvgAttributes, NumberListsAndTransforms)
{
    SvgAttribute a(SvgAtom::intern("-tessary-variable-draw"), "0.25 0.5");
    ASSERT_TRUE(a.numbers());
    EXPECT_EQ(*a.numbers(), (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(*SvgAttribute(std::string("v"), "1,2 , 3").numbers(), (std::vector<double>{1, 2, 3}));
    // One bad item voids the whole list, so a caller never gets a shortened list. An empty list,
    // an empty item between two commas, and the words nan and inf are refused too.
    for (const char *bad : {"", "  ", "0.25 x", "1e400", "nan", "inf", "1,,2"})
        EXPECT_FALSE(SvgAttribute(std::string("v"), bad).numbers()) << bad;

    SvgAttribute t = SvgAttribute::transform(GkAffineTransformMake(2, 0, 0, 2, 3, 4));
    EXPECT_EQ(t.name(), "transform");
    EXPECT_TRUE(GkAffineTransformEqualToTransform(*t.transformValue(), GkAffineTransformMake(2, 0, 0, 2, 3, 4)));

    // Atoms intern once.
    EXPECT_EQ(SvgAtom::intern("-tessary-indices"), SvgAtom::intern(std::string("-tessary-") + "indices"));
    EXPECT_NE(SvgAtom::intern("a"), SvgAtom::intern("b"));
    EXPECT_EQ(SvgAtom::classAttribute().text(), "class");
}

// Every number of attribute text is the value parseDouble gives its text, to
// the bit: rounding cases, the ends of the range, signs, long mantissas (and
// text too long to read), and decimals of every length and exponent.
TEST(SvgAttributes, NumbersAreTheValuesParseDoubleReads)
{
    // 9007199254740993 is 2^53+1, halfway between two doubles, and must go to the even one,
    // ...992. The three long decimals starting with 1 lie exactly on, just below and just above
    // the midpoint between 1 and the next double, so their last digit decides the rounding.
    // 2.4e-324 is less than half the smallest double and becomes zero, while
    // 1.7976931348623159e308 is beyond the largest.
    std::vector<std::string> texts = {"0", "-0", "+0", "+.5", "-.5e-3", "5.", "007", "1e0", "1E+2", "-1e-2",
                                      "0.1", "0.3", "2.2250738585072011e-308", "2.2250738585072014e-308",
                                      "4.9e-324", "2.4e-324", "1e-320", "1e-400", "-1e-400", "1.7976931348623157e308",
                                      "1.7976931348623159e308", "9007199254740993", "9007199254740992.5",
                                      "1.00000000000000011102230246251565404236316680908203125",
                                      "1.00000000000000011102230246251565404236316680908203124",
                                      "1.00000000000000011102230246251565404236316680908203126",
                                      "123456789012345678901234567890e-30", std::string(511, '7'),
                                      std::string(512, '3'), std::string(513, '3'), "0." + std::string(600, '0') + "1"};
    // The fixed seed brings the same texts back on the next run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        char buffer[64];
        // The top 53 bits give a fraction from 0 up to but not including 1, which is then scaled
        // by a power of two from -100 to 99.
        const double v = std::ldexp(double(random() >> 11) / double(1ull << 53), int(random() % 200) - 100);
        // One to 19 significant digits, and the g format yields both plain and exponent notation.
        // Every second value is negated.
        std::snprintf(buffer, sizeof buffer, "%.*g", int(random() % 19) + 1, v * (i % 2 ? -1 : 1));
        texts.push_back(buffer);
    }
    for (const std::string &text : texts) {
        const std::optional<double> expected = parseDouble(text);
        const std::optional<std::vector<double>> read = SvgAttribute(std::string("v"), text).numbers();
        // parseDouble may return nothing or an infinity. The attribute must refuse the text in
        // both cases, since its lists hold finite numbers only.
        if (!expected || !std::isfinite(*expected)) {
            EXPECT_FALSE(read) << text;
            continue;
        }
        ASSERT_TRUE(read) << text;
        ASSERT_EQ(read->size(), 1u) << text;
        // Comparing bits tells -0 from 0, which an ordinary comparison treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read->front()), std::bit_cast<std::uint64_t>(*expected)) << text;
    }
}

TEST(SvgHostileInput, RefusedWithReasonNeverACrash)
{
    struct Case {
        // This is a std::string because one case starts with a zero byte. Its explicit length of 6
        // keeps that byte and those after it; built from a plain C string it would be empty.
        std::string data;
        const char *reason;
    };
    std::string deep = "<svg>";
    for (int i = 0; i < 5000; ++i)
        deep += "<g>";
    for (int i = 0; i < 5000; ++i)
        deep += "</g>";
    deep += "</svg>";
    const Case cases[] = {
        {"", "well-formed"},
        {"not xml at all", "well-formed"},
        {"<svg><g></svg>", "well-formed"},
        {"<html><svg/></html>", "Not an SVG"},
        {std::string("\0\xff\xfe<svg/>", 6), ""},
        {deep, "nested deeper than 256"},
    };
    for (const Case &c : cases) {
        // A new error for each case ensures that the message checked below comes from this parse
        // and not from the one before.
        SvgParseError e;
        EXPECT_FALSE(SvgDocument::parse(c.data, &e)) << c.data.substr(0, 40);
        EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
    }

    // Nesting up to the limit is fine.
    std::string ok = "<svg>";
    // Counting starts at 1 because the svg element is itself a level: with a limit of 256 there is
    // room for 255 groups, and the path inside them would be level 257.
    for (int i = 1; i < SvgDocument::maximumNestingDepth; ++i)
        ok += "<g>";
    ok += "<path id='p' d='M0 0L1 1'/>";
    for (int i = 1; i < SvgDocument::maximumNestingDepth; ++i)
        ok += "</g>";
    ok += "</svg>";
    SvgParseError e;
    EXPECT_FALSE(SvgDocument::parse(ok, &e)); // the path is one level deeper than the limit
    // 27 is the length of the path element's text, so it has to change along with that text.
    // Without the path the nesting is exactly at the limit and the document parses.
    ok.replace(ok.find("<path id='p' d='M0 0L1 1'/>"), 27, "");
    auto doc = SvgDocument::parse(ok, &e);
    EXPECT_TRUE(doc) << e.message;
}

TEST(SvgHostileInput, EntitiesAreNeverExpanded)
{
    const std::string secretPath = ::testing::TempDir() + "svg-entity-secret.txt";
    {
        // The inner scope closes the stream, so the content is on disk before the document that
        // refers to it is parsed.
        std::ofstream f(secretPath);
        f << "TOP-SECRET";
    }
    const std::string data = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE svg [\n"
                             "  <!ENTITY xxe SYSTEM \"file://" + secretPath + "\">\n"
                             "  <!ENTITY lol \"lol\">\n"
                             "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                             "  <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                             "]>\n"
                             "<svg><text id=\"t\">&xxe;&lol3;&amp;&#65;</text><g id=\"g\" class=\"&xxe;\"/></svg>";
    auto doc = parse(data);
    ASSERT_TRUE(doc);
    const std::string t = doc->root()->findIdentifier("t")->text();
    EXPECT_EQ(t.find("TOP-SECRET"), std::string::npos);
    // Fully expanded, lol3 alone would give more than 200 characters, so a short text shows that
    // the nested entities were not multiplied out.
    EXPECT_LT(t.size(), 40u);
    // The reference &amp; gives an ampersand and &#65; gives A, and they stand side by side in the
    // source.
    EXPECT_NE(t.find("&A"), std::string::npos); // predefined entities and character references still work
    // Attribute values are checked separately from element text, because an entity reference may
    // appear in either place.
    EXPECT_EQ(doc->root()->findIdentifier("g")->attribute(SvgAtom::classAttribute())->find("TOP-SECRET"), std::string::npos);
    std::remove(secretPath.c_str());
}

TEST(SvgHostileInput, HugeNumbersStayDefined)
{
    // The raw string needs its svg delimiter, because a transform value ends with a parenthesis
    // followed by a quote, which would close a plain raw string. The nested scales multiply to
    // 1e600, past the range of a double, although each is finite on its own.
    auto doc = parse(R"svg(<svg width="1e999" height="-5" viewBox="0 0 1e308 1e308">
        <g transform="scale(1e300)"><g id="g" transform="scale(1e300)"><path id="p" d="M1e308 1e308L-1e308 -1e308"/></g></g>
        <path id="arc" d="M0 0A1e308 1e-308 1e308 1 1 1e308 1e-308A1e-320 1e-320 0 0 0 5 5"/>
        <rect id="r" width="1e308" height="1e308" rx="1e308"/>
        <circle id="c" r="1e308"/>
        <polygon id="pg" points="1e308 1e308 -1e308 0 0 1e999"/>
        <path id="d" d="M0 0L1e999 0"/>
    </svg>)svg");
    ASSERT_TRUE(doc);
    GkSize size = doc->canvasSize();
    // Neither the width, which overflows, nor the negative height is a usable size, yet the canvas
    // must still come out finite.
    EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height));
    // The boxes and outlines are computed and thrown away. Their values are not specified for such
    // input; what counts is that the calls return.
    for (const char *id : {"g", "p", "arc", "r", "c", "pg", "d"}) {
        SvgNode *n = doc->root()->findIdentifier(id);
        ASSERT_TRUE(n) << id;
        (void)n->boundingBox();
        (void)n->compoundPath(GkAffineTransformIdentity);
    }
    // An overflowing number ends the path data there.
    EXPECT_EQ(text(doc->root()->findIdentifier("d")->shapePath()), "M0 0");
    // A number too long to read is no number either.
    EXPECT_FALSE(parseSvgPathData("M" + std::string(100000, '1') + " 0").complete);
}
