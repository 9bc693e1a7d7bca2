// Symbol templates: versions, setups of configurations, writing options,
// errors and constants. The template value itself and its entry points join
// this class as they are built.
#pragma once

#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/layers/LayerTree.h"
#include "VexillaLib/paths/VexillaError.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <unordered_set>
#include <vector>

namespace VexillaLib {

// The fonts of one symbol family by configuration (font sources).
struct FontGroup;
class Font;

class Template {
public:
    class Version;
    struct Setup;
    struct WritingOptions;
    class Error;
    class Annotation;
    struct SymbolFacts;

    // The default point size of templates.
    static constexpr double pointSize = 100;
    // The point size of the notes area's reference glyphs.
    static constexpr double footerFontSize = 20;
    // One per weight, in weight order: "Ultralight" ... "Black".
    static const std::vector<std::string> &knownFontStyleNames();
    // "Ultralight", "Regular", "Black".
    static const std::vector<std::string> &computedFontStyleNames();

    // Within 0.09 of 100.
    static bool isDefaultPointSize(double size);

    // Stable, by the position of each style name in knownFontStyleNames();
    // fonts of another style name follow, in their given order.
    static std::vector<Font> sortedFonts(std::vector<Font> fonts);
    // Where a style name sorts: its position among the known names, else after them.
    static size_t fontStyleRank(std::string_view styleName);

    // The lowest version that can hold a symbol with its tree (none: no tree).
    static Version version(const Symbol &symbol, const LayerTree *tree);
    // The same over what the rules read of a symbol.
    static Version version(const SymbolFacts &symbol, const LayerTree *tree);
};

class Template::Version {
public:
    enum Case : std::uint8_t { version_1_0, version_2_0, version_2_1, version_3_0, version_4_0, version_5_0, version_6_0, version_7_0 };

    constexpr Version(Case c) noexcept : value_(c) {}
    // Cases are declared in raw-value order, so comparing cases compares versions.
    constexpr operator Case() const noexcept { return value_; }

    static constexpr Case current = version_7_0;
    static std::span<const Version> allCases();
    // Exactly one of the eight raw values, compared as 32-bit floats.
    static std::optional<Version> fromRawValue(float rawValue);
    // 1...7 to 1.0, 2.0, 3.0 ... 7.0; 2.1 has no whole number.
    static std::optional<Version> fromIntValue(long long value);

    float rawValue() const;
    // "1.0", "2.1", "7.0"
    std::string description() const;
    // The workbench version the notes area names.
    int forgebenchVersion() const;
    // 1.0 and 2.1 are read only.
    bool canBeWritten() const;

private:
    Case value_;
};

// Which configurations carry outlines and margin guides.
struct Template::Setup {
    using Configurations = std::unordered_set<Symbol::Configuration>;

    Configurations outlineConfigurations;
    Configurations marginConfigurations;

    // Outlines everywhere, margins at Regular-M. ("static" is a keyword.)
    static const Setup &staticSetup();
    // Outlines and margins everywhere.
    static const Setup &flattened();
    // Ultralight-S, Regular-S, Black-S for both.
    static const Setup &variable();
    static const Setup &system();

    // The symbol's populated configurations and those with both margins.
    static Setup fromSymbol(const SimpleSymbol &symbol);

    // Outlines united; margins the other's alone when overriding, else united.
    Setup applying(const Setup &other, bool overrideMargins) const;

    friend bool operator==(const Setup &, const Setup &) = default;
};

struct Template::WritingOptions {
    Version version = Version::current;
    Version compatibilityVersion = Version::current;
    std::shared_ptr<const FontGroup> fontGroup;
    LayerTree annotation;
    std::optional<Setup> setup;
    std::optional<double> pointSize;
    bool enforceMinimumSetup = false;
    bool verboseNodes = false;
    bool minified = false;
    bool rounded = false;
    bool includePreviewData = false;
    bool includeTransforms = false;
    bool allowPathClipping = false;

    WritingOptions(Version version, Version compatibilityVersion, std::shared_ptr<const FontGroup> fontGroup,
                   LayerTree annotation, std::optional<Setup> setup, std::optional<double> pointSize,
                   bool enforceMinimumSetup, bool verboseNodes, bool minified, bool rounded,
                   bool includePreviewClasses, bool includeTransforms, bool allowPathClipping);
    // The annotation given as legacy per-mode sets is stored as the tree made from them.
    static WritingOptions withLayerSets(Version version, Version compatibilityVersion,
                                        std::shared_ptr<const FontGroup> fontGroup, const LayerSetsContainer &layerSets,
                                        std::optional<Setup> setup, std::optional<double> pointSize,
                                        bool enforceMinimumSetup, bool verboseNodes, bool minified, bool rounded,
                                        bool includePreviewClasses, bool includeTransforms, bool allowPathClipping);

    // A copy with the setup replaced (none removes it).
    WritingOptions applying(std::optional<Setup> setup) const;
};

// Failures of making, reading and writing templates.
class Template::Error : public VexillaLib::Error {
public:
    enum class Case {
        unrecognizedDecoderError,
        missingFonts,
        nodeNotFound,
        couldNotDecode,
        invalidSymbol,
        fontNotFound,
        hiddenMulticolorLayer,
    };

    // Keeps the underlying error and its text.
    static Error unrecognizedDecoderError(std::exception_ptr underlying, std::string description);
    static Error missingFonts(std::string text);
    static Error nodeNotFound(std::optional<std::string> name = std::nullopt);
    static Error couldNotDecode(TemplateValidationResult result);
    static Error invalidSymbol(TemplateValidationResult result);
    static Error fontNotFound();
    static Error hiddenMulticolorLayer();

    Case kind() const { return case_; }
    // missingFonts: the text; nodeNotFound: the name, if any; unrecognizedDecoderError: the underlying text.
    const std::optional<std::string> &text() const { return text_; }
    // couldNotDecode and invalidSymbol.
    const std::optional<TemplateValidationResult> &result() const { return result_; }
    std::exception_ptr underlying() const { return underlying_; }

    // couldNotDecode and invalidSymbol: the validation's errors, then its
    // warnings, one a line; none for the other cases.
    std::optional<std::string> userDescription() const override;

private:
    Error(Case c, const std::string &description) : VexillaLib::Error(description), case_(c) {}
    Case case_;
    std::optional<std::string> text_;
    std::optional<TemplateValidationResult> result_;
    std::exception_ptr underlying_;
};

// What the version rules need to know of a symbol, taken over the glyphs of its
// public configurations (those without a glyph skipped).
struct Template::SymbolFacts {
    bool isCompound = false;
    // More than one distinct (left, right) margin pair; an absent margin differs from every number.
    bool marginsDiffer = false;
    bool hasRotationAnchor = false;
    bool hasClipStrokeKeyframes = false;

    struct GlyphFacts {
        std::optional<double> leftMargin;
        std::optional<double> rightMargin;
        bool hasRotationAnchor = false;
        bool hasClipStrokeKeyframes = false;
    };
    static SymbolFacts simple(std::span<const GlyphFacts> glyphs);
    static SymbolFacts compound() { return SymbolFacts{true}; }
    // Over the unrounded glyphs the symbol gives at the public configurations.
    static SymbolFacts of(const Symbol &symbol);
};

} // namespace VexillaLib
