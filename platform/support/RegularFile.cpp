/*
 * Opens a path once, checks the opened descriptor rather than the path, and reads its bytes up to
 * a limit. The constructor either leaves an open regular file with its size noted, or throws with
 * nothing left open. readAll treats that size as a first guess only and lets the bytes actually
 * read decide. Failures leave as RegularFileError, worded by the helpers at the top.
 */
#include "platform/support/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string quoted(const std::filesystem::path &path) { return "“" + path.string() + "”"; }

// With O_NOFOLLOW, ELOOP means a link at the path itself or a loop among its folders. The lstat
// tells them apart, so that only the first is reported as notRegular.
[[noreturn]] void failOpening(const std::filesystem::path &path, int error)
{
    struct stat link {};
    if (error == ELOOP && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        throw RegularFileError(RegularFileError::Reason::notRegular, 0,
                               quoted(path) + " is a symbolic link, not a file");
    throw RegularFileError(RegularFileError::Reason::cannotOpen, error,
                           "Cannot open " + quoted(path) + ": " + std::strerror(error));
}

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "no regular file";
}

// A limit of 16777216 reads "16 MB"; 1500 is no whole number of megabytes and reads "1500 bytes".
[[noreturn]] void failTooLarge(const std::filesystem::path &path, std::size_t limit)
{
    constexpr std::size_t megabyte = 1024 * 1024;
    const std::string size = limit % megabyte == 0 ? std::to_string(limit / megabyte) + " MB"
                                                   : std::to_string(limit) + " bytes";
    throw RegularFileError(RegularFileError::Reason::tooLarge, 0, quoted(path) + " is larger than " + size);
}

} // namespace

RegularFile::RegularFile(const std::filesystem::path &path) : path_(path)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        failOpening(path, errno);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        // Saved first, since close may overwrite errno. The close is needed because a throwing
        // constructor runs no destructor.
        const int error = errno;
        ::close(fd_);
        throw RegularFileError(RegularFileError::Reason::cannotOpen, error,
                               "Cannot open " + quoted(path) + ": " + std::strerror(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw RegularFileError(RegularFileError::Reason::notRegular, 0,
                               quoted(path) + " is " + kindOf(status.st_mode) + ", not a file");
    }
    size_ = static_cast<std::size_t>(status.st_size);
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string RegularFile::readAll(std::size_t limit) const
{
    // Refuses before the buffer is allocated.
    if (size_ > limit)
        failTooLarge(path_, limit);
    std::string contents;
    contents.resize(size_);
    std::size_t filled = 0;
    // One byte past the limit tells a file that grew since it was opened.
    char spare[4096];
    for (;;) {
        char *into = filled < contents.size() ? contents.data() + filled : spare;
        const std::size_t room = filled < contents.size() ? contents.size() - filled : sizeof spare;
        // pread takes its own offset and leaves the descriptor's position alone, so readAll can be
        // repeated.
        const ssize_t count = ::pread(fd_, into, room, static_cast<off_t>(filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            throw RegularFileError(RegularFileError::Reason::cannotRead, error,
                                   "Cannot read " + quoted(path_) + ": " + std::strerror(error));
        }
        if (count == 0)
            break;
        // After the append contents is again exactly filled bytes long, so the next read goes to
        // spare too. With 10 bytes at opening, 12 now and a limit of 11, the second read brings
        // filled to 12 and throws.
        if (into == spare)
            contents.append(spare, static_cast<std::size_t>(count));
        filled += static_cast<std::size_t>(count);
        if (filled > limit)
            failTooLarge(path_, limit);
    }
    // Cuts the unread tail when the file shrank after opening.
    contents.resize(filled);
    return contents;
}

std::string readRegularFile(const std::filesystem::path &path, std::size_t limit)
{
    return RegularFile(path).readAll(limit);
}

} // namespace Platform
