#include "Tessary/shell/import/TemplateImport.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/ParsedTemplates.h"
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

std::vector<ReadTemplate> readTemplates(const std::vector<fs::path> &files, const std::function<bool()> &cancelled)
{
    std::vector<ReadTemplate> read;
    for (const fs::path &file : files) {
        if (cancelled && cancelled())
            break;
        ReadTemplate &entry = read.emplace_back(ReadTemplate{file, std::nullopt, nullptr});
        try {
            entry.read = readTemplate(file);
        } catch (...) {
            entry.error = std::current_exception();
            break;
        }
    }
    return read;
}

ImportBatchResult storeTemplates(const std::vector<ReadTemplate> &read, CustomSymbolManager &library,
                                 const std::function<void(const TskSymbolPtr &)> &made)
{
    ImportBatchResult result;
    bool skipped = false;
    for (const ReadTemplate &entry : read) {
        try {
            if (entry.error)
                std::rethrow_exception(entry.error);
            if (!entry.read)
                continue;
            if (entry.read->hasShapeGroups) {
                skipped = true;
                continue;
            }
            const TemplateFile &file = *entry.read;
            std::string data(file.svgData.constData(), std::size_t(file.svgData.size()));
            // The symbol takes the parse made while the file was checked.
            ParsedTemplates::keep(data, file.parsed);
            const Platform::Uuid uuid =
                library.makeNewDrawnSymbol(entry.file.stem().string(), file.annotation, data, true, std::nullopt);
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

ImportBatchResult importTemplates(const std::vector<fs::path> &files, CustomSymbolManager &library,
                                  const std::function<void(const TskSymbolPtr &)> &made)
{
    return storeTemplates(readTemplates(files), library, made);
}

} // namespace Tessary
