// The folders of the library package as its stores open them, with errors
// that say what is wrong with which path, and the lock that keeps a second
// process from writing a library that one process has open.
#pragma once

#include "Tessary/symbols/ApplicationError.h"
#include "platform/support/Uuid.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessary {

// The library cannot be opened; what() is the reason shown to the user,
// naming the path.
class LibraryError : public Tessary::Error {
public:
    using Tessary::Error::Error;
};

// Creates the folder of a store inside the library (and any missing folder
// above it). Throws LibraryError when something else stands at its path or
// it cannot be made.
void makeLibraryFolder(const std::filesystem::path &folder);

// The items of a store's folder: the entries named "<UUID><extension>",
// whatever the case of the UUID's digits (other programs write them in lower
// case), each UUID once; hidden entries are left out.
struct LibraryListing {
    // In listing order.
    std::vector<Platform::Uuid> uuids;
    // The items whose names are not the canonical "<UUID><extension>"
    // (upper-case digits), with their names.
    std::vector<std::pair<Platform::Uuid, std::string>> otherNames;
    // The entries named like items that the store cannot take, with the
    // reason: a stem that is no UUID, or a UUID that another entry holds
    // too (the one with the canonical name, else the first by name, is
    // taken).
    struct Unusable {
        std::string name;
        std::string reason;
    };
    std::vector<Unusable> unusable;
};
// What one entry of a store's folder is: none when it is named like no item
// (hidden, or of another extension); else the UUID of "<UUID><extension>"
// (digits of either case), or, for a stem that is no UUID, none and the reason.
struct LibraryEntry {
    std::optional<Platform::Uuid> uuid;
    std::string unusable;
};
std::optional<LibraryEntry> libraryEntry(std::string_view name, const std::string &extension);

// Throws LibraryError when the folder does not list.
LibraryListing libraryItems(const std::filesystem::path &folder, const std::string &extension);
// The same of a folder whose leftover temporaries are removed first
// (removeLeftoverTemporaries() of FileWrapper.h), from one listing of it:
// the items a tidy put back come last.
LibraryListing tidiedLibraryItems(const std::filesystem::path &folder, const std::string &extension);

// An advisory lock on the library package folder, held while any holder of
// the value lives. One process at a time has a library open; a lock of a
// process that ended (killed included) is free again.
class LibraryLock {
public:
    // This process's lock on the library, shared by every store of the
    // process that opens it. Throws LibraryError when another process holds
    // it. On a file system without locks the library opens unlocked.
    static std::shared_ptr<LibraryLock> acquire(const std::filesystem::path &library);

    ~LibraryLock();
    LibraryLock(const LibraryLock &) = delete;
    LibraryLock &operator=(const LibraryLock &) = delete;

    const std::filesystem::path &library() const { return library_; }
    bool isHeld() const { return fd_ >= 0; }

private:
    LibraryLock(std::filesystem::path library, int fd) : library_(std::move(library)), fd_(fd) {}
    std::filesystem::path library_;
    int fd_ = -1;
};

} // namespace Tessary
