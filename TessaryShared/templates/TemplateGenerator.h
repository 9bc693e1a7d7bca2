// SVG symbol templates of any symbol that can be drawn: design templates
// carry the outlines only; production templates also carry the annotation,
// animation defaults, draw data and rotation anchors. Also the value a
// template export's proof sheet previews.
#pragma once

#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "TessaryShared/rendering/RenderingModel.h"

#include "VexillaLib/symbols/FontGroup.h"
#include "VexillaLib/symbols/SimpleSymbol.h"
#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/templates/Template.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace TessaryShared {

// Every symbol that can be written as a template.
class TemplateWritableSymbol : public RenderableSymbol {
public:
    // A symbol of a right-to-left script.
    virtual bool isRightToLeft() const = 0;
    // The fonts the writer takes reference glyphs and metrics from; null: none.
    virtual std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const = 0;
    // Catalogue symbols answer none; drawn custom symbols the flag stored with them.
    virtual std::optional<bool> hasConcreteSourceForTemplate() const = 0;

protected:
    TemplateWritableSymbol() = default;
    TemplateWritableSymbol(const TemplateWritableSymbol &) = default;
    TemplateWritableSymbol &operator=(const TemplateWritableSymbol &) = default;
};

// A catalogue symbol of a symbol font as a template-writable symbol.
class TemplateWritableFontSymbol final : public TemplateWritableSymbol {
public:
    explicit TemplateWritableFontSymbol(FontSymbol symbol);

    SymbolOutlines outlines() const override { return symbol_.symbolOutlines; }
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return symbol_.annotation; }
    std::optional<RenderingMode> defaultRenderingMode() const override { return symbol_.defaultRenderingMode(); }
    std::shared_ptr<DrawCache> drawCache() const override { return symbol_.drawCache; }

    bool isRightToLeft() const override { return symbol_.isRightToLeft(); }
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override { return fontGroup_; }
    std::optional<bool> hasConcreteSourceForTemplate() const override { return std::nullopt; }

    const FontSymbol &symbol() const { return symbol_; }

private:
    FontSymbol symbol_;
    std::shared_ptr<const VexillaLib::FontGroup> fontGroup_;
};

// What a template preview is for.
class TemplateExportConfiguration {
public:
    enum class Kind { design, deliverable };

    static TemplateExportConfiguration design(bool isVariable) { return {Kind::design, isVariable, VersionCase::version_7_0}; }
    static TemplateExportConfiguration deliverable(VexillaLib::Template::Version version)
    {
        return {Kind::deliverable, false, version};
    }

    Kind kind() const { return kind_; }
    // design only.
    bool isVariable() const { return isVariable_; }
    // deliverable only.
    VexillaLib::Template::Version version() const { return version_; }

    // The case and its own value.
    friend bool operator==(const TemplateExportConfiguration &a, const TemplateExportConfiguration &b);
    std::size_t hashValue() const;

private:
    using VersionCase = VexillaLib::Template::Version::Case;
    TemplateExportConfiguration(Kind kind, bool isVariable, VexillaLib::Template::Version version)
        : kind_(kind), isVariable_(isVariable), version_(version) {}

    Kind kind_;
    bool isVariable_;
    VexillaLib::Template::Version version_;
};

// The data of one written template.
struct WrittenTemplate {
    std::optional<std::string> symbolName;
    std::string data;

    // The symbol name made safe as one file name in the folder it is written
    // to (never a path, "..", a hidden name or control characters), with the
    // SVG extension; "untitled.svg" without a name.
    std::string suggestedFileName() const;
};

// What a template export's proof sheet draws for one symbol.
struct WritableTemplate {
    RenderableSymbolSnapshot snapshot;
    TemplateExportConfiguration exportConfiguration;
    std::unordered_set<VexillaLib::Symbol::Configuration> populatedConfigs;
    RenderingModel symbolRenderer;

    WritableTemplate(const RenderableSymbol &symbol, TemplateExportConfiguration exportConfiguration);

    // Whether the preview draws a configuration with its ghost opacity.
    bool useGhostOpacity(const VexillaLib::Symbol::Configuration &configuration) const;
};

class TemplateGenerator {
public:
    enum class Intent { design, production };

    // The fonts the template is written with are not there.
    class FontsUnavailableError : public TessaryShared::Error {
    public:
        enum class Case { missingFonts };
        static FontsUnavailableError missingFonts() { return FontsUnavailableError(); }
        Case kind() const { return Case::missingFonts; }
        std::optional<std::string> userDescription() const override
        {
            return "The fonts its template is written with are not available.";
        }
        friend bool operator==(const FontsUnavailableError &, const FontsUnavailableError &) { return true; }

    private:
        FontsUnavailableError() : TessaryShared::Error("missingFonts") {}
    };

    VexillaLib::Template::Version version = VexillaLib::Template::Version::version_7_0;
    Intent intent;
    std::optional<VexillaLib::Template::Setup> setup = VexillaLib::Template::Setup::variable();

    // Version 7.0, the intent and the variable setup.
    explicit TemplateGenerator(Intent intent) : intent(intent) {}
    virtual ~TemplateGenerator() = default;

    // The template data; the name becomes symbolName only, never part of the
    // data. Throws FontsUnavailableError, DrawTemplateExport::OutlinesUnavailableError and the
    // core library's template errors. The symbol is not changed.
    virtual WrittenTemplate writtenTemplate(const TemplateWritableSymbol &symbol,
                                            const std::optional<std::string> &name = std::nullopt) const;
    // Writes the data (without a name) to the file; nothing is written when
    // generation fails. File errors are thrown as std::filesystem::filesystem_error.
    virtual void writeTemplate(const TemplateWritableSymbol &symbol, const std::filesystem::path &to) const;
    // The preview of the symbol for this generator's intent, version and setup.
    virtual WritableTemplate writableTemplate(const TemplateWritableSymbol &symbol) const;

    // The core wiggle defaults of a direction; the angle is kept where the
    // table leaves it unchanged.
    static void applyWiggleDirection(VexillaLib::SymbolDefaults &defaults,
                                     const std::optional<WiggleDirection> &direction,
                                     const std::optional<std::int64_t> &customAngle, bool isRightToLeft);
    // The core animation defaults of a production template: fields not named
    // by the annotation keep their values.
    static void applyAnimationDefaults(VexillaLib::SymbolDefaults &defaults, const UnifiedSymbolAnnotation &annotation,
                                       bool isRightToLeft);
    // Ultralight-S, Regular-S and Black-S take the first three normalised
    // points as glyph anchors.
    static void applyRotationAnchors(VexillaLib::SimpleSymbol &symbol, const std::vector<GkPoint> &points);
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::TemplateExportConfiguration> {
    std::size_t operator()(const TessaryShared::TemplateExportConfiguration &c) const noexcept { return c.hashValue(); }
};
