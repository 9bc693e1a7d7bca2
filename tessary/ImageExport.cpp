#include "tessary/ImageExport.h"

#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/drawing/SymbolImages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

namespace tessary {

namespace {

// 96 dots per inch.
constexpr int pngDotsPerMeter = 3780;

// Where the toolkit looks for its plugins, as it was before any were turned off.
const QStringList &toolkitLibraryPaths()
{
    static const QStringList paths = QCoreApplication::libraryPaths();
    return paths;
}

// PNG and PDF are written by the toolkit itself: no plugin is to be looked
// for (loading every image-format plugin would take longer than drawing the
// symbol).
void withoutPlugins()
{
    toolkitLibraryPaths();
    QCoreApplication::setLibraryPaths({});
}

// Painting needs the window toolkit's application object. The tool never
// shows a window, so without a choice of its own it needs no display either.
void ensureGuiApplication()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tessary";
    static char *argv[] = {name, nullptr};
    // The platform plugin is still found after a PNG turned plugins off.
    QCoreApplication::setLibraryPaths(toolkitLibraryPaths());
    static QGuiApplication application(argc, argv);
    withoutPlugins();
}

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
    // A PNG is painted into an image in memory, which needs no platform (its
    // colours are then those of the offscreen one); the PDF writer asks the
    // platform for its fonts and page metrics, and a platform the user chose
    // is the one asked.
    if (format != ImageFormat::png || qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        ensureGuiApplication();
    else
        withoutPlugins();

    RenderingModel model;
    model.mode = request.mode;
    model.primaryColor = UserColor(request.color, 1.0, std::nullopt, ColorName::defaultSymbolBackground);
    const RenderableSymbolSnapshot snapshot = imageSnapshot(symbol);

    std::optional<QByteArray> data;
    if (format == ImageFormat::png) {
        std::optional<QImage> image = SymbolImages::makeImage(snapshot, model, request.metrics(), request.imageScale);
        if (image) {
            // The resolution the file states is the tool's own, whatever the
            // platform (none is loaded for a PNG) would say.
            image->setDotsPerMeterX(pngDotsPerMeter);
            image->setDotsPerMeterY(pngDotsPerMeter);
            data = SymbolImages::pngData(*image);
        }
    } else {
        data = SymbolImages::makePDFData(snapshot, model, request.metrics(), request.imageScale);
    }
    if (!data)
        throw ImageExportError(format == ImageFormat::png ? "PNG rasterization returned no data"
                                                          : "PDF rasterization returned no data");
    return std::string(data->constData(), size_t(data->size()));
}

} // namespace tessary
