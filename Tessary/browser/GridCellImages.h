// The drawn symbols of the grid's cells, kept for redrawing and scrolling
// back: one image per symbol key, renderer, weight, appearance, pixel ratio
// and revision of the symbol's contents (a custom symbol's edits), at most a number of bytes in all (least recently used first out),
// which a view sets to a screenful or two. A cell drawn in one colour is
// kept as its coverage alone (8-bit alpha) with the colour. Only cells that
// are painted are ever drawn; the cells a paint is about to show that are
// not kept yet may be drawn first all at once, several at a time.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/rendering/SymbolRenderer.h"
#include "TessaryShared/rendering/SystemColors.h"

#include <QCache>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QSizeF>

#include <cstddef>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tessary {

class GridCellImages {
public:
    struct Key {
        SymbolKey symbol;
        std::uint64_t rendererID = 0;
        TessaryShared::HaldenWeight weight = TessaryShared::HaldenWeight::regular;
        TessaryShared::SystemAppearance::Mode appearance = TessaryShared::SystemAppearance::Mode::light;
        double pixelRatio = 1;
        // TskSymbol::contentRevision(): an edited symbol is drawn anew.
        std::uint64_t revision = 0;
        friend bool operator==(const Key &, const Key &) = default;
    };

    static constexpr std::size_t defaultMaximumBytes = 64u << 20;
    explicit GridCellImages(std::size_t maximumBytes = defaultMaximumBytes);

    // The symbol drawn by the renderer at the metrics into an image of the
    // size (points) at the pixel ratio (a symbol without annotation as one
    // layer); a transparent image when the renderer gives nothing. The image
    // is valid until the next call. A drawn custom symbol not drawn before is
    // prepared on a drawing thread while this one waits, as drawAhead() does.
    const QImage &image(const Key &key, const TskSymbol &symbol, const TessaryShared::AnySymbolRenderer &renderer,
                        const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size);

    // A cell a paint is about to show.
    struct Wanted {
        Key key;
        TskSymbolPtr symbol;
    };
    // Draws those of the cells that are not kept yet and keeps them, as
    // image() would one after another, but on several threads at once when
    // there are a few: system symbols, whose outlines and annotation are read
    // safely from any thread, and drawn custom symbols, each prepared on the
    // drawing thread that draws it (its package read, its template parsed;
    // see DrawnSymbol::Preparation), never on this one, which waits (derived
    // ones are left to image()). Returns how many were drawn.
    std::size_t drawAhead(const std::vector<Wanted> &wanted, const TessaryShared::AnySymbolRenderer &renderer,
                          const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size);
    // The most threads drawAhead() draws on, itself included.
    static constexpr unsigned maximumThreads = 4;

    // Keeps what `screenfuls` views of the size (device pixels) hold, drawn
    // in full colour; at least one image.
    void fitScreen(QSize pixels, int screenfuls = 2);
    void setMaximumBytes(std::size_t bytes);

    void clear() { cache_.clear(); }
    std::size_t count() const { return static_cast<std::size_t>(cache_.count()); }
    std::size_t bytes() const { return static_cast<std::size_t>(cache_.totalCost()); }
    std::size_t maximumBytes() const { return static_cast<std::size_t>(cache_.maxCost()); }
    // How many images were drawn, not found in the cache.
    std::size_t drawnCount() const { return drawn_; }

private:
    // A kept image; a single-colour one as its coverage with the colour.
    struct Kept {
        QImage image;
        std::optional<QRgb> colour;
    };
    const QImage &shown(const Kept &kept);
    // What a cell's picture is drawn from, apart from its symbol.
    struct Drawing {
        TessaryShared::SymbolOutlines outlines;
        UnifiedSymbolAnnotation annotation;
        std::optional<TessaryShared::RenderingMode> mode;
    };
    static Drawing drawingOf(const TskSymbol &symbol, const TessaryShared::SymbolRenderingMetrics &metrics);
    // A drawn custom symbol not prepared yet, prepared on a drawing thread.
    static void prepareElsewhere(const TskSymbol &symbol);
    static Kept draw(const Key &key, const Drawing &drawing, const TessaryShared::AnySymbolRenderer &renderer,
                     const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size);
    const Kept &keep(const Key &key, Kept kept);

    QCache<Key, Kept> cache_;
    Kept uncached_;
    QImage expanded_; // the last single-colour image shown, in full colour
    // The colour of the last single-colour image shown at every coverage.
    std::optional<QRgb> shadesColour_;
    std::array<QRgb, 256> shades_{};
    QSize screen_;
    std::size_t drawn_ = 0;
};

std::size_t qHash(const GridCellImages::Key &key, std::size_t seed = 0) noexcept;

} // namespace Tessary
