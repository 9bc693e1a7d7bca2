#include "Tessary/library/LibraryFolder.h"

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>
#include <string_view>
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
    entry.uuid = Platform::Uuid::fromString(std::string(*stem));
    if (!entry.uuid)
        entry.unusable = "Its name holds no UUID, so the library cannot tell which of its items it is.";
    return entry;
}

namespace {

// Collects the items of one folder's names, each UUID once.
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
        const auto [found, fresh] = names_.try_emplace(*uuid, std::string(name));
        if (fresh) {
            listing_.uuids.push_back(*uuid);
            return;
        }
        // Two names of one UUID (digits in other cases): the canonical one,
        // else the first by name, is the item.
        std::string other(name);
        const std::string canonical = uuid->uuidString() + extension_;
        if (other == canonical || (found->second != canonical && other < found->second))
            std::swap(found->second, other);
        listing_.unusable.push_back({other, "Another item, “" + found->second + "”, holds the same UUID; this one is "
                                            "left as it is."});
    }

    LibraryListing take()
    {
        for (const Platform::Uuid &uuid : listing_.uuids)
            if (const std::string &name = names_.at(uuid); name != uuid.uuidString() + extension_)
                listing_.otherNames.emplace_back(uuid, name);
        return std::move(listing_);
    }

private:
    const std::string &extension_;
    LibraryListing listing_;
    std::map<Platform::Uuid, std::string> names_;
};

// The names of the folder's entries, and its hidden names when asked for.
std::vector<std::string> listLibraryFolder(const fs::path &folder, std::vector<std::string> *hidden)
{
    // Names read straight from the listing: thousands of items at every start.
    std::vector<std::string> names;
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be read: " +
                           std::strerror(errno) + ".");
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(".")) {
            if (hidden && name != "." && name != "..")
                hidden->emplace_back(name);
        } else {
            names.emplace_back(name);
        }
        errno = 0;
    }
    const int failure = errno;
    ::closedir(listing);
    if (failure)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be read: " +
                           std::strerror(failure) + ".");
    return names;
}

} // namespace

LibraryListing libraryItems(const fs::path &folder, const std::string &extension)
{
    ListingBuilder builder(extension);
    for (const std::string &name : listLibraryFolder(folder, nullptr))
        builder.add(name);
    return builder.take();
}

LibraryListing tidiedLibraryItems(const fs::path &folder, const std::string &extension)
{
    std::vector<std::string> hidden;
    ListingBuilder builder(extension);
    for (const std::string &name : listLibraryFolder(folder, &hidden))
        builder.add(name);
    for (const std::string &name : removeLeftoverTemporaries(folder, hidden))
        builder.add(name);
    return builder.take();
}

std::shared_ptr<LibraryLock> LibraryLock::acquire(const fs::path &library)
{
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<LibraryLock>> locks;
    std::error_code error;
    fs::path key = fs::weakly_canonical(library, error);
    if (error)
        key = library.lexically_normal();

    const std::lock_guard guard(mutex);
    if (const auto found = locks.find(key); found != locks.end())
        if (std::shared_ptr<LibraryLock> held = found->second.lock())
            return held;

    // The package folder itself is locked: nothing is added to the library.
    const int fd = ::open(library.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw LibraryError("The symbol library " + quoted(library) + " cannot be opened: " + std::strerror(errno) + ".");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK)
            throw LibraryError("The symbol library " + quoted(library) +
                               " is in use by another Tessary. Quit it, then open Tessary again.");
        // A file system without locks (some network ones) still opens.
        generalLog().notice("The symbol library “%s” is opened without a lock: %s", library.c_str(),
                            std::strerror(reason));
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
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace Tessary
