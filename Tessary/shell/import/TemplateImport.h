// Bringing SVG symbol templates into the library as drawn custom symbols:
// each file is read, checked and parsed once (Tessary/library/TemplateFiles.h)
// and handed to the library. Templates made with symbol components (shape
// groups) are skipped; the first other error ends a batch.
#pragma once

#include "Tessary/library/TemplateFiles.h"
#include "Tessary/symbols/CustomSymbolManager.h"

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
    // The skipped-file alert or the error that ended the batch.
    std::optional<ImportAlert> alert;
    bool endedByError = false;
};

// Imports the files in order into the library, each named after its file
// (made unique by the library); every symbol made is handed to `made` as
// soon as it is stored.
ImportBatchResult importTemplates(const std::vector<std::filesystem::path> &files, CustomSymbolManager &library,
                                  const std::function<void(const TskSymbolPtr &)> &made = {});

// The alert of an error that ended an import.
ImportAlert importErrorAlert(const std::exception &error);

} // namespace Tessary
