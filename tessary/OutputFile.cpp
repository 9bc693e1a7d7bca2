#include "tessary/OutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessary {

namespace {

[[noreturn]] void throwError(int error)
{
    throw std::system_error(error, std::generic_category());
}

// Closes the descriptor when the scope ends, unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    // Closes now; a failed close is a failed write (data may not have
    // reached the disk).
    void close()
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throwError(errno);
    }

private:
    int fd_;
};

void writeAllBytes(int fd, std::string_view data)
{
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwError(errno);
        }
        written += size_t(n);
    }
}

// Into a device, FIFO or other file that is no plain file: no temporary
// file, no truncation, no sync.
void writeStraight(const fs::path &path, std::string_view data)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throwError(errno);
    writeAllBytes(fd.get(), data);
    fd.close();
}

// The same file rewritten: every hard link sees the new data. The space is
// reserved before the first byte changes (the reservation keeps existing
// data), so only an I/O error can leave the file half written.
void writeInPlace(const fs::path &path, std::string_view data)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throwError(errno);
    if (!data.empty()) {
        const int error = ::posix_fallocate(fd.get(), 0, off_t(data.size()));
        // Files that take no reservation (those of /proc, say) are written as they are.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL && error != ESPIPE && error != ENODEV)
            throwError(error);
    }
    writeAllBytes(fd.get(), data);
    if (::ftruncate(fd.get(), off_t(data.size())) != 0 || ::fsync(fd.get()) != 0)
        throwError(errno);
    fd.close();
}

// Written beside the file and renamed over it.
void replaceAtomically(const fs::path &path, std::string_view data)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temporaryName = "." + path.filename().string() + ".XXXXXX";
    if (temporaryName.size() > 255)
        temporaryName = ".tessary-export.XXXXXX";
    std::string temporary = (folder / temporaryName).string();
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        // A folder that takes no new file (no permission, a file system such
        // as /proc) says nothing about an existing file in it: that one is
        // written in place, and its own error is what the user learns.
        const int error = errno;
        struct stat existing {};
        if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            writeInPlace(path, data);
            return;
        }
        throwError(error);
    }
    try {
        // A new file gets the permissions a plain write would give it; a
        // replaced one keeps its own.
        struct stat existing {};
        mode_t mode;
        if (::stat(path.c_str(), &existing) == 0) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd.get(), mode) != 0)
            throwError(errno);
        writeAllBytes(fd.get(), data);
        if (::fsync(fd.get()) != 0)
            throwError(errno);
        fd.close();
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throwError(errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

// Where a chain of symbolic links ends: the first path that is no link
// (which may not exist).
fs::path linkTarget(fs::path path)
{
    // The system's own limit on links followed in one lookup.
    constexpr int maximumLinks = 40;
    for (int hops = 0; hops <= maximumLinks; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            throwError(error.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    throwError(ELOOP);
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

void writeOutputFile(const fs::path &path, std::string_view data)
{
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        throwError(EISDIR);
    if (exists && !S_ISREG(info.st_mode)) {
        writeStraight(path, data);
        return;
    }
    const fs::path target = linkTarget(path);
    if (exists) {
        // A link that names its file by no usable path (a descriptor link of
        // /proc to a deleted file, say) is written through as it is.
        struct stat reached {};
        if (::stat(target.c_str(), &reached) != 0 || !sameFile(reached, info)) {
            writeInPlace(path, data);
            return;
        }
        if (info.st_nlink > 1) {
            writeInPlace(target, data);
            return;
        }
    }
    replaceAtomically(target, data);
}

} // namespace tessary
