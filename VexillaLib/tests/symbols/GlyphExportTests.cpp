/*
 * Small glyphs are rendered to SVG and PDF text, and the tests read the result back to check
 * geometry and colours. SVG goes through the platform parser into outlines and style strings, one
 * pair per drawn node; PDF is scanned as plain text for path operands, colour operators and file
 * offsets. The layer helpers fill in the information of a single rendering mode, so one layer tree
 * can be rendered both in a mode it covers and in a mode it says nothing about.
 */
#include "GlyphFixtures.h"

#include "VexillaLib/layers/LayerTree.h"

#include "platform/geometry/PathOps.h"
#include "platform/svg/SvgDocument.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using namespace VexillaLib;
using namespace GlyphFixtures;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

namespace {

// Spans x 10..60 and y -5..70.
Glyph tallGlyph()
{
    // The left margin 10 equals the rectangle's own left edge, so building the glyph leaves the
    // outline where it is. The advance is 10 + 50 + 5 = 65, which lets the tests tell the advance
    // from the outline width of 50.
    return glyphOf(rect(10, -5, 60, 70), 10, 5);
}

// Three squares: 0 at x 0..30, 1 at x 10..20 (inside 0), 2 at x 40..50.
Glyph threeSquares()
{
    // The order of these calls fixes the subpath indices that the layers refer to. Square 1 winds
    // the same way as square 0, so it is not a hole by its direction alone.
    Path p = rect(0, 0, 30, 30);
    addRect(p, 10, 10, 20, 20);
    addRect(p, 40, 0, 50, 30);
    // Without margins the left edge goes to x 0, where it already is, so the coordinates above
    // stay valid. The bounds are 50 by 30.
    return glyphOf(p, std::nullopt, std::nullopt);
}

Layer monochromeLayer(std::initializer_list<intptr_t> subpaths, FillAction action, bool clearBehind = false)
{
    // The multicolor and hierarchical information is left out, so the layer takes part in
    // monochrome rendering only.
    return Layer({}, Backing::subpaths(subpaths), {}, MonochromeInfo(action, clearBehind));
}

Layer multicolorLayer(std::initializer_list<intptr_t> subpaths, ColorName color, int opacity, bool clearBehind = false)
{
    // The nullopt fills the place of the monochrome information; the colour goes in the place
    // after it.
    return Layer({}, Backing::subpaths(subpaths), {}, std::nullopt, MulticolorInfo(std::move(color), opacity, clearBehind));
}

// Both vectors run in parallel: index i is the same child of the SVG root. path() uses at(), so a
// wrong index throws instead of reading past the end.
struct SvgPaths {
    std::vector<Platform::GkPathPtr> paths;
    std::vector<std::string> styles;
    Platform::GkPathPtr path(std::size_t i) const { return paths.at(i); }
};

SvgPaths readSvg(const std::string &text, GkSize expectedSize)
{
    auto doc = Platform::SvgDocument::parse(text);
    // A failed parse is recorded here, and the empty result then makes the callers' size
    // assertions stop the test before they index into it.
    EXPECT_TRUE(doc);
    SvgPaths result;
    if (!doc)
        return result;
    EXPECT_EQ(doc->canvasSize().width, expectedSize.width);
    EXPECT_EQ(doc->canvasSize().height, expectedSize.height);
    for (std::size_t i = 0; i < doc->root()->childCount(); ++i) {
        const Platform::SvgNode *node = doc->root()->child(i);
        result.paths.push_back(node->shapePath());
        // A node without a style attribute adds an empty string, which keeps the vectors equally
        // long and lets a test check for a missing style.
        result.styles.emplace_back(node->attribute(Platform::SvgAtom::style()).value_or(""));
    }
    return result;
}

bool inside(const Platform::GkPathPtr &path, double x, double y) { return Platform::containsPoint(path.get(), {x, y}); }

// The numbers of every path-building operator (m, l, c) of a PDF's page content.
std::vector<GkPoint> pdfPathPoints(const std::string &pdf)
{
    std::vector<GkPoint> points;
    // The first "stream\n" opens the page content, because the one inside "endstream" comes later
    // in the text. The 7 is the length of "stream\n", so the cut begins right after the line
    // break.
    const std::size_t start = pdf.find("stream\n"), end = pdf.find("endstream");
    std::istringstream content(pdf.substr(start + 7, end - start - 7));
    std::vector<double> numbers;
    std::string token;
    while (content >> token) {
        // In PDF the operands come before their operator, so the numbers gathered so far belong to
        // this token: "0 -75 m" gives the point (0, -75). For "c" the control points are included
        // as well as the end point.
        if (token == "m" || token == "l" || token == "c") {
            for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
                points.push_back({numbers[i], numbers[i + 1]});
        }
        // Any token that is not a number empties the list, and that includes the path operator
        // just handled. The operands of a colour operator such as "rg" therefore never end up
        // among the points.
        if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-')
            numbers.push_back(std::stod(token));
        else
            numbers.clear();
    }
    return points;
}

} // namespace

TEST(GlyphSVG, GoldenSingleOutlineWithKeyframes)
{
    Path p;
    // The outline spans x 10..30 and y -5..15. Each point is written as (x - 10, 15 - y): the
    // start (10, -5) becomes (0, 20), and the curve's control point (30, 15), passed second here,
    // becomes (20, 0).
    p.move({10, -5});
    p.addLine({30, -5});
    p.addQuadCurve({10, 15}, {30, 15});
    p.closeSubpath();
    // The progress 0.5 and the distances 0.1 and 0.6 are the last three numbers of the expected
    // attribute.
    p.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.5f)}});
    const Glyph g = glyphOf(p, 10, 4);
    const std::string expected = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">
  <path d="M0 20L20 20Q20 0 0 0Z" data-clipstroke-keyframes="0 0 0.5 0.1 0.6" />
</svg>
)";
    // The whole text is compared, so attribute order, spacing and the final line break all count.
    // The size is 20 although the advance is 10 + 20 + 4 = 34: margins are not part of the
    // picture.
    EXPECT_EQ(g.asSVG(nullptr, SVGRenderingMode::monochrome), expected);
}

TEST(GlyphSVG, PictureIsTheOutlineBoundsWithYDown)
{
    const Glyph g = tallGlyph();
    const SvgPaths svg = readSvg(g.asSVG(nullptr, SVGRenderingMode::monochrome), {50, 75});
    ASSERT_EQ(svg.paths.size(), 1u);
    const GkRect box = GkPathGetBoundingBox(svg.path(0).get());
    EXPECT_EQ(box.origin.x, 0);
    EXPECT_EQ(box.origin.y, 0);
    EXPECT_EQ(box.size.width, 50);
    EXPECT_EQ(box.size.height, 75);
    // The glyph's top-left corner (10, 70) is at the origin, its point (10, -5) at (0, 75).
    std::vector<GkPoint> starts;
    // A picture mirrored top to bottom would have the same bounding box. The start point shows the
    // difference, since the rectangle begins at its lower left corner.
    Platform::forEachElement(svg.path(0).get(), [&](const GkPathElement &e) {
        if (e.type == kGkPathElementMoveToPoint)
            starts.push_back(e.points[0]);
    });
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].x, 0);
    EXPECT_EQ(starts[0].y, 75);
    // Only empty keyframe sets: no attribute.
    EXPECT_EQ(g.asSVG(nullptr, SVGRenderingMode::monochrome).find("data-clipstroke-keyframes"), std::string::npos);
}

TEST(GlyphSVG, MonochromeSubtractAndClearBehind)
{
    const Glyph g = threeSquares();
    // Layer 0: big square and its twin square at the right; layer 1 subtracts the
    // small square; layer 2 clears behind itself and is drawn.
    const LayerTree tree(std::vector<Layer>{monochromeLayer({0, 2}, FillAction::add),
                                            monochromeLayer({1}, FillAction::subtract),
                                            monochromeLayer({2}, FillAction::add, true)});
    // The canvas keeps the bounds of the whole outline, 50 by 30, although part of it is cut away.
    const SvgPaths svg = readSvg(g.asSVG(&tree, SVGRenderingMode::monochrome), {50, 30});
    ASSERT_EQ(svg.paths.size(), 2u); // the subtract layer is not drawn
    EXPECT_EQ(svg.styles[0], "fill: #000000");
    EXPECT_EQ(svg.styles[1], "fill: #000000");
    // In SVG coordinates (y down): the small square (x 10..20) is cut out of layer 0,
    // and so is the right square (x 40..50), which layer 2 then draws itself.
    EXPECT_TRUE(inside(svg.path(0), 5, 15));
    EXPECT_FALSE(inside(svg.path(0), 15, 15));
    EXPECT_FALSE(inside(svg.path(0), 45, 15));
    EXPECT_TRUE(inside(svg.path(1), 45, 15));
    EXPECT_FALSE(inside(svg.path(1), 5, 15));
    // Without any layer of the mode the whole outline is drawn once.
    const SvgPaths otherMode = readSvg(g.asSVG(&tree, SVGRenderingMode::multicolor), {50, 30});
    ASSERT_EQ(otherMode.paths.size(), 1u);
    EXPECT_EQ(otherMode.styles[0], "");
}

TEST(GlyphSVG, MulticolorColoursAndOpacity)
{
    const Glyph g = threeSquares();
    // Four layers give three nodes. The blue layer with opacity 0 leaves none, as its #0000FF is
    // missing from the styles, so the third node is the knockout layer.
    const LayerTree tree(std::vector<Layer>{
        multicolorLayer({0}, ColorName::hex(RGBValue(255, 59, 48)), 100),
        multicolorLayer({1}, ColorName::custom("brand"), 40),
        multicolorLayer({2}, ColorName::hex(RGBValue(0, 0, 255)), 0),
        multicolorLayer({2}, ColorName::knockout, 100),
    });
    const SvgPaths svg = readSvg(g.asSVG(&tree, SVGRenderingMode::multicolor), {50, 30});
    ASSERT_EQ(svg.styles.size(), 3u);
    EXPECT_EQ(svg.styles[0], "fill: #FF3B30");
    EXPECT_EQ(svg.styles[1], "fill: #000000"); // custom name; opacity 40 is drawn opaque
    EXPECT_EQ(svg.styles[2], "fill: #000000"); // a colour without hex text paints black

    // The two nullopts skip the monochrome and multicolor places. The two groups come out as
    // different greys: 4D is 77 of 255 and E6 is 230 of 255.
    const LayerTree levels(std::vector<Layer>{
        Layer({}, Backing::subpaths({0}), {}, std::nullopt, std::nullopt, HierarchicalInfo(HierarchicalGroup::secondary, 100)),
        Layer({}, Backing::subpaths({2}), {}, std::nullopt, std::nullopt, HierarchicalInfo(HierarchicalGroup::quinary, 30)),
    });
    const SvgPaths hierarchical = readSvg(g.asSVG(&levels, SVGRenderingMode::hierarchical), {50, 30});
    EXPECT_EQ(hierarchical.styles, (std::vector<std::string>{"fill: #4D4D4D", "fill: #E6E6E6"}));
}

TEST(GlyphPDF, MediaBoxIsTheOutlineBoundsBelowTheOrigin)
{
    const Glyph g = tallGlyph();
    const Layer layer = monochromeLayer({0}, FillAction::add);
    const LayerTree tree(std::vector<Layer>{layer});
    // The same box must come out with and without layers, because it is taken from the outline and
    // not from what the layers select.
    for (const LayerTree *t : {static_cast<const LayerTree *>(nullptr), &tree}) {
        const std::string pdf = g.asPDF(t, SVGRenderingMode::monochrome);
        // In the PDF y still points up, and the outline is moved by (-10, -70). Its top edge lands
        // on y 0 and its bottom edge, at -5, on -75.
        EXPECT_NE(pdf.find("/MediaBox [0 -75 50 0]"), std::string::npos);
        const std::vector<GkPoint> points = pdfPathPoints(pdf);
        ASSERT_FALSE(points.empty());
        // The start values lie far outside the outline, so the first point replaces them all. The
        // rectangle has only straight sides, so no control point can widen the extremes.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (GkPoint p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The outline fills the box exactly.
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(maxX, 50);
        EXPECT_EQ(minY, -75);
        EXPECT_EQ(maxY, 0);
    }
    const std::string layered = g.asPDF(&tree, SVGRenderingMode::monochrome);
    // This operator sets a black fill, the colour of the monochrome layer.
    EXPECT_NE(layered.find("0 0 0 rg"), std::string::npos);
}

TEST(GlyphPDF, DocumentStructureIsConsistent)
{
    const Glyph g = threeSquares();
    const LayerTree tree(std::vector<Layer>{multicolorLayer({0}, ColorName::hex(RGBValue(255, 0, 51)), 100),
                                            multicolorLayer({1}, ColorName::hex(RGBValue(0, 128, 0)), 100)});
    const std::string pdf = g.asPDF(&tree, SVGRenderingMode::multicolor);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    // Colour components are written as fractions of 255: 51 / 255 is 0.2, and 128 / 255 is written
    // with all its digits.
    EXPECT_NE(pdf.find("1 0 0.2 rg"), std::string::npos);
    EXPECT_NE(pdf.find("0 0.5019607843137255 0 rg"), std::string::npos);
    // Every cross-reference entry points at its object, startxref at the table,
    // and the stream length is the stream's.
    const std::size_t xref = pdf.find("xref\n");
    const std::size_t startxref = pdf.find("startxref\n");
    ASSERT_NE(xref, std::string::npos);
    // The 10 skips "startxref\n"; the conversion stops at the line break after the number.
    EXPECT_EQ(std::stoul(pdf.substr(startxref + 10)), xref);
    std::istringstream table(pdf.substr(xref));
    std::string line;
    std::getline(table, line);
    std::getline(table, line);
    // Five entries starting at object 0: the reserved entry for object 0, then objects 1 to 4.
    EXPECT_EQ(line, "0 5");
    // This reads past the entry of object 0, which has no object in the file to point at.
    std::getline(table, line);
    for (int object = 1; object <= 4; ++object) {
        std::getline(table, line);
        // An entry begins with a byte offset of ten digits, counted from the start of the file.
        const std::size_t offset = std::stoul(line.substr(0, 10));
        const std::string header = std::to_string(object) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << object;
    }
    const std::regex lengthPattern(R"(/Length (\d+) >>\nstream\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, lengthPattern));
    const std::size_t streamStart = static_cast<std::size_t>(m.position(0) + m.length(0));
    // Counting the stated length from the end of "stream\n" must land exactly on "endstream",
    // whose nine characters are compared.
    EXPECT_EQ(pdf.compare(streamStart + std::stoul(m[1].str()), 9, "endstream"), 0);
}
