/*
 * Reads SVG template files and stores them as symbols in two halves that can run on different
 * threads. readTemplates touches only the files and keeps a failure in the entry of its file;
 * storeTemplates later makes the symbols in the library and gathers what was left out into one
 * alert for the batch. Entries keep the order of the files, and an unreadable file does not stop
 * the reading of the next. importTemplates runs both halves in a row.
 */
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
    // The empty informative text marks this fallback: storeTemplates then lists the message itself
    // as the reason for the file.
    return {error.what(), ""};
}

std::vector<ReadTemplate> readTemplates(const std::vector<fs::path> &files, const std::function<bool()> &cancelled)
{
    std::vector<ReadTemplate> read;
    for (const fs::path &file : files) {
        // Without a callback nothing cancels. On cancelling, the files read so far are returned,
        // so the result can be shorter than the list passed in.
        if (cancelled && cancelled())
            break;
        ReadTemplate &entry = read.emplace_back(ReadTemplate{file, std::nullopt, nullptr});
        try {
            entry.read = readTemplate(file);
        } catch (...) {
            entry.error = std::current_exception();
        }
    }
    return read;
}

ImportBatchResult storeTemplates(const std::vector<ReadTemplate> &read, CustomSymbolManager &library,
                                 const std::function<void(const TskSymbolPtr &)> &made)
{
    const std::string componentsReason =
        localized("Templates created using symbol components cannot be imported back into the Tessary app.",
                  "import alert");
    ImportBatchResult result;
    // Each file left out, in order: its name and why.
    std::vector<std::pair<std::string, std::string>> leftOut;
    // Set by a failure other than shape groups; it decides between the general alert and the list
    // of files.
    bool refused = false;
    for (const ReadTemplate &entry : read) {
        try {
            if (entry.error)
                std::rethrow_exception(entry.error);
            if (!entry.read)
                continue;
            if (entry.read->hasShapeGroups) {
                leftOut.emplace_back(entry.file.filename().string(), componentsReason);
                continue;
            }
            const TemplateFile &file = *entry.read;
            std::string data(file.svgData.constData(), std::size_t(file.svgData.size()));
            // The symbol takes the parse made while the file was checked.
            ParsedTemplates::keep(data, file.parsed);
            // The stem drops only the last extension: star.fill.svg gives a symbol named
            // star.fill.
            const Platform::Uuid uuid =
                library.makeNewDrawnSymbol(entry.file.stem().string(), file.annotation, data, true, std::nullopt);
            if (TskSymbolPtr stored = library.symbol(uuid)) {
                if (made)
                    made(stored);
                result.imported.push_back(std::move(stored));
            }
        } catch (const std::exception &error) {
            const ImportAlert alert = importErrorAlert(error);
            leftOut.emplace_back(entry.file.filename().string(),
                                 alert.informativeText.empty() ? alert.message : alert.informativeText);
            refused = true;
        }
    }
    if (leftOut.empty())
        return result;
    // When shape groups are the only reason, the alert gives it once and names no files, however
    // many there were.
    if (!refused) {
        result.alert = ImportAlert{localized("Some symbols could not be imported.", "import alert"), componentsReason};
        return result;
    }
    std::string list;
    for (const auto &[name, reason] : leftOut)
        list += (list.empty() ? "" : "\n\n") + formatted(localized("%@: %@", "a file that could not be imported, and why"),
                                                          {name, reason});
    // Counts every file left out, not just the failures: with one unreadable file and one holding
    // shape groups, the count is 2 and the list has two entries with a blank line between them.
    result.alert = ImportAlert{leftOut.size() == 1 ? localized("The symbol could not be imported.", "import alert")
                                                   : localizedCount("%lu symbols could not be imported.",
                                                                    "import alert", leftOut.size()),
                               list};
    return result;
}

ImportBatchResult importTemplates(const std::vector<fs::path> &files, CustomSymbolManager &library,
                                  const std::function<void(const TskSymbolPtr &)> &made)
{
    return storeTemplates(readTemplates(files), library, made);
}

} // namespace Tessary
