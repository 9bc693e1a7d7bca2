#include "Tessary/shell/import/TemplateImport.h"

#include "Tessary/symbols/LocalizedText.h"
#include "platform/support/Error.h"

namespace Tessary {

namespace fs = std::filesystem;

ImportAlert importErrorAlert(const std::exception &error)
{
    const Platform::Error *ours = Platform::ourError(error);
    if (const std::optional<std::string> text = ours ? ours->userDescription() : std::nullopt)
        return {localized("The symbol could not be imported.", "import alert"), localized(*text, "import error details")};
    return {error.what(), ""};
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
