#include "tessary/ImageExport.h"

#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "platform/raster/Png.h"

#include <algorithm>

namespace tessary {

namespace {

// What an image is drawn from. A symbol without an annotation is drawn whole,
// as one layer, as the application's grid shows it.
TessaryShared::RenderableSymbolSnapshot imageSnapshot(const TessaryShared::FontSymbol &symbol)
{
    return TessaryShared::RenderableSymbolSnapshot(symbol.symbolOutlines,
                                                   symbol.annotation.value_or(TessaryShared::UnifiedSymbolAnnotation()),
                                                   symbol.defaultRenderingMode(), symbol.drawCache);
}

} // namespace

std::optional<double> drawingExtent(const TessaryShared::FontSymbol &symbol, const ImageRequest &request)
{
    using namespace TessaryShared;
    // Measured at the standard size and scaled: the outline grows with the
    // point size, and a vanishing size could leave nothing to measure.
    constexpr double standardSize = 100;
    const auto metrics = SymbolImages::imageMetrics(
        imageSnapshot(symbol), SymbolRenderingMetrics(request.weight, standardSize, request.scale));
    if (!metrics)
        return std::nullopt;
    const double side = std::max(metrics->fullBox.size.width, metrics->fullBox.size.height);
    return side * (request.pointSize / standardSize) * request.imageScale;
}

std::string makeImageData(ImageFormat format, const TessaryShared::FontSymbol &symbol, const ImageRequest &request)
{
    using namespace TessaryShared;
    RenderingModel model;
    model.mode = request.mode;
    model.primaryColor = UserColor(request.color, 1.0, std::nullopt, ColorName::defaultSymbolBackground);
    const RenderableSymbolSnapshot snapshot = imageSnapshot(symbol);

    if (format == ImageFormat::png) {
        const std::optional<Platform::RasterImage> image =
            SymbolImages::makeRasterImage(snapshot, model, request.metrics(), request.imageScale);
        // The resolution the file states is the tool's own: 96 dots per inch.
        std::optional<std::string> data = image ? Platform::Png::encode(*image) : std::nullopt;
        if (!data)
            throw ImageExportError("PNG rasterization returned no data");
        return std::move(*data);
    }
    const std::optional<SymbolImages::PDFPage> page =
        SymbolImages::pdfPage(snapshot, model, request.metrics(), request.imageScale);
    const std::optional<QByteArray> data = page ? writePDF(*page) : std::nullopt;
    if (!data)
        throw ImageExportError("PDF rasterization returned no data");
    return std::string(data->constData(), size_t(data->size()));
}

} // namespace tessary
