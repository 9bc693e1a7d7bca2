// What the library storage tests share: a temporary library folder, file
// helpers, and a tiny handler whose items are folders.
#pragma once

#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "platform/app/MainLoop.h"
#include "Tessary/tests/support/SmallDisk.h"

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

using AppTestSupport::SmallDisk;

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
