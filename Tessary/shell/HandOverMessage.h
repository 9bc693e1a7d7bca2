// The message a later start sends to the running instance (SingleInstance):
// the files named on its command line, made absolute, as one line of a JSON
// array of strings.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

namespace Tessary {

// The most a start may send.
inline constexpr qint64 maximumHandOverMessageSize = 1024 * 1024;

// The line for the files, ending in a line break; "[]" alone when the files
// would make it longer than the most a start may send (the message then only
// brings the running window forward).
QByteArray handOverMessage(const QStringList &files);

// The files a received line names: its strings that are absolute file
// paths, in order; none when the line is no JSON array. Anything else in the
// array is left out, and so are paths that hold a NUL.
std::optional<std::vector<std::filesystem::path>> handedOverFiles(const QByteArray &line);

} // namespace Tessary
