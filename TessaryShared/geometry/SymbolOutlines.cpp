/*
 * Converts between the y-down outlines kept in symbol paths and the y-up glyphs of the core
 * symbol, and answers which path a symbol shows at given metrics. Construction from paths brings
 * each outline to size 100 and stores it twice: in the source, which equality and hashing read,
 * and in the core symbol, which lookups draw from. A lookup passes through a small per-thread
 * cache, then asks the core symbol for a glyph, flips it and scales it. The source is immutable
 * and shared by copies, so its address can serve as the cache key.
 */
#include "TessaryShared/geometry/SymbolOutlines.h"

#include "VexillaLib/symbols/GlyphMutator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TessaryShared {

namespace {

// Mirroring is its own inverse, so this one transform serves both directions, y-down to y-up and
// back.
const GkAffineTransform flipY = GkAffineTransformMakeScale(1, -1);

// The created copy is adopted by the returned pointer, so callers never release it themselves.
std::optional<Platform::GkPathPtr> transformed(GkPathRef path, const GkAffineTransform &t)
{
    GkPathRef copy = GkPathCreateCopyByTransformingPath(path, &t);
    if (!copy)
        return std::nullopt;
    return Platform::GkPathPtr::adopt(copy);
}

// A y-up core glyph of a y-down outline with its advance; none when the
// outline is empty or its bounds are not finite.
std::optional<VexillaLib::Glyph> coreGlyph(GkPathRef yDown, double advance, double pointSize)
{
    auto flipped = transformed(yDown, flipY);
    if (!flipped)
        return std::nullopt;
    GkRect box = GkPathGetBoundingBox(flipped->get());
    if (GkRectIsNull(box))
        return std::nullopt;
    // Margins run from the glyph's edges to the outline's box. With advance 80 and a box from x 5
    // to 65, left is 5 and right is 15; an outline reaching past its advance gets a negative right
    // margin.
    double left = box.origin.x;
    double right = advance - (box.origin.x + box.size.width);
    // Glyph::make refuses margins that are not finite.
    return VexillaLib::Glyph::make(flipped->get(), left, right, VexillaLib::CompositionAnchorStore::empty, pointSize);
}

} // namespace

// Delegating with an empty Flattened leaves source_ non-null, which source(), equality and hashing
// rely on when they dereference it.
SymbolOutlines::SymbolOutlines() : SymbolOutlines(Flattened{}, VexillaLib::SimpleSymbol(""))
{
}

SymbolOutlines::SymbolOutlines(Source source, VexillaLib::SimpleSymbol vxlSymbol)
    : source_(std::make_shared<const Source>(std::move(source))), vxlSymbol_(std::move(vxlSymbol))
{
}

SymbolOutlines::SymbolOutlines(std::span<const SymbolPath> symbolPaths) : SymbolOutlines()
{
    Flattened flattened;
    std::vector<std::pair<VexillaLib::Symbol::Configuration, std::optional<VexillaLib::Glyph>>> pairs;
    for (const SymbolPath &symbolPath : symbolPaths) {
        const SymbolRenderingMetrics &metrics = symbolPath.metrics();
        Platform::GkPathPtr outline = symbolPath.path();
        double advance = symbolPath.advance();
        if (metrics.pointSize != 100) {
            // A path of size 200 with advance 150 gets factor 0.5 and advance 75. The product is
            // tested as well as the factor, because a tiny size can give a finite factor that
            // still overflows the advance.
            double factor = 100 / metrics.pointSize;
            // A zero or non-finite size cannot be brought to 100 without storing non-finite values.
            if (!std::isfinite(factor) || !std::isfinite(advance * factor))
                continue;
            if (auto scaled = transformed(outline.get(), GkAffineTransformMakeScale(factor, factor)))
                outline = std::move(*scaled);
            advance *= factor;
        }
        Configuration config{metrics.scale, metrics.weight};
        // An empty outline is still recorded here and so counts for equality, although its entry
        // in pairs carries no glyph.
        flattened.glyphs.insert_or_assign(config, Glyph{outline, advance});
        pairs.emplace_back(VexillaLib::Symbol::Configuration(metrics.scale.vxlScale(), metrics.weight.vxlWeight()),
                           coreGlyph(outline.get(), advance, 100));
    }
    VexillaLib::SimpleSymbol symbol("");
    if (!pairs.empty())
        symbol.setRepresentations(pairs);
    source_ = std::make_shared<const Source>(std::move(flattened));
    vxlSymbol_ = std::move(symbol);
}

// Only the two keys form the identity: outlines with equal keys compare equal even if their core
// symbols differ.
SymbolOutlines SymbolOutlines::fromProvider(ErasedKey providerID, ErasedKey symbol, VexillaLib::SimpleSymbol vxlSymbol)
{
    return SymbolOutlines(Provider{std::move(providerID), std::move(symbol)}, std::move(vxlSymbol));
}

SymbolOutlines SymbolOutlines::fromSVGSymbol(const Platform::Uuid &id, VexillaLib::SimpleSymbol vxlSymbol)
{
    return SymbolOutlines(SvgSymbol{id}, std::move(vxlSymbol));
}

// Asks for ultralight, regular and black in that order. The result has a flattened source, so it
// compares by glyphs and not by the symbol it was taken from.
SymbolOutlines SymbolOutlines::interpolatable(
    const std::function<std::optional<SymbolPath>(const SymbolRenderingMetrics &)> &symbolPathUsing)
{
    std::vector<SymbolPath> paths;
    for (const SymbolRenderingMetrics &metrics : SymbolRenderingMetrics::templateDefaults)
        if (auto path = symbolPathUsing(metrics))
            paths.push_back(std::move(*path));
    return SymbolOutlines(std::span<const SymbolPath>(paths));
}

std::optional<SymbolPath> SymbolOutlines::symbolPath(const SymbolRenderingMetrics &metrics) const
{
    // The last few outlines made on this thread, remembered by the outlines'
    // own source object (not by equal sources: two symbols may share an
    // identity and differ in geometry): a view redrawn after an annotation
    // edit asks for the same outline again, and interpolating thousands of
    // subpaths costs more than the rest of the drawing. Copies share the
    // source object and the same core symbol; holding the source keeps its
    // address from being reused.
    struct Made {
        std::shared_ptr<const Source> source;
        SymbolRenderingMetrics metrics;
        std::optional<SymbolPath> path;
    };
    constexpr std::size_t remembered = 4;
    thread_local std::vector<Made> made;
    // A moved-from object has a null source, which would match any other null key, so it bypasses
    // the cache.
    if (!source_)
        return TessaryShared::symbolPath(vxlSymbol_, metrics);
    for (auto it = made.begin(); it != made.end(); ++it)
        if (it->source == source_ && it->metrics == metrics) {
            // Rotating the one-element range shifts the earlier entries back by one: A B C with a
            // hit on C becomes C A B.
            std::rotate(made.begin(), it, it + 1); // the most recent first
            return made.front().path;
        }
    // A missing path is remembered too, so a configuration that cannot be drawn is not tried again
    // while its entry lasts.
    std::optional<SymbolPath> path = TessaryShared::symbolPath(vxlSymbol_, metrics);
    // Hits and new entries go to the front, so the last entry is the least recently used.
    if (made.size() == remembered)
        made.pop_back();
    made.insert(made.begin(), Made{source_, metrics, path});
    return path;
}

std::optional<SymbolPathStore> SymbolOutlines::interpolatablePathStore(double pointSize) const
{
    auto at = [&](HaldenWeight weight) { return symbolPath({weight, pointSize, HaldenScale::small}); };
    auto ultralight = at(HaldenWeight::ultralight);
    auto regular = at(HaldenWeight::regular);
    auto black = at(HaldenWeight::black);
    if (!ultralight || !regular || !black)
        return std::nullopt;
    // These glyphs serve only the interpolation test; the store receives the symbol paths
    // themselves.
    auto u = vxlGlyph(*ultralight, pointSize);
    auto r = vxlGlyph(*regular, pointSize);
    auto b = vxlGlyph(*black, pointSize);
    if (!u || !r || !b)
        return std::nullopt;
    if (!VexillaLib::SimpleSymbol::GlyphMutator::isInterpolatable(*r, *u, *b))
        return std::nullopt;
    return SymbolPathStore{std::move(*ultralight), std::move(*regular), std::move(*black)};
}

bool operator==(const SymbolOutlines &a, const SymbolOutlines &b)
{
    // The pointer test spares copies a glyph-by-glyph comparison.
    return a.source_ == b.source_ || *a.source_ == *b.source_;
}

std::size_t SymbolOutlines::hashValue() const
{
    using MetricsHashing::combine;
    // Starting from the variant's index makes the kind of source part of the hash.
    std::size_t seed = source_->index();
    std::visit(
        [&](const auto &s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Flattened>) {
                // Order-independent over the entries.
                std::size_t sum = 0;
                for (const auto &[config, glyph] : s.glyphs) {
                    std::size_t entry = std::hash<Configuration>{}(config);
                    combine(entry, pathHash(glyph.path.get()));
                    // Equality treats 0.0 and -0.0 as the same advance, so the hash must as well.
                    combine(entry, MetricsHashing::hashDouble(glyph.advance));
                    sum += entry;
                }
                combine(seed, sum);
            } else if constexpr (std::is_same_v<S, Provider>) {
                combine(seed, s.providerID.hashValue());
                combine(seed, s.symbol.hashValue());
            } else {
                combine(seed, std::hash<Platform::Uuid>{}(s.id));
            }
        },
        *source_);
    return seed;
}

std::optional<SymbolPath> symbolPath(const VexillaLib::SimpleSymbol &symbol, const SymbolRenderingMetrics &metrics)
{
    // No finite outline can be drawn at an infinite or NaN size.
    if (!std::isfinite(metrics.pointSize))
        return std::nullopt;
    VexillaLib::Symbol::Configuration config(metrics.scale.vxlScale(), metrics.weight.vxlWeight());
    std::optional<VexillaLib::Glyph> glyph = symbol.representation(config, false, 1.0, 0.0);
    if (!glyph)
        return std::nullopt;
    Platform::GkPathPtr outline = glyph->gkPath();
    auto flipped = transformed(outline.get(), flipY);
    if (!flipped)
        return std::nullopt;
    // The glyph's outline and advance are taken as being at size 100, matching the fixed cap
    // height; one final scaling then changes all three together. At size 50 the cap height becomes
    // about 35.23.
    SymbolPath at100({metrics.weight, 100, metrics.scale}, flipped->get(), glyph->xAdvance(), symbolCapHeightAt100);
    return at100.scaledToPointSize(metrics.pointSize);
}

// The outline and advance are passed on unscaled, so pointSize must be the size the path was made
// at.
std::optional<VexillaLib::Glyph> vxlGlyph(const SymbolPath &path, double pointSize)
{
    return coreGlyph(path.path().get(), path.advance(), pointSize);
}

} // namespace TessaryShared
