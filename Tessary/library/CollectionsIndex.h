// The kept index of a library's collections: each record as it was last
// read, beside a stamp of its file then. A start takes a record from its
// entry when the file's stamp is still the same, and reads the file
// otherwise (SymbolCollectionManager.h); records that do not read have no
// entry, so they are read (and named) at every start.
//
// The file lies beside "Collections" and is outside input: a file that is
// missing, no regular file (a link, a FIFO), too large, not JSON, cut short or
// of another version is not used, and an entry that does not read is
// dropped. It is written whole under a temporary name and renamed into place.
#pragma once

#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "platform/support/Uuid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace Tessary {

class CollectionsIndex {
public:
    struct Entry {
        // stampOf() of the record's file when it was read.
        std::string stamp;
        UserSymbolCollection record;

        friend bool operator==(const Entry &, const Entry &) = default;
    };
    using Entries = std::unordered_map<Platform::Uuid, Entry>;

    // The version this build reads and writes.
    static constexpr int formatVersion = 1;
    // Larger files are not read.
    static constexpr std::uintmax_t maximumFileSize = 64u * 1024u * 1024u;

    // Where the index of the library lies.
    static std::filesystem::path fileURL(const std::filesystem::path &libraryURL);

    // The identity, kind, size and times of a record's file; none when
    // there is nothing at the place.
    static std::optional<std::string> stampOf(const std::filesystem::path &record);

    // The entries of the file; none when it is missing (silently) or not used
    // (with one log line saying why).
    static Entries read(const std::filesystem::path &file);
    // Replaces the file; false, with one log line, when it cannot be
    // written or the place holds something other than a regular file.
    static bool write(const std::filesystem::path &file, const Entries &entries);
};

} // namespace Tessary
