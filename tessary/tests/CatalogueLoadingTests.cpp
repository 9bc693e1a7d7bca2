// Finding the application bundle from the tool's folder, and reading the
// user's custom symbols.
#include "ToolRun.h"

#include "tessary/SymbolStackLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sys/stat.h>

using namespace ToolRun;
using tessary::SymbolStackLoaderError;
namespace fs = std::filesystem;

namespace {

// A bundle; with a font pack when `withManifest`.
fs::path makeBundle(const fs::path &bundle, bool withManifest)
{
    // The returned path is the Resources folder and not the .app folder, because that is what
    // locateApplicationBundle returns and what the tests compare it with.
    const fs::path resources = bundle / "Contents/Resources";
    fs::create_directories(resources / "Fonts");
    // The Fonts folder exists in both cases, so a bundle made without a manifest lacks that one
    // file and nothing else.
    if (withManifest)
        writeFile(resources / "Fonts/manifest.json", "{}");
    return resources;
}

// Runs a lookup that is expected to fail and hands back the folders named in the error, in the
// order they were tried.
std::vector<fs::path> searchedFrom(const fs::path &start)
{
    try {
        tessary::locateApplicationBundle(start);
    } catch (const SymbolStackLoaderError &error) {
        EXPECT_EQ(error.errorCase(), SymbolStackLoaderError::Case::fontPackNotFound);
        return error.searched();
    }
    // A lookup that succeeds is recorded as a failure here. Without this, the empty list returned
    // below would pass for a caller that expects no folder to have been tried.
    ADD_FAILURE() << "a bundle was found from " << start;
    return {};
}

// These are written in the form uuidString() gives back, since a loaded symbol's identifier is
// compared with uuidA as text.
const std::string uuidA = "0E5C2D8F-3A1B-4C6D-9E8F-0A1B2C3D4E5F";
const std::string uuidB = "1F6D3E9A-4B2C-4D7E-8F9A-1B2C3D4E5F60";
const std::string uuidC = "2A7E4FAB-5C3D-4E8F-9A0B-2C3D4E5F6071";

// Lays out one custom-symbol package. A record of std::nullopt leaves CustomSymbol.json out
// altogether, which differs from a record with bad contents. With derived set, a
// DerivedSymbol.json is added, and the loader then counts the package instead of listing it.
void package(const fs::path &folder, const std::string &name, const std::optional<std::string> &record,
             bool derived = false)
{
    const fs::path p = folder / name;
    fs::create_directories(p);
    if (record)
        writeFile(p / "CustomSymbol.json", *record);
    if (derived)
        writeFile(p / "DerivedSymbol.json", "{}");
}

} // namespace

TEST(LocateApplicationBundle, InnermostEnclosingBundleOnly)
{
    TempFolder folder("walk");
    const fs::path outer = makeBundle(folder.path / "Outer.app", true);
    const fs::path inner = makeBundle(folder.path / "Outer.app/Contents/Helpers/Inner.app", true);
    fs::create_directories(folder.path / "Outer.app/Contents/Helpers/Inner.app/Contents/Executables");
    // The start folder lies inside both bundles and both have a font pack, so the result shows
    // that the nearest enclosing one wins: Executables, Contents, then Inner.app.
    EXPECT_EQ(tessary::locateApplicationBundle(folder.path / "Outer.app/Contents/Helpers/Inner.app/Contents/Executables"),
              inner);
    fs::create_directories(folder.path / "Outer.app/Contents/Executables");
    // Seen from the outer bundle's own Executables folder, Inner.app is no ancestor, so it plays
    // no part although it lies within Outer.app.
    EXPECT_EQ(tessary::locateApplicationBundle(folder.path / "Outer.app/Contents/Executables"), outer);

    // Without a font pack the walk stops at the inner bundle, whose resources
    // head the list; the outer one is never tried.
    fs::remove(inner / "Fonts/manifest.json");
    const auto searched = searchedFrom(folder.path / "Outer.app/Contents/Helpers/Inner.app/Contents/Executables");
    // This has to be fatal, because searched[0] is read next and an empty list has no such
    // element.
    ASSERT_EQ(searched.size(), 1u);
    EXPECT_EQ(searched[0], inner);
}

TEST(LocateApplicationBundle, BundlesBesideTheToolAndInTheParentFolder)
{
    TempFolder folder("beside");
    const fs::path tools = folder.path / "bin";
    fs::create_directories(tools);
    // Not bundles: no dot before the letters, other letter case.
    makeBundle(tools / "Someapp", true);
    // Both folders get a complete font pack, so their names alone can be the reason they are
    // passed over.
    makeBundle(tools / "Upper.APP", true);
    // The list is empty, so the two folders were not even tried. A folder that is accepted as a
    // bundle but lacks a font pack would appear in it.
    EXPECT_EQ(searchedFrom(tools), std::vector<fs::path>{});

    const fs::path first = makeBundle(tools / "First.app", true);
    const fs::path second = makeBundle(tools / "Second.app", true);
    const fs::path found = tessary::locateApplicationBundle(tools);
    EXPECT_TRUE(found == first || found == second) << found; // listing order decides

    // A build tree: the tool one folder below the bundle.
    fs::remove_all(first.parent_path().parent_path());
    // The stored path is Second.app/Contents/Resources, so two steps up give Second.app itself.
    // Both bundles must go, or the lookup would still find one beside the tool and never show what
    // it does with the parent folder.
    fs::remove_all(second.parent_path().parent_path());
    const fs::path parentBundle = makeBundle(folder.path / "Tessary.app", true);
    // Tessary.app lies beside bin and does not enclose it, so this result comes from looking in
    // the parent folder and not from the walk up through enclosing bundles.
    EXPECT_EQ(tessary::locateApplicationBundle(tools), parentBundle);

    fs::remove(parentBundle / "Fonts/manifest.json");
    // Someapp and Upper.APP are still in bin at this point, yet the parent's bundle is the sole
    // entry.
    EXPECT_EQ(searchedFrom(tools), std::vector<fs::path>{parentBundle});
}

TEST(LocateApplicationBundle, MessageListsTheFoldersTried)
{
    // The errors are built directly, so the wording is checked without any folder on disk. With
    // nothing tried, the text still ends in the line break after "Searched:".
    const auto none = SymbolStackLoaderError::fontPackNotFound({});
    EXPECT_STREQ(none.what(), "tessary could not find an Tessary.app to load resources from. Searched:\n");
    // Line breaks stand between the folders and not after the last one. The tool adds the final
    // line break itself when it prints the message.
    const auto two = SymbolStackLoaderError::fontPackNotFound({"/a/X.app/Contents/Resources", "/b"});
    EXPECT_STREQ(two.what(), "tessary could not find an Tessary.app to load resources from. Searched:\n"
                             "  - /a/X.app/Contents/Resources\n  - /b");
}

// Apart from the first two, each package breaks one condition: the name is no UUID, starts with a
// dot or has another extension, or the record is absent, is not JSON, or has a displayName that is
// missing or not a string. A broken package is passed over without an error and does not stop the
// others from being read.
TEST(CustomSymbolLoader, OnlyValidDrawnPackagesInListingOrder)
{
    TempFolder folder("custom");
    const fs::path f = folder.path;
    package(f, uuidA + ".customsymbol", R"({"displayName": "star.custom", "other": 3})");
    package(f, uuidB + ".customsymbol", R"({"displayName": "derived.one"})", /*derived*/ true);
    package(f, "not-a-uuid.customsymbol", R"({"displayName": "nope"})");
    package(f, "." + uuidC + ".customsymbol", R"({"displayName": "hidden"})");
    package(f, uuidC + ".customsymbol", R"({"name": "no display name"})");
    package(f, uuidC + ".other", R"({"displayName": "wrong extension"})");
    package(f, "2A7E4FAB-5C3D-4E8F-9A0B-2C3D4E5F6072.customsymbol", std::nullopt);
    package(f, "2A7E4FAB-5C3D-4E8F-9A0B-2C3D4E5F6073.customsymbol", "{not json");
    package(f, "2A7E4FAB-5C3D-4E8F-9A0B-2C3D4E5F6074.customsymbol", R"({"displayName": 7})");

    const auto listing = tessary::CustomSymbolLoader::read(f);
    // Nine packages were made and one is listed. The size check is fatal because symbols[0] is
    // read below.
    ASSERT_EQ(listing.symbols.size(), 1u);
    EXPECT_EQ(listing.symbols[0].uuid.uuidString(), uuidA);
    EXPECT_EQ(listing.symbols[0].name, "star.custom");
    // The derived package has a valid name and record, so DerivedSymbol.json alone moves it from
    // the list to this count.
    EXPECT_EQ(listing.derivedCount, 1);

    // A folder that does not exist and no folder at all both give an empty list, not an exception,
    // so a user without custom symbols needs no special handling.
    EXPECT_TRUE(tessary::CustomSymbolLoader::read(f / "missing").symbols.empty());
    EXPECT_TRUE(tessary::CustomSymbolLoader::read(std::nullopt).symbols.empty());
}

TEST(CustomSymbolLoader, FolderFollowsTheDataHome)
{
    const char *saved = std::getenv("XDG_DATA_HOME");
    // The value is copied into a string before setenv runs, because the pointer from getenv may no
    // longer be valid once the environment changes. Keeping it optional also tells a variable that
    // was unset from one that was set but empty.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_DATA_HOME", "/tmp/tessary-data-home", 1);
    EXPECT_EQ(tessary::CustomSymbolLoader::customSymbolsDirectory(),
              fs::path("/tmp/tessary-data-home/com.orthane.Tessary/Tessary Library.tessarylibrary/Custom Symbols"));
    // The environment belongs to the whole test process, so it is put back for the tests that run
    // after this one.
    if (previous)
        ::setenv("XDG_DATA_HOME", previous->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST(LoadSymbolStack, ErrorsOfTheToolAsPrinted)
{
    Installation installation("loading");
    // Nothing to find: the bundle's resources are tried, then the Executables folder listed.
    fs::rename(installation.resources() / "Fonts/manifest.json", installation.root() / "manifest.json");
    // The manifest was moved out of the Fonts folder and the folder itself left in place, so a
    // missing manifest is enough for the bundle to be rejected.
    Result result = installation.run({"search", "heart"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tessary: tessary could not find an Tessary.app to load resources from. Searched:\n"
                          "  - " + installation.resources().string() + "\n");

    // The error is the beginning of the expected message. Entries that stop after "Font Pack: "
    // leave the detail that follows open.
    struct Case {
        std::string manifest;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"{not json", "tessary: failed to load Font Pack: "},
        {R"({"managed": []})", "tessary: Font Pack reader did not produce a usable browsing reader\n"},
        // The font file must lie inside the Fonts folder.
        {R"({"browsingFontFile": "../Metadata/aliases.json"})",
         "tessary: failed to load Font Pack: The font pack names a font outside its folder: ../Metadata/aliases.json\n"},
        {R"({"browsingFontFile": "/etc/passwd"})",
         "tessary: failed to load Font Pack: The font pack names a font outside its folder: /etc/passwd\n"},
        {R"({"browsingFontFile": "sub/../../x.ttf"})",
         "tessary: failed to load Font Pack: The font pack names a font outside its folder: sub/../../x.ttf\n"},
        {R"({"browsingFontFile": "missing.ttf"})", "tessary: failed to load Font Pack: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.manifest);
        writeFile(installation.resources() / "Fonts/manifest.json", c.manifest);
        // Both commands have to load the font pack before they do their own work, so each must
        // stop with the same message, status 1 and nothing on standard output.
        for (const std::vector<std::string> &arguments :
             {std::vector<std::string>{"search", "heart"},
              std::vector<std::string>{"export", "heart", "--output", "x.svg"}}) {
            result = installation.run(arguments);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
            // Even where the detail is left open, the message must stay on one line: a single line
            // break in all of the error output.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
}

// What the tool reads from the user's library and from its cache may be
// anything another program put there: a FIFO, a link to an endless device.
// Each is passed over at once, and every command ends by itself.
TEST(LoadSymbolStack, SpecialFilesInTheLibraryOrTheCacheNeverStallACommand)
{
    Installation installation("special");
    const fs::path symbols = installation.customSymbols();
    package(symbols, uuidA + ".customsymbol", R"({"displayName": "star.custom"})");
    package(symbols, uuidB + ".customsymbol", std::nullopt);
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // a plain open of this record would hang the command.
    ASSERT_EQ(::mkfifo((symbols / (uuidB + ".customsymbol") / "CustomSymbol.json").c_str(), 0600), 0);
    package(symbols, uuidC + ".customsymbol", std::nullopt);
    // Reading /dev/zero never reaches an end, so a reader that loads the whole file would keep
    // growing its buffer.
    fs::create_symlink("/dev/zero", symbols / (uuidC + ".customsymbol") / "CustomSymbol.json");
    fs::create_directory_symlink("/dev", symbols / "3B8F5A0C-6D4E-4F9A-8B1C-3D4E5F607182.customsymbol");

    const fs::path cache = installation.root() / "cache";
    // Pointing the cache into the installation's own root lets the test find the index files
    // afterwards and replace them.
    const std::map<std::string, std::string> environment{{"XDG_CACHE_HOME", cache.string()}};
    // The ull suffix matters: 2 << 30 is 2147483648, which is one more than a 32-bit signed int
    // can hold.
    const Guard guard{120, 2ull << 30};
    // The search can print star.custom only if the good package is still read despite the special
    // ones beside it, and the export exercises the catalogue. The same pair of commands runs at
    // each stage, so the stages differ only in what lies on disk.
    const auto runBoth = [&](const std::string &stage) {
        SCOPED_TRACE(stage);
        const Result search =
            installation.run({"search", "--match-style", "exactName", "star.custom"}, {}, environment, guard);
        EXPECT_FALSE(search.stopped) << "the search stalled";
        EXPECT_EQ(search.status, 0) << search.err;
        EXPECT_EQ(search.out, "star.custom\n");
        const Result exported = installation.run({"export", "heart", "--output", "heart.svg"}, {}, environment, guard);
        EXPECT_FALSE(exported.stopped) << "the export stalled";
        EXPECT_EQ(exported.status, 0) << exported.err;
    };
    runBoth("special custom-symbol records");

    // The catalogue's index, written by the first runs, replaced by a FIFO,
    // then by a link to /dev/zero: each run reads the catalogue afresh.
    std::vector<fs::path> indexes;
    for (const auto &entry : fs::recursive_directory_iterator(cache))
        if (entry.path().extension() == ".index")
            indexes.push_back(entry.path());
    // If the first runs had written no index, the loops below would replace nothing and the later
    // stages would pass without testing anything.
    ASSERT_FALSE(indexes.empty());
    for (const fs::path &index : indexes) {
        // mkfifo fails when the name is already taken, so the regular file has to be removed
        // first.
        fs::remove(index);
        ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
    }
    runBoth("a FIFO in place of the index");
    for (const fs::path &index : indexes) {
        // This takes away whatever now has the index's name, be it the FIFO or a file the last
        // runs put in its place. It must come first, since create_symlink throws on an existing
        // name.
        fs::remove(index);
        fs::create_symlink("/dev/zero", index);
    }
    runBoth("a link to /dev/zero in place of the index");
}
