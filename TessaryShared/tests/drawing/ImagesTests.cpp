// PNG, PDF and SVG data of a rendered symbol: sizes, failures, the SVG's
// structure, and the SVG drawn back matching the PNG.

#include "TessaryShared/drawing/SymbolImages.h"

#include "TessaryShared/templates/SVGSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"
#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"
#include "TessaryShared/tests/templates/DrawTemplateFixtures.h"
#include "TessaryShared/tests/templates/TemplateTestSymbol.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace TessaryShared {
namespace {

using DrawMode = SymbolRenderingInfo::Operation::DrawMode;
using Operation = SymbolRenderingInfo::Operation;
using DrawnLayer = ConstructedLayer<Operation>;

// PDF output and the accent colour want a GUI application; one for the
// whole program, offscreen.
void ensureApplication()
{
    // Qt allows one application object per process, so whichever test gets here first creates it
    // and the later ones reuse it.
    if (QGuiApplication::instance())
        return;
    // The platform plugin is picked while the application is constructed, so the variable has to
    // be set before that; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must outlast this call; hence the statics.
    static int argc = 1;
    static char name[] = "images-tests";
    static char *argv[] = {name, nullptr};
    // Allocated once and not deleted, so the application stays up for all tests that follow.
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    (void)application;
}

// Rectangles (x0, y0, x1, y1), one subpath each, in an 18 pt high band
// (y down from 0 at its top) centred on the middle of the cap height, so
// the image frame is the band itself.
SymbolPath rectsPath(std::vector<std::array<double, 4>> rects, double advance)
{
    // With y growing downwards and the baseline at 0, the middle of the cap height lies at minus
    // half of it, and the band starts 9 above that. If the cap height were 70, the band would run
    // from -44 to -26.
    const double top = -symbolCapHeightAt100 / 2 - 9;
    Platform::GkMutablePathPtr path;
    // The binding copies each rectangle, so shifting y0 and y1 changes only the copy.
    for (auto [x0, y0, x1, y1] : rects) {
        y0 += top;
        y1 += top;
        // The corners run the same way round for each rectangle, so under a nonzero winding rule a
        // rectangle nested in another adds no hole by itself. The holes the tests look for must
        // come from erasers or clear-behind.
        path.moveTo(x0, y0);
        path.lineTo(x1, y0);
        path.lineTo(x1, y1);
        path.lineTo(x0, y1);
        path.close();
    }
    // The advance is passed separately from the outline, so an empty list still gives a path with
    // a width but nothing to draw.
    return SymbolPath(SymbolRenderingMetrics(), path, advance, symbolCapHeightAt100);
}

// Wraps one outline as a whole symbol. The order of rectangles or polygons in that outline is the
// subpath numbering that layer() refers to.
Fixtures::TestSymbol symbolOf(const SymbolPath &path)
{
    const std::vector<SymbolPath> paths{path};
    return Fixtures::TestSymbol(SymbolOutlines(paths), std::nullopt);
}

// Only the draw mode and the clear-behind flag vary between these tests; the other arguments stay
// fixed so that a difference in output comes from those two.
Operation operation(DrawMode mode, bool clearBehind = false)
{
    return Operation(std::move(mode), 0, false, false, {}, std::nullopt, false, clearBehind, GradientInfo{});
}

// Makes a layer of exactly one subpath, counted from 0 in the order the outline was built. A layer
// over several subpaths has to be put together by hand, as the test of empty subpaths does.
DrawnLayer layer(DrawMode mode, std::int64_t subpath, bool clearBehind = false)
{
    return DrawnLayer(operation(std::move(mode), clearBehind), ConstructedShape::subpathIndices({SubpathIndex(subpath)}));
}

DrawMode fill(double r, double g, double b, double a = 1)
{
    return DrawMode::fill(ColorDescriptor(GkColor::sRGB(r, g, b, a)));
}

// A renderer handing out the given layers over the symbol's own outline.
AnySymbolRenderer layersRenderer(std::vector<DrawnLayer> layers, bool showGradients = false)
{
    // The layers are captured by value, so the renderer can be kept and called after the caller's
    // list is gone.
    return AnySymbolRenderer([layers, showGradients](const RenderableSymbol &symbol,
                                                     const SymbolRenderingMetrics &metrics) -> std::optional<SymbolRenderingInfo> {
        // The path comes from the symbol at the requested metrics; a symbol that has none there
        // gives no rendering information, which the image code must turn into a failure.
        auto path = symbol.symbolPath(metrics);
        if (!path)
            return std::nullopt;
        // The annotation's layer tree is empty on purpose: what gets drawn is the layer set passed
        // next to it, so each test controls its layers without writing an annotation.
        auto annotation = Fixtures::annotationFromJSON(R"({"layerTree": [], "variableColorOrder": "frontToBack"})");
        SymbolRenderingInfo info(annotation, *path, std::nullopt, SymbolRenderingInfo::LayerSet(layers), std::nullopt);
        // A partial eraser shows this colour, so the eraser test's expected pink depends on it
        // being white.
        info.backgroundColor = ColorDescriptor(GkColor::white());
        info.showGradients = showGradients;
        return info;
    });
}

// Stands for a renderer that cannot draw a symbol even though the symbol has a proper outline.
const AnySymbolRenderer nothingRenderer(
    [](const RenderableSymbol &, const SymbolRenderingMetrics &) -> std::optional<SymbolRenderingInfo> {
        return std::nullopt;
    });

// 20.2 × 18 points: the outline fills its metrics rectangle.
const SymbolPath box20x18 = rectsPath({{0, 0, 20.2, 18}}, 20.2);

TEST(SymbolImageTest, PNGHasCeiledCanvasTimesScalePixels)
{
    SymbolImage image(symbolOf(box20x18), layersRenderer({layer(fill(1, 0, 0), 0)}), SymbolRenderingMetrics());
    struct Case {
        double scale;
        int width, height;
    };
    // The width is rounded up before scaling: 20.2 becomes 21, then 42 at scale 2 and 63 at scale
    // 3. Scaling first would give 41 and 61, so these cases tell the two orders apart.
    for (const Case &c : {Case{2, 42, 36}, Case{1, 21, 18}, Case{3, 63, 54}}) {
        auto data = image.makePNGData(c.scale);
        ASSERT_TRUE(data) << c.scale;
        const QImage decoded = QImage::fromData(*data, "PNG");
        EXPECT_EQ(decoded.width(), c.width) << c.scale;
        EXPECT_EQ(decoded.height(), c.height) << c.scale;
    }
    // Filled where the outline is, transparent in the ceiling's extra column.
    const QImage decoded = QImage::fromData(*image.makePNGData(2), "PNG");
    // At scale 2, pixel (20, 18) is point (10, 9), the middle of the box.
    EXPECT_EQ(decoded.pixelColor(20, 18), QColor(Qt::red));
    // Column 41 spans points 20.5 to 21, wholly past the outline's edge at 20.2. Column 40 would
    // be partly covered and is no use for an exact check.
    EXPECT_EQ(decoded.pixelColor(41, 18).alpha(), 0);
}

TEST(SymbolImageTest, PDFPageGrowsWithScaleOnly)
{
    ensureApplication();
    SymbolImage image(symbolOf(box20x18), layersRenderer({layer(fill(1, 0, 0), 0)}), SymbolRenderingMetrics());
    auto mediaBox = [](const QByteArray &pdf) {
        // Reads the page size out of the raw PDF text, and matches only a box whose origin is 0 0.
        const auto match = QRegularExpression(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])")
                               .match(QString::fromLatin1(pdf));
        // A missing box yields a size no page can have, so the comparisons below fail instead of
        // passing by accident.
        return match.hasMatch() ? std::pair(match.captured(1).toDouble(), match.captured(2).toDouble())
                                : std::pair(-1.0, -1.0);
    };
    auto one = image.makePDFData(1), three = image.makePDFData(3);
    ASSERT_TRUE(one && three);
    EXPECT_TRUE(one->startsWith("%PDF-"));
    EXPECT_FALSE(one->contains("/Subtype /Image")); // paths, no embedded bitmap
    // The page uses the same rounded-up canvas as the PNG, 21 by 18, and scale 3 multiplies that
    // to 63 by 54.
    EXPECT_EQ(mediaBox(*one), std::pair(21.0, 18.0));
    EXPECT_EQ(mediaBox(*three), std::pair(63.0, 54.0));
    // The character after "Page" is part of each search so that the page tree's "/Type /Pages" is
    // not counted; the three searches allow for different line endings.
    EXPECT_EQ(one->count("/Type /Page\n") + one->count("/Type /Page\r") + one->count("/Type /Page "), 1);
}

TEST(SymbolImageTest, NothingToDrawIsAFailureInEveryFormat)
{
    ensureApplication();
    // An outline with an advance of 20 but no subpaths, so a nonzero width alone must not count as
    // something to draw.
    const auto empty = rectsPath({}, 20);
    struct Case {
        const char *what;
        SymbolPath path;
        AnySymbolRenderer renderer;
    };
    const std::vector<Case> cases{
        {"empty outline", empty, layersRenderer({})},
        {"no rendering information", box20x18, nothingRenderer},
    };
    for (const Case &c : cases) {
        SymbolImage image(symbolOf(c.path), c.renderer, SymbolRenderingMetrics());
        EXPECT_FALSE(image.makePNGData(1)) << c.what;
        EXPECT_FALSE(image.makePDFData(1)) << c.what;
        EXPECT_FALSE(image.makeSVGData()) << c.what;
    }
    // Scales that make no image.
    SymbolImage image(symbolOf(box20x18), layersRenderer({layer(fill(1, 0, 0), 0)}), SymbolRenderingMetrics());
    // The SVG is left out here because makeSVGData takes no scale. NaN needs its own case since a
    // test such as "scale <= 0" is false for it, and 1e6 would ask for 21 million by 18 million
    // pixels.
    for (double scale : {0.0, -1.0, std::nan(""), static_cast<double>(INFINITY), 1e6}) {
        EXPECT_FALSE(image.makePNGData(scale)) << scale;
        EXPECT_FALSE(image.makePDFData(scale)) << scale;
    }
}

// One XML start tag, flattened out of the tree. The depth, 0 for the root, is what remains of the
// nesting.
struct Element {
    std::string name;
    int depth = 0;
    std::map<std::string, std::string> attributes;
};

// Lists the elements in document order, which in SVG is also painting order, so tests can check by
// index what comes first.
std::vector<Element> elements(const QByteArray &svg)
{
    std::vector<Element> result;
    QXmlStreamReader reader(svg);
    int depth = 0;
    // The reader also reports its end after a parse error, so malformed data stops the loop; the
    // check after it then fails the test.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The element takes the current depth and its children get one more: svg is 0, g
            // inside it 1, and a rect inside that 2. The end tag takes the step back.
            Element e{reader.name().toString().toStdString(), depth++, {}};
            for (const auto &a : reader.attributes())
                e.attributes[a.name().toString().toStdString()] = a.value().toString().toStdString();
            result.push_back(std::move(e));
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return result;
}

// Keeps document order, so the n-th path or gradient found here is the n-th one written.
std::vector<Element> named(const std::vector<Element> &all, const std::string &name)
{
    std::vector<Element> result;
    for (const Element &e : all)
        if (e.name == name)
            result.push_back(e);
    return result;
}

TEST(SymbolImageTest, SVGHasOneGroupStartingWithTheInvisibleRect)
{
    // Both layers draw the same box, the second at 0.4 opacity, so order and opacity can be
    // checked without differing shapes.
    SymbolImage image(symbolOf(box20x18), layersRenderer({layer(fill(1, 0, 0), 0), layer(fill(0, 0, 1, 0.4), 0)}),
                      SymbolRenderingMetrics());
    auto data = image.makeSVGData();
    ASSERT_TRUE(data);
    const auto all = elements(*data);
    // Guards the fixed indices 0 to 2 used below.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].name, "svg");
    // The SVG keeps the exact width of 20.2, unlike the PNG and PDF, which round it up to 21.
    EXPECT_EQ(all[0].attributes.at("width"), "20.2");
    EXPECT_EQ(all[0].attributes.at("height"), "18");
    ASSERT_EQ(named(all, "g").size(), 1u);
    EXPECT_EQ(all[1].name, "g");
    EXPECT_EQ(all[2].name, "rect");
    EXPECT_EQ(all[2].attributes.at("opacity"), "0");
    EXPECT_EQ(all[2].attributes.at("width"), "20.2");
    EXPECT_EQ(all[2].attributes.at("height"), "18");

    const auto paths = named(all, "path");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].attributes.at("fill"), "#ff0000");
    // Full opacity is expressed by leaving the attribute out, not by writing 1.
    EXPECT_FALSE(paths[0].attributes.contains("fill-opacity"));
    EXPECT_EQ(paths[1].attributes.at("fill"), "#0000ff");
    EXPECT_EQ(paths[1].attributes.at("fill-opacity"), "0.4");
    // Depth 2 is that of a direct child of the group, so no path may be wrapped in a further
    // element.
    for (const Element &p : paths)
        EXPECT_EQ(p.depth, 2);
}

TEST(SymbolImageTest, SVGGradientsAreNumberedAndReferenced)
{
    // Two boxes side by side, each as tall as the whole outline, so both gradients must share the
    // same vertical ends.
    const auto twoBoxes = rectsPath({{0, 0, 10, 18}, {10, 0, 20, 18}}, 20);
    SymbolImage image(symbolOf(twoBoxes), layersRenderer({layer(fill(0.2, 0.4, 0.8), 0), layer(fill(0.9, 0.3, 0.1), 1)}, true),
                      SymbolRenderingMetrics());
    const auto all = elements(*image.makeSVGData());
    const auto gradients = named(all, "linearGradient");
    ASSERT_EQ(gradients.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Ids count from 1 while the lists count from 0: the first path refers to "gradient1".
        const std::string id = "gradient" + std::to_string(i + 1);
        EXPECT_EQ(gradients[i].attributes.at("id"), id);
        EXPECT_EQ(gradients[i].attributes.at("gradientUnits"), "userSpaceOnUse");
        // Equal x at both ends makes the gradient vertical, so its colours depend on y alone. That
        // is why 5 also serves the second box, which spans 10 to 20.
        EXPECT_EQ(gradients[i].attributes.at("x1"), "5");
        EXPECT_EQ(gradients[i].attributes.at("x2"), "5");
        EXPECT_EQ(gradients[i].attributes.at("y1"), "0"); // the outline's top and bottom
        EXPECT_EQ(gradients[i].attributes.at("y2"), "18");
        EXPECT_EQ(named(all, "path")[i].attributes.at("fill"), "url(#" + id + ")");
        EXPECT_FALSE(named(all, "path")[i].attributes.contains("fill-opacity"));
    }
    const auto stops = named(all, "stop");
    // Two stops per gradient; the first two in document order belong to the first gradient.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[0].attributes.at("offset"), "0");
    EXPECT_EQ(stops[1].attributes.at("offset"), "1");
}

// The SVG drawn back at the PNG's size.
QImage drawSVG(const QByteArray &svg, QSize size)
{
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting for the alpha
    // checks to mean anything.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scales both directions by the height ratio, from the top left corner. The height is used
    // because the PNG's width may include a rounded-up column: a 20.2 by 18 SVG drawn 36 high
    // comes out 40.4 wide, not stretched to 42.
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.viewBoxF().size() * (size.height() / renderer.viewBoxF().height())));
    return image;
}

// Layers over a 20 × 18 box with a 10 × 10 middle square (subpath 1) and a
// 4 × 4 centre (subpath 2).
const SymbolPath nested = rectsPath({{0, 0, 20, 18}, {5, 4, 15, 14}, {8, 7, 12, 11}}, 20);

TEST(SymbolImageTest, SVGSubtractsFullErasersAndClearBehindAndPaintsPartialOnes)
{
    ensureApplication();
    struct Case {
        const char *what;
        std::vector<DrawnLayer> layers;
        QColor middle; // at the middle square, outside the centre
    };
    // 0.995 must behave as a full eraser: painted as a partial one it would leave the middle
    // opaque instead of transparent. At 0.5, white over red gives green and blue of 255 × 0.5,
    // about 128. Clear-behind removes the red first, so the half-transparent blue stays pure blue
    // at alpha 128.
    const std::vector<Case> cases{
        {"erase 1", {layer(fill(1, 0, 0), 0), layer(DrawMode::erase(1), 1)}, QColor(0, 0, 0, 0)},
        {"erase 0.995", {layer(fill(1, 0, 0), 0), layer(DrawMode::erase(0.995), 1)}, QColor(0, 0, 0, 0)},
        // The background (white here) at half opacity over the whole red.
        {"erase 0.5", {layer(fill(1, 0, 0), 0), layer(DrawMode::erase(0.5), 1)}, QColor(255, 128, 128)},
        {"clear behind", {layer(fill(1, 0, 0), 0), layer(fill(0, 0, 1, 0.5), 1, true)}, QColor(0, 0, 255, 128)},
    };
    for (const Case &c : cases) {
        SymbolImage image(symbolOf(nested), layersRenderer(c.layers), SymbolRenderingMetrics());
        auto svg = image.makeSVGData();
        ASSERT_TRUE(svg) << c.what;
        const QImage drawn = drawSVG(*svg, QSize(80, 72)); // 4 px per point
        // Pixel (24, 24) is point (6, 6): inside the middle square, which starts at (5, 4), and
        // outside the centre, which starts at (8, 7).
        const QColor middle = drawn.pixelColor(4 * 6, 4 * 6);
        // Point (2, 2) lies in the outer box only, so no eraser or clearing layer may touch it.
        const QColor outside = drawn.pixelColor(4 * 2, 4 * 2);
        EXPECT_NEAR(middle.alpha(), c.middle.alpha(), 3) << c.what;
        // A fully transparent pixel has no meaningful colour, so only its alpha is compared.
        if (c.middle.alpha() > 0) {
            EXPECT_NEAR(middle.red(), c.middle.red(), 3) << c.what;
            EXPECT_NEAR(middle.green(), c.middle.green(), 3) << c.what;
            EXPECT_NEAR(middle.blue(), c.middle.blue(), 3) << c.what;
        }
        EXPECT_EQ(outside, QColor(Qt::red)) << c.what;
    }
    // A full eraser leaves a path per colour layer below it (holed), a partial one adds one.
    auto count = [](std::vector<DrawnLayer> layers) {
        SymbolImage image(symbolOf(nested), layersRenderer(std::move(layers)), SymbolRenderingMetrics());
        return named(elements(*image.makeSVGData()), "path").size();
    };
    // The full eraser becomes a hole in the red path, leaving one path; the half eraser cannot be
    // a hole and is written as a second path in the background colour.
    EXPECT_EQ(count({layer(fill(1, 0, 0), 0), layer(DrawMode::erase(1), 1)}), 1u);
    EXPECT_EQ(count({layer(fill(1, 0, 0), 0), layer(DrawMode::erase(0.5), 1)}), 2u);
}

// Polygons, one subpath each, placed as rectsPath places its rectangles.
SymbolPath polygonsPath(const std::vector<std::vector<GkPoint>> &polygons, double advance)
{
    const double top = -symbolCapHeightAt100 / 2 - 9;
    Platform::GkMutablePathPtr path;
    for (const std::vector<GkPoint> &polygon : polygons) {
        // Each polygon must have at least one point, since front() is read without a check.
        path.moveTo(polygon.front().x, polygon.front().y + top);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            path.lineTo(polygon[i].x, polygon[i].y + top);
        path.close();
    }
    return SymbolPath(SymbolRenderingMetrics(), path, advance, symbolCapHeightAt100);
}

// A subpath that encloses nothing (collapsed to a point or onto a line, as the
// masters keep one where a weight has none) is left out of the SVG and of the
// PDF's fills, and a layer of nothing else with it; a subpath that encloses
// something, however thin, is written as it was.
TEST(SymbolImageTest, VectorImagesLeaveOutSubpathsThatEncloseNothing)
{
    ensureApplication();
    struct Case {
        const char *what;
        std::vector<GkPoint> polygon;
        bool enclosesNothing;
    };
    // The slanted points all lie on a slope of 1.5, so their bounding box has both width and
    // height and cannot reveal that the area is zero. The sliver has an area of only 0.001 × 14 =
    // 0.014, so a generous tolerance would wrongly drop it.
    const std::vector<Case> cases{
        {"every point the same", {{8, 7}, {8, 7}, {8, 7}, {8, 7}}, true},
        {"on a vertical line", {{5, 4}, {5, 14}, {5, 9}, {5, 4}}, true},
        {"on a slanted line", {{2, 2}, {6, 8}, {10, 14}, {4, 5}}, true},
        {"a sliver a thousandth wide", {{2, 2}, {2.001, 2}, {2.001, 16}, {2, 16}}, false},
        {"a triangle", {{2, 2}, {6, 2}, {2, 6}}, false},
    };
    const std::vector<GkPoint> box{{0, 0}, {20, 0}, {20, 18}, {0, 18}};
    // Returns the fills of the PDF page at scale 1. If no page is made the check fails here, and
    // the empty list keeps the caller from reading through a missing value.
    const auto pageFills = [](const Fixtures::TestSymbol &symbol, const AnySymbolRenderer &renderer) {
        auto page = SymbolImages::pdfPage(symbol, renderer, SymbolRenderingMetrics(), 1);
        EXPECT_TRUE(page);
        return page ? std::move(page->fills) : std::vector<SymbolImages::VectorFill>();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Subpath 0 is the box and subpath 1 the case's polygon.
        const auto symbol = symbolOf(polygonsPath({box, c.polygon}, 20));
        // The box alone, the box with the case's subpath in its layer, then
        // a layer of the case's subpath alone.
        const auto boxAlone = layersRenderer({layer(fill(1, 0, 0), 0)});
        // The red layer tests a subpath dropped from among others, the blue one a layer left with
        // nothing once its only subpath is dropped.
        const auto together = layersRenderer(
            {DrawnLayer(operation(fill(1, 0, 0)), ConstructedShape::subpathIndices({SubpathIndex(0), SubpathIndex(1)})),
             layer(fill(0, 0, 1), 1)});
        const auto svg = SymbolImage(symbol, together, SymbolRenderingMetrics()).makeSVGData();
        // Uses the same symbol as the SVG above, second subpath included, so the two files can
        // differ only through the layers drawn.
        const auto plain = SymbolImage(symbol, boxAlone, SymbolRenderingMetrics()).makeSVGData();
        ASSERT_TRUE(svg && plain);
        const std::vector<SymbolImages::VectorFill> fills = pageFills(symbol, together);
        const std::vector<SymbolImages::VectorFill> plainFills = pageFills(symbol, boxAlone);
        ASSERT_EQ(plainFills.size(), 1u);
        if (c.enclosesNothing) {
            // Compares the complete data, so an empty path element or a stray move command left
            // behind would also show.
            EXPECT_EQ(*svg, *plain) << "written as the box alone";
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_TRUE(GkPathEqualToPath(fills[0].path.get(), plainFills[0].path.get()));
        } else {
            const auto paths = named(elements(*svg), "path");
            ASSERT_EQ(paths.size(), 2u);
            // The red path must differ from the box alone, which shows that the thin or small
            // subpath was kept inside the shared layer as well as in the blue one.
            EXPECT_NE(paths[0].attributes.at("d"), named(elements(*plain), "path")[0].attributes.at("d"));
            EXPECT_EQ(paths[1].attributes.at("fill"), "#0000ff");
            EXPECT_EQ(fills.size(), 2u);
        }
    }
}

// Share of pixels whose coverage differs by more than a quarter.
double coverageMismatch(const QImage &a, const QImage &b)
{
    // Compares alpha only, not colour, and walks the first image's size, so both images must have
    // equal, nonzero dimensions. A difference of up to 64 of 255 is ignored, which lets the two
    // rasterisers disagree a little along edges.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(a.pixelColor(x, y).alpha() - b.pixelColor(x, y).alpha()) > 64)
                ++differing;
    return static_cast<double>(differing) / (a.width() * a.height());
}

TEST(SymbolImageTest, SVGCoversWhatThePNGCovers)
{
    ensureApplication();
    struct Case {
        const char *what;
        Fixtures::TestSymbol symbol;
        AnySymbolRenderer renderer;
    };
    // In the first case the last layer clears the middle square and then fills it, on top of an
    // earlier eraser and a centre already painted, so the SVG's subtraction has to follow the
    // layer order.
    const std::vector<Case> cases{
        {"erasers and clear-behind", symbolOf(nested),
         layersRenderer({layer(fill(1, 0, 0), 0), layer(DrawMode::erase(1), 1), layer(fill(0, 1, 0), 2),
                         layer(fill(0, 0, 1), 1, true)})},
        {"monochrome renderer over annotated squares", Fixtures::annotatedSquares(),
         AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::sRGB(0, 0, 0)), std::nullopt, std::nullopt,
                                              false)},
    };
    for (const Case &c : cases) {
        SymbolImage image(c.symbol, c.renderer, SymbolRenderingMetrics());
        auto png = image.makePNGData(3);
        auto svg = image.makeSVGData();
        ASSERT_TRUE(png && svg) << c.what;
        const QImage bitmap = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The SVG is drawn at the PNG's pixel size so that the two can be compared pixel by pixel.
        const QImage drawn = drawSVG(*svg, bitmap.size());
        int covered = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                covered += bitmap.pixelColor(x, y).alpha() > 128;
        // Two blank images would match perfectly, so enough solid pixels are required first.
        EXPECT_GT(covered, 500) << c.what; // something to compare
        // For the 20 by 18 symbol at scale 3 there are 60 × 54 = 3240 pixels, so at most 64 may
        // differ.
        EXPECT_LT(coverageMismatch(bitmap, drawn), 0.02) << c.what;
    }
}

// A custom symbol with ties on its three masters, written as a production
// template and read back, draws part of each stroke at variable draw 0.5
// (the rest at 30 %), at a master weight and at a weight between masters.
TEST(SymbolImagesTest, VariableDrawOfATemplateDrawsPartOfEachStroke)
{
    const VexillaLib::SimpleSymbol symbol = DrawTemplateFixtures::ringAndBar();
    const UnifiedSymbolAnnotation annotation =
        DrawTemplateFixtures::tiedAnnotation(SymbolOutlines::fromSVGSymbol(Platform::Uuid::random(), symbol));
    // The symbol drawn below is the one parsed from the written template, so anything the writer
    // or the reader loses about the strokes shows up in the counts.
    const std::shared_ptr<SVGSymbol> back = SVGSymbol::fromSVGData(
        TemplateGenerator(TemplateGenerator::Intent::production)
            .writtenTemplate(TemplateTesting::TestSymbol(symbol, annotation))
            .data);

    // Pixels at about 30 % coverage: the part not drawn yet (and a few edges).
    auto faint = [&](HaldenWeight weight, float amount) {
        RenderingModel model;
        model.mode = RenderingModel::Mode::monochrome;
        model.isVariableColorEnabled = true;
        model.variableColorThreshold = Percentage(amount);
        model.variableMode = VariableMode::draw;
        const auto image =
            SymbolImages::makeImage(*back, model, SymbolRenderingMetrics(weight, 100, HaldenScale::small), 2);
        // Alpha 61 to 94 brackets 30 % of 255, about 77. When no image is made the count stays 0,
        // which fails the comparison at 0.5.
        int count = 0;
        if (image)
            for (int y = 0; y < image->height(); ++y)
                for (int x = 0; x < image->width(); ++x)
                    if (const int alpha = image->pixelColor(x, y).alpha(); alpha > 60 && alpha < 95)
                        ++count;
        return count;
    };
    for (HaldenWeight weight : {HaldenWeight::regular, HaldenWeight::medium}) {
        SCOPED_TRACE(std::string(weight.rawValue()));
        // At 1.0 the strokes are fully drawn, so what is counted there is edge pixels; it serves
        // as the baseline. The margin of 1000 makes sure the extra faint pixels at 0.5 are
        // stretches of undrawn stroke and not edge noise.
        EXPECT_GT(faint(weight, 0.5f), faint(weight, 1.0f) + 1000);
    }
}

} // namespace
} // namespace TessaryShared
