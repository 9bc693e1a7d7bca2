// The drawn symbols of the grid's cells, kept for redrawing and scrolling
// back: one image per symbol key, renderer, weight, appearance and pixel
// ratio, at most a fixed number of bytes in all (least recently used first
// out). Only cells that are painted are ever drawn.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/rendering/SystemColors.h"

#include <QCache>
#include <QImage>
#include <QSizeF>

#include <cstddef>
#include <cstdint>

namespace Tessary {

class GridCellImages {
public:
    struct Key {
        SymbolKey symbol;
        std::uint64_t rendererID = 0;
        TessaryShared::HaldenWeight weight = TessaryShared::HaldenWeight::regular;
        TessaryShared::SystemAppearance::Mode appearance = TessaryShared::SystemAppearance::Mode::light;
        double pixelRatio = 1;
        friend bool operator==(const Key &, const Key &) = default;
    };

    explicit GridCellImages(std::size_t maximumBytes = 64u << 20);

    // The symbol drawn by the renderer at the metrics into an image of the
    // size (points) at the pixel ratio (a symbol without annotation as one
    // layer); a transparent image when the renderer gives nothing.
    const QImage &image(const Key &key, const TskSymbol &symbol, const TessaryShared::AnySymbolRenderer &renderer,
                        const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size);

    void clear() { cache_.clear(); }
    std::size_t count() const { return static_cast<std::size_t>(cache_.count()); }
    std::size_t bytes() const { return static_cast<std::size_t>(cache_.totalCost()); }
    std::size_t maximumBytes() const { return static_cast<std::size_t>(cache_.maxCost()); }
    // How many images were drawn, not found in the cache.
    std::size_t drawnCount() const { return drawn_; }

private:
    QCache<Key, QImage> cache_;
    QImage uncached_;
    std::size_t drawn_ = 0;
};

std::size_t qHash(const GridCellImages::Key &key, std::size_t seed = 0) noexcept;

} // namespace Tessary
