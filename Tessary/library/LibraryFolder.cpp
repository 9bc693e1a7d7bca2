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

// The UUID of "<UUID><extension>": not hidden, the extension a suffix of its own.
std::optional<Platform::Uuid> itemUUID(std::string_view name, const std::string &extension)
{
    if (name.starts_with(".") || name.size() <= extension.size() || !name.ends_with(extension))
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    if (stem.ends_with("."))
        return std::nullopt;
    return Platform::Uuid::fromString(std::string(stem));
}

// The items of the folder, and its hidden names when asked for.
std::vector<Platform::Uuid> listLibraryFolder(const fs::path &folder, const std::string &extension,
                                              std::vector<std::string> *hidden)
{
    // Names read straight from the listing: thousands of items at every start.
    std::vector<Platform::Uuid> uuids;
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be read: " +
                           std::strerror(errno) + ".");
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (hidden && name.starts_with(".") && name != "." && name != "..")
            hidden->emplace_back(name);
        else if (const auto uuid = itemUUID(name, extension))
            uuids.push_back(*uuid);
        errno = 0;
    }
    const int failure = errno;
    ::closedir(listing);
    if (failure)
        throw LibraryError("The folder " + quoted(folder) + " of the symbol library could not be read: " +
                           std::strerror(failure) + ".");
    return uuids;
}

} // namespace

std::vector<Platform::Uuid> libraryItemUUIDs(const fs::path &folder, const std::string &extension)
{
    return listLibraryFolder(folder, extension, nullptr);
}

std::vector<Platform::Uuid> tidiedLibraryItemUUIDs(const fs::path &folder, const std::string &extension)
{
    std::vector<std::string> hidden;
    std::vector<Platform::Uuid> uuids = listLibraryFolder(folder, extension, &hidden);
    for (const std::string &name : removeLeftoverTemporaries(folder, hidden))
        if (const auto uuid = itemUUID(name, extension))
            uuids.push_back(*uuid);
    return uuids;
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
