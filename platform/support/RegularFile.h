// Reading a file that outside hands may have put in place: only a regular
// file is read, a symbolic link in its place is not followed, opening never
// waits (a FIFO or a device is refused at once, not read), and what is read
// stops at a size limit (a link to /dev/zero cannot grow memory).
#pragma once

#include "platform/support/Error.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Platform {

// What most readers of library and cache files accept.
inline constexpr std::size_t maximumRegularFileSize = 16 * 1024 * 1024;

// Why a file was not read; what() names the path and the reason.
class RegularFileError : public Platform::Error {
public:
    enum class Reason { cannotOpen, notRegular, tooLarge, cannotRead };
    RegularFileError(Reason reason, int error, const std::string &what)
        : Platform::Error(what), reason_(reason), error_(error)
    {
    }
    Reason reason() const { return reason_; }
    // The system's error number for cannotOpen and cannotRead (ENOENT,
    // ELOOP for a link, ...); 0 otherwise.
    int error() const { return error_; }

private:
    Reason reason_;
    int error_;
};

// A read-only descriptor of the regular file at path (not a link, opened
// without waiting), closed with the value.
class RegularFile {
public:
    // Throws RegularFileError (cannotOpen, notRegular).
    explicit RegularFile(const std::filesystem::path &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    int descriptor() const { return fd_; }
    // The size the file had when opened.
    std::size_t size() const { return size_; }
    // The whole file; throws RegularFileError (tooLarge, cannotRead) when
    // it holds more than limit bytes or does not read.
    std::string readAll(std::size_t limit = maximumRegularFileSize) const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The whole regular file at path, at most limit bytes. Throws RegularFileError.
std::string readRegularFile(const std::filesystem::path &path, std::size_t limit = maximumRegularFileSize);

} // namespace Platform
