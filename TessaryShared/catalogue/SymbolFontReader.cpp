#include "TessaryShared/catalogue/SymbolFontReader.h"

#include "TessaryShared/catalogue/AnnotationEntries.h"
#include "TessaryShared/catalogue/CatalogueCache.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/CatalogueOpening.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "VexillaLib/fonts/Crypton.h"
#include "VexillaLib/symbols/FontSymbolStore.h"

#include "platform/support/JsonScan.h"
#include "platform/support/Log.h"
#include "platform/support/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <set>

namespace TessaryShared {

namespace {

using VexillaLib::Font;
using VexillaLib::FontGroup;
using VexillaLib::Symbol;
using VexillaLib::ZtFont;

constexpr double templatePointSize = 100;

// A variable font lists its named instances after the default face; more than
// this is no symbol font.
constexpr unsigned maxNamedInstances = 256;

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string hexName(char32_t scalar)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(scalar));
    return text;
}

} // namespace

// --- Providers --------------------------------------------------------------

std::optional<FontGroup> SymbolFontProvider::makeFontGroup(const Descriptors &descriptors, bool supportsScales)
{
    std::map<Symbol::Weight, Font> fonts;
    try {
        for (const auto &[weight, descriptor] : descriptors)
            fonts.insert_or_assign(weight, Font(ZtFont::create(descriptor, templatePointSize), supportsScales));
    } catch (const VexillaLib::FontError &) {
        return std::nullopt;
    }
    return FontGroup::make(fonts);
}

VariableSymbolFontProvider::VariableSymbolFontProvider(std::filesystem::path url, bool supportsScales)
    : url_(std::move(url)), supportsScales_(supportsScales)
{
    std::vector<std::string> names;
    try {
        // The face read for the names serves the named instances' fonts too.
        names = ZtFont::instancePostScriptNames(url_.string(), 0, maxNamedInstances, &instancesFace_);
    } catch (const VexillaLib::FontError &) {
        return; // no font at all
    }
    for (unsigned instance = 0; instance < names.size(); ++instance) {
        const std::string postScriptName = Platform::asciiLowercased(names[instance]);
        for (HaldenWeight weight : HaldenWeight::allCases())
            if (!descriptors_.contains(weight.vxlWeight()) && endsWith(postScriptName, "-" + haldenWeightRawValue(weight)))
                descriptors_.emplace(weight.vxlWeight(), ZtFont::Descriptor{url_.string(), 0, instance, {}});
    }
}

const std::optional<FontGroup> &VariableSymbolFontProvider::templateFontGroup() const
{
    std::call_once(group_->once, [this] { group_->group = makeFontGroup(descriptors_, supportsScales_); });
    return group_->group;
}

InstalledSymbolFontProvider::InstalledSymbolFontProvider(const std::vector<Face> &faces)
{
    for (const Face &face : faces)
        if (auto weight = haldenWeight(face.styleName))
            descriptors_.try_emplace(weight->vxlWeight(), face.descriptor);
    group_ = makeFontGroup(descriptors_, true);
}

// --- Reader -----------------------------------------------------------------

struct SymbolFontReader::State {
    MetadataReadingOptions options;
    std::shared_ptr<const ZtFont> tableFont;

    std::mutex mutex;
    // nullptr: fetched, but the decryptor had none.
    std::map<std::uint32_t, std::shared_ptr<const FontTable>> tables;
    std::once_flag storeOnce;
    std::optional<SymbolMetadataStore> store;
    std::optional<CatalogueCache::Opened> index;
    std::once_flag entriesOnce;
    std::shared_ptr<const FontTable> entriesTable;
    AnnotationEntries entries;
    std::once_flag annotationsOnce;
    std::map<char32_t, UnifiedSymbolAnnotation> annotations;
    std::vector<std::string> annotationWarnings;
    // The template fonts' glyphs, made once for every symbol not drawn as a placeholder.
    std::once_flag glyphsOnce;
    std::optional<VexillaLib::FontSymbolStore> glyphs;
};

namespace {

std::string_view textOf(const FontTable &table)
{
    return std::string_view(reinterpret_cast<const char *>(table.data()), table.size());
}

// The reader's font as its catalogue reads it.
class ReaderFont final : public CatalogueFont {
public:
    ReaderFont(const SymbolFontReader &reader, std::function<const AnnotationEntries &()> entries)
        : reader_(reader), entries_(std::move(entries))
    {
    }

    std::filesystem::path file() const override { return reader_.tableFont().descriptor().path; }
    unsigned faceIndex() const override { return static_cast<unsigned>(reader_.tableFont().descriptor().faceIndex); }

    std::optional<std::string_view> storedTable(std::uint32_t tag) const override
    {
        auto found = stored_.find(tag);
        if (found == stored_.end())
            found = stored_.emplace(tag, reader_.tableFont().copyTable(tag)).first;
        if (!found->second)
            return std::nullopt;
        return textOf(*found->second);
    }

    std::optional<std::string> csvText() const override { return reader_.csvData(); }

    std::unordered_map<char32_t, std::int64_t> privateUseGlyphs() const override
    {
        // Glyph order of every private-use scalar of plane 16, asked in one call.
        std::vector<char16_t> units;
        units.reserve(2 * 0xFFFE);
        for (char32_t scalar = 0x100000; scalar <= 0x10FFFD; ++scalar) {
            const char32_t offset = scalar - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
        std::vector<ZtFont::GlyphID> glyphs(units.size());
        reader_.tableFont().glyphsForCharacters(units, glyphs);
        std::unordered_map<char32_t, std::int64_t> order;
        for (std::size_t i = 0; i < glyphs.size(); i += 2)
            if (glyphs[i] != 0)
                order.emplace(static_cast<char32_t>(0x100000 + i / 2), glyphs[i]);
        return order;
    }

    const AnnotationEntries &annotationTable() const override { return entries_(); }

private:
    const SymbolFontReader &reader_;
    std::function<const AnnotationEntries &()> entries_;
    mutable std::map<std::uint32_t, std::optional<FontTable>> stored_;
};

} // namespace

SymbolFontReader::SymbolFontReadingError::SymbolFontReadingError(Case c)
    : TessaryShared::Error("The symbol font has no face of any weight."), case_(c)
{
}

static const char *preparationMessage(SymbolFontReader::OutlinesError::Case c)
{
    switch (c) {
    case SymbolFontReader::OutlinesError::Case::missingFonts:
        return "The symbol font reader has no regular small font.";
    case SymbolFontReader::OutlinesError::Case::unexpectedCompoundSymbol:
        return "The glyph is a compound symbol.";
    case SymbolFontReader::OutlinesError::Case::missingGlyph:
        return "The symbol font has no glyph for the symbol.";
    }
    return "";
}

SymbolFontReader::OutlinesError::OutlinesError(Case c) : TessaryShared::Error(preparationMessage(c)), case_(c) {}

SymbolFontReader::SymbolFontReader(std::shared_ptr<const SymbolFontProvider> symbolFontProvider,
                                   MetadataReadingOptions options)
    : provider_(std::move(symbolFontProvider)), state_(std::make_shared<State>())
{
    if (!provider_)
        throw SymbolFontReadingError(SymbolFontReadingError::Case::noFont);
    const auto &descriptors = provider_->fontDescriptorsByWeight();
    auto it = descriptors.find(Symbol::Weight::regular);
    if (it == descriptors.end())
        it = descriptors.begin();
    if (it == descriptors.end())
        throw SymbolFontReadingError(SymbolFontReadingError::Case::noFont);
    state_->options = std::move(options);
    state_->tableFont = ZtFont::create(it->second, templatePointSize);
}

const SymbolFontReader::MetadataReadingOptions &SymbolFontReader::metadataReadingOptions() const
{
    return state_->options;
}

const ZtFont &SymbolFontReader::tableFont() const { return *state_->tableFont; }

std::shared_ptr<const FontTable> SymbolFontReader::sharedTable(std::uint32_t tag) const
{
    std::lock_guard lock(state_->mutex);
    auto found = state_->tables.find(tag);
    if (found != state_->tables.end())
        return found->second;
    std::shared_ptr<const FontTable> table;
    if (state_->options.fontTableDecryptor) {
        if (std::optional<FontTable> opened = state_->options.fontTableDecryptor(*state_->tableFont, tag))
            table = std::make_shared<const FontTable>(std::move(*opened));
    }
    state_->tables.emplace(tag, table);
    return table;
}

std::optional<FontTable> SymbolFontReader::fontTable(std::uint32_t tag) const
{
    if (std::shared_ptr<const FontTable> table = sharedTable(tag))
        return *table;
    return std::nullopt;
}

std::optional<std::string> SymbolFontReader::csvData() const
{
    if (state_->options.customCSVData)
        return state_->options.customCSVData;
    std::shared_ptr<const FontTable> table = sharedTable(VexillaLib::fourCharCode("symp"));
    if (!table)
        return std::nullopt;
    return std::string(textOf(*table));
}

const SymbolMetadataStore &SymbolFontReader::metadataStore() const
{
    std::call_once(state_->storeOnce, [this] {
        const ReaderFont font(*this, [this]() -> const AnnotationEntries & { return annotationEntries(); });
        OpenedCatalogue opened = openCatalogue(font, state_->options);
        state_->index = std::move(opened.index);
        state_->store = std::move(opened.store);
    });
    return *state_->store;
}

bool SymbolFontReader::writeBundledIndex(const std::filesystem::path &folder) const
{
    const ReaderFont font(*this, [this]() -> const AnnotationEntries & { return annotationEntries(); });
    return TessaryShared::writeBundledIndex(font, state_->options, folder);
}

const AnnotationEntries &SymbolFontReader::annotationEntries() const
{
    std::call_once(state_->entriesOnce, [this] {
        state_->entriesTable = sharedTable(VexillaLib::fourCharCode("syls"));
        if (!state_->entriesTable)
            return;
        state_->entries = AnnotationEntries::index(textOf(*state_->entriesTable));
        if (!state_->entries.isObject)
            CatalogueFiles::logger().error("Symbol font: the annotation table is not a JSON object; no annotations.");
    });
    return state_->entries;
}

std::optional<UnifiedSymbolAnnotation> SymbolFontReader::annotation(char32_t privateScalar) const
{
    if (state_->options.indexCacheDirectory || state_->options.bundledIndexFolder) {
        metadataStore();
        if (state_->index) {
            if (const std::optional<AnnotationEntries> &kept = state_->index->annotations()) {
                if (kept->intact(privateScalar))
                    return kept->annotation(privateScalar);
                state_->index->drop(); // damaged: the table answers instead
            }
        }
    }
    return annotationEntries().annotation(privateScalar);
}

const std::map<char32_t, UnifiedSymbolAnnotation> &SymbolFontReader::annotations() const
{
    std::call_once(state_->annotationsOnce, [this] {
        std::shared_ptr<const FontTable> table = sharedTable(VexillaLib::fourCharCode("syls"));
        if (!table)
            return;
        const std::optional<Platform::JsonScan::Value> root = Platform::JsonScan::parse(textOf(*table));
        if (!root || !root->isObject()) {
            state_->annotationWarnings.push_back("The annotation table is not a JSON object; no annotations.");
            CatalogueFiles::logger().error("Symbol font: the annotation table is not a JSON object; no annotations.");
            return;
        }
        // Entry by entry: one bad annotation costs only its own symbol.
        auto skip = [this](const std::string &key, const std::string &problem) {
            std::string line = "Annotation " + key.substr(0, 32) + " skipped: " + problem;
            CatalogueFiles::logger().error("Symbol font: %s", line.c_str());
            state_->annotationWarnings.push_back(std::move(line));
        };
        std::vector<std::pair<std::string, UnifiedSymbolAnnotation>> decoded;
        for (const Platform::JsonScan::Member &member : Platform::JsonScan::uniqueMembers(*root)) {
            std::string problem;
            if (std::optional<UnifiedSymbolAnnotation> annotation = decodeAnnotationEntry(member.value.text(), problem))
                decoded.emplace_back(member.key, std::move(*annotation));
            else
                skip(member.key, problem);
        }
        for (auto &[key, annotation] : decoded) {
            if (const std::optional<char32_t> scalar = annotationScalar(key))
                state_->annotations.insert_or_assign(*scalar, std::move(annotation));
            else
                skip(key, "the key is no scalar");
        }
    });
    return state_->annotations;
}

const std::vector<std::string> &SymbolFontReader::annotationWarnings() const
{
    annotations();
    return state_->annotationWarnings;
}

VexillaLib::SimpleSymbol SymbolFontReader::outlinesVXLSymbol(char32_t privateScalar) const
{
    return outlines(privateScalar, false, nullptr);
}

VexillaLib::SimpleSymbol SymbolFontReader::outlinesVXLSymbol(char32_t privateScalar,
                                                             std::span<const Symbol::Configuration> only) const
{
    return outlinesDrawnAt(privateScalar, false, only);
}

VexillaLib::SimpleSymbol SymbolFontReader::outlinesDrawnAt(char32_t privateScalar, bool placeholder,
                                                           std::span<const Symbol::Configuration> only) const
{
    VexillaLib::SimpleSymbol some = outlines(privateScalar, placeholder, &only);
    // A configuration without a glyph of both margins is made up from the
    // others (interpolated, or given margins of another glyph): all are read.
    for (const Symbol::Configuration &config : only)
        if (const VexillaLib::Glyph *glyph = some.storedRepresentation(config);
            !glyph || !glyph->leftMargin() || !glyph->rightMargin())
            return outlines(privateScalar, placeholder, nullptr);
    return some;
}

VexillaLib::SimpleSymbol SymbolFontReader::outlines(char32_t privateScalar, bool placeholder,
                                                    const std::span<const Symbol::Configuration> *only) const
{
    const std::optional<FontGroup> &group = provider_->templateFontGroup();
    if (!group || !group->font({Symbol::Scale::small, Symbol::Weight::regular}))
        throw OutlinesError(OutlinesError::Case::missingFonts);
    std::optional<VexillaLib::FontSymbolStore> placeholderStore;
    if (placeholder)
        placeholderStore.emplace(group->fonts, group->compositionData, std::map<std::string, std::string>{},
                                 std::set<std::string>{hexName(privateScalar)});
    else
        std::call_once(state_->glyphsOnce, [&] { state_->glyphs.emplace(group->fonts, group->compositionData); });
    const VexillaLib::FontSymbolStore &store = placeholder ? *placeholderStore : *state_->glyphs;
    std::optional<Symbol> symbol = only ? store.getSymbol(hexName(privateScalar), *only)
                                        : store.getSymbol(hexName(privateScalar));
    if (!symbol)
        throw OutlinesError(OutlinesError::Case::missingGlyph);
    if (!symbol->simple())
        throw OutlinesError(OutlinesError::Case::unexpectedCompoundSymbol);
    return *symbol->simple();
}

namespace {

// The configurations of the metrics, each once, and the identity of the
// outlines read for them: the scalar's, known apart from the whole outlines'
// by the configurations.
std::pair<std::vector<Symbol::Configuration>, std::string>
configurationsAnswering(char32_t privateScalar, std::span<const SymbolRenderingMetrics> answered)
{
    std::vector<Symbol::Configuration> only;
    std::string identity = hexName(privateScalar);
    for (const SymbolRenderingMetrics &metrics : answered) {
        const Symbol::Configuration config(metrics.scale.vxlScale(), metrics.weight.vxlWeight());
        if (std::find(only.begin(), only.end(), config) != only.end())
            continue;
        only.push_back(config);
        identity += " " + std::to_string(config.scale.rawValue()) + "/" + std::to_string(config.weight.rawValue());
    }
    return {std::move(only), std::move(identity)};
}

} // namespace

std::optional<FontSymbol> SymbolFontReader::symbol(const std::string &systemName, bool preferComposite) const
{
    return symbol(systemName, preferComposite, nullptr);
}

std::optional<FontSymbol> SymbolFontReader::symbol(const std::string &systemName, bool preferComposite,
                                                   std::span<const SymbolRenderingMetrics> answered) const
{
    return symbol(systemName, preferComposite, &answered);
}

std::optional<FontSymbol> SymbolFontReader::symbol(const std::string &systemName, bool preferComposite,
                                                   const std::span<const SymbolRenderingMetrics> *answered) const
{
    const SymbolMetadataStore &store = metadataStore();
    const std::optional<SymbolKey> key = store.symbolKey(systemName);
    if (!key || !key->privateScalar())
        return std::nullopt;
    std::optional<SymbolMetadata> metadata = store.symbolMetadata(*key);
    if (!metadata || !metadata->csvRow())
        return std::nullopt;
    char32_t scalar = metadata->csvRow()->privateScalar;
    if (preferComposite && metadata->csvRow()->compositePrivateScalar)
        scalar = *metadata->csvRow()->compositePrivateScalar;
    // Placeholder rows are drawn with the fonts' placeholder glyph. A symbol
    // the fonts cannot draw is reported and left out, like an unknown name.
    const bool placeholder = metadata->csvRow()->accessLevel == AccessLevel::placeholder;
    std::optional<VexillaLib::SimpleSymbol> drawn;
    SymbolOutlines::ErasedKey identity(static_cast<std::uint32_t>(scalar));
    try {
        if (answered) {
            auto [only, some] = configurationsAnswering(scalar, *answered);
            drawn = outlinesDrawnAt(scalar, placeholder, only);
            identity = SymbolOutlines::ErasedKey(std::move(some));
        } else {
            drawn = outlines(scalar, placeholder, nullptr);
        }
    } catch (const OutlinesError &error) {
        CatalogueFiles::logger().error("Symbol font: no outlines for %s: %s", systemName.c_str(), error.what());
        return std::nullopt;
    }
    std::optional<UnifiedSymbolAnnotation> annotation = this->annotation(metadata->csvRow()->privateScalar);
    SymbolOutlines symbolOutlines =
        SymbolOutlines::fromProvider(SymbolOutlines::ErasedKey(provider_), std::move(identity), *drawn);
    return FontSymbol{metadata->name(), scalar, std::move(*drawn), std::move(annotation), std::move(metadata),
                      provider_->templateFontGroup(), std::move(symbolOutlines)};
}

std::optional<RenderingMode> FontSymbol::defaultRenderingMode() const
{
    if (!metadata || !metadata->csvRow())
        return std::nullopt;
    return metadata->csvRow()->defaultRenderingMode;
}

RenderableSymbolSnapshot FontSymbol::snapshot() const
{
    return RenderableSymbolSnapshot(symbolOutlines, annotation, defaultRenderingMode(), drawCache);
}

bool FontSymbol::isRightToLeft() const
{
    return metadata && metadata->csvRow() && metadata->csvRow()->localeSuffix == "rtl";
}

std::optional<FontTable> cryptonFontTableDecryptor(const VexillaLib::ZtFont &font, std::uint32_t tag)
{
    return VexillaLib::Crypton::decryptObfuscatedFontTable(tag, font);
}

SymbolOutlines outlines(const SymbolFontReader &reader, char32_t privateScalar)
{
    VexillaLib::SimpleSymbol vxlSymbol = reader.outlinesVXLSymbol(privateScalar);
    const SymbolFontProvider *provider = &reader.symbolFontProvider();
    return SymbolOutlines::fromProvider(SymbolOutlines::ErasedKey(provider), SymbolOutlines::ErasedKey(privateScalar),
                                        std::move(vxlSymbol));
}

SymbolOutlines outlines(const SymbolFontReader &reader, char32_t privateScalar,
                        std::span<const SymbolRenderingMetrics> answered)
{
    auto [only, identity] = configurationsAnswering(privateScalar, answered);
    VexillaLib::SimpleSymbol vxlSymbol = reader.outlinesVXLSymbol(privateScalar, only);
    const SymbolFontProvider *provider = &reader.symbolFontProvider();
    return SymbolOutlines::fromProvider(SymbolOutlines::ErasedKey(provider), SymbolOutlines::ErasedKey(identity),
                                        std::move(vxlSymbol));
}

} // namespace TessaryShared
