// Bringing SVG symbol templates into the library as drawn custom symbols:
// each file is read, checked and parsed once (Tessary/library/TemplateFiles.h)
// and handed to the library. Templates made with symbol components (shape
// groups) are skipped; a file that cannot be imported does not stop the
// others, and one alert names every file left out with its reason.
//
// The reading needs nothing of the window or the library, so the window does
// it on a thread of its own (readTemplates) and hands the result to the
// library on the main thread (storeTemplates).
#pragma once

#include "Tessary/library/TemplateFiles.h"
#include "Tessary/symbols/CustomSymbolManager.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// An alert of the window: message and informative text.
struct ImportAlert {
    std::string message;
    std::string informativeText;
};

struct ImportBatchResult {
    std::vector<TskSymbolPtr> imported;
    // The skipped-file alert, or the alert that names the files that could
    // not be imported.
    std::optional<ImportAlert> alert;
};

// One file of a batch as it was read: its template, or the error that
// refused it.
struct ReadTemplate {
    std::filesystem::path file;
    std::optional<TemplateFile> read;
    std::exception_ptr error;
};

// Reads the files in order; asks `cancelled` before each file and stops when
// it says so. Safe on any thread.
std::vector<ReadTemplate> readTemplates(const std::vector<std::filesystem::path> &files,
                                        const std::function<bool()> &cancelled = {});

// Hands the templates read to the library in order, each named after its
// file (made unique by the library); every symbol made is handed to `made` as
// soon as it is stored. A file that was refused, or that the library cannot
// store, is named in the alert with its reason. On the main thread.
ImportBatchResult storeTemplates(const std::vector<ReadTemplate> &read, CustomSymbolManager &library,
                                 const std::function<void(const TskSymbolPtr &)> &made = {});

// Both at once: imports the files in order into the library, each named after its file
// (made unique by the library); every symbol made is handed to `made` as
// soon as it is stored.
ImportBatchResult importTemplates(const std::vector<std::filesystem::path> &files, CustomSymbolManager &library,
                                  const std::function<void(const TskSymbolPtr &)> &made = {});

// The alert of an error that refused a file.
ImportAlert importErrorAlert(const std::exception &error);

} // namespace Tessary
