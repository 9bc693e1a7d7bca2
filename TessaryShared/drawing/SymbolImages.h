// Image data of a rendered symbol: PNG (a bitmap at a pixel scale), a
// one-page PDF and an SVG document. All three place the symbol in the same
// frame, a box centred on the middle of the metrics rectangle and just large
// enough for the outline. Erasers and clear-behind layers become path
// subtraction in the vector outputs, which have no destination-out.
#pragma once

#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "platform/raster/RasterImage.h"

#include <QByteArray>

#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class QImage;

namespace TessaryShared {

// The frame of a symbol's images, in points of a y-up frame (the outline
// mirrored, baseline at 0, cap line at +capHeight).
struct SymbolImageMetrics {
    GkRect boundingBox{};
    double verticalCenterAboveBaseline = 0;
    double maxDistance = 0;
    GkRect fullBox{};
    double advance = 0;
    double capHeight = 0;
};

namespace SymbolImages {
// None when the symbol has no outline at the metrics or the outline is empty.
std::optional<SymbolImageMetrics> imageMetrics(const RenderableSymbol &symbol, const SymbolRenderingMetrics &metrics);

// The symbol drawn on a transparent bitmap of ceil(fullBox) × scale pixels.
// None without an outline, without rendering information, or for a scale
// that is not a positive finite number or gives an image too large to make.
std::optional<Platform::RasterImage> makeRasterImage(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                                     const SymbolRenderingMetrics &metrics, double scale);
// The same as the window toolkit's image.
std::optional<QImage> makeImage(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                const SymbolRenderingMetrics &metrics, double scale);
// An image encoded as PNG (96 dots per inch); none when it cannot be.
std::optional<QByteArray> pngData(const Platform::RasterImage &image);
// That bitmap encoded as PNG.
std::optional<QByteArray> makePNGData(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                      const SymbolRenderingMetrics &metrics, double scale);

// What the vector outputs draw: filled paths, each with a colour or a
// linear gradient of every stop (alpha kept) in the layer's own direction.
struct VectorGradient {
    std::string identifier;
    std::vector<GkColor> colors;
    GkPoint start{}, end{};
};
struct VectorFill {
    std::variant<GkColor, VectorGradient> paint;
    Platform::GkPathPtr path;
};
// A PDF page: the fills in the canvas's coordinates (points, y down), the
// canvas and the page (the canvas times the scale) in points.
struct PDFPage {
    std::vector<VectorFill> fills;
    GkSize canvas{};
    GkSize page{};
};
// One page of ceil(fullBox) × scale points; the drawing keeps its size in
// points and sits in the page's lower left corner. Vector paths only.
std::optional<PDFPage> pdfPage(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                               const SymbolRenderingMetrics &metrics, double scale);
// The page written by the window toolkit's PDF writer.
std::optional<QByteArray> pdfData(const PDFPage &page);
std::optional<QByteArray> makePDFData(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                      const SymbolRenderingMetrics &metrics, double scale);
// An SVG document of fullBox's size: one group holding an invisible
// rectangle, then one filled path per visible layer part; linear gradients
// in the definitions.
std::optional<QByteArray> makeSVGData(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                      const SymbolRenderingMetrics &metrics);

// Largest side, in pixels or points, of an image these functions make.
inline constexpr double maximumImageSide = 16384;
} // namespace SymbolImages

// One renderable symbol drawn by a renderer at metrics, as image data. Each
// call renders afresh.
template <class Symbol>
    requires std::derived_from<Symbol, RenderableSymbol>
class SymbolImage {
public:
    SymbolImage(Symbol symbol, const SymbolRenderer &renderer, SymbolRenderingMetrics metrics)
        : renderer(renderer.eraseToAnySymbolRenderer()), metrics(metrics), symbol_(std::move(symbol))
    {
    }

    const Symbol &symbol() const { return symbol_; }

    std::optional<QByteArray> makePNGData(double scale) const
    {
        return SymbolImages::makePNGData(symbol_, renderer, metrics, scale);
    }
    std::optional<QByteArray> makePDFData(double scale) const
    {
        return SymbolImages::makePDFData(symbol_, renderer, metrics, scale);
    }
    std::optional<QByteArray> makeSVGData() const { return SymbolImages::makeSVGData(symbol_, renderer, metrics); }

    AnySymbolRenderer renderer;
    SymbolRenderingMetrics metrics;

private:
    Symbol symbol_;
};

} // namespace TessaryShared
