#include "Tessary/shell/import/TemplateImport.h"

#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "VexillaLib/templates/Template.h"

namespace Tessary {

namespace fs = std::filesystem;

ImportAlert importErrorAlert(const std::exception &error)
{
    if (dynamic_cast<const TessaryShared::SVGSymbol::TemplateError *>(&error))
        return {localized("The symbol could not be imported.", "import alert"),
                localized("The template holds a symbol made of several symbols.", "import alert")};
    const auto *templateError = dynamic_cast<const VexillaLib::Template::Error *>(&error);
    if (!templateError)
        return {error.what(), ""};
    const auto &result = templateError->result();
    if (!result)
        return {templateError->what(), ""};
    auto joined = [](const auto &entries) {
        std::string text;
        for (const auto &entry : entries) {
            const std::string description = entry.localizedDescription();
            if (description.empty())
                continue;
            if (!text.empty())
                text += '\n';
            text += description;
        }
        return text;
    };
    const std::string errors = joined(result->errors);
    const std::string warnings = joined(result->warnings);
    std::string informative;
    if (warnings.empty())
        informative = formatted(localized("Errors: %@", "import error details"), {errors});
    else
        informative = formatted(localized("Errors: %@\nWarnings: %@", "import error details"), {errors, warnings});
    return {localized("The symbol could not be imported.", "import alert"), informative};
}

ImportBatchResult importTemplates(const std::vector<fs::path> &files, CustomSymbolManager &library,
                                  const std::function<void(const TskSymbolPtr &)> &made)
{
    ImportBatchResult result;
    bool skipped = false;
    for (const fs::path &file : files) {
        try {
            const TemplateFile read = readTemplate(file);
            if (read.hasShapeGroups) {
                skipped = true;
                continue;
            }
            const Platform::Uuid uuid =
                library.makeNewDrawnSymbol(file.stem().string(), read.annotation,
                                           std::string(read.svgData.constData(), std::size_t(read.svgData.size())),
                                           true, std::nullopt);
            if (TskSymbolPtr stored = library.symbol(uuid)) {
                if (made)
                    made(stored);
                result.imported.push_back(std::move(stored));
            }
        } catch (const std::exception &error) {
            result.alert = importErrorAlert(error);
            result.endedByError = true;
            return result;
        }
    }
    if (skipped)
        result.alert = ImportAlert{
            localized("Some symbols could not be imported.", "import alert"),
            localized("Templates created using symbol components cannot be imported back into the Tessary app.",
                      "import alert")};
    return result;
}

} // namespace Tessary
