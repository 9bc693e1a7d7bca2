// Writing a command's output file where the user pointed it.
#pragma once

#include <filesystem>
#include <string_view>

namespace tessary {

// Writes data to path the way the user means it:
// - a regular file, or a new one, is replaced: the data is written beside it
//   and renamed over it, so a failed write leaves the old file as it was; a
//   replaced file keeps its permissions; where its folder takes no new file,
//   an existing file is rewritten in place (as with several hard links);
// - a symbolic link stays: its target (which may not exist yet) is written
//   that way;
// - a file with several hard links is rewritten in place, so every name sees
//   the new data; its space is reserved first, so a full disk or a size limit
//   leaves it untouched;
// - a character or block device, a FIFO or another file that is not a plain
//   one (/dev/null, /dev/stdout, a pipe such as /dev/fd/63) is written
//   straight into; a FIFO waits for its reader.
// A folder is refused. Throws std::system_error describing the failure.
void writeOutputFile(const std::filesystem::path &path, std::string_view data);

} // namespace tessary
