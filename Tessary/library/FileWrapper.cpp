/*
 * Reads files and folders into FileWrapper trees and writes them back through a file that is
 * complete and synced before it takes the final name. writeFileAtomically() turns to
 * writeFileWrapperAtomically() where unnamed files or /proc are lacking, and both sync the folder
 * after the item is in place. What ties a writer to a later removeLeftoverTemporaries() is the
 * hidden name that sidePath() builds and parseSideName() takes apart, so those two and the marks
 * must change together.
 */
#include "Tessary/library/FileWrapper.h"

#include "platform/support/RegularFile.h"
#include "platform/support/Uuid.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <system_error>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// Directories nested deeper than this inside one item are not read.
constexpr int maximumDepth = 16;

constexpr const char *temporaryMark = ".tmp-";
constexpr const char *asideMark = ".old-";

// The error number is an argument because cleanup made before this call may overwrite errno. The
// code kept in the exception is what errorDescription() shows.
[[noreturn]] void fail(const std::string &what, const fs::path &path, int error)
{
    throw FileWrapperError(what + " “" + path.string() + "”: " + std::strerror(error),
                           std::error_code(error, std::generic_category()));
}

std::string readRegularFile(const fs::path &path)
{
    try {
        return Platform::readRegularFile(path);
    } catch (const Platform::RegularFileError &error) {
        throw FileWrapperError(error.what());
    }
}

FileWrapper readItem(const fs::path &path, int depth)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || status.type() == fs::file_type::not_found)
        throw FileWrapperError("No file at “" + path.string() + "”");
    if (status.type() == fs::file_type::regular)
        return FileWrapper::file(readRegularFile(path));
    if (status.type() != fs::file_type::directory)
        throw FileWrapperError("“" + path.string() + "” is neither a regular file nor a folder");
    // The item itself has depth 0, so folders at depths 0 to 15 are read, and one at depth 16
    // makes the whole read fail rather than being left out.
    if (depth >= maximumDepth)
        throw FileWrapperError("Folders nest too deeply in “" + path.string() + "”");

    std::map<std::string, FileWrapper> children;
    fs::directory_iterator entries(path, error);
    if (error)
        fail("Cannot list", path, error.value());
    for (const fs::directory_entry &entry : entries) {
        const fs::file_type type = entry.symlink_status(error).type();
        if (error || (type != fs::file_type::regular && type != fs::file_type::directory))
            continue;
        children.emplace(entry.path().filename().string(), readItem(entry.path(), depth + 1));
    }
    return FileWrapper::directory(std::move(children));
}

void syncPath(const fs::path &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A bare file name such as "a.txt" has an empty parent path, which open() would refuse; it stands
// for the current folder.
void syncFolder(const fs::path &folder) { syncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY); }

// Writes the bytes into the open file and syncs them; closes it and throws
// when that fails (path names the file in the message).
void writeAndSync(int fd, const std::string &contents, const fs::path &path)
{
    std::size_t written = 0;
    // write() may take fewer bytes than asked: with 10 bytes and a first count of 4, the next call
    // starts at offset 4 and asks for 6. Empty contents go straight to the sync.
    while (written < contents.size()) {
        const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            fail("Cannot write", path, error);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fdatasync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("Cannot sync", path, error);
    }
}

void writeRegularFile(const fs::path &path, const std::string &contents)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("Cannot create", path, errno);
    writeAndSync(fd, contents, path);
    if (::close(fd) != 0)
        fail("Cannot close", path, errno);
}

// Writes the wrapper at a path where nothing exists yet.
void writeNewItem(const fs::path &path, const FileWrapper &wrapper)
{
    if (wrapper.isRegularFile()) {
        writeRegularFile(path, wrapper.contents());
        return;
    }
    if (::mkdir(path.c_str(), 0755) != 0)
        fail("Cannot create the folder", path, errno);
    for (const auto &[name, child] : wrapper.children()) {
        // A name such as "../x" would land outside the folder being built, so each name is checked
        // before it is joined to the path.
        if (!isPlainFileName(name))
            throw FileWrapperError("“" + name + "” cannot name a file in “" + path.string() + "”");
        writeNewItem(path / name, child);
    }
    // The folder's own entries reach the disk with the rename that puts it in
    // place (the journal keeps the order of these changes), and the parent
    // is synced after that rename.
}

// For "Notes", process 4321 and temporaryMark this gives a name like ".Notes.4321.tmp-0A1B2C3D".
// The process number lets a later cleanup tell a dead writer from a live one, and the random part
// keeps apart two writes of the same item by one process.
std::string sidePath(const std::string &name, const char *mark)
{
    return "." + name + "." + std::to_string(::getpid()) + mark + Platform::Uuid::random().uuidString().substr(0, 8);
}

void removeQuietly(const fs::path &path)
{
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

struct SideName {
    std::string item;   // the name of the item it belongs to
    pid_t process = 0;  // the writer
    bool aside = false; // an old item moved aside rather than a new one
};

// Parses ".<item>.<pid>.tmp-<8 hexadecimal digits>" and ".<item>.<pid>.old-<8 hexadecimal digits>".
std::optional<SideName> parseSideName(const std::string &name)
{
    constexpr std::size_t markLength = 5, suffixLength = 8;
    if (name.size() < 1 + markLength + suffixLength + 2 || name.front() != '.')
        return std::nullopt;
    // ".Notes.4321.tmp-0A1B2C3D" has 24 characters, so the mark starts at 24 - 8 - 5 = 11. The
    // last dot before it is at 6, which leaves "4321" as the process and "Notes" as the item.
    // Searching backwards lets the item's own name hold dots.
    const std::size_t markAt = name.size() - suffixLength - markLength;
    const std::string mark = name.substr(markAt, markLength);
    if (mark != temporaryMark && mark != asideMark)
        return std::nullopt;
    // The suffix is the start of a UUID's text: an export's folder is the
    // user's, where a hidden file of another program must stay.
    if (name.find_first_not_of("0123456789ABCDEF", markAt + markLength) != std::string::npos)
        return std::nullopt;
    const std::size_t dot = name.rfind('.', markAt - 1);
    if (dot == std::string::npos || dot < 2)
        return std::nullopt;
    const std::string digits = name.substr(dot + 1, markAt - dot - 1);
    // At most nine digits keep the number within a 32-bit pid_t and std::stol() from throwing.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return SideName{name.substr(1, dot - 1), static_cast<pid_t>(std::stol(digits)), mark == asideMark};
}

bool processIsRunning(pid_t process)
{
    // Signal 0 delivers nothing and only checks the target; EPERM means the process exists but may
    // not be signalled. Zero and negative numbers would address process groups, so they are ruled
    // out first.
    return process > 0 && (::kill(process, 0) == 0 || errno == EPERM);
}

} // namespace

FileWrapper FileWrapper::file(std::string contents)
{
    FileWrapper wrapper;
    wrapper.kind_ = Kind::regularFile;
    wrapper.contents_ = std::move(contents);
    return wrapper;
}

FileWrapper FileWrapper::directory(std::map<std::string, FileWrapper> children)
{
    FileWrapper wrapper;
    wrapper.kind_ = Kind::directory;
    wrapper.children_ = std::move(children);
    return wrapper;
}

const FileWrapper *FileWrapper::child(const std::string &name) const
{
    const auto found = children_.find(name);
    return found == children_.end() ? nullptr : &found->second;
}

bool isPlainFileName(const std::string &name)
{
    // The leading dot test covers "." and ".." as well as the hidden side names. A NUL would cut
    // the name short once it is passed on as a C string.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos
           && name.find('\0') == std::string::npos;
}

FileWrapper readFileWrapper(const fs::path &path) { return readItem(path, 0); }

void writeFileAtomically(const fs::path &path, const std::string &contents)
{
    const fs::path folder = path.parent_path();
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw FileWrapperError("“" + path.string() + "” names no item");
    const fs::path in = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(in.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A file system without unnamed files (or a kernel without them).
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            writeFileWrapperAtomically(path, FileWrapper::file(contents));
            return;
        }
        fail("Cannot create", path, errno);
    }
    writeAndSync(fd, contents, path);
    const auto closing = [fd] { ::close(fd); };
    // The unnamed file is named through its descriptor's entry in /proc;
    // without /proc (a bare root) it is written again under a hidden name.
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    const auto link = [&](const fs::path &to) {
        if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        const int error = errno;
        // ENOENT can mean a missing target folder or a missing /proc. Only the latter becomes
        // ENOSYS, which failed() takes as the sign to write the bytes again the other way.
        return error == ENOENT && ::access("/proc/self/fd", F_OK) != 0 ? ENOSYS : error;
    };
    const auto failed = [&](int error) {
        // Closing a file that never got a name discards it, so nothing needs removing. When
        // failed() returns instead of throwing, the fallback has already put the item in place,
        // and the caller just returns.
        closing();
        if (error != ENOSYS)
            fail("Cannot put in place", path, error);
        writeFileWrapperAtomically(path, FileWrapper::file(contents));
    };
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) != 0) {
        const int error = link(path);
        if (error == 0) {
            closing();
            syncFolder(folder);
            return;
        }
        if (error != EEXIST)
            return failed(error);
        // Something came there meanwhile: replaced as below.
    }
    // linkat() never replaces an existing name but rename() does, so the file gets a hidden name
    // first. rename() cannot put a file over a folder, so a folder at path makes this throw and
    // stays.
    const fs::path temporary = folder / sidePath(name, temporaryMark);
    if (const int error = link(temporary); error != 0)
        return failed(error);
    closing();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("Cannot put in place", path, error);
    }
    syncFolder(folder);
}

void writeFileWrapperAtomically(const fs::path &path, const FileWrapper &wrapper)
{
    const fs::path folder = path.parent_path();
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        throw FileWrapperError("“" + path.string() + "” names no item");
    const fs::path temporary = folder / sidePath(name, temporaryMark);
    try {
        writeNewItem(temporary, wrapper);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }

    struct stat existing {};
    // lstat() sees a link at path as the link itself, so writing a file replaces the link and
    // leaves its target alone.
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    const bool bothFiles = wrapper.isRegularFile() && (!exists || !S_ISDIR(existing.st_mode));
    // One rename() is enough when path is free or a file goes over something that is no folder. It
    // refuses to put a folder over a file or over a folder with entries, so such cases go on to
    // the exchange.
    if (!exists || bothFiles) {
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            const int error = errno;
            removeQuietly(temporary);
            fail("Cannot put in place", path, error);
        }
        syncFolder(folder);
        return;
    }
    // A folder on either side: swap the two in one step where the file
    // system can, else move the old one aside first.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        syncFolder(folder);
        // After the exchange the temporary name holds the old item, so this deletes the old one,
        // not the new.
        removeQuietly(temporary);
        return;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        const int error = errno;
        removeQuietly(temporary);
        fail("Cannot put in place", path, error);
    }
    // Nothing is at path between the next two renames. Should the process end there, the aside
    // name lets removeLeftoverTemporaries() move the old item back.
    const fs::path aside = folder / sidePath(name, asideMark);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        removeQuietly(temporary);
        fail("Cannot move aside", path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), path.c_str());
        removeQuietly(temporary);
        fail("Cannot put in place", path, error);
    }
    syncFolder(folder);
    removeQuietly(aside);
}

void removeLeftoverTemporaries(const fs::path &folder)
{
    // Names read straight from the listing: a library folder holds thousands
    // of items, and only a few hidden ones are temporaries.
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    std::vector<std::string> hidden;
    while (const dirent *entry = ::readdir(listing))
        if (entry->d_name[0] == '.')
            hidden.emplace_back(entry->d_name);
    ::closedir(listing);
    removeLeftoverTemporaries(folder, hidden);
}

std::vector<std::string> removeLeftoverTemporaries(const fs::path &folder, const std::vector<std::string> &hiddenNames)
{
    std::vector<std::string> putBack;
    std::error_code error;
    for (const std::string &name : hiddenNames) {
        const std::optional<SideName> side = parseSideName(name);
        // This process's own side names are passed over, since another of its threads may be in
        // the middle of a write.
        if (!side || side->process == ::getpid() || processIsRunning(side->process))
            continue;
        const fs::path entry = folder / name;
        const fs::path item = folder / side->item;
        // An aside item is moved back only when its place is empty; of two for the same item, once
        // the first is restored the second finds the place taken and is deleted. A temporary is
        // deleted either way, as its write may have been cut short.
        if (side->aside && !fs::exists(fs::symlink_status(item, error))) {
            if (::rename(entry.c_str(), item.c_str()) == 0)
                putBack.push_back(side->item);
        } else {
            removeQuietly(entry);
        }
    }
    return putBack;
}

} // namespace Tessary
