/*
 * Turns a symbol into finished output: a bitmap, PNG bytes, SVG text, or the paths and sizes of a
 * PDF page. The bitmap, SVG and PDF roads first measure the symbol with imageMetrics, then ask the
 * renderer for its layers, and place them so that the measured full box starts at the origin.
 * Bitmaps are composited by GraphicsContextRenderableSymbol, and PNG data is such a bitmap
 * encoded. SVG and PDF share vectorContent, which reduces the layers to a list of filled paths
 * from bottom to top. A step that fails ends the call with no value, and no state is kept between
 * calls.
 */
#include "TessaryShared/drawing/SymbolImages.h"

#include "TessaryShared/annotation/LayerSetMerge.h"
#include "TessaryShared/drawing/SymbolDrawing.h"
#include "platform/geometry/PathOps.h"
#include "platform/raster/Png.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace TessaryShared {

using Platform::GkPathPtr;

// Measures the outline and builds a box centred on half the advance and half the cap height, large
// enough to hold the outline on every side. Centring on the metrics rather than on the outline
// keeps the baseline and advance in a known place, however lopsided the drawing is.
std::optional<SymbolImageMetrics> SymbolImages::imageMetrics(const RenderableSymbol &symbol,
                                                             const SymbolRenderingMetrics &metrics)
{
    std::optional<SymbolPath> path = symbol.symbolPath(metrics);
    if (!path || !path->path())
        return std::nullopt;
    // The flip makes heights above the baseline positive, so that the box can be compared with the
    // cap height below.
    const GkAffineTransform mirror = GkAffineTransformMakeScale(1, -1);
    Platform::GkMutablePathPtr mirrored = Platform::GkMutablePathPtr::copyOf(path->path().get(), &mirror);
    if (!mirrored.get())
        return std::nullopt;
    const GkRect box = GkPathGetBoundingBox(mirrored);
    // A box flat in one direction only, such as that of a straight line, still passes here; the
    // bitmap and PDF roads refuse it later if its canvas has no width or no height.
    if (GkRectIsNull(box) || (box.size.width <= 0 && box.size.height <= 0))
        return std::nullopt;

    SymbolImageMetrics result;
    result.boundingBox = box;
    result.advance = path->advance();
    result.capHeight = path->capHeight();
    result.verticalCenterAboveBaseline = result.capHeight / 2;
    const double minY = box.origin.y, maxY = box.origin.y + box.size.height;
    const double minX = box.origin.x, maxX = box.origin.x + box.size.width;
    // The larger distance is used on both sides of the centre. With advance 20, cap height 14 and
    // an outline from (2, -2) to (19, 17), this is max(9, 10) = 10, dx is max(8, 9) = 9, and the
    // full box starts at (1, -3) and measures 18 by 20.
    result.maxDistance = std::max(std::abs(result.capHeight / 2 - minY), std::abs(result.capHeight / 2 - maxY));
    const double dx = std::max(std::abs(result.advance / 2 - minX), std::abs(result.advance / 2 - maxX));
    const double dy = result.maxDistance;
    result.fullBox = GkRect{{result.advance / 2 - dx, result.capHeight / 2 - dy}, {2 * dx, 2 * dy}};
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    return result;
}

namespace {

double midX(GkRect r) { return r.origin.x + r.size.width / 2; }
double midY(GkRect r) { return r.origin.y + r.size.height / 2; }

// The canvas of the bitmap and PDF outputs, in points.
GkSize canvasSize(const SymbolImageMetrics &m)
{
    // Rounding up never crops the full box. The box keeps its low corner at the canvas origin, so
    // the spare fraction lies along the far edges.
    return GkSize{std::ceil(m.fullBox.size.width), std::ceil(m.fullBox.size.height)};
}

// Symbol coordinates to canvas coordinates: the middle of the metrics
// rectangle in the middle of the full box.
GkAffineTransform canvasTransform(const SymbolRenderingInfo &info, const SymbolImageMetrics &m)
{
    const GkRect box = m.fullBox;
    // The rendering's own transform applies first, then the placement. Path coordinates have the
    // cap height at negative y, so the shift down is by the full cap height before the box's
    // origin is taken off. In the example of imageMetrics the total shift is (-1, 17), which takes
    // the metrics' middle (10, -7) to (9, 10), the middle of the 18 by 20 box.
    const GkAffineTransform placed = GkAffineTransformConcat(
        info.transform, GkAffineTransformMakeTranslation(midX(box) - info.symbolPath.advance() / 2,
                                                         midY(box) + info.symbolPath.capHeight() / 2));
    return GkAffineTransformConcat(placed, GkAffineTransformMakeTranslation(-box.origin.x, -box.origin.y));
}

// Refuses NaN and infinity as well as zero and negative scales, before any size is computed from
// them.
bool usableScale(double scale) { return std::isfinite(scale) && scale > 0; }

// Within the largest side, and not empty.
bool usableSize(GkSize size)
{
    // Each comparison is false for NaN, so a size that isn't a number is refused too.
    return size.width <= SymbolImages::maximumImageSide && size.height <= SymbolImages::maximumImageSide &&
           size.width > 0 && size.height > 0;
}

// --- Vector outputs: the layers as filled paths, erasing and clearing done
// by subtracting from the paths below.

using Gradient = SymbolImages::VectorGradient;
using ColorPath = SymbolImages::VectorFill;

struct VectorContent {
    // In document coordinates, from bottom to top: a later entry paints over the earlier ones.
    std::vector<ColorPath> paths;
    GkRect outlineBox{}; // the whole outline under the document transform
};

// Works on a copy, so the symbol's own path stays unchanged. Callers take a null result as nothing
// to draw.
GkPathPtr transformed(GkPathRef path, const GkAffineTransform &t)
{
    return Platform::GkMutablePathPtr::copyOf(path, &t).snapshot();
}

// Cuts only what has been collected so far, which is what lies below the current layer. A path cut
// away entirely keeps its place in the list until vectorContent drops it at the end.
void subtractFromAll(std::vector<ColorPath> &paths, GkPathRef cut)
{
    for (ColorPath &colorPath : paths)
        colorPath.path = Platform::subtracting(colorPath.path.get(), cut);
}

// Compares in whole percent: 0.996 counts as a full erase, while 0.994 rounds to 99 and is treated
// as partial.
bool isFullErase(double amount)
{
    return std::round(amount * 100) == 100; // half away from zero
}

// Whether a subpath encloses no area: every point of it, control points
// included, lies on one straight line (a subpath collapsed to a point or onto
// a line, as the masters keep one where a weight has none). Filled, under
// either rule, it covers nothing.
bool enclosesNothing(GkPathRef subpath)
{
    // Far below what any output writes (thousandths of a point).
    constexpr double tolerance = 1e-6;
    std::vector<GkPoint> points;
    Platform::forEachElement(subpath, [&](const GkPathElement &e) {
        // Closing a subpath brings no points, so only moves, lines and curves add to the list.
        for (int i = 0; i < Platform::pointCount(e.type); ++i)
            points.push_back(e.points[i]);
    });
    if (points.empty())
        return true;
    // The line through the first point and the point farthest from it.
    const GkPoint first = points.front();
    // Taking the farthest point, not merely the next one, gives a steady direction even when the
    // first few points nearly coincide.
    GkPoint far = first;
    double farthest = 0;
    for (const GkPoint &p : points)
        if (const double d = std::hypot(p.x - first.x, p.y - first.y); d > farthest) {
            farthest = d;
            far = p;
        }
    // All points coincide; returning here also keeps the division below away from zero.
    if (farthest <= tolerance)
        return true;
    // With a unit direction, the cross product below is a point's distance from the line. For a
    // line from (0, 0) to (3, 4) the direction is (0.6, 0.8), and the point (1, 1) lies |0.8 -
    // 0.6| = 0.2 away, so that subpath counts as enclosing something.
    const double dx = (far.x - first.x) / farthest, dy = (far.y - first.y) / farthest;
    return std::all_of(points.begin(), points.end(), [&](const GkPoint &p) {
        return std::abs((p.x - first.x) * dy - (p.y - first.y) * dx) <= tolerance;
    });
}

// The path without the subpaths that enclose nothing (the same path when it
// has none); null when nothing is left.
GkPathPtr withoutEmptySubpaths(GkPathPtr path)
{
    const std::vector<GkPathPtr> parts = subpaths(path.get());
    const auto empty = [](const GkPathPtr &part) { return enclosesNothing(part.get()); };
    // The test also holds for an empty list, hence the separate check for a path without any
    // subpaths.
    if (std::none_of(parts.begin(), parts.end(), empty))
        return parts.empty() ? GkPathPtr() : path;
    Platform::GkMutablePathPtr kept;
    for (const GkPathPtr &part : parts)
        if (!empty(part))
            GkPathAddPath(kept.get(), nullptr, part.get());
    return GkPathIsEmpty(kept.get()) ? GkPathPtr() : kept.snapshot();
}

// Walks the layers from bottom to top, so that erasing and clearing act on the layers already
// collected and leave later ones alone. Colours are resolved for the light appearance, as the
// bitmap road does too.
VectorContent vectorContent(const SymbolRenderingInfo &info, const GkAffineTransform &document)
{
    VectorContent content;
    const GkPathRef symbolPath = info.symbolPath.path().get();
    if (GkPathPtr whole = transformed(symbolPath, document))
        content.outlineBox = GkPathGetBoundingBox(whole.get());
    // An empty outline has a null box; zeros give the SVG gradients plain coordinates instead.
    if (GkRectIsNull(content.outlineBox))
        content.outlineBox = GkRect{{0, 0}, {0, 0}};
    const auto byIndex = subpathsByIndex(symbolPath);
    const std::vector<GkPathPtr> subpathList = subpaths(symbolPath);
    const GkRect symbolBox = GkPathGetBoundingBox(symbolPath);
    // Advances only when a gradient is made, so identifiers stay unique within the document even
    // if some of those layers are dropped at the end.
    int counter = 1;

    for (const auto &layer : info.constructedLayerSet().layers) {
        GkPathPtr layerPath = layer.shape.resolvePath(byIndex);
        if (!layerPath)
            continue;
        GkPathPtr path = transformed(layerPath.get(), document);
        if (!path)
            continue;
        const auto &mode = layer.info.drawMode;
        if (auto amount = mode.eraseAmount()) {
            if (isFullErase(*amount)) {
                subtractFromAll(content.paths, path.get());
            } else {
                // A partial erase can't be made by cutting, so it is imitated by painting the
                // background colour over what lies below, with its opacity scaled by the amount:
                // an opaque background and an amount of 0.4 give a fill of alpha 0.4.
                GkColor background = info.backgroundColor.gkColor(SystemAppearance::Mode::light);
                background.alpha *= *amount;
                content.paths.push_back({background, path});
            }
            continue;
        }
        // The cut must come before this layer's own fill is added, or the layer would erase
        // itself.
        if (layer.info.clearBehind)
            subtractFromAll(content.paths, path.get());
        // Erasing modes have left the loop above; this relies on the remaining modes having a fill
        // colour.
        const GkColor color = mode.fillColor()->gkColor(SystemAppearance::Mode::light);
        if (info.showGradients && !layer.info.gradientInfo.optOut) {
            std::vector<GkColor> colors = AutomaticGradient::gradientColorForColor(color);
            // The SVG writer converts the first two colours again and reads the results unchecked,
            // so this test must stay. A layer that fails it falls through to a flat fill.
            if (colors.size() >= 2 && colors[0].convertedToSRGB() && colors[1].convertedToSRGB()) {
                Gradient gradient;
                gradient.identifier = "gradient" + std::to_string(counter++);
                gradient.colors = colors;
                // The gradient spans the whole symbol unless the layer is made of chosen subpaths
                // and asks to be aligned to itself. Both boxes are in the symbol's coordinates, so
                // the end points go through the document transform afterwards.
                GkRect rect = symbolBox;
                if (const SubpathIndexSet *indices = layer.shape.subpathIndicesIfAny();
                    indices && layer.info.gradientInfo.alignToLayer)
                    rect = GkPathGetBoundingBox(layer.shape.resolvePath(subpathList)->get());
                auto [start, end] = SymbolDrawing::gradientEndPoints(rect, layer.info.gradientInfo.angle);
                gradient.start = GkPointApplyAffineTransform(start, document);
                gradient.end = GkPointApplyAffineTransform(end, document);
                content.paths.push_back({std::move(gradient), path});
                continue;
            }
        }
        content.paths.push_back({color, path});
    }
    // What encloses nothing is left out, and a layer left with nothing: the
    // outputs hold no empty geometry.
    std::erase_if(content.paths, [](ColorPath &colorPath) {
        // This has to wait until every layer is handled, since any later layer may still cut a
        // path down to nothing.
        colorPath.path = withoutEmptySubpaths(std::move(colorPath.path));
        return !colorPath.path;
    });
    return content;
}

// --- SVG text.

void appendNumber(std::string &out, double value)
{
    // SVG has no notation for infinity or NaN, so such a value is written as 0.
    if (!std::isfinite(value))
        value = 0;
    if (value == 0)
        value = 0; // no "-0"
    char buffer[32];
    // The conversion ignores the locale, so the decimal separator is a point everywhere, as SVG
    // requires.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find('.') != std::string::npos) {
        // Trims 12.340 to 12.34 and 5.000 to 5. The search for a point above keeps the zeros of
        // whole numbers from being stripped.
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // Small negative values round to this: -0.0004 is written as -0.000 and trimmed to -0.
    if (text == "-0")
        text = "0";
    out += text;
}

std::string number(double value)
{
    std::string out;
    appendNumber(out, value);
    return out;
}

// Writes absolute commands only. A move to (1, 2.5) and a line to (3, 4) become "M 1 2.5 L 3 4".
// Curve elements hold their control points first and the end point last, the order SVG expects, so
// they are copied as they come.
std::string pathData(GkPathRef path)
{
    std::string d;
    auto point = [&](GkPoint p) {
        d += ' ';
        appendNumber(d, p.x);
        d += ' ';
        appendNumber(d, p.y);
    };
    Platform::forEachElement(path, [&](const GkPathElement &e) {
        if (!d.empty())
            d += ' ';
        switch (e.type) {
        case kGkPathElementMoveToPoint: d += 'M'; point(e.points[0]); break;
        case kGkPathElementAddLineToPoint: d += 'L'; point(e.points[0]); break;
        case kGkPathElementAddQuadCurveToPoint: d += 'Q'; point(e.points[0]); point(e.points[1]); break;
        case kGkPathElementAddCurveToPoint:
            d += 'C';
            point(e.points[0]);
            point(e.points[1]);
            point(e.points[2]);
            break;
        default: d += 'Z'; break;
        }
    });
    return d;
}

// Clamping keeps components outside the sRGB range from overflowing the two hex digits; 0.5 gives
// 127.5, rounded to 128.
int channel(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Alpha isn't part of the result; svgDocument writes it as a separate opacity attribute.
std::string hexColor(const GkColor &srgb)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (double component : srgb.components) {
        const int v = channel(component);
        // The high four bits come first, then the low four: 128 is written as 80.
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::optional<QByteArray> svgDocument(const SymbolImageMetrics &m, const SymbolRenderingInfo &info)
{
    const GkRect box = m.fullBox;
    const double width = box.size.width, height = box.size.height;
    // Moves the full box to the origin, as canvasTransform does for the other outputs: in the
    // example of imageMetrics, by -1 across and 7 + 10 = 17 down. The size is left unrounded here.
    const GkAffineTransform document = GkAffineTransformConcat(
        GkAffineTransformMakeTranslation(-box.origin.x, m.verticalCenterAboveBaseline + height / 2), info.transform);
    const VectorContent content = vectorContent(info, document);
    const double minY = content.outlineBox.origin.y, maxY = minY + content.outlineBox.size.height;

    // Gathered apart from the shapes, so that the definitions can be written ahead of the paths
    // that refer to them.
    std::string defs;
    std::string shapes;
    for (const ColorPath &colorPath : content.paths) {
        const std::string d = pathData(colorPath.path.get());
        if (const auto *gradient = std::get_if<Gradient>(&colorPath.paint)) {
            // Equal x values make the gradient vertical, so the number chosen for them doesn't
            // affect the colours. User space units tie the y values to the same coordinates as the
            // path data.
            defs += "<linearGradient id=\"" + gradient->identifier + "\" x1=\"5\" y1=\"" + number(minY) +
                    "\" x2=\"5\" y2=\"" + number(maxY) + "\" gradientUnits=\"userSpaceOnUse\">";
            for (std::size_t i = 0; i < 2; ++i) {
                const GkColor &stop = gradient->colors[i];
                auto srgb = stop.convertedToSRGB();
                defs += "<stop offset=\"" + std::string(i == 0 ? "0" : "1") + "\" stop-color=\"" + hexColor(*srgb) + "\"";
                if (stop.alpha < 1)
                    defs += " stop-opacity=\"" + number(std::max(stop.alpha, 0.0)) + "\"";
                defs += "/>";
            }
            defs += "</linearGradient>";
            shapes += "<path d=\"" + d + "\" fill=\"url(#" + gradient->identifier + ")\"/>";
        } else {
            const GkColor &color = std::get<GkColor>(colorPath.paint);
            // Converted as opaque because the alpha is written separately below. A colour that
            // can't be expressed in sRGB leaves its path out of the document.
            auto srgb = color.withAlpha(1).convertedToSRGB();
            if (!srgb)
                continue;
            shapes += "<path d=\"" + d + "\" fill=\"" + hexColor(*srgb) + "\"";
            if (color.alpha < 1)
                shapes += " fill-opacity=\"" + number(std::max(color.alpha, 0.0)) + "\"";
            shapes += "/>";
        }
    }

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">";
    if (!defs.empty())
        svg += "<defs>" + defs + "</defs>";
    // The invisible rectangle gives the group the extent of the whole canvas, even where the
    // shapes don't reach its edges.
    svg += "<g><rect x=\"0\" y=\"0\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" opacity=\"0\"/>" + shapes + "</g></svg>\n";
    return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
}

} // namespace

std::optional<Platform::RasterImage> SymbolImages::makeRasterImage(const RenderableSymbol &symbol,
                                                                   const SymbolRenderer &renderer,
                                                                   const SymbolRenderingMetrics &metrics, double scale)
{
    if (!usableScale(scale))
        return std::nullopt;
    auto m = imageMetrics(symbol, metrics);
    if (!m)
        return std::nullopt;
    const GkSize canvas = canvasSize(*m);
    // Rounded up a second time, as the scale can bring fractions back: 19 points at scale 1.5 are
    // 28.5, so 29 pixels.
    const GkSize pixels{std::ceil(canvas.width * scale), std::ceil(canvas.height * scale)};
    if (!usableSize(pixels))
        return std::nullopt;
    // Nothing to draw is a failure, not a blank image.
    std::optional<SymbolRenderingInfo> info = renderer.render(symbol, metrics);
    if (!info)
        return std::nullopt;

    // The casts rely on the size check above, which has bounded both sides.
    Platform::RasterImage image(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    if (image.isNull())
        return std::nullopt;
    // Must be set before the info is moved into the drawing below. It places the symbol in points;
    // the scale is applied separately when rendering.
    info->transform = canvasTransform(*info, *m);
    GraphicsContextRenderableSymbol(std::move(*info), SystemAppearance::Mode::light)
        .render(image, GkAffineTransformMakeScale(scale, scale));
    return image;
}

std::optional<QByteArray> SymbolImages::makePNGData(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                                    const SymbolRenderingMetrics &metrics, double scale)
{
    const std::optional<Platform::RasterImage> image = makeRasterImage(symbol, renderer, metrics, scale);
    return image ? pngData(*image) : std::nullopt;
}

std::optional<QByteArray> SymbolImages::pngData(const Platform::RasterImage &image)
{
    const std::optional<std::string> data = Platform::Png::encode(image);
    if (!data)
        return std::nullopt;
    // The explicit length matters, as PNG data contains zero bytes. The array holds its own copy,
    // so it outlives the local string.
    return QByteArray(data->data(), static_cast<qsizetype>(data->size()));
}

std::optional<SymbolImages::PDFPage> SymbolImages::pdfPage(const RenderableSymbol &symbol,
                                                           const SymbolRenderer &renderer,
                                                           const SymbolRenderingMetrics &metrics, double scale)
{
    if (!usableScale(scale))
        return std::nullopt;
    auto m = imageMetrics(symbol, metrics);
    if (!m)
        return std::nullopt;
    const GkSize canvas = canvasSize(*m);
    // The page isn't rounded to whole units, and the side limit applies to the scaled size.
    const GkSize page{canvas.width * scale, canvas.height * scale};
    if (!usableSize(page))
        return std::nullopt;
    std::optional<SymbolRenderingInfo> info = renderer.render(symbol, metrics);
    if (!info)
        return std::nullopt;
    // The paths stay in unscaled canvas coordinates. The scale shows only in the page size, so
    // whoever writes the page has to map the canvas onto it.
    return PDFPage{vectorContent(*info, canvasTransform(*info, *m)).paths, canvas, page};
}

// Takes no scale: the document is measured in points, and a viewer can enlarge it without loss.
std::optional<QByteArray> SymbolImages::makeSVGData(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                                    const SymbolRenderingMetrics &metrics)
{
    auto m = imageMetrics(symbol, metrics);
    if (!m)
        return std::nullopt;
    std::optional<SymbolRenderingInfo> info = renderer.render(symbol, metrics);
    if (!info)
        return std::nullopt;
    return svgDocument(*m, *info);
}

} // namespace TessaryShared
