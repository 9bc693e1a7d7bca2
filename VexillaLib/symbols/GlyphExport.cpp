/*
 * Turns a glyph into coloured layers and writes these as an SVG or a one-page PDF. Both writers
 * call renderLayers, which resolves each layer of the tree for the chosen mode, moves the outline
 * so that the top left corner of the glyph's bounds is the origin, and lets clearing layers cut
 * into those before them. If no layer results, the writers fall back to the whole glyph path
 * without a colour. The two differ in the y axis: SVG output is flipped, while the PDF page is
 * placed to suit the unflipped outlines.
 */
#include "VexillaLib/symbols/Glyph.h"

#include "VexillaLib/layers/Colors.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/symbols/OnePagePdf.h"

#include "platform/geometry/PathOps.h"
#include "platform/svg/SvgDocument.h"

#include <cstdio>

namespace VexillaLib {

namespace {

std::string rgbText(int r, int g, int b)
{
    // Eight characters hold "#", six digits and the terminating zero. The masks keep each part at
    // two digits, so 300 is written as 2C instead of pushing the last digits out.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

bool isHexColor(const std::string &text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

struct LayerPaint {
    std::string color;
    int opacity = 100;
    bool clearBehind = false;
};

// The colour, opacity and clear-behind flag of a layer in a mode; none when
// the layer has no info for the mode.
std::optional<LayerPaint> paintOf(const LayerTree::Layer &layer, SVGRenderingMode mode)
{
    LayerPaint paint;
    switch (mode) {
    case SVGRenderingMode::multicolor: {
        if (!layer.multicolor)
            return std::nullopt;
        const ColorName &c = layer.multicolor->color;
        if (const RGBValue *rgb = c.hexColor())
            paint.color = rgbText(rgb->r(), rgb->g(), rgb->b());
        else if (c.customValue())
            paint.color = "#000000";
        else
            paint.color = c.hexValue();
        paint.opacity = layer.multicolor->opacity;
        paint.clearBehind = layer.multicolor->clearBehind;
        break;
    }
    case SVGRenderingMode::hierarchical:
        if (!layer.hierarchical)
            return std::nullopt;
        paint.color = HierarchicalGroups::hexValue(layer.hierarchical->level);
        paint.opacity = layer.hierarchical->opacity;
        paint.clearBehind = layer.hierarchical->clearBehind;
        break;
    case SVGRenderingMode::monochrome:
        if (!layer.monochrome)
            return std::nullopt;
        paint.color = "#000000";
        // A subtracting layer gets opacity 0 and the clear-behind flag together: it cuts its shape
        // out of the layers before it and is not drawn itself.
        paint.opacity = layer.monochrome->action == FillAction::subtract ? 0 : 100;
        paint.clearBehind = layer.monochrome->_clearBehind || layer.monochrome->action == FillAction::subtract;
        break;
    }
    // A colour without hex digits (a knockout name has none) paints black
    // rather than reaching the colour parser of the writers.
    if (!isHexColor(paint.color))
        paint.color = "#000000";
    return paint;
}

Glyph::Bounds boundsOrOrigin(const std::optional<Glyph::Bounds> &b) { return b.value_or(Glyph::Bounds{}); }

// Glyph outlines have y pointing up and SVG has it pointing down, so the SVG writer mirrors each
// path just before making its node.
const GkAffineTransform flipY = GkAffineTransformMakeScale(1, -1);

} // namespace

std::vector<Glyph::_Layer> Glyph::renderLayers(const LayerTree *tree, SVGRenderingMode mode) const
{
    std::vector<_Layer> result;
    if (!tree)
        return result;
    const Bounds b = boundsOrOrigin(bounds());
    for (const LayerTree::Layer &layer : tree->flatLayers()) {
        const std::optional<LayerPaint> paint = paintOf(layer, mode);
        // A layer without info for the mode neither paints nor clears.
        if (!paint)
            continue;
        Path outline = layer.resolvedPath(contours_).value_or(Path());
        // With bounds of x 10 to 110 and y -20 to 80, the corner (10, 80) moves to (0, 0) and
        // (110, -20) to (100, -100). The outline thus lies between y = -height and 0, which both
        // writers rely on.
        outline = translatedPath(Path::copying(outline.path(), {}), -b.minX, -b.maxY);
        if (paint->clearBehind) {
            // Clearing changes only the layers collected so far, so the order of flatLayers
            // matters: a layer that comes later is not cut.
            for (_Layer &earlier : result) {
                const Platform::GkPathPtr rest = Platform::subtracting(earlier.path.path(), outline.path());
                earlier.path = Path::copying(rest.get(), {});
            }
        }
        // This test comes after the clearing, so that an invisible layer still cuts. Opacity is
        // used only as zero or not zero here; a layer of 50 is kept just like one of 100.
        if (paint->opacity != 0)
            result.push_back({std::move(outline), paint->color});
    }
    return result;
}

std::string Glyph::asSVG(const LayerTree *tree, SVGRenderingMode mode) const
{
    const Bounds b = boundsOrOrigin(bounds());
    const std::unique_ptr<Platform::SvgDocument> document = Platform::SvgDocument::create({b.width(), b.height()});
    const std::vector<_Layer> layers = renderLayers(tree, mode);
    // A node cannot be made for a path with points that are not finite; such
    // a layer is left out rather than stopping the process.
    if (!layers.empty()) {
        for (const _Layer &layer : layers) {
            const Platform::GkPathPtr flipped =
                Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(layer.path.path(), &flipY));
            std::unique_ptr<Platform::SvgNode> node = Platform::SvgNode::makePath(flipped.get());
            if (!node)
                continue;
            node->setAttribute("style", "fill: " + layer.color);
            document->root()->appendChild(std::move(node));
        }
    } else {
        const Path moved = translatedPath(path_, -b.minX, -b.maxY);
        const Platform::GkPathPtr flipped =
            Platform::GkPathPtr::adopt(GkPathCreateCopyByTransformingPath(moved.path(), &flipY));
        if (std::unique_ptr<Platform::SvgNode> node = Platform::SvgNode::makePath(flipped.get())) {
            // Keyframes are written only for the whole path; renderLayers copies its outlines
            // without them.
            if (std::optional<std::string> keyframes = path_.clipStrokeKeyframes().attributeString())
                node->setAttribute("data-clipstroke-keyframes", *keyframes);
            document->root()->appendChild(std::move(node));
        }
    }
    return document->write();
}

std::string Glyph::asPDF(const LayerTree *tree, SVGRenderingMode mode) const
{
    const Bounds b = boundsOrOrigin(bounds());
    // The page box starts at y = -height because the outlines lie below the origin, so no flip is
    // needed.
    OnePagePdf pdf(GkRect{{0, -b.height()}, {b.width(), b.height()}});
    const std::vector<_Layer> layers = renderLayers(tree, mode);
    if (!layers.empty()) {
        for (const _Layer &layer : layers) {
            // Saving and restoring the state for each layer keeps its fill colour from reaching
            // the next one.
            pdf.saveState();
            // Always "#" and six hex digits (see paintOf). PDF wants the colour
            // before the path is begun.
            const unsigned long v = std::stoul(layer.color.substr(1), nullptr, 16);
            // "#FF8000" parses to 0xFF8000, which gives 255 / 255 = 1 for red, 128 / 255 or about
            // 0.502 for green, and 0 for blue.
            pdf.setFillColor(static_cast<double>(v >> 16) / 255, static_cast<double>((v >> 8) & 0xFF) / 255,
                             static_cast<double>(v & 0xFF) / 255);
            pdf.addPath(layer.path.path());
            pdf.fillPath();
            pdf.restoreState();
        }
    } else {
        pdf.saveState();
        pdf.addPath(translatedPath(path_, -b.minX, -b.maxY).path());
        pdf.fillPath();
        pdf.restoreState();
    }
    return pdf.data();
}

} // namespace VexillaLib
