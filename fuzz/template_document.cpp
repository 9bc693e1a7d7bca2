// A template's layer tree: the document read, its "LayerTree" group turned
// into a tree, and that tree written back into a group; and the document read
// as a symbol resource (a bare glyph or a template).
#include "VexillaLib/templates/CSSClasses.h"
#include "VexillaLib/templates/LayerTreeTemplateGroup.h"
#include "VexillaLib/templates/SVGAttributeReader.h"
#include "VexillaLib/templates/SVGSymbolResource.h"
#include "platform/svg/SvgDocument.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace VexillaLib;
    auto document = Platform::SvgDocument::parse(Fuzz::text(data, size));
    if (!document || !document->root())
        return 0;
    document->root()->walk([](Platform::SvgNode &node, Platform::SvgWalkEvent event, bool &) {
        if (event == Platform::SvgWalkEvent::enter)
            for (const std::string &name : SVGAttributeReader::classNames(node))
                (void)CSSClassPatterns::classType(name);
    });
    // A bare glyph is always a 100-point glyph with zero margins.
    if (const std::optional<SVGSymbolResourceResult> resource = symbolResource(*document))
        if (const SVGSymbolResourceResult::GlyphValue *bare = resource->glyphValue())
            if (bare->glyph.pointSize() != 100 || bare->glyph.leftMargin() != 0.0 || bare->glyph.rightMargin() != 0.0)
                std::abort();
    auto tree = layerTreeFromTemplateDocument(*document);
    if (!tree)
        return 0;
    (void)tree->toJSON().dump();
    auto group = Platform::SvgNode::makeGroup();
    (void)templateGroupNodes(*tree, *group);
    return 0;
}
