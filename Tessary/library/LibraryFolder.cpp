/*
 * Sorts the entries of a store's folder into usable items and refused ones, creates such folders,
 * and holds one lock per library for the whole process. A listing reads the folder once through
 * readdir, and a builder turns each name into a UUID and settles which entry keeps a UUID that
 * several names share. The tidied listing also collects hidden names and feeds those that the
 * clean-up returns to the same builder. Locks are found through a process-wide table of weak
 * pointers under a mutex, so a lock ends with its last holder.
 */
#include "Tessary/library/LibraryFolder.h"

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path &path) { return "“" + path.string() + "”"; }

} // namespace

void makeLibraryFolder(const fs::path &folder)
{
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // A missing path passes this test, and so does a status that could not be read;
    // create_directories then reports what is wrong through the same error value, which it sets
    // anew. A folder that already exists is no error there.
    if (fs::exists(status) && !fs::is_directory(status))
        throw LibraryError("The symbol library cannot be opened: " + quoted(folder) +
                           " is a file, not a folder.");
    fs::create_directories(folder, error);
    if (error)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be created: " +
                           error.message() + ".");
}

namespace {

// The stem of "<stem><extension>" that is not hidden, the extension a suffix of its own.
std::optional<std::string_view> itemStem(std::string_view name, const std::string &extension)
{
    if (name.starts_with(".") || name.size() <= extension.size() || !name.ends_with(extension))
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    // With the extension ".sym", "A.sym" gives the stem "A", while "A..sym" would leave "A." and
    // is refused here. The size test above makes sure that the stem is not empty.
    if (stem.ends_with("."))
        return std::nullopt;
    return stem;
}

} // namespace

std::optional<LibraryEntry> libraryEntry(std::string_view name, const std::string &extension)
{
    const std::optional<std::string_view> stem = itemStem(name, extension);
    if (!stem)
        return std::nullopt;
    LibraryEntry entry;
    entry.uuid = Platform::Uuid::fromString(*stem);
    if (!entry.uuid)
        entry.unusable = "Its name holds no UUID, so the library cannot tell which of its items it is.";
    return entry;
}

namespace {

// Collects the items of one folder's names, each UUID once; only names that
// are not canonical are kept (thousands of items at every start).
class ListingBuilder {
public:
    explicit ListingBuilder(const std::string &extension) : extension_(extension) {}

    void add(std::string_view name)
    {
        const std::optional<LibraryEntry> entry = libraryEntry(name, extension_);
        if (!entry)
            return;
        const std::optional<Platform::Uuid> &uuid = entry->uuid;
        if (!uuid) {
            listing_.unusable.push_back({std::string(name), entry->unusable});
            return;
        }
        // The UUID's form is fixed but for the case of its letters.
        const bool canonical = std::none_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(extension_.size()),
                                            [](char c) { return c >= 'a' && c <= 'f'; });
        // A UUID keeps the place of its first sighting in the list, even when a later entry turns
        // out to be the one that holds it.
        if (listed_.insert(*uuid).second) {
            listing_.uuids.push_back(*uuid);
            if (!canonical)
                otherNames_.emplace(*uuid, std::string(name));
            return;
        }
        // Two names of one UUID: the canonical one, else the first by name, is the item.
        const std::string canonicalName = uuid->uuidString() + extension_;
        // No entry in otherNames_ means that the listed item has the canonical name, so that name
        // can be rebuilt from the UUID.
        const auto named = otherNames_.find(*uuid);
        std::string kept = named == otherNames_.end() ? canonicalName : named->second;
        std::string other(name);
        // After the swap, kept is the item and other the refused entry. With UUIDs shortened to
        // two digits, "ab" is listed first; "Ab" sorts before it and takes its place, then the
        // canonical "AB" takes over from "Ab". "ab" and "Ab" end up as unusable, whatever order
        // the folder lists them in.
        if (canonical || (kept != canonicalName && other < kept))
            std::swap(kept, other);
        if (kept == canonicalName)
            otherNames_.erase(*uuid);
        else
            otherNames_.insert_or_assign(*uuid, kept);
        listing_.unusable.push_back({other, "Another item, “" + kept + "”, holds the same UUID; this one is left as "
                                            "it is."});
    }

    LibraryListing take()
    {
        // Walks the UUID list rather than the map, so that otherNames follows the listing order
        // too.
        for (const Platform::Uuid &uuid : listing_.uuids)
            if (const auto named = otherNames_.find(uuid); named != otherNames_.end())
                listing_.otherNames.emplace_back(uuid, named->second);
        // Moves the result out, so a builder is good for one take().
        return std::move(listing_);
    }

private:
    // A reference, not a copy: the caller's extension must outlive the builder.
    const std::string &extension_;
    LibraryListing listing_;
    std::unordered_set<Platform::Uuid> listed_;
    std::map<Platform::Uuid, std::string> otherNames_;
};

// Hands each name of the folder that is not hidden to the builder, and
// keeps the hidden ones when asked for.
void listLibraryFolder(const fs::path &folder, ListingBuilder &builder, std::vector<std::string> *hidden)
{
    // Names read straight from the listing: thousands of items at every start.
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be read: " +
                           std::strerror(errno) + ".");
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared before each call, because the work done on a name may leave a value in it.
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with("."))
            builder.add(name);
        else if (hidden && name != "." && name != "..")
            hidden->emplace_back(name);
        errno = 0;
    }
    // Saved before closedir, which may overwrite errno.
    const int failure = errno;
    ::closedir(listing);
    if (failure)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be read: " +
                           std::strerror(failure) + ".");
}

} // namespace

LibraryListing libraryItems(const fs::path &folder, const std::string &extension)
{
    ListingBuilder builder(extension);
    listLibraryFolder(folder, builder, nullptr);
    return builder.take();
}

LibraryListing tidiedLibraryItems(const fs::path &folder, const std::string &extension)
{
    std::vector<std::string> hidden;
    ListingBuilder builder(extension);
    listLibraryFolder(folder, builder, &hidden);
    // Runs after the listing is closed, so the folder is not changed while it is being read. Names
    // put back go through the same duplicate check as the others.
    for (const std::string &name : removeLeftoverTemporaries(folder, hidden))
        builder.add(name);
    return builder.take();
}

std::shared_ptr<LibraryLock> LibraryLock::acquire(const fs::path &library)
{
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<LibraryLock>> locks;
    std::error_code error;
    // Two spellings of one path must give the same key: a second open of the folder has a flock of
    // its own, and it would clash with the one this process already holds.
    fs::path key = fs::weakly_canonical(library, error);
    if (error)
        key = library.lexically_normal();

    // Held to the end of the function, so two threads cannot both miss the table and lock the same
    // folder twice.
    const std::lock_guard guard(mutex);
    if (const auto found = locks.find(key); found != locks.end())
        if (std::shared_ptr<LibraryLock> held = found->second.lock())
            return held;

    // The package folder itself is locked: nothing is added to the library.
    const int fd = ::open(library.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw LibraryError("The symbol library " + quoted(library) + " cannot be opened: " + std::strerror(errno) + ".");
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK)
            throw LibraryError("The symbol library " + quoted(library) +
                               " is in use by another Tessary. Quit it, then open Tessary again.");
        // A file system without locks (some network ones) still opens.
        generalLog().notice("The symbol library “%s” is opened without a lock: %s", library.c_str(),
                            std::strerror(reason));
        // The descriptor -1 marks a value without a lock: isHeld() is false and the destructor
        // closes nothing. It goes into the table as well, so later callers share it while it
        // lives.
        std::shared_ptr<LibraryLock> unlocked(new LibraryLock(key, -1));
        locks[key] = unlocked;
        return unlocked;
    }
    std::shared_ptr<LibraryLock> lock(new LibraryLock(key, fd));
    locks[key] = lock;
    return lock;
}

LibraryLock::~LibraryLock()
{
    // Closing the descriptor gives up the flock.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace Tessary
