// The symbol object of one glyph of a symbol font. Its catalogue facts come
// from its metadata, its outlines and annotation from the font reader (read
// on first use: the annotation once, the outlines again once the symbols
// asked since have put them out of the few kept), and it may be one of a pair of twins: a
// non-composite glyph and a composite glyph of the same catalogue symbol,
// which share name, metadata and variants and differ in the code point they
// draw. Only the parsed font makes system symbols.
#pragma once

#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Tessary {

class SystemSymbol final : public TskSymbol {
public:
    // A symbol with use restrictions cannot be exported as a template.
    class RestrictedUseError : public Tessary::Error {
    public:
        explicit RestrictedUseError(std::shared_ptr<const SystemSymbol> symbol);
        const std::shared_ptr<const SystemSymbol> &symbol() const { return symbol_; }
        // "Symbols with use restrictions cannot be modified.", localised.
        std::optional<std::string> recoverySuggestion() const override;

    private:
        std::shared_ptr<const SystemSymbol> symbol_;
    };

    // Leaves outlines and annotation unread and the twin links empty.
    static std::shared_ptr<SystemSymbol> make(std::shared_ptr<const TessaryShared::SymbolFontReader> symbolFontReader,
                                              char32_t nonCompositePUA, SymbolMetadata metadata,
                                              std::vector<SymbolVariant> variants,
                                              std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup,
                                              std::optional<char32_t> compositePUA);
    // The same with the variants the catalogue gives the symbol, found on
    // first use: the mirror image when the symbol is marked for it, then, for
    // a symbol that is no localised variant itself, its own right-to-left
    // glyph and one per script, each when the catalogue holds it.
    static std::shared_ptr<SystemSymbol> make(std::shared_ptr<const TessaryShared::SymbolFontReader> symbolFontReader,
                                              char32_t nonCompositePUA, SymbolMetadata metadata,
                                              std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup,
                                              std::optional<char32_t> compositePUA);

    // Links a pair of twins. The non-composite twin holds its composite twin;
    // the link back does not own, so the pair forms no cycle and goes with
    // whatever holds the non-composite one (the parsed font).
    static void linkTwins(SystemSymbol &nonComposite, const std::shared_ptr<SystemSymbol> &composite);

    // The catalogue name.
    std::string name() const override;

    Identifier id() const override;
    std::vector<SymbolVariant> variants() const override;
    std::optional<SymbolMetadata> systemMetadata() const override;
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override;
    // The font's annotation of the drawn code point with the symbol's name
    // added as the last tag of every layer; none when the font has none.
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override;
    std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &using_) const override;
    // The drawn code point's outlines from the font reader. The outlines of
    // the last keptOutlinesCount symbols asked are kept (the selection's,
    // which the views following it ask for again and again); others are read
    // again, so that paging through a catalogue does not keep every symbol's
    // outlines. When the reader cannot give them, outlines without glyphs
    // (logged once).
    SymbolOutlines outlines() const override;
    static constexpr std::size_t keptOutlinesCount = 16;
    // The drawn code point.
    SymbolKey symbolKey() const override;
    // The composite twin when there is one, else this symbol.
    TskSymbolPtr composite() const override;
    // The non-composite twin of a composite twin (while the pair lives), else
    // this symbol.
    TskSymbolPtr nonComposite() const override;
    // For the level public, a symbol that may not be modified throws
    // RestrictedUseError; every other case passes.
    void checkEditableExport(AppAccessLevel for_) const override;
    void checkDeliverableExport(AppAccessLevel for_) const override;
    // 4 for a composite twin, else 2; the annotation is not consulted.
    std::optional<std::int64_t> minimumRequiredVersion() const override;

    char32_t nonCompositePUA() const { return nonCompositePUA_; }
    std::optional<char32_t> compositePUA() const { return compositePUA_; }
    // compositePUA when present, else nonCompositePUA.
    char32_t drawnPUA() const { return compositePUA_.value_or(nonCompositePUA_); }
    const TessaryShared::SymbolFontReader &symbolFontReader() const { return *symbolFontReader_; }
    // Whether the outlines and the annotation have been read from the font yet.
    bool hasReadOutlines() const { return outlinesRead_.load(std::memory_order_acquire); }
    bool hasReadAnnotation() const { return annotationRead_.load(std::memory_order_acquire); }

private:
    // Only make() has one, so that the object and its count share one allocation.
    struct MakeToken {
        explicit MakeToken() = default;
    };

public:
    SystemSymbol(MakeToken, std::shared_ptr<const TessaryShared::SymbolFontReader> symbolFontReader,
                 char32_t nonCompositePUA, SymbolMetadata metadata, std::optional<std::vector<SymbolVariant>> variants,
                 std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup, std::optional<char32_t> compositePUA);

private:
    void checkExport(AppAccessLevel level) const;
    const std::optional<UnifiedSymbolAnnotation> &baseAnnotation() const;

    char32_t nonCompositePUA_;
    std::shared_ptr<const TessaryShared::SymbolFontReader> symbolFontReader_;
    SymbolMetadata metadata_;
    // Given, or found on first use.
    mutable std::once_flag variantsOnce_;
    mutable std::optional<std::vector<SymbolVariant>> myVariants_;
    std::optional<char32_t> compositePUA_;
    std::shared_ptr<const VexillaLib::FontGroup> myTemplateFontGroup_;

    // Read on first use and kept while among the last symbols asked, safely
    // from any thread (guarded by the kept outlines' lock). Held apart from
    // the object, which stays small for the many symbols never drawn.
    mutable std::weak_ptr<const SymbolOutlines> outlines_;
    mutable std::shared_ptr<const SymbolOutlines> unreadableOutlines_;
    mutable std::atomic<bool> outlinesRead_{false};
    // Computed once, on first use, safely from any thread.
    mutable std::once_flag annotationOnce_;
    mutable std::unique_ptr<const std::optional<UnifiedSymbolAnnotation>> baseAnnotation_;
    mutable std::atomic<bool> annotationRead_{false};

    TskSymbolPtr compositeSymbol_;
    std::weak_ptr<TskSymbol> nonCompositeSymbol_;
    bool isCompositeTwin_ = false;
};

} // namespace Tessary
