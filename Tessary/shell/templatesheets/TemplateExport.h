// Writing exported templates as files: one SVG file per symbol, named after
// the symbol (made safe as one entry of the chosen folder, and distinct within
// the export, so two symbols of one name both arrive), each generated in full
// before it replaces what was there in one step. A template that cannot be
// generated or written leaves the file it would have replaced as it was; the
// others are still written and the failures are reported together. A write
// cut short (the program killed, the disk full) leaves nothing in the chosen
// folder, and an export removes what an export stopped between linking a
// file in and renaming it left there.
#pragma once

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// "<name>.svg" per symbol, in order: the name sanitised, a repeated name
// numbered ("name 2.svg").
std::vector<std::string> templateFileNames(const std::vector<TskSymbolPtr> &symbols);

// The names that already name an entry of the folder (a link counts as one).
std::vector<std::string> existingEntries(const std::filesystem::path &folder, const std::vector<std::string> &names);

struct TemplateWriteFailure {
    std::string fileName;
    std::string reason;

    friend bool operator==(const TemplateWriteFailure &, const TemplateWriteFailure &) = default;
};

// Generates the symbol's template and puts it at the file in one step
// (writeFileAtomically()). An existing folder there is never replaced; a link
// there is replaced itself, its target left alone. Throws the generator's
// errors and FileWrapperError.
void writeTemplateFile(const TessaryShared::TemplateGenerator &generator, const TskSymbol &symbol,
                       const std::filesystem::path &file);

// The same, reporting a failure instead of throwing, after removing the
// leftovers of stopped exports from the file's folder.
std::optional<TemplateWriteFailure> exportTemplate(const TessaryShared::TemplateGenerator &generator,
                                                   const TskSymbol &symbol, const std::filesystem::path &file);

// Removes the leftovers of stopped exports from the folder, then writes every
// symbol's template into it under templateFileNames(); the failures, in order.
std::vector<TemplateWriteFailure> exportTemplates(const TessaryShared::TemplateGenerator &generator,
                                                  const std::vector<TskSymbolPtr> &symbols,
                                                  const std::filesystem::path &folder);

// The alert that lists the files that could not be written, one a line.
AlertText templateWriteFailureAlert(const std::vector<TemplateWriteFailure> &failures);

} // namespace Tessary
