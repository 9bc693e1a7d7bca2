// Bringing SVG symbol templates into the library: each file is checked
// before it is parsed (a regular file, not too large, an SVG document by its
// first bytes), read once, parsed without document type declarations, and
// handed to the library as a drawn custom symbol. Templates made with symbol
// components (shape groups) are skipped; the first other error ends a batch.
#pragma once

#include "Tessary/symbols/TskSymbol.h"

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tessary {

// Templates are small; anything larger is refused unread.
inline constexpr std::uintmax_t maximumTemplateFileSize = 16 * 1024 * 1024;

// Why a file was refused before parsing; what() is the text shown.
class TemplateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether data looks like an SVG document: no NUL bytes in its beginning,
// and after an optional byte-order mark, white space, an XML declaration,
// comments and a document type declaration, an svg element.
bool looksLikeSVG(const QByteArray &data);

// The file's bytes, read once. Throws TemplateFileError for a file that is
// missing, not a regular file (a link to one is followed; a loop is an
// error), larger than the limit, unreadable, or not SVG.
QByteArray readTemplateFile(const std::filesystem::path &file, std::uintmax_t limit = maximumTemplateFileSize);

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
