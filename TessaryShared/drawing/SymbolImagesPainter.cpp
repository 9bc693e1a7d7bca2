// The images of a rendered symbol that the window toolkit makes: its image
// type, and PDF pages through its PDF writer.
#include "TessaryShared/drawing/SymbolImages.h"

#include "TessaryShared/drawing/RasterImages.h"
#include "platform/geometry/QtPath.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace TessaryShared {

std::optional<QImage> SymbolImages::makeImage(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                              const SymbolRenderingMetrics &metrics, double scale)
{
    const std::optional<Platform::RasterImage> image = makeRasterImage(symbol, renderer, metrics, scale);
    if (!image)
        return std::nullopt;
    // A copy of its own: the toolkit's image may be kept and painted on.
    return RasterImages::wrapped(*image).copy();
}

std::optional<QByteArray> SymbolImages::pdfData(const PDFPage &content)
{
    // The page is the canvas times the scale, so a 20 by 30 point canvas at scale 2 gets a 40 by
    // 60 page; the translation below then moves the drawing down by 30 and leaves the extra width
    // at its right.
    const QSizeF canvas(content.canvas.width, content.canvas.height);
    const QSizeF page(content.page.width, content.page.height);
    QByteArray data;
    {
        // Leaving this scope destroys the painter, the writer and the buffer in that order, before
        // data is checked and returned, since each writes through the next.
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::WriteOnly))
            return std::nullopt;
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one unit per point
        // ExactMatch keeps a size close to a standard one, such as A4, from being snapped to it,
        // and zero margins put the painter's origin at the page corner. Resolution and layout are
        // set before begin so that the first page already has them.
        writer.setPageLayout(QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        painter.setRenderHint(QPainter::Antialiasing);
        // The canvas keeps its size in points, at the page's lower left.
        painter.translate(0, page.height() - canvas.height());
        for (const VectorFill &fill : content.fills) {
            const QPainterPath path = Platform::toQPainterPath(fill.path.get());
            if (const auto *gradient = std::get_if<VectorGradient>(&fill.paint)) {
                // Start and end are in the same canvas coordinates as the path, so the translation
                // moves both together.
                QLinearGradient linear(QPointF(gradient->start.x, gradient->start.y),
                                       QPointF(gradient->end.x, gradient->end.y));
                const auto count = gradient->colors.size();
                // Stops are spread evenly by index: three colours land at 0, 0.5 and 1.
                for (std::size_t i = 0; i < count; ++i)
                    linear.setColorAt(static_cast<double>(i) / static_cast<double>(count - 1),
                                      gradient->colors[i].qColor());
                painter.fillPath(path, QBrush(linear));
            } else {
                painter.fillPath(path, std::get<GkColor>(fill.paint).qColor());
            }
        }
        // Ending the painter finishes the document, so after a failure here data may hold an
        // incomplete file.
        if (!painter.end())
            return std::nullopt;
    }
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

std::optional<QByteArray> SymbolImages::makePDFData(const RenderableSymbol &symbol, const SymbolRenderer &renderer,
                                                    const SymbolRenderingMetrics &metrics, double scale)
{
    const std::optional<PDFPage> page = pdfPage(symbol, renderer, metrics, scale);
    return page ? pdfData(*page) : std::nullopt;
}

} // namespace TessaryShared
