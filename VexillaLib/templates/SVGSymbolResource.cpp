/*
 * Decides whether a parsed document is a bare glyph or a full template and reads it accordingly. A
 * document with no readable template version and a node "s" takes the glyph path; everything else
 * goes to the template reader. Both paths look for a layer tree in the document and can build one
 * from older layer sets instead.
 */
#include "VexillaLib/templates/SVGSymbolResource.h"

#include "VexillaLib/templates/LayerTreeTemplateGroup.h"
#include "VexillaLib/templates/TemplateReader.h"

#include <memory>
#include <vector>

namespace VexillaLib {

namespace {

using Platform::SvgDocument;
using Platform::SvgNode;

// A bare glyph is drawn 13 units high for a 100-point symbol.
constexpr double bareGlyphScale = 100.0 / 13.0;

std::optional<SVGSymbolResourceResult> bareGlyph(const SvgDocument &document, const SvgNode &node)
{
    std::optional<Path> outline = SVGTemplateReader::path(node, document.canvasSize().height);
    if (!outline)
        return std::nullopt;
    const std::vector<Path> paths{outline->scaled(bareGlyphScale)};
    std::optional<Glyph> glyph =
        Glyph::make(std::span<const Path>(paths), 0.0, 0.0, CompositionAnchorStore::empty, Template::pointSize);
    if (!glyph)
        return std::nullopt;
    std::optional<LayerTree> tree = layerTreeFromTemplateDocument(document);
    if (!tree)
        tree = LayerTree(SVGTemplateReader::legacyLayerSets(node, document));
    return SVGSymbolResourceResult::glyph(std::move(*glyph), SVGTemplateReader::defaults(document), std::move(tree));
}

std::optional<SVGSymbolResourceResult> templateSymbol(const SvgDocument &document)
{
    std::optional<SVGTemplateReader> reader;
    // A shared_ptr built on an empty owner holds the document's address without owning it, so the
    // end of the reader does not delete the caller's document.
    try {
        // The reader only lives for this call: it borrows the document.
        reader = SVGTemplateReader::fromDocument(std::shared_ptr<const SvgDocument>(std::shared_ptr<void>(), &document));
    } catch (const TemplateValidationError &) {
        return std::nullopt;
    }
    const Symbol symbol = reader->symbol();
    const SimpleSymbol *simple = symbol.simple();
    if (!simple)
        return std::nullopt;
    std::optional<LayerTree> tree = layerTreeFromTemplateDocument(document);
    // Below 5.0 a legacy annotation wins even over a tree that was found; from 5.0 on it only
    // fills in for a missing one. Without a legacy annotation the tree stays as it was.
    if (!tree || reader->version() < Template::Version::version_5_0)
        if (std::optional<LayerSetsContainer> legacy = reader->legacyAnnotation())
            tree = LayerTree(*legacy);
    return SVGSymbolResourceResult::symbol(*simple, std::move(tree));
}

} // namespace

std::optional<SVGSymbolResourceResult> symbolResource(const SvgDocument &document)
{
    const SvgNode *root = document.root();
    if (!root)
        return std::nullopt;
    std::optional<Template::Version> version;
    try {
        version = SVGTemplateReader::templateVersion(document);
    } catch (const TemplateValidationError &) {
    }
    // A version that fails to parse counts as none. Once a node "s" is found its result is final,
    // even an empty one, and the template reader is not tried.
    if (!version)
        if (const SvgNode *node = root->findIdentifier("s"))
            return bareGlyph(document, *node);
    return templateSymbol(document);
}

} // namespace VexillaLib
