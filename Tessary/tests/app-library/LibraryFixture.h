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
#include <mutex>

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace LibraryTest {

// The warnings logged while one lives, by text.
class LoggedWarnings {
public:
    LoggedWarnings()
    {
        const std::lock_guard lock(mutex());
        lines() = {};
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg) {
                const std::lock_guard lock(mutex());
                lines().push_back(text.toStdString());
            }
        });
    }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    std::vector<std::string> containing(const std::string &part) const
    {
        const std::lock_guard lock(mutex());
        std::vector<std::string> found;
        for (const std::string &line : lines())
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex made;
        return made;
    }
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> made;
        return made;
    }
    QtMessageHandler previous_ = nullptr;
};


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

// A part of a test that runs in a process of its own, so that the test can
// kill it: the test program started again, which runs the role (with its
// application object) instead of the tests. The role tells the test how far
// it has come by lines on a pipe, and never ends by itself: the test kills it.
using ChildRole = std::function<void(const std::vector<std::string> &arguments, int report)>;

inline std::map<std::string, ChildRole> &childRoles()
{
    static std::map<std::string, ChildRole> roles;
    return roles;
}

// At static initialisation: registered = registerChildRole("name", ...).
inline bool registerChildRole(const std::string &name, ChildRole role)
{
    childRoles()[name] = std::move(role);
    return true;
}

inline constexpr const char *childRoleVariable = "TESSARY_TEST_CHILD_ROLE";
inline constexpr const char *childReportVariable = "TESSARY_TEST_CHILD_REPORT";
inline constexpr const char *childArgumentsVariable = "TESSARY_TEST_CHILD_ARGUMENTS";
inline constexpr char childArgumentSeparator = '\x1f';

// In the program started for a role: runs it and ends the process there.
inline void runChildRoleIfAsked()
{
    const char *role = std::getenv(childRoleVariable);
    if (!role)
        return;
    const auto found = childRoles().find(role);
    if (found == childRoles().end())
        ::_exit(3);
    std::vector<std::string> arguments;
    std::stringstream joined(std::getenv(childArgumentsVariable) ? std::getenv(childArgumentsVariable) : "");
    for (std::string argument; std::getline(joined, argument, childArgumentSeparator);)
        arguments.push_back(argument);
    found->second(arguments, std::atoi(std::getenv(childReportVariable)));
    ::_exit(0);
}

// One line a child wrote on its report (without its line break); empty
// once the child has ended without one.
inline std::string reportedLine(int report)
{
    std::string line;
    char byte = 0;
    while (::read(report, &byte, 1) == 1 && byte != '\n')
        line += byte;
    return line;
}

// The child writes a line on its report.
inline void reportLine(int report, const std::string &line)
{
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(report, text.data(), text.size());
}

// The test program, as read when it starts. Read later, /proc/self/exe is
// resolved against the mounts the program was started among: once a test
// has a mount namespace of its own (SmallDisk), a program started inside a
// chroot would be named by its path outside the root, which nothing inside
// the root can start.
inline const std::string testProgram = [] {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}();

class ChildProcess {
public:
    ChildProcess(const std::string &role, const std::vector<std::string> &arguments)
    {
        int report[2];
        if (::pipe(report) != 0)
            return;
        std::string joined;
        for (const std::string &argument : arguments)
            joined += (joined.empty() ? "" : std::string(1, childArgumentSeparator)) + argument;
        std::vector<std::string> variables{std::string(childRoleVariable) + "=" + role,
                                           std::string(childReportVariable) + "=" + std::to_string(report[1]),
                                           std::string(childArgumentsVariable) + "=" + joined};
        std::vector<char *> environment;
        for (char **variable = environ; *variable; ++variable)
            environment.push_back(*variable);
        for (std::string &variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        // The role runs as the tests' environment is set up, before any test.
        std::string program = testProgram;
        char *argv[] = {program.data(), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environment.data()) != 0)
            pid_ = -1;
        ::close(report[1]);
        report_ = report[0];
    }
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return pid_ > 0; }
    std::string nextLine() const { return reportedLine(report_); }
    // Kills the child and waits for its end; whether the kill ended it.
    bool kill()
    {
        bool killed = false;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            killed = ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            pid_ = -1;
        }
        if (report_ >= 0)
            ::close(report_);
        report_ = -1;
        return killed;
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
};

class LibraryFolder : public ::testing::Test {
protected:
    fs::path library() const { return fs::path(temporary.path().toStdString()); }
    void TearDown() override { turnMainLoop(); }

    QTemporaryDir temporary;
};

} // namespace LibraryTest
