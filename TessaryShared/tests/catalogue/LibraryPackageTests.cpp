#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable while it lives, then puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::optional<std::string> &value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char *name_;
    std::optional<std::string> old_;
};

std::filesystem::path toolkitFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location).toStdString();
}

} // namespace

// The command-line tool finds the user's library and the catalogue's cache
// without the window toolkit: where the toolkit's standard folders put them
// for the application, however HOME and the XDG variables are set.
TEST(LibraryPackage, FoldersAreTheToolkitsStandardFolders)
{
    using Value = std::optional<std::string>;
    struct Case {
        Value home, data, cache;
    };
    const Case cases[] = {
        {"/home/u", std::nullopt, std::nullopt},
        {"/home/u/", "/d", "/c/"},
        {"/home/u", "", ""},
        {"/home/u", "relative/data", "relative/cache"},
        {"/home//u/../v/.", std::nullopt, std::nullopt},
        {"/a/../..", std::nullopt, std::nullopt},
        {"./rel/../x", std::nullopt, std::nullopt},
        {"/", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {"/h", "//d//x/../y/", "/"},
    };
    for (const Case &c : cases) {
        ScopedVariable home("HOME", c.home), data("XDG_DATA_HOME", c.data), cache("XDG_CACHE_HOME", c.cache);
        SCOPED_TRACE(c.home.value_or("(none)") + " " + c.data.value_or("(none)") + " " + c.cache.value_or("(none)"));
        EXPECT_EQ(TessaryShared::libraryPackagePath(), toolkitFolder(QStandardPaths::GenericDataLocation) /
                                                           "com.orthane.Tessary" / "Tessary Library.tessarylibrary");
        EXPECT_EQ(TessaryShared::catalogueCachePath(),
                  toolkitFolder(QStandardPaths::GenericCacheLocation) / "com.orthane.Tessary");
    }
}
