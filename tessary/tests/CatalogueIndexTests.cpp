// The catalogue indexes the tool reads: the bundle's and the one it keeps in
// the user's cache folder. The same output with them and without them, the
// bundle's serving a first run, a damaged or stale one rebuilt, none kept
// where the folder cannot be written, and runs at once that all succeed.
#include "ToolRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <functional>
#include <future>
#include <regex>

using namespace ToolRun;
namespace fs = std::filesystem;

namespace {

// Commands whose output covers the catalogue: tables and records of several
// searches, and one symbol in every format.
const std::vector<std::vector<std::string>> commands = {
    {"search", "--limit", "0"},
    {"search", "--json", "--show-glyph", "circle"},
    {"search", "--show-availability", "--show-codepoint", "--min-platform", "corvane16", "c"},
    {"search", "--category-filter", "shapes", "--json", "fill"},
    {"search", "--match-style", "nameContains", "ircle"},
    {"search", "deleting"},
    {"search", "bin"},
    {"export", "trash", "--format", "svg,png,pdf", "--output-dir", "out"},
    {"export", "circle", "--format", "png", "--weight", "black", "--symbol-scale", "large", "--output",
     "out/circle.png"},
};

struct Outcome {
    std::vector<Result> results;
    std::map<std::string, std::string> files;
    bool operator==(const Outcome &other) const
    {
        if (results.size() != other.results.size() || files != other.files)
            return false;
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].status != other.results[i].status || results[i].out != other.results[i].out ||
                results[i].err != other.results[i].err)
                return false;
        }
        return true;
    }
};

// Runs every command with the cache folder given; the exported files are
// read back (a PDF's creation time blanked).
Outcome runAll(const Installation &installation, const std::string &cacheHome)
{
    Outcome outcome;
    fs::remove_all(installation.root() / "out");
    fs::create_directories(installation.root() / "out");
    for (const auto &arguments : commands)
        outcome.results.push_back(installation.run(arguments, {}, {{"XDG_CACHE_HOME", cacheHome}}));
    const std::regex creation("/CreationDate \\([^)]*\\)");
    for (const auto &entry : fs::directory_iterator(installation.root() / "out"))
        outcome.files[entry.path().filename().string()] =
            std::regex_replace(readFile(entry.path()), creation, "/CreationDate ()");
    return outcome;
}

std::vector<fs::path> indexFiles(const fs::path &cacheHome)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(cacheHome / "com.orthane.Tessary", error))
        files.push_back(entry.path());
    return files;
}

class CatalogueIndex : public ::testing::Test {
protected:
    CatalogueIndex() : installation("index")
    {
        writeFile(notAFolder(), "not a folder");
        baseline = runAll(installation, notAFolder().string());
    }
    fs::path notAFolder() const { return installation.root() / "cache-is-a-file"; }
    fs::path cacheHome() const { return installation.root() / "cache"; }

    Installation installation;
    Outcome baseline;
};

} // namespace

TEST_F(CatalogueIndex, SameOutputWithAndWithoutTheIndex)
{
    for (const Result &result : baseline.results)
        EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(baseline.files.size(), 4u);
    // Where nothing can be kept, nothing is said about it either.
    EXPECT_EQ(readFile(notAFolder()), "not a folder");
    for (const Result &result : baseline.results)
        EXPECT_EQ(result.err.find("cache"), std::string::npos) << result.err;

    EXPECT_TRUE(runAll(installation, cacheHome().string()) == baseline); // made and written
    ASSERT_EQ(indexFiles(cacheHome()).size(), 1u);
    EXPECT_TRUE(runAll(installation, cacheHome().string()) == baseline); // read
}

TEST_F(CatalogueIndex, DamagedOrStaleIndexIsRebuilt)
{
    runAll(installation, cacheHome().string());
    ASSERT_EQ(indexFiles(cacheHome()).size(), 1u);
    const fs::path index = indexFiles(cacheHome()).front();
    const std::string good = readFile(index);
    for (const std::string &damaged : {good.substr(0, good.size() / 3), std::string(), std::string("garbage")}) {
        writeFile(index, damaged);
        EXPECT_TRUE(runAll(installation, cacheHome().string()) == baseline);
        EXPECT_EQ(readFile(index), good);
    }

    // A changed side file makes the index stale: the new terms are found.
    const fs::path terms = installation.resources() / "Metadata/search_terms.json";
    std::string text = readFile(terms);
    text.insert(text.find('{', text.find("\"symbols\"")) + 1, "\"square\": [\"wastebasket\"],");
    writeFile(terms, text);
    const Result found = installation.run({"search", "wastebasket"}, {}, {{"XDG_CACHE_HOME", cacheHome().string()}});
    EXPECT_EQ(found.out, "square\n");
    EXPECT_NE(readFile(index), good);
}

// Custom symbols are read from the library on every run, never kept.
TEST_F(CatalogueIndex, CustomSymbolsAreNeverKept)
{
    const std::map<std::string, std::string> environment = {{"XDG_CACHE_HOME", cacheHome().string()}};
    EXPECT_EQ(installation.run({"search", "kettle"}, {}, environment).out, "");
    writeFile(installation.customSymbols() / "0E5C2D8F-3A1B-4C6D-9E8F-0A1B2C3D4E5F.customsymbol/CustomSymbol.json",
              R"({"displayName": "kettle.steam"})");
    EXPECT_EQ(installation.run({"search", "kettle"}, {}, environment).out, "kettle.steam\n");
    fs::remove_all(installation.customSymbols());
    EXPECT_EQ(installation.run({"search", "kettle"}, {}, environment).out, "");
}

TEST_F(CatalogueIndex, RunsAtOnceAllSucceed)
{
    const std::vector<std::string> arguments = {"search", "--json", "--limit", "0"};
    const Result alone = installation.run(arguments, {}, {{"XDG_CACHE_HOME", notAFolder().string()}});
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(cacheHome());
        std::vector<std::future<Result>> runs;
        for (int i = 0; i < 4; ++i)
            runs.push_back(std::async(std::launch::async, [&] {
                return installation.run(arguments, {}, {{"XDG_CACHE_HOME", cacheHome().string()}});
            }));
        for (auto &run : runs) {
            const Result result = run.get();
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out, alone.out);
            EXPECT_EQ(result.err, "");
        }
        EXPECT_EQ(indexFiles(cacheHome()).size(), 1u);
    }
}

// The bundle's index serves the first run as the user's serves a later one:
// the same output, byte for byte, and nothing written to the cache folder.
TEST_F(CatalogueIndex, TheBundledIndexServesTheFirstRun)
{
    installation.makeBundledIndex();
    EXPECT_TRUE(runAll(installation, cacheHome().string()) == baseline);
    EXPECT_TRUE(indexFiles(cacheHome()).empty());
    EXPECT_TRUE(runAll(installation, notAFolder().string()) == baseline);
}

// A font pack replaced after the build is noticed: its catalogue is read
// from its own tables and kept per user, the bundle's index left as it was.
TEST_F(CatalogueIndex, AReplacedFontPackIsIndexedPerUser)
{
    // An earlier build's index is not carried on.
    writeFile(installation.resources() / "Fonts/catalogue-0123456789abcdef.index", "an earlier build's");
    installation.makeBundledIndex();
    std::map<std::string, std::string> bundled;
    for (const auto &entry : fs::directory_iterator(installation.resources() / "Fonts"))
        if (entry.path().extension() == ".index")
            bundled[entry.path().string()] = readFile(entry.path());
    ASSERT_EQ(bundled.size(), 2u); // the application's and the tool's
    // The replacement's annotation of magnifyingglass does not decode: the
    // symbol's template shows where the catalogue came from.
    auto magnifyingGlass = [&](const fs::path &cacheHome) {
        installation.run({"export", "magnifyingglass", "--output", "glass.svg"}, {},
                         {{"XDG_CACHE_HOME", cacheHome.string()}});
        return readFile(installation.root() / "glass.svg");
    };
    const std::string before = magnifyingGlass(cacheHome());
    EXPECT_TRUE(indexFiles(cacheHome()).empty());

    fs::copy_file(fixtureResources().parent_path() / "failures/bad-annotation.ttf",
                  installation.resources() / "Fonts/HaldenFixtureSymbols.ttf", fs::copy_options::overwrite_existing);
    const Outcome sources = runAll(installation, notAFolder().string());
    const std::string replaced = magnifyingGlass(notAFolder());
    EXPECT_NE(replaced, before);
    EXPECT_EQ(magnifyingGlass(cacheHome()), replaced);
    EXPECT_EQ(indexFiles(cacheHome()).size(), 1u);
    EXPECT_TRUE(runAll(installation, cacheHome().string()) == sources);
    EXPECT_TRUE(runAll(installation, cacheHome().string()) == sources);
    for (const auto &[path, bytes] : bundled)
        EXPECT_EQ(readFile(path), bytes);
}

// The search links and loads no drawing stack, font engine or window
// toolkit at all, not even its core library (nor what that brings: glib,
// ICU's second library), and no shared C++ runtime or ICU: it links them
// in; the export loads them from its part. The search is caught while it
// writes its results into a pipe that is not read yet: enough custom
// symbols make them more than the pipe holds (64 KB).
TEST(ToolParts, SearchLoadsNoToolkitRuntimeDrawingOrFontLibrary)
{
    Installation installation("parts");
    for (int i = 0; i < 3000; ++i) {
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "0E5C2D8F-3A1B-4C6D-9E8F-%012d", i);
        writeFile(installation.customSymbols() / (std::string(uuid) + ".customsymbol/CustomSymbol.json"),
                  R"({"displayName": "custom.symbol.with.a.name.long.enough.)" + std::to_string(i) + "\"}");
    }
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string home = (installation.root() / "home").string();
    std::vector<std::string> environment = {"HOME=" + home, "XDG_DATA_HOME=" + home,
                                            "XDG_CACHE_HOME=" + (installation.root() / "cache").string()};
    std::vector<std::string> arguments = {"tessary", "search", "--limit", "0"};
    std::vector<char *> argv, envp;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, installation.tool().c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // The first byte comes once the search has done its work.
    std::string output(1, '\0');
    ASSERT_EQ(::read(out[0], output.data(), 1), 1);
    const std::string maps = readFile("/proc/" + std::to_string(pid) + "/maps");
    char buffer[65536];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("circle\n"), std::string::npos);
    EXPECT_NE(output.find("custom.symbol.with.a.name.long.enough.2999\n"), std::string::npos);

    ASSERT_NE(maps.find("libc.so"), std::string::npos) << maps;
    for (const char *library : {"libQt6Core", "libglib", "libicui18n", "libicuuc", "libstdc++", "libhunspell",
                                "libsodium", "libQt6Gui", "libQt6Widgets", "libQt6Svg", "libfreetype", "libharfbuzz",
                                "libfontconfig", "libcairo", "libpng", "libGL", "tessary-export"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;

    const Result exported = installation.run({"export", "circle", "--format", "png", "--output", "circle.png"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(fs::exists(installation.root() / "circle.png"));
}

// Which libraries a run of the tool loads, as the dynamic loader reports
// them (every object it maps, those a part loads too).
std::string loadedLibraries(const Installation &installation, const std::vector<std::string> &arguments)
{
    const Result result = installation.run(arguments, {}, {{"LD_DEBUG", "files"}});
    EXPECT_EQ(result.status, 0) << result.err;
    return result.err;
}

// A PNG is drawn and written, and a template written, without the window
// toolkit's GUI library and without the path library; a PDF page, which the
// toolkit's writer makes, brings them with the vector part.
TEST(ToolParts, ImagesAndTemplatesLoadNeitherTheGuiNorThePathLibrary)
{
    Installation installation("export-libraries");
    for (const char *format : {"png", "svg"}) {
        SCOPED_TRACE(format);
        const std::string output = std::string("c.") + format;
        const std::string loaded =
            loadedLibraries(installation, {"export", "circle", "--format", format, "--output", output});
        EXPECT_NE(loaded.find("tessary-export.so"), std::string::npos) << loaded;
        for (const char *library : {"libQt6Gui", "libQt6Widgets", "lib2geom", "libcairo", "libGL", "libEGL",
                                    "libX11", "tessary-vector.so"})
            EXPECT_EQ(loaded.find(library), std::string::npos) << library;
        EXPECT_TRUE(fs::exists(installation.root() / output));
    }
    const QImage image(QString::fromStdString((installation.root() / "c.png").string()), "PNG");
    EXPECT_FALSE(image.isNull());

    const std::string pdf = loadedLibraries(installation, {"export", "circle", "--format", "pdf", "--output", "c.pdf"});
    EXPECT_NE(pdf.find("tessary-vector.so"), std::string::npos);
    EXPECT_EQ(readFile(installation.root() / "c.pdf").rfind("%PDF", 0), 0u);
}

// The vector part is run only from beside the export part, and only one of
// the same build; without it, a PDF fails with the reason and leaves no
// file, and PNG images and templates are still written.
TEST(ToolParts, OnlyTheVectorPartOfThisBuildIsRun)
{
    struct Case {
        const char *name;
        std::function<void(const fs::path &part)> place;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path &) {}, "tessary-vector.so: cannot open shared object file"},
        {"not a library", [](const fs::path &part) { writeFile(part, "not a library"); }, "tessary-vector.so: "},
        {"another build", [](const fs::path &part) { fs::copy_file(TESSARY_OTHER_BUILD_VECTOR_PART_PATH, part); },
         "tessary-vector.so is from another build of the tool"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation("vector-part");
        const fs::path part = installation.tool().parent_path() / "tessary-vector.so";
        // A decoy where a search for the part's bare name could look.
        const fs::path elsewhere = installation.root() / "elsewhere";
        fs::create_directories(elsewhere);
        fs::copy_file(part, elsewhere / "tessary-vector.so");
        fs::remove(part);
        c.place(part);
        const Result pdf = installation.run({"export", "circle", "--format", "pdf", "--output", "circle.pdf"},
                                            elsewhere, {{"LD_LIBRARY_PATH", elsewhere.string()}});
        EXPECT_EQ(pdf.status, 1);
        EXPECT_EQ(pdf.err.rfind("tessary: the export's vector part could not be loaded: ", 0), 0u) << pdf.err;
        EXPECT_NE(pdf.err.find(c.reason), std::string::npos) << pdf.err;
        EXPECT_FALSE(fs::exists(elsewhere / "circle.pdf"));
        const Result both = installation.run({"export", "circle", "--format", "svg,png", "--output-dir", "out"});
        EXPECT_EQ(both.status, 0) << both.err;
        EXPECT_TRUE(fs::exists(installation.root() / "out/circle.png"));
        EXPECT_TRUE(fs::exists(installation.root() / "out/circle.svg"));
    }
}

// Export runs only the part beside the tool's own file, and only one of its
// build: a missing part is not looked for in the working folder or on the
// library search path, and a foreign one is not run. Search goes on.
TEST(ToolParts, OnlyThePartOfThisBuildBesideTheToolIsRun)
{
    struct Case {
        const char *name;
        std::function<void(const fs::path &part)> place;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path &) {}, "tessary-export.so: cannot open shared object file"},
        {"not a library", [](const fs::path &part) { writeFile(part, "not a library"); }, "tessary-export.so: "},
        {"another build", [](const fs::path &part) { fs::copy_file(TESSARY_OTHER_BUILD_PART_PATH, part); },
         "tessary-export.so is from another build of the tool"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Installation installation("part");
        const fs::path part = installation.tool().parent_path() / "tessary-export.so";
        // Decoys where a search for the part's bare name could look.
        const fs::path elsewhere = installation.root() / "elsewhere";
        fs::create_directories(elsewhere);
        fs::copy_file(part, elsewhere / "tessary-export.so");
        fs::remove(part);
        c.place(part);
        const Result exported = installation.run({"export", "circle", "--output", "circle.svg"}, elsewhere,
                                                 {{"LD_LIBRARY_PATH", elsewhere.string()}});
        EXPECT_EQ(exported.status, 1);
        EXPECT_EQ(exported.err.rfind("tessary: the export part could not be loaded: ", 0), 0u) << exported.err;
        EXPECT_NE(exported.err.find(c.reason), std::string::npos) << exported.err;
        EXPECT_FALSE(fs::exists(elsewhere / "circle.svg"));
        EXPECT_EQ(installation.run({"search", "--limit", "1", "circle"}).out, "circle\n");
    }
}

// The tool started through a link in another folder finds its part beside
// its own file.
TEST(ToolParts, ThePartIsFoundFromALinkToTheTool)
{
    Installation installation("part-link");
    const fs::path link = installation.root() / "bin" / "tessary";
    fs::create_directories(link.parent_path());
    fs::create_symlink(installation.tool(), link);
    const Result exported = run(link, {"export", "circle", "--output", "circle.svg"},
                                {{"HOME", (installation.root() / "home").string()},
                                 {"XDG_DATA_HOME", (installation.root() / "home").string()}},
                                installation.root());
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(fs::exists(installation.root() / "circle.svg"));
}
