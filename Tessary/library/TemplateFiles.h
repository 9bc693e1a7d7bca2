// SVG symbol templates as files the user hands over: each file is checked
// before it is parsed (a regular file, not too large, an SVG document by its
// first bytes) and read once.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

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

} // namespace Tessary
