/*
 * Drives UserDefaults against a preferences file in a temporary folder and checks both what its
 * getters answer and what lands on disk as JSON. Most tests set values through one object, let
 * them be written by a flush, a turn of the main loop or the end of the object's scope, and then
 * read the file directly or through a second object opened on the same folder. Changes wait for
 * the main loop, so a test that looks at the disk controls when the loop runs. The last test
 * stands apart from the fixture and checks where the standard folder lies.
 */
#include "platform/app/MainLoop.h"
#include "platform/app/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Platform::Cancellable;
using Platform::UserDefaults;
using Value = UserDefaults::Value;

namespace {

// A missing file and an empty one both come back as an empty string, so a caller that parses the
// result depends on the file being there.
std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path &path, const std::string &text)
{
    // Opening truncates what was there but does not create folders, so the folder has to exist
    // first. The stream closes on return, before a UserDefaults opens the file.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        // The loop is shared by the whole process; this runs work that an earlier test left
        // queued, so it cannot run in the middle of this one.
        Platform::MainLoop::runPending();
    }

    // Just a path: nothing creates the folder here. Tests that plant a file make it themselves,
    // the others leave that to the first write.
    fs::path folder() const { return fs::path(temporary.path().toStdString()) / "com.example.Tessary"; }
    fs::path file() const { return folder() / "Prefs.json"; }
    // Each call builds a separate object on the same folder, which is how the tests imitate a new
    // launch.
    UserDefaults open() const { return UserDefaults(folder(), "Prefs"); }

    QTemporaryDir temporary;
};

// What each typed getter answers for one key. An empty optional means the getter refuses the
// value; arrays and dictionaries are recorded by presence alone, as their content is compared
// through object().
struct Typed {
    std::optional<std::string> string;
    std::optional<bool> boolean;
    std::optional<std::int64_t> integer;
    std::optional<double> number;
    bool array = false;
    bool dictionary = false;
};

// Asks all the getters about one key, so a case also fails when a getter answers that should not.
// The order of the braces must follow the fields of Typed.
Typed typed(const UserDefaults &defaults, const std::string &key)
{
    return {defaults.string(key),          defaults.boolean(key),         defaults.integer(key),
            defaults.number(key),          defaults.array(key).has_value(), defaults.dictionary(key).has_value()};
}

} // namespace

TEST_F(UserDefaultsTest, ValuesKeepTheirTypesAcrossLaunches)
{
    const Value collections = Value::array({Value{{"uuid", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                                                  {"displayName", "Arrows"},
                                                  {"symbolNames", {"arrow.up", "arrow.down"}}}});
    struct Case {
        const char *key;
        Value value;
        Typed expected;
    };
    // Expected answers run string, boolean, integer, number, array, dictionary. A fraction is cut
    // towards zero for the integer getter (2.7 gives 2, -2.7 gives -2), and a number beyond int64,
    // such as 1e300, has no integer answer but still a double one.
    const std::vector<Case> cases = {
        {"CopyImagePointSize", 20.0, {{}, {}, 20, 20.0}},
        {"CopyImagePixelScale", 3, {{}, {}, 3, 3.0}},
        {"lastSeenWhatsNewVersion", 8, {{}, {}, 8, 8.0}},
        {"HasMigratedUserSymbolCollectionsToLibrary", true, {{}, true, {}, {}}},
        {"SymbolBrowserDisplayMode", "abc", {"abc", {}, {}, {}}},
        {"numeric text", "12", {"12", {}, {}, {}}}, // text is never read as a number
        {"selectedFamily", "Halden Sans \xC3\xA9", {"Halden Sans \xC3\xA9", {}, {}, {}}},
        {"fraction", 2.7, {{}, {}, 2, 2.7}},
        {"negative fraction", -2.7, {{}, {}, -2, -2.7}},
        {"huge", 1e300, {{}, {}, {}, 1e300}},
        {"above int64", Value(std::uint64_t{18446744073709551615u}), {{}, {}, {}, 18446744073709551615.0}},
        {"UserSymbolCollections", collections, {{}, {}, {}, {}, true, false}},
        {"mainSplitView", Value{{"widths", {200, 150, 850}}}, {{}, {}, {}, {}, false, true}},
        {"empty text", "", {"", {}, {}, {}}},
    };
    {
        UserDefaults defaults = open();
        for (const auto &c : cases)
            ASSERT_TRUE(defaults.set(c.key, c.value)) << c.key;
        // Flushed by hand although the object is about to go out of scope, because a destructor
        // could not report a failed write.
        ASSERT_TRUE(defaults.flush());
    }
    const UserDefaults reopened = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const Typed got = typed(reopened, c.key);
        EXPECT_EQ(got.string, c.expected.string);
        EXPECT_EQ(got.boolean, c.expected.boolean);
        EXPECT_EQ(got.integer, c.expected.integer);
        EXPECT_EQ(got.number, c.expected.number);
        EXPECT_EQ(got.array, c.expected.array);
        EXPECT_EQ(got.dictionary, c.expected.dictionary);
        ASSERT_TRUE(reopened.object(c.key));
        // The texts are compared because equality between numbers could let 20 pass for 20.0.
        EXPECT_EQ(reopened.object(c.key)->dump(), c.value.dump()); // 20.0 stays a double, 3 an integer
    }
    const Typed missing = typed(reopened, "never set");
    EXPECT_FALSE(missing.string || missing.boolean || missing.integer || missing.number || missing.array ||
                 missing.dictionary || reopened.object("never set"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilAValueIsStoredAndAreNeverWritten)
{
    {
        // Neither flush nor the loop runs in this scope, so the file read below was written when
        // the object was destroyed.
        UserDefaults defaults = open();
        defaults.registerDefaults({{"CopyImagePointSize", 20.0}, {"CopyImageFileFormat", "png"}});
        EXPECT_EQ(defaults.number("CopyImagePointSize"), 20.0);
        defaults.set("CopyImagePointSize", 48.5);
        EXPECT_EQ(defaults.number("CopyImagePointSize"), 48.5);
        defaults.removeObject("CopyImagePointSize");
        EXPECT_EQ(defaults.number("CopyImagePointSize"), 20.0);
        defaults.set("CopyImageFileFormat", "svg");
        defaults.set("CopyImageFileFormat", nullptr); // null removes, like removeObject
        EXPECT_EQ(defaults.string("CopyImageFileFormat"), "png");
        // The one key still stored at the end. Comparing the whole file with it shows that neither
        // the registered defaults nor the removed keys were written.
        defaults.set("kept", 1);
    }
    const Value written = Value::parse(readText(file()));
    EXPECT_EQ(written, Value({{"kept", 1}}));
}

TEST_F(UserDefaultsTest, ValuesTheFileCannotHoldAreRefusedAndChangeNothing)
{
    UserDefaults defaults = open();
    defaults.set("selectedFamily", "Halden");
    // Wraps the number 1 in the given count of arrays: nested(0) is 1 and nested(2) is [[1]].
    const auto nested = [](int levels) {
        Value value = 1;
        for (int level = 0; level < levels; ++level)
            value = Value::array({value});
        return value;
    };
    const Value deepest = Value{{"levels", nested(199)}}; // 200 levels of arrays and dictionaries
    EXPECT_TRUE(defaults.set("deepest", deepest));
    // JSON has no NaN or infinity, the byte FF never occurs in UTF-8, and a lone C3 is a two-byte
    // sequence cut short. They also sit inside an array, a dictionary and a key, so the check has
    // to reach all of these. The last two entries are 201 levels deep, one more than the value
    // accepted above.
    const std::vector<std::pair<std::string, Value>> refused = {
        {"selectedFamily", std::numeric_limits<double>::quiet_NaN()},
        {"selectedFamily", std::numeric_limits<double>::infinity()},
        {"selectedFamily", "bad \xFF text"},
        {"selectedFamily", Value::array({1, std::nan("")})},
        {"selectedFamily", Value{{"name", "\xC3"}}},
        {"bad \xFE key", 1},
        {"selectedFamily", nested(201)},
        {"selectedFamily", Value{{"levels", nested(200)}}},
    };
    for (const auto &[key, value] : refused) {
        EXPECT_FALSE(defaults.set(key, value));
        EXPECT_EQ(defaults.string("selectedFamily"), "Halden");
    }
    defaults.registerDefaults({{"CopyImagePointSize", std::numeric_limits<double>::infinity()}});
    EXPECT_FALSE(defaults.object("CopyImagePointSize"));
    ASSERT_TRUE(defaults.flush());
    const UserDefaults reopened = open();
    EXPECT_EQ(reopened.string("selectedFamily"), "Halden");
    EXPECT_EQ(reopened.dictionary("deepest"), deepest); // the deepest value taken reads back
}

TEST_F(UserDefaultsTest, AnUnusableFileIsMovedAsideAndTheDefaultsUsed)
{
    // Some of these are broken JSON, while the array and the text are valid JSON whose top level
    // is not a dictionary. 1e400 exceeds the largest double, and the 100000 balanced brackets
    // would exhaust the stack of a parser that recurses without a limit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"cut short", "{\"AppAppearance\": \"dark\""},
        {"array", "[1, 2]"},
        {"text", "\"dark\""},
        {"number out of range", "{\"CopyImagePointSize\": 1e400}"},
        {"not UTF-8", "{\"selectedFamily\": \"\xFF\"}"},
        {"nested too deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"trailing junk", "{} {}"},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        fs::create_directories(folder());
        writeText(file(), text);
        // Clears the copy set aside by the previous case, so the comparison below cannot meet an
        // old one. The += joins without a separator, giving Prefs.json.corrupt.
        fs::remove(fs::path(file()) += ".corrupt");
        {
            UserDefaults defaults = open();
            defaults.registerDefaults({{"AppAppearance", "system"}});
            EXPECT_EQ(defaults.string("AppAppearance"), "system");
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_EQ(readText(fs::path(file()) += ".corrupt"), text); // kept for the user, byte for byte
            defaults.set("AppAppearance", "light");
        }
        EXPECT_EQ(open().string("AppAppearance"), "light"); // a fresh file replaces it
        fs::remove(file());
    }

    // A folder where the file should be is moved aside as well.
    fs::remove(fs::path(file()) += ".corrupt");
    fs::create_directories(file());
    EXPECT_FALSE(open().object("AppAppearance"));
    EXPECT_TRUE(fs::is_directory(fs::path(file()) += ".corrupt"));
}

TEST_F(UserDefaultsTest, AFileThatCannotBeMovedAsideIsLeftUntouched)
{
    // The file is a folder, and a non-empty folder already holds the name
    // it would be moved to: neither may be replaced.
    fs::create_directories(file() / "inside");
    // The appended text holds a slash, so this makes the folder Prefs.json.corrupt with a folder
    // inside it.
    fs::create_directories(fs::path(file()) += ".corrupt/inside");
    {
        UserDefaults defaults = open();
        // The result of set tells whether the value is acceptable, not whether it reached the
        // disk; flush reports that.
        EXPECT_TRUE(defaults.set("AppAppearance", "dark"));
        EXPECT_EQ(defaults.string("AppAppearance"), "dark"); // kept for the session
        EXPECT_FALSE(defaults.flush());
    }
    // Checked after the object is gone, so a last attempt to write at destruction is covered too.
    EXPECT_TRUE(fs::is_directory(file() / "inside"));
}

TEST_F(UserDefaultsTest, WritesAreCoalescedUntilTheLoopTurnsOrAFlush)
{
    UserDefaults defaults = open();
    defaults.set("a", 1);
    defaults.set("b", 2);
    EXPECT_FALSE(fs::exists(file())); // nothing written inside the event
    Platform::MainLoop::runPending();
    EXPECT_EQ(Value::parse(readText(file())), Value({{"a", 1}, {"b", 2}}));

    defaults.set("a", 10);
    EXPECT_TRUE(defaults.flush());
    EXPECT_EQ(Value::parse(readText(file()))["a"], 10);
    // With the file deleted, a needless write shows up as the file coming back. The identical
    // value below is tested the same way.
    fs::remove(file());
    Platform::MainLoop::runPending(); // the turn finds nothing left to write
    EXPECT_FALSE(fs::exists(file()));
    defaults.set("a", 10); // an identical value is no change
    Platform::MainLoop::runPending();
    EXPECT_FALSE(fs::exists(file()));
    defaults.set("a", 10.0); // but a double is not the integer
    Platform::MainLoop::runPending();
    EXPECT_TRUE(Value::parse(readText(file()))["a"].is_number_float());
}

TEST_F(UserDefaultsTest, SubscribersHearTheKeysTheyWatchAfterTheChange)
{
    UserDefaults defaults = open();
    std::vector<std::string> heard;
    // Reads the value back from inside the callback, so the new state must already be visible and
    // readable when the change is announced. A missing value would be heard as mode=-1.
    Cancellable mode = defaults.didChange("SymbolBrowserDisplayMode").sink([&] {
        heard.push_back("mode=" + std::to_string(defaults.integer("SymbolBrowserDisplayMode").value_or(-1)));
    });
    Cancellable family = defaults.didChange("selectedFamily").sink([&] { heard.push_back("family"); });

    defaults.set("SymbolBrowserDisplayMode", 1);
    defaults.set("SymbolBrowserDisplayMode", 1); // unchanged: not announced
    defaults.set("unwatched", true);
    defaults.registerDefaults({{"SymbolBrowserDisplayMode", 2}}); // a stored value still answers
    defaults.removeObject("SymbolBrowserDisplayMode");            // now the default answers
    defaults.registerDefaults({{"SymbolBrowserDisplayMode", 2}}); // the same default again
    defaults.set("SymbolBrowserDisplayMode", 2);                  // equal to the default
    defaults.set("SymbolBrowserDisplayMode", 2.0);                // a double is another value
    defaults.removeObject("selectedFamily");                      // nothing was there
    // No turn of the loop comes before this, so the announcements were made within the calls. The
    // first entry is from storing 1, the second from the removal that uncovers the default 2, the
    // third from storing 2.0, which reads as integer 2.
    EXPECT_EQ(heard, (std::vector<std::string>{"mode=1", "mode=2", "mode=2"}));
}

TEST_F(UserDefaultsTest, ValuesCanBeSetFromSeveralThreads)
{
    {
        UserDefaults defaults = open();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&defaults, t] {
                for (int i = 0; i < 50; ++i) {
                    // The thread number is part of the key, so no two threads write the same one
                    // and the final values do not depend on scheduling. The read of key0.0 mixes
                    // readers in with the writers.
                    defaults.set("key" + std::to_string(t) + "." + std::to_string(i), i);
                    (void)defaults.integer("key0.0");
                }
            });
        }
        // Joined inside the scope, since the threads use defaults by reference and it is
        // destroyed, and written, at the closing brace.
        for (auto &thread : threads)
            thread.join();
    }
    const UserDefaults reopened = open();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(reopened.integer("key" + std::to_string(t) + ".49"), 49);
}

TEST_F(UserDefaultsTest, QuittingTheApplicationWritesPendingChanges)
{
    int argc = 1;
    char name[] = "platform_app_tests";
    char *argv[] = {name, nullptr};
    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    QCoreApplication application(argc, argv);
    UserDefaults defaults = open();
    defaults.set("AppAppearance", "dark");
    EXPECT_FALSE(fs::exists(file())); // queued for the loop, which has not turned
    // The signal is private to Qt and cannot be emitted from here, so it is invoked by name. The
    // direct connection runs the slots before the call returns, without an event loop.
    ASSERT_TRUE(QMetaObject::invokeMethod(&application, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(Value::parse(readText(file()))["AppAppearance"], "dark");
}

TEST(UserDefaultsFolderTest, TheStandardFolderLiesInTheConfigurationFolder)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // An expectation rather than an assertion, so that a failure still goes on to restore the
    // environment.
    EXPECT_EQ(UserDefaults::standardFolder(), fs::path(home.path().toStdString()) / "com.orthane.Tessary");
    // A null array means the variable was not set at all, which differs from set but empty, and is
    // restored by unsetting it.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}
