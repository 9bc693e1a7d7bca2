/*
 * Checks how font version text is parsed and ordered, how a font manifest is decoded, which paths
 * a manifest may name and which families a browsing state lists. Most tests build a FontPackReader
 * on a manifest below the fixture folder, so TESSARY_SOURCE_DIR must lead to the source tree.
 * Errors are compared by their case through errorCaseOf. The browsing tests pass in their own
 * lookup of installed faces, so their results do not hang on the fonts of the machine, while the
 * last test opens a real font file and asks for installed fonts.
 */
#include "TessaryShared/catalogue/FontPack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using namespace TessaryShared;
using Level = HaldenFontVersion::AccessLevel;
using W = HaldenWeight;

// Keep this above manifests: constants of one file are initialised from top to bottom, and
// manifests is built from this path.
const std::filesystem::path fixtures = std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";
const std::filesystem::path manifests = fixtures / "failures/manifests";

// Runs the action and gives back the case of the FontPackError it throws, so that a test can
// compare it in one line. An exception of another type is not caught here and fails the test
// through the test framework.
FontPackError::Case errorCaseOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FontPackError &error) {
        return error.errorCase();
    }
    // This records the failure itself. The value returned below only ends the function: a test
    // that expects unreadableManifest would compare equal and still fail.
    ADD_FAILURE() << "no FontPackError";
    return FontPackError::Case::unreadableManifest;
}

TEST(HaldenFontVersion, ParsesVersionNames)
{
    struct Case {
        const char *text;
        HaldenFontVersion expected;
    };
    // The word "Version" may be left out and blanks between the parts are skipped, so "2 . 5 d 3 e
    // 7" reads as {2, 5, 3, 7}. Parts missing at the end count as zero: "Version 3.2" gives {3, 2,
    // 0, 0}. Text with no usable first number, a minus sign or a number too large to hold gives
    // the default version, not an error.
    const Case cases[] = {
        {"Version 1.0d0e1", {1, 0, 0, 1}},
        {"1.0d0e1", {1, 0, 0, 1}},
        {"  Version  2 . 5 d 3 e 7 ", {2, 5, 3, 7}},
        {"Version 1.0d0e1internal", {1, 0, 0, 1, Level::internal}},
        {"1.0d0e1 confidential", {1, 0, 0, 1, Level::confidential}},
        // A word after an incomplete version is not an access level.
        {"1.0d0 confidential", {1, 0, 0, 0}},
        {"Version 3.2", {3, 2, 0, 0}},
        {"Version 4", {4, 0, 0, 0}},
        {"Version 1.0d", {1, 0, 0, 0}},
        {"", {}},
        {"garbage", {}},
        {"Version -1.0d0e1", {}},
        {"99999999999999999999999.1", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HaldenFontVersion(c.text), c.expected) << c.text;
}

TEST(HaldenFontVersion, DescriptionAndOrder)
{
    EXPECT_EQ(HaldenFontVersion(1, 0, 0, 1).description(), "1.0d0e1");
    EXPECT_EQ(HaldenFontVersion(12, 3, 4, 5, Level::confidential).description(), "12.3d4e5confidential");
    // The description must parse back to an equal version, access level included, so a change to
    // one of the two forms needs the same change in the other.
    EXPECT_EQ(HaldenFontVersion(HaldenFontVersion(2, 1, 0, 3, Level::internal).description()),
              HaldenFontVersion(2, 1, 0, 3, Level::internal));
    // The four numbers are compared first, from left to right, so 1.9d9e9 stays below 2.0d0e0. The
    // access level only decides between equal numbers: 1.0d0e1confidential is above
    // 1.0d0e1internal but still below 1.0d0e2.
    EXPECT_LT(HaldenFontVersion(1, 0, 0, 1), HaldenFontVersion(1, 0, 0, 2));
    EXPECT_LT(HaldenFontVersion(1, 9, 9, 9), HaldenFontVersion(2, 0, 0, 0));
    EXPECT_LT(HaldenFontVersion(1, 0, 0, 1, Level::internal), HaldenFontVersion(1, 0, 0, 1, Level::confidential));
    EXPECT_LT(HaldenFontVersion(1, 0, 0, 1, Level::confidential), HaldenFontVersion(1, 0, 0, 2));
    // Equality takes the access level into account, so two versions with the same four numbers can
    // differ.
    EXPECT_NE(HaldenFontVersion(1, 0, 0, 1), HaldenFontVersion(1, 0, 0, 1, Level::internal));
}

TEST(FontPackReader, ReadsTheFixtureManifest)
{
    const FontPackReader reader(fixtures / "Resources/Fonts/manifest.json");
    const FontPackManifest &manifest = reader.manifest();
    EXPECT_EQ(manifest.browsingFontFile, "HaldenFixtureSymbols.ttf");
    // The managed list is optional. The ASSERT forms end the test here, before the list and its
    // first family are dereferenced below.
    ASSERT_TRUE(manifest.managed);
    ASSERT_EQ(manifest.managed->size(), 1u);
    const InstallableFontManifest &family = manifest.managed->front();
    EXPECT_EQ(family.version, HaldenFontVersion(1, 0, 0, 1));
    EXPECT_EQ(family.styles.size(), 9u);
    EXPECT_EQ(family.browsingCondition, InstallableFontManifest::BrowsingCondition::always);
    ASSERT_TRUE(family.installations);
    EXPECT_FALSE(family.installations->front().url);
    // The family declares 1.0d0e1 and the fixture font carries the same version, so there is
    // nothing to report.
    EXPECT_TRUE(reader.versionMismatches().empty());
    EXPECT_FALSE(reader.metadataURL());
}

TEST(FontPackReader, ReportsAVersionMismatch)
{
    const FontPackReader reader(fixtures / "failures/version-mismatch/Fonts/manifest.json");
    const auto mismatches = reader.versionMismatches();
    // Ends the test unless there is exactly one entry, which makes the index 0 below valid.
    ASSERT_EQ(mismatches.size(), 1u);
    EXPECT_EQ(mismatches[0].familyDisplayName, "Halden Pro");
    EXPECT_EQ(mismatches[0].path, "HaldenFixtureSymbols.ttf");
    // The manifest claims 1.0d0e2 while the font file itself says 1.0d0e1. The report keeps both
    // values, so swapping declared and found would show here.
    EXPECT_EQ(mismatches[0].declared, HaldenFontVersion(1, 0, 0, 2));
    EXPECT_EQ(mismatches[0].found, HaldenFontVersion(1, 0, 0, 1));
}

TEST(FontPackReader, UnreadableOrMalformedManifestsAreReportedAsSuch)
{
    // The constructor reads and decodes the manifest, so making the reader is enough to raise the
    // error.
    EXPECT_EQ(errorCaseOf([] { FontPackReader reader(manifests / "malformed.json"); }),
              FontPackError::Case::malformedManifest);
    EXPECT_EQ(errorCaseOf([] { FontPackReader reader(manifests / "absent.json"); }),
              FontPackError::Case::unreadableManifest);
    // A folder in place of a file counts as unreadable, just like a file that is not there, and
    // not as malformed.
    EXPECT_EQ(errorCaseOf([] { FontPackReader reader(manifests); }), FontPackError::Case::unreadableManifest);

    // All of these are well-formed JSON with the wrong shape: a list at the top, a number where a
    // string belongs, an object where a list belongs, a family without styles, an unknown browsing
    // condition, a style with nothing but a display name, and a number among the detectable
    // entries.
    const char *bad[] = {
        "[]",
        "{\"browsingFontFile\": 3}",
        "{\"managed\": {}}",
        "{\"managed\": [{\"displayName\": \"A\", \"version\": \"1.0d0e1\"}]}",
        "{\"managed\": [{\"displayName\": \"A\", \"version\": \"1.0d0e1\", \"styles\": [], "
        "\"browsingCondition\": \"sometimes\"}]}",
        "{\"managed\": [{\"displayName\": \"A\", \"version\": \"1.0d0e1\", \"styles\": [{\"displayName\": \"R\"}]}]}",
        "{\"detectable\": [1]}",
    };
    // decode takes the text itself, so these cases need no files.
    for (const char *text : bad)
        EXPECT_EQ(errorCaseOf([&] { FontPackManifest::decode(text); }), FontPackError::Case::malformedManifest)
            << text;
    // Every key is optional; unknown ones are ignored.
    const FontPackManifest empty = FontPackManifest::decode("{\"_note\": \"x\", \"later\": [1]}");
    EXPECT_FALSE(empty.browsingFontFile);
    // With no families in the manifest the state is empty, and no error is raised.
    EXPECT_TRUE(empty.loadBrowsingState([](const std::string &) { return std::vector<InstalledFace>{}; }).empty());
}

TEST(FontPackReader, FontNamesStayInsideTheFontsFolder)
{
    // The reader is made without an error although its manifest names paths outside the folder. A
    // path is refused when it is resolved, which is why the calls below throw and this line does
    // not.
    const FontPackReader reader(manifests / "escaping-paths.json");
    EXPECT_EQ(errorCaseOf([&] { reader.makeBrowsingFontReader({}); }), FontPackError::Case::fontOutsideFontsFolder);
    // The rule is about where the path ends up, not how it is spelled. "sub/../../a.ttf" climbs
    // one level above the folder, while "a/.." and the empty name lead to the folder itself, which
    // is no font file. An absolute path is refused too.
    for (const char *name : {"../a.ttf", "/usr/share/fonts/a.ttf", "sub/../../a.ttf", "a/..", ""})
        EXPECT_EQ(errorCaseOf([&] { reader.fontFileURL(name); }), FontPackError::Case::fontOutsideFontsFolder) << name;
    // A name that stays inside is resolved against the folder that holds the manifest, and
    // subfolders are allowed.
    EXPECT_EQ(reader.fontFileURL("sub/a.ttf"), manifests / "sub/a.ttf");
    // The refused embedded fonts are reported, not opened.
    const auto mismatches = reader.versionMismatches();
    // Here a refused path does not throw. It becomes an entry whose found version is empty, so one
    // bad path does not hide the others.
    ASSERT_EQ(mismatches.size(), 3u);
    for (const auto &mismatch : mismatches)
        EXPECT_FALSE(mismatch.found) << mismatch.path;
}

TEST(FontPackReader, NoBrowsingFileGivesNoReader)
{
    const FontPackReader reader(manifests / "no-browsing-file.json");
    // Naming no browsing font is a valid state and gives an empty result, unlike naming one
    // outside the folder, which throws.
    EXPECT_FALSE(reader.makeBrowsingFontReader({}));
}

TEST(FontPackManifest, BrowsingStateFollowsConditionsAndInstalledFaces)
{
    const FontPackReader reader(manifests / "conditions.json");
    // Stands in for the fonts of the machine. The lookup holds it by reference, so faces added
    // further down are seen by the later calls.
    std::map<std::string, std::vector<InstalledFace>> installed;
    auto lookup = [&](const std::string &family) {
        auto it = installed.find(family);
        return it == installed.end() ? std::vector<InstalledFace>{} : it->second;
    };
    const std::vector<W> all(W::allCases().begin(), W::allCases().end());
    using Family = FontPackManifest::BrowsableFamily;

    // With nothing installed only these two families are listed, each with every weight. The
    // families "Halden If Installed" and "Halden Detectable" stay out until a matching face
    // appears.
    EXPECT_EQ(reader.manifest().loadBrowsingState(lookup),
              (std::vector<Family>{{"Halden Pro", all}, {"Halden Default Condition", all}}));

    installed["Halden If Installed"] = {{"Halden If Installed", "Oblique", "", "", 0}};
    // Four faces give two weights: "Italic" is no weight, and "Bold" and "bold" are the same one
    // because case is ignored. The result is in the order of the weights, ultralight before bold,
    // not in the order of the faces.
    installed["Halden Detectable"] = {{"Halden Detectable", "Bold", "", "", 0},
                                      {"Halden Detectable", "Italic", "", "", 0},
                                      {"Halden Detectable", "ULTRALIGHT", "", "", 0},
                                      {"Halden Detectable", "bold", "", "", 0}};
    // A face that is no weight does not count as installed.
    EXPECT_EQ(reader.manifest().loadBrowsingState(lookup),
              (std::vector<Family>{{"Halden Pro", all},
                                   {"Halden Default Condition", all},
                                   {"Halden Detectable", {W::ultralight, W::bold}}}));

    // One face with a real weight is enough to meet the condition. The family then offers all
    // weights, not just the installed one, whereas the detectable family above lists only what was
    // found.
    installed["Halden If Installed"].push_back({"Halden If Installed", "Regular", "", "", 0});
    const auto state = reader.manifest().loadBrowsingState(lookup);
    ASSERT_EQ(state.size(), 4u);
    // The family appears at index 1, between the two that were listed from the start, so a family
    // that becomes available is not simply added at the end.
    EXPECT_EQ(state[1], (Family{"Halden If Installed", all}));
}

} // namespace

namespace {

TEST(FontPackStyles, FontVersionAndInstalledLookups)
{
    const auto font = VexillaLib::ZtFont::create((fixtures / "Resources/Fonts/HaldenFixtureSymbols.ttf").string(), 100);
    // The version is read out of the opened font and must match the one the fixture manifest
    // declares.
    EXPECT_EQ(fontVersion(*font), HaldenFontVersion(1, 0, 0, 1));
    // Nothing of this name is installed; fontconfig's nearest match is no answer.
    const InstallableFontManifest::Style style{"Regular", "Regular", "HaldenNotInstalledSymbols-Regular"};
    // The three lookups agree that the style is missing: an empty list, no preferred descriptor
    // and no font.
    EXPECT_TRUE(style.allInstalledFontDescriptors().empty());
    EXPECT_FALSE(style.systemPreferredInstalledFontDescriptor());
    EXPECT_FALSE(style.installedFont(12));
}

} // namespace
