// SVG symbol templates as files: each is checked before it is parsed (a
// regular file, not too large, an SVG document by its first bytes), read
// once and parsed once, without document type declarations. The one way a
// template file comes into the library.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Tessary {

// Templates are small; anything larger is refused unread.
inline constexpr std::uintmax_t maximumTemplateFileSize = 16 * 1024 * 1024;

// Why a file was refused before parsing; what() is the text shown.
class TemplateFileError : public Tessary::Error {
public:
    using Tessary::Error::Error;
};

// Whether data looks like an SVG document: no NUL bytes in its beginning,
// and after an optional byte-order mark, white space, an XML declaration,
// comments and a document type declaration, an svg element.
bool looksLikeSVG(const QByteArray &data);

// The file's bytes, read once. Throws TemplateFileError for a file that is
// missing, not a regular file (a link to one is followed; a loop is an
// error), larger than the limit, unreadable, or not SVG.
QByteArray readTemplateFile(const std::filesystem::path &file, std::uintmax_t limit = maximumTemplateFileSize);

// A template file read and parsed.
struct TemplateFile {
    QByteArray svgData;
    UnifiedSymbolAnnotation annotation;
    // Made with symbol components: it cannot come back as a custom symbol.
    bool hasShapeGroups = false;
    // The parse itself, for the symbol made of the file (ParsedTemplates).
    std::shared_ptr<TessaryShared::SVGSymbol> parsed;
};

// Reads (as above) and parses the file; throws the read error or the
// template reader's error. Subpaths of paths without a layer class, in a
// template whose other paths have layers, get a layer of their own.
TemplateFile readTemplate(const std::filesystem::path &file);

} // namespace Tessary
