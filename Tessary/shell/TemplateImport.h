// Bringing SVG symbol templates into the library: each file is read once
// through the checks of TemplateFiles.h, parsed without document type
// declarations, and handed to the library as a drawn custom symbol.
// Templates made with symbol components (shape groups) are skipped; the
// first other error ends a batch.
#pragma once

#include "Tessary/library/TemplateFiles.h"
#include "Tessary/symbols/TskSymbol.h"

#include <QByteArray>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// A template ready for the library.
struct ImportedTemplate {
    // The file name without its extension, made unique among custom symbols.
    std::string displayName;
    QByteArray svgData;
    UnifiedSymbolAnnotation annotation;
    static constexpr const char *templateFileName = "customsymbol.svg";
};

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

struct ImportSteps {
    // The unique display name for a base name.
    std::function<std::string(const std::string &)> uniqueName;
    // Stores the template as a new drawn custom symbol and returns it (null
    // when it cannot be looked up afterwards); throws when it cannot be stored.
    std::function<TskSymbolPtr(const ImportedTemplate &)> store;
};

// Imports the files in order as described above.
ImportBatchResult importTemplates(const std::vector<std::filesystem::path> &files, const ImportSteps &steps);

// The alert of an error that ended an import.
ImportAlert importErrorAlert(const std::exception &error);

} // namespace Tessary
