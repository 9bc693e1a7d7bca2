/*
 * Puts symbol templates on disk as SVG files and collects what went wrong. Both export functions
 * first clear leftovers from the destination folder, then pass each symbol to writeReporting(),
 * which calls the throwing writeTemplateFile() and turns an exception into a TemplateWriteFailure.
 * Names for a whole export come from templateFileNames(), matched to the symbols by position.
 * Files already there are replaced without a question, so a caller that wants to ask first uses
 * existingEntries(). The failures returned can be handed to templateWriteFailureAlert() for their
 * text.
 */
#include "Tessary/shell/templatesheets/TemplateExport.h"

#include "Tessary/library/FailureDescription.h"
#include "Tessary/library/FileNames.h"
#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <sys/stat.h>

#include <stdexcept>

namespace Tessary {

namespace fs = std::filesystem;
using TessaryShared::TemplateGenerator;

std::vector<std::string> templateFileNames(const std::vector<TskSymbolPtr> &symbols)
{
    std::vector<std::string> names;
    names.reserve(symbols.size());
    // The names gathered so far are passed in as taken, so each new name is made distinct from the
    // earlier ones. One name is added per symbol in the same order, which exportTemplates() needs
    // to pair them by index.
    for (const TskSymbolPtr &symbol : symbols)
        names.push_back(distinctFileName(sanitizedFileName(symbol->name()) + ".svg", names));
    return names;
}

std::vector<std::string> existingEntries(const fs::path &folder, const std::vector<std::string> &names)
{
    std::vector<std::string> existing;
    for (const std::string &name : names) {
        struct stat entry {};
        // lstat() looks at the entry itself and does not follow a link, so a link whose target is
        // gone still counts as existing.
        if (::lstat((folder / name).c_str(), &entry) == 0)
            existing.push_back(name);
    }
    return existing;
}

void writeTemplateFile(const TemplateGenerator &generator, const TskSymbol &symbol, const fs::path &file)
{
    // Generated in full first: a template that cannot be made touches no file.
    const TessaryShared::WrittenTemplate written = generator.writtenTemplate(symbol);
    struct stat entry {};
    // A missing entry makes lstat() fail, which ends the test early and lets the write go ahead.
    // Regular files and links pass and are replaced; a folder, socket or device throws here,
    // before anything is written.
    if (::lstat(file.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode))
        throw std::runtime_error(localized("Something that is not a file is in its place.", "export failure"));
    writeFileAtomically(file, written.data);
}

namespace {

std::optional<TemplateWriteFailure> writeReporting(const TemplateGenerator &generator, const TskSymbol &symbol,
                                                   const fs::path &file)
{
    try {
        writeTemplateFile(generator, symbol, file);
        return std::nullopt;
    } catch (const std::exception &error) {
        // The log gets the full path and the raw error text, while the returned failure carries
        // only the file's last path component and a description meant for the user.
        generalLog().error("The template of “%s” could not be written to “%s”: %s", symbol.name().c_str(),
                           file.c_str(), error.what());
        return TemplateWriteFailure{file.filename().string(), failureDescription(error)};
    }
}

// What an export into the folder by a program that was stopped in the middle
// left there (a write is linked in under a hidden name for a moment before
// it is renamed over the file it replaces).
void removeLeftovers(const fs::path &folder)
{
    // The parent path of a bare file name such as "star.svg" is empty, so the current folder is
    // named explicitly.
    removeLeftoverTemporaries(folder.empty() ? fs::path(".") : folder);
}

} // namespace

std::optional<TemplateWriteFailure> exportTemplate(const TemplateGenerator &generator, const TskSymbol &symbol,
                                                   const fs::path &file)
{
    removeLeftovers(file.parent_path());
    return writeReporting(generator, symbol, file);
}

std::vector<TemplateWriteFailure> exportTemplates(const TemplateGenerator &generator,
                                                  const std::vector<TskSymbolPtr> &symbols, const fs::path &folder)
{
    // Done once before the loop, not once per symbol.
    removeLeftovers(folder);
    const std::vector<std::string> names = templateFileNames(symbols);
    std::vector<TemplateWriteFailure> failures;
    // A failure is recorded and the loop goes on, so one bad symbol does not keep the later ones
    // from being written.
    for (std::size_t index = 0; index < symbols.size(); ++index)
        if (auto failure = writeReporting(generator, *symbols[index], folder / names[index]))
            failures.push_back(std::move(*failure));
    return failures;
}

AlertText templateWriteFailureAlert(const std::vector<TemplateWriteFailure> &failures)
{
    std::string list;
    for (const TemplateWriteFailure &failure : failures) {
        // The line break goes before each entry but the first, so the list has no trailing empty
        // line.
        if (!list.empty())
            list += '\n';
        list += formatted(localized("%@: %@", "a file that could not be written, and why"),
                          {failure.fileName, failure.reason});
    }
    return {localizedCount(failures.size() == 1 ? "%lu template could not be exported."
                                                : "%lu templates could not be exported.",
                           "alert message", failures.size()),
            list};
}

} // namespace Tessary
