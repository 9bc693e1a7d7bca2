// What the library storage tests share: a temporary library folder, file
// helpers, and a tiny handler whose items are folders.
#pragma once

#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "platform/app/MainLoop.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sched.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace LibraryTest {

namespace fs = std::filesystem;

inline std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeText(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Names in a folder, sorted.
inline std::vector<std::string> entries(const fs::path &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Delivers the presenters' callbacks, as a turn of the main loop would.
inline void turnMainLoop()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    while (Platform::MainLoop::runPending() > 0) {
    }
}

// Items are folders "<name>.pair" holding "a" and "b" with the same text,
// so a half-written item shows as a and b that differ.
struct PairHandler {
    using Identifier = std::string;
    using FileContent = std::string;
    // Shared with the test, which switches failures on and off.
    std::shared_ptr<std::atomic<bool>> failEncoding = std::make_shared<std::atomic<bool>>(false);

    fs::path fileURL(const Identifier &name, const fs::path &base) const { return base / (name + ".pair"); }
    FileContent decode(const Tessary::FileWrapper &wrapper) const
    {
        const auto *a = wrapper.child("a");
        const auto *b = wrapper.child("b");
        if (!wrapper.isDirectory() || !a || !b || a->contents() != b->contents())
            throw std::runtime_error("not a pair");
        return a->contents();
    }
    Tessary::FileWrapper encode(const FileContent &content, const std::optional<Tessary::FileWrapper> &) const
    {
        if (*failEncoding)
            throw std::runtime_error("encoding refused");
        return Tessary::FileWrapper::directory(
            {{"a", Tessary::FileWrapper::file(content)}, {"b", Tessary::FileWrapper::file(content)}});
    }
};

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
    bool mount(const fs::path &folder, std::size_t bytes, std::string &why)
    {
        static const int privateNamespace = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return errno;
            return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : errno;
        }();
        if (privateNamespace != 0) {
            why = std::string("no mount namespace of its own: ") + std::strerror(privateNamespace);
            return false;
        }
        fs::create_directories(folder);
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
    static std::string options(std::size_t bytes) { return "size=" + std::to_string(bytes) + ",mode=0700"; }
    void remount(std::size_t bytes, bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        ASSERT_EQ(::mount("tmpfs", folder_.c_str(), "tmpfs", flags, options(bytes).c_str()), 0) << std::strerror(errno);
        bytes_ = bytes;
        readOnly_ = readOnly;
    }

    fs::path folder_;
    std::size_t bytes_ = 0;
    bool readOnly_ = false;
    bool mounted_ = false;
};

// A custom symbol that is only its name.
class NamedSymbol final : public Tessary::TskCustomSymbol {
public:
    NamedSymbol(const Platform::Uuid &uuid, std::string name, const std::shared_ptr<Tessary::CustomSymbolManager> &manager)
        : TskCustomSymbol(uuid, std::move(name), manager)
    {
    }
};

inline Tessary::LibraryCustomSymbolManager::SymbolBuilders namedBuilders()
{
    Tessary::LibraryCustomSymbolManager::SymbolBuilders builders;
    builders.drawn = [](const Platform::Uuid &uuid, const Tessary::CustomSymbolPackage::Drawn &drawn,
                        const std::shared_ptr<Tessary::CustomSymbolManager> &manager) {
        return std::make_shared<NamedSymbol>(uuid, drawn.info.displayName, manager);
    };
    builders.derived = [](const Platform::Uuid &uuid, const Tessary::TskSymbolPtr &base, const Tessary::DerivedSymbolInfo &info,
                          const std::shared_ptr<Tessary::CustomSymbolManager> &manager) {
        return std::make_shared<NamedSymbol>(uuid, base->name() + "." + info.treatment, manager);
    };
    return builders;
}

inline Tessary::CustomSymbolPackage drawn(const std::string &name, const std::string &svg = "<svg/>")
{
    Tessary::DrawnSymbolInfo info = Tessary::DrawnSymbolInfo::defaultInfo(name);
    info.template_ = "customsymbol.svg";
    return Tessary::CustomSymbolPackage::drawn(info, svg);
}

inline Tessary::CustomSymbolPackage derived(const Platform::Uuid &base, const std::string &treatment = "slash")
{
    Tessary::DerivedSymbolInfo info;
    info.baseSymbol = base;
    info.treatment = treatment;
    return Tessary::CustomSymbolPackage::derived(info);
}

class LibraryFolder : public ::testing::Test {
protected:
    fs::path library() const { return fs::path(temporary.path().toStdString()); }
    void TearDown() override { turnMainLoop(); }

    QTemporaryDir temporary;
};

} // namespace LibraryTest
