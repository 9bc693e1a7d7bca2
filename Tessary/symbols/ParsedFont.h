// The indexed set of all system symbols of one loaded symbol font: one
// SystemSymbol per catalogue symbol (localised variants included) with its
// right-to-left and script variants, a composite twin where the catalogue has
// one, in glyph order, by name and by private-use code point. The only place
// where system symbols are made. Creation reads no outlines and no
// annotations; each symbol reads its own on first use.
#pragma once

#include "Tessary/symbols/SystemSymbol.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tessary {

using SymbolsByName = std::unordered_map<std::string, TskSymbolPtr>;
using SymbolsByScalar = std::unordered_map<char32_t, TskSymbolPtr>;

// How the browser and the navigation model read a set of system symbols.
class SymbolProvider {
public:
    virtual ~SymbolProvider() = default;
    virtual const std::vector<TskSymbolPtr> &baseSymbols() const = 0;
    virtual const SymbolsByName &allSymbolsByName() const = 0;
    // Null: none.
    virtual const TessaryShared::SymbolMetadataStore *metadataStore() const = 0;
    // Null: none.
    virtual TskSymbolPtr symbol(const SymbolKey &key) const = 0;
    virtual const SymbolsByScalar &compositeSymbolsByPrivateScalar() const = 0;
};

// Where the parsed font takes the font group that its symbols write their
// templates from.
class TemplateFontGroupProvider {
public:
    virtual ~TemplateFontGroupProvider() = default;
    // Computed anew on every read; null: none.
    virtual std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const = 0;
};

// The catalogue's two font providers as template font group providers. Their
// own stored font groups are not used.
class VariableSymbolFontTemplateFontGroupProvider final : public TemplateFontGroupProvider {
public:
    explicit VariableSymbolFontTemplateFontGroupProvider(const TessaryShared::VariableSymbolFontProvider &provider);
    // The fonts of the file at 100 points with scales (the core library's
    // fallback font group); none when they cannot be loaded.
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override;

private:
    std::filesystem::path url_;
};

class InstalledSymbolFontTemplateFontGroupProvider final : public TemplateFontGroupProvider {
public:
    explicit InstalledSymbolFontTemplateFontGroupProvider(const TessaryShared::InstalledSymbolFontProvider &provider);
    // One font per installed face at 100 points with scales, by its weight;
    // none without faces or when one cannot be opened.
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override;

private:
    TessaryShared::SymbolFontProvider::Descriptors descriptors_;
};

class ParsedFont final : public SymbolProvider {
public:
    using BaseSymbolFilter = std::function<bool(const TskSymbol &)>;

    // Never fails: what cannot be made into a symbol is left out (logged) —
    // a key without metadata, a key or a name met before, a composite twin
    // whose code point the font has no glyph for.
    ParsedFont(std::shared_ptr<const TessaryShared::SymbolFontReader> reader, const BaseSymbolFilter &baseSymbolFilter,
               const TemplateFontGroupProvider &templateFontGroupProvider);

    // The application's filter: a symbol with a private scalar that is no
    // localised variant.
    static bool isNonLocalizedFontSymbol(const TskSymbol &symbol);

    // Every non-composite symbol in glyph order (symbols without one last, in
    // the catalogue's order); composite twins are not in it.
    const std::vector<TskSymbolPtr> &allSymbols() const { return allSymbols_; }
    // The members of allSymbols() that pass the filter, in the same order.
    const std::vector<TskSymbolPtr> &baseSymbols() const override { return baseSymbols_; }
    const SymbolsByName &allSymbolsByName() const override { return allSymbolsByName_; }
    const SymbolsByScalar &symbolsByPrivateScalar() const { return symbolsByPrivateScalar_; }
    // The composite twins by the code point of the symbol they belong to.
    const SymbolsByScalar &compositeSymbolsByPrivateScalar() const override { return compositeSymbolsByPrivateScalar_; }
    const TessaryShared::SymbolMetadataStore &systemMetadataStore() const { return systemMetadataStore_; }

    const TessaryShared::SymbolMetadataStore *metadataStore() const override { return &systemMetadataStore_; }
    // The non-composite symbol of a private scalar; none for a custom key or
    // a code point without entry (a composite code point has none).
    TskSymbolPtr symbol(const SymbolKey &key) const override;

private:
    std::vector<TskSymbolPtr> allSymbols_;
    std::vector<TskSymbolPtr> baseSymbols_;
    SymbolsByName allSymbolsByName_;
    SymbolsByScalar symbolsByPrivateScalar_;
    SymbolsByScalar compositeSymbolsByPrivateScalar_;
    TessaryShared::SymbolMetadataStore systemMetadataStore_;
};

} // namespace Tessary
