// A German numeric locale (decimal comma) for tests that check that numbers in
// files never follow the process locale. The system's own is used when it is
// installed; otherwise localedef makes one, once per process, into a temporary
// folder that LOCPATH names while the locale is in use. Both the C locale and
// the C++ global locale switch, and both come back when the value goes.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace TestSupport {

class DecimalCommaLocale {
public:
    static constexpr const char *name = "de_DE.UTF-8";

    DecimalCommaLocale() : savedC_(currentCLocale()), savedCpp_(std::locale())
    {
        if (!std::setlocale(LC_NUMERIC, name)) {
            const std::optional<std::filesystem::path> folder = generatedFolder(problem_);
            if (!folder)
                return;
            const char *previous = std::getenv("LOCPATH");
            savedLocPath_ = previous ? std::optional<std::string>(previous) : std::nullopt;
            changedLocPath_ = true;
            ::setenv("LOCPATH", folder->c_str(), 1);
            if (!std::setlocale(LC_NUMERIC, name)) {
                ADD_FAILURE() << "the locale made in " << *folder << " does not load";
                problem_ = "the generated locale does not load";
                return;
            }
        }
        std::locale::global(std::locale(std::locale(), name, std::locale::numeric));
        std::setlocale(LC_NUMERIC, name);
        if (std::string(std::localeconv()->decimal_point) != ",")
            problem_ = std::string(name) + " has no decimal comma here";
    }

    ~DecimalCommaLocale()
    {
        std::locale::global(savedCpp_);
        std::setlocale(LC_ALL, savedC_.c_str());
        if (changedLocPath_ && savedLocPath_)
            ::setenv("LOCPATH", savedLocPath_->c_str(), 1);
        else if (changedLocPath_)
            ::unsetenv("LOCPATH");
    }

    DecimalCommaLocale(const DecimalCommaLocale &) = delete;
    DecimalCommaLocale &operator=(const DecimalCommaLocale &) = delete;

    // Why no decimal-comma locale is in use; empty when one is.
    const std::string &unavailable() const { return problem_; }

private:
    static std::string currentCLocale()
    {
        const char *current = std::setlocale(LC_ALL, nullptr);
        return current ? current : "C";
    }

    // The folder holding the generated locale, made on first use and removed
    // when the process ends. Without the locale sources (Debian's locales
    // package) there is nothing to make it from: the reason goes to problem.
    // Sources that are there but give no locale are a failure of the test.
    static std::optional<std::filesystem::path> generatedFolder(std::string &problem)
    {
        struct Generated {
            std::optional<std::filesystem::path> folder;
            std::string problem;
            ~Generated()
            {
                std::error_code ignored;
                if (folder)
                    std::filesystem::remove_all(*folder, ignored);
            }
        };
        static Generated generated = [] {
            Generated g;
            if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
                g.problem = "no locale sources to make a decimal-comma locale from (Debian's locales package)";
                return g;
            }
            std::string pattern = (std::filesystem::temp_directory_path() / "tessary-locale-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) {
                g.problem = "no temporary folder for the locale";
                return g;
            }
            g.folder = pattern;
            const std::string output = (*g.folder / name).string();
            // localedef may finish with warnings (status 1) and still make the locale.
            if (!runQuietly({"localedef", "-i", "de_DE", "-f", "UTF-8", output.c_str()}) ||
                !std::filesystem::exists(*g.folder / name / "LC_NUMERIC")) {
                g.problem = "localedef made no " + std::string(name);
                ADD_FAILURE() << g.problem << " although the locale sources are installed";
            }
            return g;
        }();
        problem = generated.problem;
        if (!problem.empty())
            return std::nullopt;
        return generated.folder;
    }

    // Runs a program found on PATH with its output discarded; true when it ran to its end.
    static bool runQuietly(std::initializer_list<const char *> arguments)
    {
        std::vector<char *> argv;
        for (const char *a : arguments)
            argv.push_back(const_cast<char *>(a));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return false;
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return false;
        return WIFEXITED(status);
    }

    std::string savedC_;
    std::locale savedCpp_;
    bool changedLocPath_ = false;
    std::optional<std::string> savedLocPath_;
    std::string problem_;
};

} // namespace TestSupport
