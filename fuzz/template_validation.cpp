// A template from anywhere read into a symbol and checked the way the import
// does it: the merged findings must agree with reading, then the symbol and
// margin checks, the annotation, and the symbol written again with its layer
// tree over the fixture fonts (what the writer makes must read).
#include "VexillaLib/fonts/FontLoader.h"
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateAnnotation.h"
#include "VexillaLib/templates/TemplateReader.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

namespace {

using namespace VexillaLib;
using Status = TemplateValidationResult::ReturnStatus;

std::shared_ptr<const FontGroup> fixtureFonts()
{
    static const std::shared_ptr<const FontGroup> group = [] {
        std::vector<std::string> files;
        for (const char *style : {"Ultralight", "Regular", "Black"})
            files.push_back(std::string(TESSARY_SOURCE_DIR) +
                            "/tools/catalogue/fixtures/static/HaldenFixtureSymbols-" + style + ".ttf");
        return std::make_shared<const FontGroup>(FontLoader::fallbackFontGroup(files, Template::pointSize, true));
    }();
    return group;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text = Fuzz::text(data, size);
    const TemplateValidationResult checked = SymbolTemplate::validate(text);
    for (const TemplateValidationError &error : checked.errors)
        (void)error.localizedDescription();
    for (const TemplateValidationWarning &warning : checked.warnings)
        (void)warning.localizedDescription();

    std::optional<SymbolTemplate> read;
    try {
        read.emplace(SymbolTemplate::fromData(text));
    } catch (const Template::Error &) {
        if (checked.returnStatus != Status::fail)
            std::abort();
        return 0;
    }
    if (checked.returnStatus == Status::fail || !read->validationResults() ||
        TemplateValidationResult{} + *read->validationResults() != checked)
        std::abort();
    (void)read->validateMargins();

    LayerTree tree;
    if (const std::optional<Template::Annotation> annotation = read->getAnnotation())
        if (const LayerTree *found = annotation->treeValue())
            tree = *found;
    Template::WritingOptions options(Template::Version::current, Template::Version::current, fixtureFonts(),
                                     std::move(tree), std::nullopt, std::nullopt, false, false, true, false, false,
                                     false, false);
    std::string written;
    try {
        written = read->encode(options);
    } catch (const Template::Error &) {
        return 0;
    }
    try {
        (void)SVGTemplateReader::fromData(written);
    } catch (const TemplateValidationError &) {
        std::abort();
    }
    return 0;
}
