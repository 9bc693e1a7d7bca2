/*
 * Walks the catalogue's keys once in the constructor, makes a symbol for each usable one and
 * enters it in the scalar index, then sorts the symbols by glyph order and fills the name index
 * and both lists from the sorted sequence. All these containers share the same symbol objects and
 * are not changed after construction. The template font group is fetched once before the loop and
 * handed to each symbol, composite twins included. The two group providers copy the path or
 * descriptors they need when constructed and build a new group on each call.
 */
#include "Tessary/symbols/ParsedFont.h"

#include "Tessary/symbols/SymbolsLog.h"
#include "VexillaLib/fonts/FontLoader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace Tessary {

using TessaryShared::SymbolFontReader;
using TessaryShared::SymbolMetadataQuery;
using TessaryShared::SymbolMetadataStore;

namespace {

constexpr double templatePointSize = 100;

// Encodes the scalar as UTF-16 because the font is asked by code units. U+100000 has the offset
// 0xF0000 and becomes the pair 0xDBC0, 0xDC00.
bool hasGlyph(const VexillaLib::ZtFont &font, char32_t scalar)
{
    // Surrogates and values past U+10FFFF have no UTF-16 form; 0x110000 would give 0xDC00 as its
    // first unit, which is no high surrogate.
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
        return false;
    std::array<char16_t, 2> units{};
    std::array<VexillaLib::ZtFont::GlyphID, 2> glyphs{};
    std::size_t count = 1;
    if (scalar < 0x10000) {
        units[0] = static_cast<char16_t>(scalar);
    } else {
        const char32_t offset = scalar - 0x10000;
        units = {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
        count = 2;
    }
    // Both spans are cut to the units in use, so a one-unit scalar does not also ask for the zero
    // in the second slot.
    return font.glyphsForCharacters(std::span(units.data(), count), std::span(glyphs.data(), count));
}

} // namespace

// --- Template font group providers -----------------------------------------

VariableSymbolFontTemplateFontGroupProvider::VariableSymbolFontTemplateFontGroupProvider(
    const TessaryShared::VariableSymbolFontProvider &provider)
    : url_(provider.url())
{
}

std::shared_ptr<const VexillaLib::FontGroup> VariableSymbolFontTemplateFontGroupProvider::templateFontGroup() const
{
    // A file that fails to load becomes null here, and ParsedFont hands that null on to its
    // symbols instead of failing.
    try {
        return std::make_shared<const VexillaLib::FontGroup>(
            VexillaLib::FontLoader::fallbackFontGroup(url_, templatePointSize, true));
    } catch (const std::exception &) {
        return nullptr;
    }
}

InstalledSymbolFontTemplateFontGroupProvider::InstalledSymbolFontTemplateFontGroupProvider(
    const TessaryShared::InstalledSymbolFontProvider &provider)
    : descriptors_(provider.fontDescriptorsByWeight())
{
}

std::shared_ptr<const VexillaLib::FontGroup> InstalledSymbolFontTemplateFontGroupProvider::templateFontGroup() const
{
    auto group = TessaryShared::SymbolFontProvider::makeFontGroup(descriptors_, true);
    return group ? std::make_shared<const VexillaLib::FontGroup>(std::move(*group)) : nullptr;
}

// --- Parsed font --------------------------------------------------------------

ParsedFont::ParsedFont(std::shared_ptr<const SymbolFontReader> reader, const BaseSymbolFilter &baseSymbolFilter,
                       const TemplateFontGroupProvider &templateFontGroupProvider)
    : systemMetadataStore_(reader->metadataStore())
{
    const SymbolMetadataStore &store = systemMetadataStore_;
    SymbolMetadataQuery query;
    query.includeLocalizedVariants = true;
    const std::vector<SymbolKey> keys = store.symbolKeys(query);
    const std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup = templateFontGroupProvider.templateFontGroup();

    // Each symbol with its glyph order, in the order of the keys.
    std::vector<std::pair<std::int64_t, TskSymbolPtr>> ordered;
    ordered.reserve(keys.size());
    // Names point into the store's catalogue, which the store keeps alive.
    std::unordered_set<std::string_view> names;
    names.reserve(keys.size());
    symbolsByPrivateScalar_.reserve(keys.size());
    std::size_t leftOut = 0;
    for (const SymbolKey &key : keys) {
        // A key without a private scalar is passed over and not counted as left out.
        const std::optional<char32_t> scalar = key.privateScalar();
        if (!scalar)
            continue;
        std::optional<SymbolMetadata> metadata = store.symbolMetadata(key);
        // The order of these tests matters: a name is recorded only once metadata exists and the
        // scalar is new, so an entry refused for its scalar does not block its name for a later
        // one. Of two entries with the same name, the first in key order stays.
        if (!metadata || symbolsByPrivateScalar_.contains(*scalar) || !names.insert(metadata->name()).second) {
            ++leftOut;
            continue;
        }
        std::optional<char32_t> composite;
        if (const auto *row = metadata->csvRow(); row && row->compositePrivateScalar) {
            composite = row->compositePrivateScalar;
            // A composite equal to the symbol's own scalar is refused as well. Only the twin is
            // dropped and counted; the plain symbol is still made.
            if (*composite == *scalar || !hasGlyph(reader->tableFont(), *composite)) {
                composite.reset();
                ++leftOut;
            }
        }
        const std::int64_t glyphOrder = metadata->glyphOrder().value_or(std::numeric_limits<std::int64_t>::max());

        // Variants, outlines and annotation are found on first use.
        auto symbol = SystemSymbol::make(reader, *scalar, *metadata, templateFontGroup, std::nullopt);
        symbolsByPrivateScalar_.emplace(*scalar, symbol);
        // The twin is entered under the plain symbol's scalar, so one key finds both forms in
        // their two indexes. The metadata is moved here because this is its last use.
        if (composite) {
            auto twin = SystemSymbol::make(reader, *scalar, std::move(*metadata), templateFontGroup, composite);
            compositeSymbolsByPrivateScalar_.emplace(*scalar, twin);
            SystemSymbol::linkTwins(*symbol, twin);
        }
        ordered.emplace_back(glyphOrder, std::move(symbol));
    }
    if (leftOut > 0)
        symbolsLog().error("Parsed font: %zu catalogue entries left out (no metadata, a duplicate key or name, or a "
                           "composite glyph the font lacks)",
                           leftOut);

    // Stability keeps the catalogue's order among equal values, including the shared maximum given
    // to entries without a glyph order: 5, none, 3, none sorts to 3, 5 and then the two without,
    // in key order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    allSymbols_.reserve(ordered.size());
    allSymbolsByName_.reserve(ordered.size());
    for (auto &[order, symbol] : ordered) {
        allSymbolsByName_.insert_or_assign(symbol->name(), symbol);
        // The filter must hold a callable, as an empty std::function throws when called. It runs
        // after all twins are linked, and before the symbol is moved into allSymbols_.
        if (baseSymbolFilter(*symbol))
            baseSymbols_.push_back(symbol);
        allSymbols_.push_back(std::move(symbol));
    }
}

bool ParsedFont::isNonLocalizedFontSymbol(const TskSymbol &symbol)
{
    return symbol.privateScalar().has_value() && !symbol.localeString().has_value();
}

TskSymbolPtr ParsedFont::symbol(const SymbolKey &key) const
{
    const auto scalar = key.privateScalar();
    if (!scalar)
        return nullptr;
    const auto found = symbolsByPrivateScalar_.find(*scalar);
    return found == symbolsByPrivateScalar_.end() ? nullptr : found->second;
}

} // namespace Tessary
