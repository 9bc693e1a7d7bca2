// The reader of one symbol font: its catalogue table, annotations and
// outlines. Enciphered tables come through the caller's decryptor, once per
// tag, and are kept.
#pragma once
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/catalogue/CatalogueSources.h"
#include "TessaryShared/catalogue/SymbolMetadata.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"
#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "VexillaLib/symbols/FontGroup.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/symbols/ZtFont.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace TessaryShared {

using FontTable = std::vector<std::uint8_t>;

// Where the fonts of one symbol family come from: a face per weight and the
// family's fonts as a template font group.
class SymbolFontProvider {
public:
    using Descriptors = std::map<VexillaLib::Symbol::Weight, VexillaLib::ZtFont::Descriptor>;
    virtual ~SymbolFontProvider() = default;
    virtual const Descriptors &fontDescriptorsByWeight() const = 0;
    virtual const std::optional<VexillaLib::FontGroup> &templateFontGroup() const = 0;

    // The faces of the descriptors at 100 points as a group
    // (VexillaLib::FontGroup::make); none without faces or when one cannot
    // be opened.
    static std::optional<VexillaLib::FontGroup> makeFontGroup(const Descriptors &descriptors, bool supportsScales);
};

// The named instances of one variable font file.
class VariableSymbolFontProvider : public SymbolFontProvider {
public:
    // A weight's face is the first whose PostScript name, lower-cased, ends
    // with "-<weight>" (the default face, then the named instances). Opens no
    // font table; the fonts of the template font group are opened when the
    // group is first asked for.
    VariableSymbolFontProvider(std::filesystem::path url, bool supportsScales);
    const std::filesystem::path &url() const { return url_; }
    const Descriptors &fontDescriptorsByWeight() const override { return descriptors_; }
    const std::optional<VexillaLib::FontGroup> &templateFontGroup() const override;

private:
    std::filesystem::path url_;
    bool supportsScales_;
    Descriptors descriptors_;
    std::shared_ptr<const void> instancesFace_;
    // Made once, shared by copies.
    struct LazyGroup {
        std::once_flag once;
        std::optional<VexillaLib::FontGroup> group;
    };
    std::shared_ptr<LazyGroup> group_ = std::make_shared<LazyGroup>();
};

// The installed faces of a font family (fontconfig), by their style names.
class InstalledSymbolFontProvider : public SymbolFontProvider {
public:
    explicit InstalledSymbolFontProvider(const std::string &fontFamilyName);
    // Over faces listed elsewhere (tests, other lookups).
    struct Face {
        std::string styleName;
        VexillaLib::ZtFont::Descriptor descriptor;
    };
    explicit InstalledSymbolFontProvider(const std::vector<Face> &faces);
    const Descriptors &fontDescriptorsByWeight() const override { return descriptors_; }
    const std::optional<VexillaLib::FontGroup> &templateFontGroup() const override { return group_; }

private:
    Descriptors descriptors_;
    std::optional<VexillaLib::FontGroup> group_;
};

struct FontSymbol;
struct AnnotationEntries;

class SymbolFontReader {
public:
    // The catalogue's sources and index folders, and the decryptor of the
    // font's enciphered tables.
    struct MetadataReadingOptions : CatalogueSources {
        std::function<std::optional<FontTable>(const VexillaLib::ZtFont &, std::uint32_t tag)> fontTableDecryptor;
    };

    class SymbolFontReadingError : public TessaryShared::Error {
    public:
        enum class Case { noFont };
        explicit SymbolFontReadingError(Case c);
        Case errorCase() const { return case_; }

    private:
        Case case_;
    };

    // The outlines of a symbol could not be made.
    class OutlinesError : public TessaryShared::Error {
    public:
        enum class Case { missingFonts, unexpectedCompoundSymbol, missingGlyph };
        explicit OutlinesError(Case c);
        Case errorCase() const { return case_; }

    private:
        Case case_;
    };

    // Picks the table font (regular, else the first weight with a face);
    // throws SymbolFontReadingError (noFont) when there is none.
    SymbolFontReader(std::shared_ptr<const SymbolFontProvider> symbolFontProvider, MetadataReadingOptions options);

    const SymbolFontProvider &symbolFontProvider() const { return *provider_; }
    const MetadataReadingOptions &metadataReadingOptions() const;
    // The face whose tables are read: regular, else another weight.
    const VexillaLib::ZtFont &tableFont() const;

    // A table through the decryptor, fetched once per tag.
    std::optional<FontTable> fontTable(std::uint32_t tag) const;
    // The custom CSV when given, else the "symp" table.
    std::optional<std::string> csvData() const;
    // Built on first use; never throws. Rows are missing when the table
    // cannot be had. The store comes from the bundle's index when this build
    // made it from the same font tables and side files; else, with an index
    // cache folder, from the index kept there when it was made from the same
    // font tables, side files and program; otherwise it is made from them and
    // the index written to the cache folder (where it can be). An index that
    // is refused, and a cache folder that cannot be written, are logged once.
    const SymbolMetadataStore &metadataStore() const;
    // Writes the index the application bundle carries for this font and
    // these options into the folder: what metadataStore() reads, made from
    // the sources; false when it cannot be written.
    bool writeBundledIndex(const std::filesystem::path &folder) const;
    // One symbol's annotation of the "syls" table, decoded alone (from the
    // kept index when there is one); none when the symbol has none. An entry
    // that does not decode is logged and skipped.
    std::optional<UnifiedSymbolAnnotation> annotation(char32_t privateScalar) const;
    // The whole "syls" table by private scalar; a bad entry is left out and
    // noted in annotationWarnings(). Empty when the table is missing or unreadable.
    const std::map<char32_t, UnifiedSymbolAnnotation> &annotations() const;
    const std::vector<std::string> &annotationWarnings() const;

    // The symbol of a private scalar from the template font group, one glyph
    // per configuration.
    VexillaLib::SimpleSymbol outlinesVXLSymbol(char32_t privateScalar) const;
    // The same with the glyphs of the configurations given alone, or every
    // glyph when one of those has none with both margins (it is then made up
    // from the others). At those configurations it draws as the whole symbol does.
    VexillaLib::SimpleSymbol outlinesVXLSymbol(char32_t privateScalar,
                                               std::span<const VexillaLib::Symbol::Configuration> only) const;

    // None for names that are not system symbols, and (logged) for symbols
    // the fonts cannot draw. Placeholder rows get the placeholder glyph.
    std::optional<FontSymbol> symbol(const std::string &systemName, bool preferComposite) const;
    // The same with the outlines read for the metrics given alone, as
    // outlines(reader, scalar, answered) reads them: it draws at those metrics
    // as the whole symbol does.
    std::optional<FontSymbol> symbol(const std::string &systemName, bool preferComposite,
                                     std::span<const SymbolRenderingMetrics> answered) const;

private:
    // All glyphs, or those of the configurations `only` names.
    VexillaLib::SimpleSymbol outlines(char32_t privateScalar, bool placeholder,
                                      const std::span<const VexillaLib::Symbol::Configuration> *only) const;
    // Those of the configurations `only` names, or all when one of those has
    // no glyph with both margins (it is then made up from the others).
    VexillaLib::SimpleSymbol outlinesDrawnAt(char32_t privateScalar, bool placeholder,
                                             std::span<const VexillaLib::Symbol::Configuration> only) const;
    std::optional<FontSymbol> symbol(const std::string &systemName, bool preferComposite,
                                     const std::span<const SymbolRenderingMetrics> *answered) const;
    // A deciphered table kept by the reader; nullptr when it cannot be had.
    std::shared_ptr<const FontTable> sharedTable(std::uint32_t tag) const;
    const AnnotationEntries &annotationEntries() const;
    struct State;
    std::shared_ptr<const SymbolFontProvider> provider_;
    std::shared_ptr<State> state_;
};

// A system symbol of a symbol font: outlines, annotation and catalogue facts.
struct FontSymbol {
    std::string name;
    char32_t privateScalar = 0;
    VexillaLib::SimpleSymbol outlines;
    std::optional<UnifiedSymbolAnnotation> annotation;
    std::optional<SymbolMetadata> metadata;
    std::optional<VexillaLib::FontGroup> fontGroup;
    // The outlines as the renderers take them, identified by the reader's
    // fonts and the scalar; and the symbol's draw cache, which copies share.
    SymbolOutlines symbolOutlines;
    std::shared_ptr<DrawCache> drawCache = std::make_shared<DrawCache>();

    // The catalogue row's default rendering mode; none without metadata or
    // for a custom symbol.
    std::optional<RenderingMode> defaultRenderingMode() const;
    // What the renderers draw from: the outlines, the font annotation, the
    // default mode and this symbol's draw cache.
    RenderableSymbolSnapshot snapshot() const;

    // True when the catalogue gives the symbol the locale suffix "rtl".
    bool isRightToLeft() const;
    const std::optional<VexillaLib::FontGroup> &templateFontGroup() const { return fontGroup; }
    // Font symbols are always written from their fonts.
    std::optional<std::filesystem::path> hasConcreteSourceForTemplate() const { return std::nullopt; }
};

// The symbol font reader as a provider: a private scalar's outlines (the
// reader's OutlinesError propagates), identified by the reader's font
// provider object, which copies of the reader share, and the scalar.
SymbolOutlines outlines(const SymbolFontReader &reader, char32_t privateScalar);
// The same read for the metrics given alone: the paths at those metrics are
// the whole outlines' paths; at others they may be none or differ. Known
// apart from the whole outlines and from those read for other metrics.
SymbolOutlines outlines(const SymbolFontReader &reader, char32_t privateScalar,
                        std::span<const SymbolRenderingMetrics> answered);

// The decryptor that opens the core library's sealed tables.
std::optional<FontTable> cryptonFontTableDecryptor(const VexillaLib::ZtFont &font, std::uint32_t tag);

} // namespace TessaryShared
