// A template's animation defaults: the ".defaults" class of its style sheet
// as designers' tools and older versions wrote it. What reads must write back
// as the template writer does and read again the same; its recognised
// defaults also through the JSON form annotation stores keep.
#include "VexillaLib/layers/SymbolDefaults.h"
#include "VexillaLib/templates/CSSClasses.h"
#include "VexillaLib/templates/SVGNode.h"
#include "VexillaLib/templates/TemplateReader.h"
#include "platform/svg/SvgDocument.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

namespace {

using namespace VexillaLib;

// The defaults written into the style sheet of an otherwise empty template.
std::string templateWith(const SymbolDefaults &defaults)
{
    std::string styleSheet;
    if (!defaults.isEmpty())
        styleSheet = styleSheetText({DefaultsClass{CSSClassType::defaults, defaults.defaultsClassEntries()}});
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"3300\" height=\"2200\"><style>"
           + styleSheet + "</style></svg>";
}

SymbolDefaults read(std::string_view svg)
{
    const std::unique_ptr<Platform::SvgDocument> document = Platform::SvgDocument::parse(svg);
    return document ? SVGTemplateReader::defaults(*document) : SymbolDefaults::empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::unique_ptr<Platform::SvgDocument> document = Platform::SvgDocument::parse(Fuzz::text(data, size));
    if (!document)
        return 0;
    const SymbolDefaults defaults = SVGTemplateReader::defaults(*document);
    if (read(templateWith(defaults)) != defaults)
        std::abort();
    // The JSON form keeps the recognised defaults only.
    SymbolDefaults recognised = defaults;
    recognised.customDefaults.clear();
    if (SymbolDefaults::fromJSON(defaults.toJSON()) != recognised)
        std::abort();
    return 0;
}
