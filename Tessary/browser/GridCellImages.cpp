#include "Tessary/browser/GridCellImages.h"

#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/SystemSymbol.h"
#include "TessaryShared/drawing/SymbolDrawing.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace Tessary {

std::size_t qHash(const GridCellImages::Key &key, std::size_t seed) noexcept
{
    std::size_t hash = std::hash<SymbolKey>()(key.symbol) ^ seed;
    auto mix = [&hash](std::size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(key.rendererID);
    mix(static_cast<std::size_t>(key.weight));
    mix(static_cast<std::size_t>(key.appearance));
    mix(std::hash<double>()(key.pixelRatio));
    mix(static_cast<std::size_t>(key.revision));
    return hash;
}

namespace {

// A system symbol's outlines read afresh from its font, so that they go with
// the cell's picture instead of staying with the symbol, and only for what
// the renderer reads to draw at the metrics; other symbols' own.
TessaryShared::SymbolOutlines cellOutlines(const TskSymbol &symbol, const TessaryShared::SymbolRenderingMetrics &metrics)
{
    if (const auto *system = dynamic_cast<const SystemSymbol *>(&symbol)) {
        try {
            const TessaryShared::SymbolRenderingMetrics read[] = {metrics, TessaryShared::referenceRenderingMetrics};
            return TessaryShared::outlines(system->symbolFontReader(), system->drawnPUA(), read);
        } catch (const std::exception &) {
            // The symbol's own outlines say why, once.
        }
    }
    return symbol.outlines();
}

// The colour of an image whose every pixel is one colour at some coverage,
// within a step of rounding; none for an image of several colours or none.
std::optional<QRgb> singleColour(const QImage &image)
{
    const int width = image.width();
    const int height = image.height();
    std::optional<QRgb> colour;
    int coverage = 0;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The most opaque pixel tells the colour most exactly.
            if (qAlpha(line[x]) > coverage) {
                coverage = qAlpha(line[x]);
                colour = qUnpremultiply(line[x]) | 0xFF000000u;
            }
        }
    }
    if (!colour)
        return std::nullopt;
    // The colour at every coverage, as the pixels should hold it.
    std::array<QRgb, 256> expected;
    for (int alpha = 0; alpha < 256; ++alpha)
        expected[std::size_t(alpha)] = qPremultiply(qRgba(qRed(*colour), qGreen(*colour), qBlue(*colour), alpha));
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            const QRgb wanted = expected[qAlpha(pixel)];
            if (pixel != wanted && (!near(qRed(pixel), qRed(wanted)) || !near(qGreen(pixel), qGreen(wanted)) ||
                                    !near(qBlue(pixel), qBlue(wanted))))
                return std::nullopt;
        }
    }
    return colour;
}

QImage coverageOf(const QImage &image)
{
    const int width = image.width();
    QImage coverage(image.size(), QImage::Format_Alpha8);
    coverage.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = coverage.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<uchar>(qAlpha(line[x]));
    }
    return coverage;
}

} // namespace

void GridCellImages::fitScreen(QSize pixels, int screenfuls)
{
    if (pixels == screen_)
        return;
    screen_ = pixels;
    setMaximumBytes(static_cast<std::size_t>(std::max(0, pixels.width())) *
                    static_cast<std::size_t>(std::max(0, pixels.height())) * 4 * static_cast<std::size_t>(screenfuls));
}

void GridCellImages::setMaximumBytes(std::size_t bytes) { cache_.setMaxCost(static_cast<qsizetype>(bytes)); }

const QImage &GridCellImages::shown(const Kept &kept)
{
    if (!kept.colour)
        return kept.image;
    // Full colour again, a line at a time: only for the cell being painted.
    if (expanded_.size() != kept.image.size() || !expanded_.isDetached())
        expanded_ = QImage(kept.image.size(), QImage::Format_ARGB32_Premultiplied);
    expanded_.setDevicePixelRatio(kept.image.devicePixelRatio());
    const QRgb colour = *kept.colour;
    if (shadesColour_ != colour) {
        for (int alpha = 0; alpha < 256; ++alpha)
            shades_[std::size_t(alpha)] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        shadesColour_ = colour;
    }
    const int width = kept.image.width();
    for (int y = 0; y < kept.image.height(); ++y) {
        const uchar *coverage = kept.image.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(expanded_.scanLine(y));
        // Most of a cell is empty: blank runs of eight are cleared at once.
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, coverage + x, sizeof eight);
            if (eight == 0)
                std::fill_n(out + x, 8, QRgb(0));
            else
                for (int i = x; i < x + 8; ++i)
                    out[i] = shades_[coverage[i]];
        }
        for (; x < width; ++x)
            out[x] = shades_[coverage[x]];
    }
    return expanded_;
}

GridCellImages::GridCellImages(std::size_t maximumBytes) : cache_(static_cast<qsizetype>(maximumBytes)) {}

GridCellImages::Drawing GridCellImages::drawingOf(const TskSymbol &symbol,
                                                  const TessaryShared::SymbolRenderingMetrics &metrics)
{
    return {cellOutlines(symbol, metrics), symbol.renderingAnnotation().value_or(UnifiedSymbolAnnotation()),
            symbol.defaultRenderingMode()};
}

GridCellImages::Kept GridCellImages::draw(const Key &key, const Drawing &drawing,
                                          const TessaryShared::AnySymbolRenderer &renderer,
                                          const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size)
{
    const QSize pixels(static_cast<int>(std::ceil(size.width() * key.pixelRatio)),
                       static_cast<int>(std::ceil(size.height() * key.pixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.pixelRatio);
    image.fill(Qt::transparent);
    // A cell is a still picture: it is drawn without the symbol's draw cache,
    // whose stores for animation would otherwise stay with every symbol ever
    // scrolled past. A symbol without an annotation is drawn whole, as one layer.
    const TessaryShared::RenderableSymbolSnapshot snapshot(drawing.outlines, drawing.annotation, drawing.mode,
                                                           nullptr);
    if (const auto info = renderer.render(snapshot, metrics)) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        TessaryShared::GraphicsContextRenderableSymbol(*info, key.appearance).render(painter);
    }
    Kept kept;
    kept.colour = singleColour(image);
    kept.image = kept.colour ? coverageOf(image) : std::move(image);
    return kept;
}

const GridCellImages::Kept &GridCellImages::keep(const Key &key, Kept kept)
{
    const auto cost = static_cast<qsizetype>(kept.image.sizeInBytes());
    if (!cache_.insert(key, new Kept(kept), cost)) {
        // Larger than the whole cache: only the last such image is kept.
        uncached_ = std::move(kept);
        return uncached_;
    }
    return *cache_.object(key);
}

const QImage &GridCellImages::image(const Key &key, const TskSymbol &symbol,
                                    const TessaryShared::AnySymbolRenderer &renderer,
                                    const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size)
{
    if (const Kept *cached = cache_.object(key))
        return shown(*cached);
    ++drawn_;
    prepareElsewhere(symbol);
    return shown(keep(key, draw(key, drawingOf(symbol, metrics), renderer, metrics, size)));
}

namespace {

// Runs work(index) for every index in the lists, each once: those of
// `helpersOnly` on up to `helpers` more threads (at least one when there are
// any), those of `anyone` on them and on this thread too; returns when all
// are done.
void inParallel(const std::vector<std::size_t> &helpersOnly, const std::vector<std::size_t> &anyone,
                std::size_t helpers, const std::function<void(std::size_t)> &work)
{
    std::atomic<std::size_t> nextOnly{0}, next{0};
    const auto take = [&](bool helper) {
        if (helper)
            for (std::size_t at; (at = nextOnly.fetch_add(1)) < helpersOnly.size();)
                work(helpersOnly[at]);
        for (std::size_t at; (at = next.fetch_add(1)) < anyone.size();)
            work(anyone[at]);
    };
    if (!helpersOnly.empty())
        helpers = std::max<std::size_t>(helpers, 1);
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(take, true);
    take(false);
}

std::vector<std::size_t> allBelow(std::size_t count)
{
    std::vector<std::size_t> indices(count);
    for (std::size_t index = 0; index < count; ++index)
        indices[index] = index;
    return indices;
}

} // namespace

void GridCellImages::prepareElsewhere(const TskSymbol &symbol)
{
    const auto *drawn = dynamic_cast<const DrawnSymbol *>(&symbol);
    if (!drawn || drawn->isTemplateParsed())
        return;
    // Nothing else uses the symbol while this thread waits for the drawing one.
    auto &waiting = const_cast<DrawnSymbol &>(*drawn);
    std::optional<DrawnSymbol::Preparation> preparation = waiting.preparation();
    if (!preparation)
        return;
    inParallel({0}, {}, 1, [&](std::size_t) {
        try {
            preparation->run();
            waiting.takePreparation(*preparation);
        } catch (const std::exception &) {
            // Read and parsed where it is drawn, which says why.
        }
    });
    preparation->finish();
}

std::size_t GridCellImages::drawAhead(const std::vector<Wanted> &wanted,
                                      const TessaryShared::AnySymbolRenderer &renderer,
                                      const TessaryShared::SymbolRenderingMetrics &metrics, QSizeF size)
{
    std::vector<const Wanted *> missing;
    std::vector<DrawnSymbol *> custom; // of each missing cell, when a drawn custom symbol's
    for (const Wanted &each : wanted) {
        if (!each.symbol || cache_.contains(each.key) ||
            std::any_of(missing.begin(), missing.end(), [&](const Wanted *other) { return other->key == each.key; }))
            continue;
        auto *drawn = dynamic_cast<DrawnSymbol *>(each.symbol.get());
        if (drawn || dynamic_cast<const SystemSymbol *>(each.symbol.get())) {
            missing.push_back(&each);
            custom.push_back(drawn);
        }
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto helpersFor = [cores](std::size_t count) {
        return std::min<std::size_t>({count / 2, maximumThreads - 1, cores - 1});
    };

    // On the threads, each cell: a custom symbol not drawn before prepared
    // (its package read where its store lets another thread read it, its
    // template parsed) and taken by the symbol, then what the cell shows
    // read and drawn. The one thread that prepares a symbol is the only one
    // to use it until all are done; a second cell of that symbol is drawn
    // after them. Here the stores learn what was read.
    std::vector<std::optional<DrawnSymbol::Preparation>> preparations(missing.size());
    std::vector<char> after(missing.size(), 0);
    // A symbol to prepare goes to a drawing thread, never this one, even alone.
    std::vector<std::size_t> preparing, others;
    for (std::size_t index = 0; index < missing.size(); ++index) {
        if (DrawnSymbol *symbol = custom[index]) {
            const auto first = std::find(custom.begin(), custom.begin() + std::ptrdiff_t(index), symbol);
            if (first != custom.begin() + std::ptrdiff_t(index))
                after[index] = 1;
            else
                preparations[index] = symbol->preparation();
        }
        (preparations[index] ? preparing : others).push_back(index);
    }
    // Without one, one or two cells are drawn as fast where they are painted.
    if (preparing.empty() && missing.size() < 3)
        return 0;
    std::vector<Kept> drawn(missing.size());
    // A cell that fails to draw here is left to image(), which says why.
    std::vector<char> done(missing.size(), 0);
    const auto drawCell = [&](std::size_t index, const Drawing &drawing) {
        try {
            drawn[index] = draw(missing[index]->key, drawing, renderer, metrics, size);
            done[index] = 1;
        } catch (const std::exception &) {
        }
    };
    inParallel(preparing, others, helpersFor(missing.size()), [&](std::size_t index) {
        if (after[index])
            return;
        std::optional<Drawing> drawing;
        try {
            if (preparations[index]) {
                preparations[index]->run();
                custom[index]->takePreparation(*preparations[index]);
            }
            drawing = drawingOf(*missing[index]->symbol, metrics);
        } catch (const std::exception &) {
            return;
        }
        drawCell(index, *drawing);
    });
    for (std::optional<DrawnSymbol::Preparation> &preparation : preparations)
        if (preparation)
            preparation->finish();
    // What the second cells of a symbol show, copied here.
    std::vector<std::size_t> seconds;
    std::vector<Drawing> secondDrawings;
    for (std::size_t index = 0; index < missing.size(); ++index)
        if (after[index]) {
            seconds.push_back(index);
            secondDrawings.push_back(drawingOf(*custom[index], metrics));
        }
    inParallel({}, allBelow(seconds.size()), helpersFor(seconds.size()),
               [&](std::size_t index) { drawCell(seconds[index], secondDrawings[index]); });
    // In the order they are shown, so that the cache lets the earliest go first.
    std::size_t count = 0;
    for (std::size_t index = 0; index < missing.size(); ++index)
        if (done[index]) {
            keep(missing[index]->key, std::move(drawn[index]));
            ++count;
        }
    drawn_ += count;
    return count;
}

} // namespace Tessary
