#include "Tessary/browser/GridCellImages.h"

#include "Tessary/symbols/SystemSymbol.h"
#include "TessaryShared/drawing/SymbolDrawing.h"

#include <QPainter>

#include <cmath>
#include <functional>

namespace Tessary {

std::size_t qHash(const GridCellImages::Key &key, std::size_t seed) noexcept
{
    std::size_t hash = std::hash<SymbolKey>()(key.symbol) ^ seed;
    auto mix = [&hash](std::size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(key.rendererID);
    mix(static_cast<std::size_t>(key.weight));
    mix(static_cast<std::size_t>(key.appearance));
    mix(std::hash<double>()(key.pixelRatio));
    return hash;
}

namespace {

// A system symbol's outlines read afresh from its font, so that they go with
// the cell's picture instead of staying with the symbol; other symbols' own.
TessaryShared::SymbolOutlines cellOutlines(const TskSymbol &symbol)
{
    if (const auto *system = dynamic_cast<const SystemSymbol *>(&symbol)) {
        try {
            return TessaryShared::outlines(system->symbolFontReader(), system->drawnPUA());
        } catch (const std::exception &) {
            // The symbol's own outlines say why, once.
        }
    }
    return symbol.outlines();
}

} // namespace

GridCellImages::GridCellImages(std::size_t maximumBytes) : cache_(static_cast<qsizetype>(maximumBytes)) {}

const QImage &GridCellImages::image(const Key &key, const TskSymbol &symbol,
                                    const TessaryShared::AnySymbolRenderer &renderer,
                                    const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size)
{
    if (const QImage *cached = cache_.object(key))
        return *cached;
    ++drawn_;
    const QSize pixels(static_cast<int>(std::ceil(size.width() * key.pixelRatio)),
                       static_cast<int>(std::ceil(size.height() * key.pixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.pixelRatio);
    image.fill(Qt::transparent);
    // A cell is a still picture: it is drawn without the symbol's draw cache,
    // whose stores for animation would otherwise stay with every symbol ever
    // scrolled past. A symbol without an annotation is drawn whole, as one layer.
    const TessaryShared::RenderableSymbolSnapshot snapshot(
        cellOutlines(symbol), symbol.renderingAnnotation().value_or(UnifiedSymbolAnnotation()),
        symbol.defaultRenderingMode(), nullptr);
    if (const auto info = renderer.render(snapshot, metrics)) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        TessaryShared::GraphicsContextRenderableSymbol(*info, key.appearance).render(painter);
    }
    const auto cost = static_cast<qsizetype>(image.sizeInBytes());
    if (!cache_.insert(key, new QImage(image), cost)) {
        // Larger than the whole cache: only the last such image is kept.
        uncached_ = std::move(image);
        return uncached_;
    }
    return *cache_.object(key);
}

} // namespace Tessary
