#include "TessaryShared/catalogue/SymbolFontReader.h"

#include "TessaryShared/annotation/UnifiedAnnotationCoding.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "VexillaLib/fonts/Crypton.h"
#include "VexillaLib/symbols/FontSymbolStore.h"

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

const Platform::Logger &logger()
{
    static const Platform::Logger log("com.orthane.Tessary", "catalogue");
    return log;
}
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

// Keys of the annotation table: six (or more) hexadecimal digits of a valid scalar.
std::optional<char32_t> scalarFromKey(const std::string &key)
{
    if (key.empty() || key.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : key) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                             ? c - '0'
                                                             : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return static_cast<char32_t>(value);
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
    : url_(std::move(url))
{
    for (unsigned instance = 0; instance <= maxNamedInstances; ++instance) {
        ZtFont::Descriptor descriptor{url_.string(), 0, instance, {}};
        std::shared_ptr<const ZtFont> font;
        try {
            font = ZtFont::create(descriptor, templatePointSize);
        } catch (const VexillaLib::FontError &) {
            break; // past the last named instance, or no font at all
        }
        const std::string postScriptName = Platform::asciiLowercased(font->postScriptName());
        for (HaldenWeight weight : HaldenWeight::allCases())
            if (!descriptors_.contains(weight.vxlWeight()) && endsWith(postScriptName, "-" + haldenWeightRawValue(weight)))
                descriptors_.emplace(weight.vxlWeight(), descriptor);
    }
    group_ = makeFontGroup(descriptors_, supportsScales);
}

InstalledSymbolFontProvider::InstalledSymbolFontProvider(const std::vector<Face> &faces)
{
    for (const Face &face : faces)
        if (auto weight = haldenWeight(face.styleName))
            descriptors_.try_emplace(weight->vxlWeight(), face.descriptor);
    group_ = makeFontGroup(descriptors_, true);
}

static std::vector<InstalledSymbolFontProvider::Face> installedFaces(const std::string &family)
{
    std::vector<InstalledSymbolFontProvider::Face> faces;
    for (const InstalledFace &face : systemInstalledFaces(family))
        faces.push_back({face.styleName, ZtFont::Descriptor{face.file, face.index & 0xFFFF,
                                                             static_cast<unsigned>(face.index) >> 16, {}}});
    return faces;
}

InstalledSymbolFontProvider::InstalledSymbolFontProvider(const std::string &fontFamilyName)
    : InstalledSymbolFontProvider(installedFaces(fontFamilyName))
{
}

// --- Reader -----------------------------------------------------------------

struct SymbolFontReader::State {
    MetadataReadingOptions options;
    std::shared_ptr<const ZtFont> tableFont;

    std::mutex mutex;
    std::map<std::uint32_t, std::optional<FontTable>> tables;
    std::once_flag storeOnce;
    std::optional<SymbolMetadataStore> store;
    std::once_flag annotationsOnce;
    std::map<char32_t, UnifiedSymbolAnnotation> annotations;
    std::vector<std::string> annotationWarnings;
};

SymbolFontReader::SymbolFontReadingError::SymbolFontReadingError(Case c)
    : std::runtime_error("The symbol font has no face of any weight."), case_(c)
{
}

static const char *preparationMessage(SymbolFontReader::PreparationError::Case c)
{
    switch (c) {
    case SymbolFontReader::PreparationError::Case::missingFonts:
        return "The symbol font reader has no regular small font.";
    case SymbolFontReader::PreparationError::Case::unexpectedCompoundSymbol:
        return "The glyph is a compound symbol.";
    case SymbolFontReader::PreparationError::Case::missingGlyph:
        return "The symbol font has no glyph for the symbol.";
    }
    return "";
}

SymbolFontReader::PreparationError::PreparationError(Case c) : std::runtime_error(preparationMessage(c)), case_(c) {}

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

std::optional<FontTable> SymbolFontReader::fontTable(std::uint32_t tag) const
{
    std::lock_guard lock(state_->mutex);
    auto found = state_->tables.find(tag);
    if (found != state_->tables.end())
        return found->second;
    std::optional<FontTable> table;
    if (state_->options.fontTableDecryptor)
        table = state_->options.fontTableDecryptor(*state_->tableFont, tag);
    state_->tables.emplace(tag, table);
    return table;
}

std::optional<std::string> SymbolFontReader::csvData() const
{
    if (state_->options.customCSVData)
        return state_->options.customCSVData;
    auto table = fontTable(VexillaLib::fourCharCode("symp"));
    if (!table)
        return std::nullopt;
    return std::string(table->begin(), table->end());
}

const SymbolMetadataStore &SymbolFontReader::metadataStore() const
{
    std::call_once(state_->storeOnce, [this] {
        SymbolMetadataStore::Sources sources;
        sources.csvText = csvData();
        sources.additionalCSVColumns = state_->options.additionalCSVColumns.value_or(std::vector<std::string>{});
        sources.metadataDirectory = state_->options.metadataDirectory;
        sources.enhancedKeywordsURL = state_->options.enhancedKeywordsURL;

        // Glyph order of every private-use scalar of plane 16, asked in one call.
        std::vector<char16_t> units;
        units.reserve(2 * 0xFFFE);
        for (char32_t scalar = 0x100000; scalar <= 0x10FFFD; ++scalar) {
            const char32_t offset = scalar - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
        std::vector<ZtFont::GlyphID> glyphs(units.size());
        state_->tableFont->glyphsForCharacters(units, glyphs);
        std::unordered_map<char32_t, std::int64_t> order;
        for (std::size_t i = 0; i < glyphs.size(); i += 2)
            if (glyphs[i] != 0)
                order.emplace(static_cast<char32_t>(0x100000 + i / 2), glyphs[i]);
        sources.glyphOrder = std::move(order);
        state_->store = SymbolMetadataStore::make(sources);
    });
    return *state_->store;
}

const std::map<char32_t, UnifiedSymbolAnnotation> &SymbolFontReader::annotations() const
{
    std::call_once(state_->annotationsOnce, [this] {
        auto table = fontTable(VexillaLib::fourCharCode("syls"));
        if (!table)
            return;
        const RenderingInfoJson json = RenderingInfoJson::parse(table->begin(), table->end(), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            state_->annotationWarnings.push_back("The annotation table is not a JSON object; no annotations.");
            logger().error("Symbol font: the annotation table is not a JSON object; no annotations.");
            return;
        }
        // Entry by entry: one bad annotation costs only its own symbol.
        const AnnotationTable decoded = decodeAnnotationTable(json);
        auto skip = [this](const std::string &key, const std::string &problem) {
            std::string line = "Annotation " + key.substr(0, 32) + " skipped: " + problem;
            logger().error("Symbol font: %s", line.c_str());
            state_->annotationWarnings.push_back(std::move(line));
        };
        for (const AnnotationTable::Failure &failure : decoded.failures)
            skip(failure.key, failure.message);
        for (const auto &[key, annotation] : decoded.annotations) {
            if (const std::optional<char32_t> scalar = scalarFromKey(key))
                state_->annotations.insert_or_assign(*scalar, annotation);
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
    return outlines(privateScalar, false);
}

VexillaLib::SimpleSymbol SymbolFontReader::outlines(char32_t privateScalar, bool placeholder) const
{
    const std::optional<FontGroup> &group = provider_->templateFontGroup();
    if (!group || !group->font({Symbol::Scale::small, Symbol::Weight::regular}))
        throw PreparationError(PreparationError::Case::missingFonts);
    std::set<std::string> placeholders;
    if (placeholder)
        placeholders.insert(hexName(privateScalar));
    const VexillaLib::FontSymbolStore store(group->fonts, group->compositionData, {}, std::move(placeholders));
    std::optional<Symbol> symbol = store.getSymbol(hexName(privateScalar));
    if (!symbol)
        throw PreparationError(PreparationError::Case::missingGlyph);
    if (!symbol->simple())
        throw PreparationError(PreparationError::Case::unexpectedCompoundSymbol);
    return *symbol->simple();
}

std::optional<FontSymbol> SymbolFontReader::symbol(const std::string &systemName, bool preferComposite) const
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
    std::optional<VexillaLib::SimpleSymbol> drawn;
    try {
        drawn = outlines(scalar, metadata->csvRow()->accessLevel == AccessLevel::placeholder);
    } catch (const PreparationError &error) {
        logger().error("Symbol font: no outlines for %s: %s", systemName.c_str(), error.what());
        return std::nullopt;
    }
    std::optional<UnifiedSymbolAnnotation> annotation;
    const auto &all = annotations();
    if (auto it = all.find(metadata->csvRow()->privateScalar); it != all.end())
        annotation = it->second;
    SymbolOutlines symbolOutlines = SymbolOutlines::fromProvider(
        SymbolOutlines::ErasedKey(provider_), SymbolOutlines::ErasedKey(static_cast<std::uint32_t>(scalar)), *drawn);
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

} // namespace TessaryShared
