// A small disk of its own for a test: full or read-only at the test's word.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace AppTestSupport {

// A file system of its own, whose size and writability a test changes: a
// tmpfs mounted in a mount namespace private to the test process, so that
// it goes with the process whatever happens. None where mounting is not
// allowed.
class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }

    // Mounts `bytes` of tmpfs at folder (made if missing); otherwise false,
    // with the reason in why.
    bool mount(const std::filesystem::path &folder, std::size_t bytes, std::string &why)
    {
        static const int privateNamespace = [] {
            // Tried in a child first: where the mounts cannot be made private
            // (inside a chroot whose root is no mount point, say), this
            // process stays in the namespace it was started in, as if nothing
            // had been tried, and only the tests that need the disk skip.
            const pid_t probe = ::fork();
            if (probe == 0)
                ::_exit(privateMountNamespace());
            if (probe < 0)
                return errno;
            int status = 0;
            if (::waitpid(probe, &status, 0) != probe || !WIFEXITED(status))
                return ECHILD;
            if (WEXITSTATUS(status) != 0)
                return WEXITSTATUS(status);
            return privateMountNamespace();
        }();
        if (privateNamespace != 0) {
            why = std::string("no mount namespace of its own: ") + std::strerror(privateNamespace);
            return false;
        }
        std::filesystem::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options(bytes).c_str()) != 0) {
            why = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
            return false;
        }
        folder_ = folder;
        bytes_ = bytes;
        mounted_ = true;
        return true;
    }
    void resize(std::size_t bytes) { remount(bytes, readOnly_); }
    void setReadOnly(bool readOnly) { remount(bytes_, readOnly); }

private:
    // A mount namespace of the process's own, whose mounts reach no other;
    // 0, else the error.
    static int privateMountNamespace()
    {
        if (::unshare(CLONE_NEWNS) != 0)
            return errno;
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
    }
    static std::string options(std::size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0700"; }
    void remount(std::size_t bytes, bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        ASSERT_EQ(::mount("tmpfs", folder_.c_str(), "tmpfs", flags, options(bytes).c_str()), 0) << std::strerror(errno);
        bytes_ = bytes;
        readOnly_ = readOnly;
    }

    std::filesystem::path folder_;
    std::size_t bytes_ = 0;
    bool readOnly_ = false;
    bool mounted_ = false;
};

} // namespace AppTestSupport
