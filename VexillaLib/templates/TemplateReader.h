// The SVG template reader: a parsed template back into a symbol (version,
// point size, name, one glyph per configuration with margins, rotation anchor
// and draw data, defaults) with its layer annotation, and the checks of the
// template's nodes.
#pragma once

#include "VexillaLib/layers/LayerSet.h"
#include "VexillaLib/symbols/Symbol.h"
#include "VexillaLib/templates/Template.h"
#include "VexillaLib/templates/TemplateAnnotation.h"
#include "VexillaLib/templates/TemplateDecoder.h"
#include "VexillaLib/templates/TemplateValidationResult.h"
#include "platform/svg/SvgDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace VexillaLib {

class SVGTemplateReader : public TemplateDecoder {
public:
    // All throw TemplateValidationError: errorInvalidSVG (unreadable file, no
    // SVG, no root), errorMissingTemplateVersion, errorTemplateVersionNotANumber,
    // errorInvalidTemplateVersion.
    static SVGTemplateReader fromData(std::string_view data);
    // The file name (without extension) becomes the symbol's name.
    static SVGTemplateReader fromFile(const std::string &path);
    // Over a document parsed already (shared, not copied).
    static SVGTemplateReader fromDocument(std::shared_ptr<const Platform::SvgDocument> document);

    Template::Version version() const override { return version_; }
    double pointSize() const override { return pointSize_; }
    const Platform::SvgDocument &document() const { return *doc_; }

    // The file's base name when read from a file, else the "descriptive-name"
    // text ("untitled" without it). Outside input: never a path by itself.
    std::string descriptiveName() const override;
    Symbol symbol() const override;
    std::optional<Template::Annotation> annotation() const override;
    std::optional<Glyph> glyph(const Symbol::Configuration &configuration) const;
    std::optional<SimpleSymbol::MarginPair> margins(const Symbol::Configuration &configuration) const;

    // Node checks: guides, legacy margin names, symbol nodes, merged in that order.
    TemplateValidationResult validate() const override;
    TemplateValidationResult validateGuides() const;
    TemplateValidationResult validateLegacyMargins() const;
    TemplateValidationResult validateSymbolNodes() const;
    // Fails with errorInvalidSVG when a guide, a margin, an anchor or an
    // outline has no size (zero, negative, not a number) or coordinates no
    // drawing has (beyond a million points, infinite): such a template would
    // be read and drawn distorted; and when the document's width, height or
    // view box names a number that is none or infinite ("NaN", "inf",
    // "1e999").
    TemplateValidationResult validateGeometry() const;

    // The legacy per-mode sets from the style classes of one symbol node's children.
    static LayerSetsContainer legacyLayerSets(const Platform::SvgNode &symbolNode,
                                              const Platform::SvgDocument &document);
    // The one container every configuration group gives; none when none or they differ.
    std::optional<LayerSetsContainer> legacyAnnotation() const;

    // Throws TemplateValidationError; none when the number is no version.
    static std::optional<Template::Version> templateVersion(const Platform::SvgDocument &document);
    static double pointSize(const Platform::SvgDocument &document);
    // From the ".defaults" rule of the style sheet; empty without one.
    static SymbolDefaults defaults(const Platform::SvgDocument &document);
    // The outline of a node's shapes in document space, flipped about the baseline (y up).
    static std::optional<Path> path(const Platform::SvgNode &node, double baseline);

private:
    SVGTemplateReader(std::shared_ptr<const Platform::SvgDocument> doc,
                      std::shared_ptr<const Platform::SvgIdentifierIndex> index, Template::Version version,
                      double pointSize);
    // The first node of the document (below the root) with the identifier;
    // below a node, the first of its descendants with it.
    const Platform::SvgNode *find(std::string_view identifier) const;
    const Platform::SvgNode *find(const Platform::SvgNode &below, std::string_view identifier) const;
    // The version a template-version node gives; the point size the medium guides give.
    static std::optional<Template::Version> versionOf(Platform::SvgNode *node);
    static double pointSizeOf(const Platform::SvgNode *baseline, const Platform::SvgNode *capline);

    std::shared_ptr<const Platform::SvgDocument> doc_;
    // The document's identifiers, read once: the reader looks up dozens of
    // nodes for each configuration. The document does not change under a reader.
    std::shared_ptr<const Platform::SvgIdentifierIndex> index_;
    // A node's outline (compoundPath under no transform) and its bounding
    // box, each made once: the checks and the glyphs ask for the same ones.
    struct Shapes;
    std::shared_ptr<Shapes> shapes_;
    Platform::GkPathPtr outline(const Platform::SvgNode &node) const;
    std::optional<GkRect> box(const Platform::SvgNode &node) const;
    Template::Version version_;
    double pointSize_;
    std::optional<std::string> fileName_;
};

} // namespace VexillaLib
