// The kept index of a library's custom symbols: for each package what a
// start needs before anything is drawn (a drawn symbol's name, a derived
// symbol's record, whether its template reads), beside a stamp of the
// package's files as they were when that was read. A start lists the
// symbols from the entries and compares the stamps with the packages'
// current ones meanwhile (LibraryCustomSymbolManager.h); a package without an
// entry, or whose stamp changed, is read as before. Templates are parsed only
// when a symbol is first drawn.
//
// The file lies beside "Custom Symbols" and is outside input: a file that is
// missing, no regular file (a link, a FIFO), too large, not JSON, cut short or
// of another version is not used, and anything doubtful in an entry drops the
// entry. It is written whole under a temporary name and renamed into place.
#pragma once

#include "platform/support/Uuid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace Tessary {

// The bytes of a library's index file: a regular file that is no link and
// at most maximumSize long, opened without waiting on a FIFO; none, with the
// reason, otherwise.
std::optional<std::string> indexFileContents(const std::filesystem::path &file, std::uintmax_t maximumSize,
                                             std::string &reason);

// Writes a library's index file atomically; false, with one log line naming
// whose index it is ("custom symbols'"), when another kind of item is in its
// place or the write fails.
bool writeIndexFile(const std::filesystem::path &file, const std::string &contents, const char *whose);

class CustomSymbolIndex {
public:
    struct Entry {
        // stampOf() of the package when the entry was made.
        std::string stamp;
        bool derived = false;
        // A drawn symbol's display name.
        std::string name;
        // A derived symbol's record, as its file holds it.
        std::string derivedRecord;
        // Whether the template was parsed, and why it does not read.
        bool templateChecked = false;
        std::optional<std::string> templateProblem;

        friend bool operator==(const Entry &, const Entry &) = default;
    };
    using Entries = std::unordered_map<Platform::Uuid, Entry>;

    // The version this build reads and writes.
    static constexpr int formatVersion = 2;
    // Larger files are not read.
    static constexpr std::uintmax_t maximumFileSize = 64u * 1024u * 1024u;

    // Where the index of the library lies.
    static std::filesystem::path fileURL(const std::filesystem::path &libraryURL);

    // The identity, size and times of the package folder and of each of its
    // entries, as a short digest; none when the package is no folder or
    // cannot be listed.
    static std::optional<std::string> stampOf(const std::filesystem::path &package);
    // The same of the package named in the open folder: no walk of the
    // folder's path for each of thousands of packages.
    static std::optional<std::string> stampOf(int folderDescriptor, const char *package);

    // The entries of the file; none when it is missing (silently) or not used
    // (with one log line saying why).
    static Entries read(const std::filesystem::path &file);
    // Replaces the file; false, with one log line, when it cannot be
    // written or the place holds something other than a regular file.
    static bool write(const std::filesystem::path &file, const Entries &entries);
};

} // namespace Tessary
