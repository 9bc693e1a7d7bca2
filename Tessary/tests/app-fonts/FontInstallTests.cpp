// The installed-font check on generated fonts with a private fontconfig
// setup: the statuses, the repair into the user's fonts folder with a fake
// trash, the wait for the font manager, the status list and the update sheet.
#include "Tessary/fonts/FontChangeNotifier.h"
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/fonts/FontStatusList.h"
#include "Tessary/fonts/FontUpdateSheet.h"
#include "Tessary/tests/support/AppTest.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>

#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;
using Case = FontInstallationFixer::DetailedFontStatus::Case;
using AppTestSupport::pumpEvents;
using AppTestSupport::waitUntil;

const fs::path testFonts = TESSARY_TEST_FONTS_DIR;

// Builds one family entry of the manifest. The PostScript names are made from family and style, so
// Tessfix and Bold give Tessfix-Bold, and they have to agree with the names inside the fixture
// fonts for a file to be matched to its style.
nlohmann::json family(const std::string &name, const std::string &version, const std::vector<std::string> &styles,
                      const std::vector<std::string> &embedded)
{
    nlohmann::json json = {{"displayName", name}, {"version", version}, {"embeddedPaths", embedded}};
    json["styles"] = nlohmann::json::array();
    for (const std::string &style : styles)
        json["styles"].push_back({{"displayName", style}, {"styleName", style}, {"postScriptName", name + "-" + style}});
    return json;
}

// The default family matches the two files SetUp() puts into appFonts. Another version makes the
// manifest disagree with those files, which BadInputIsReportedNotTrusted uses.
nlohmann::json tessfix(const std::string &version = "1.0d0e2")
{
    return family("Tessfix", version, {"Regular", "Bold"}, {"Tessfix-Regular.ttf", "Tessfix-Bold.ttf"});
}

// Gives each test three folders: the application's fonts, the user's fonts and a second system
// folder. fontconfig is told only about the last two, so a file in appFonts never counts as
// installed. Tests put files in place, call refreshFonts(), then scanned(), in that order.
class FontInstallTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base comes first because the folders below are built from home() and dataHome().
        AppTest::SetUp();
        appFonts = home() / "app" / "Fonts";
        userFonts = dataHome() / "fonts";
        otherFonts = home() / "other-fonts";
        for (const fs::path &folder : {appFonts, userFonts, otherFonts})
            fs::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before refreshFonts() makes fontconfig read it. The cache folder is under home() too,
        // which keeps cache files out of the user's real one.
        std::ofstream(home() / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig><dir>" << userFonts.string()
                                             << "</dir><dir>" << otherFonts.string() << "</dir><cachedir>"
                                             << (home() / "fc-cache").string() << "</cachedir></fontconfig>";
        setenv("FONTCONFIG_FILE", (home() / "fonts.conf").c_str(), 1);
        // The version is dropped from the copied name, because tessfix() lists the embedded files
        // as plain Tessfix-Regular.ttf and Tessfix-Bold.ttf.
        copy("Tessfix-Regular@1.0d0e2.ttf", appFonts / "Tessfix-Regular.ttf");
        copy("Tessfix-Bold@1.0d0e2.ttf", appFonts / "Tessfix-Bold.ttf");
        refreshFonts();
    }
    void TearDown() override
    {
        // The variable has to go before the reinitialisation. The other way round, fontconfig
        // would load this test's folders again and keep them for whatever runs next in the
        // process.
        unsetenv("FONTCONFIG_FILE");
        FcInitReinitialize();
        AppTest::TearDown();
    }

    // Overwriting lets a test swap one version for another under the same file name, and missing
    // parent folders are made on the way. A missing fixture font throws, which fails the test.
    static void copy(const std::string &font, const fs::path &to)
    {
        fs::create_directories(to.parent_path());
        fs::copy_file(testFonts / font, to, fs::copy_options::overwrite_existing);
    }
    // fontconfig keeps the font set it has loaded, so files added or removed later are seen only
    // after this call. The assertion returns from this function alone; the calling test goes on,
    // though it is marked as failed.
    static void refreshFonts() { ASSERT_TRUE(FcInitReinitialize()); }

    void writeManifest(const std::vector<nlohmann::json> &families)
    {
        std::ofstream(appFonts / "manifest.json") << nlohmann::json{{"managed", families}}.dump();
    }
    // Writes the manifest, builds a fixer on it and scans once. The manifest must be on disk
    // before the fixer is made. The trash callback holds the fixture's this pointer, so the fixer
    // must not outlive the test.
    std::unique_ptr<FontInstallationFixer> scanned(const std::vector<nlohmann::json> &families)
    {
        writeManifest(families);
        auto fixer = std::make_unique<FontInstallationFixer>(appFonts, userFonts);
        // Stands in for the desktop trash. Accepted files are recorded and then moved to home() as
        // trashed-1, trashed-2 and so on, outside both folders fontconfig reads, so a later scan
        // can't find them. A refused file stays where it is and is not recorded.
        fixer->setMoveToTrash([this](const fs::path &file, std::string &reason) {
            if (file.filename() == refuseToTrash) {
                reason = "refused";
                return false;
            }
            trashed.push_back(file);
            fs::rename(file, home() / ("trashed-" + std::to_string(trashed.size())));
            return true;
        });
        fixer->scanInstalledFonts();
        return fixer;
    }

    fs::path appFonts, userFonts, otherFonts;
    std::vector<fs::path> trashed;
    // The bare file name the fake trash turns down. It is read when a file is trashed, not when
    // the fixer is made, so setting it any time before fixFonts() is enough.
    std::string refuseToTrash;
};

TEST_F(FontInstallTest, StatusFollowsTheInstalledCopies)
{
    // One set of installed files with the answers expected for it: status is the overall result
    // and newer is what newerFontsInstalled() should say.
    struct Row {
        const char *name;
        std::vector<std::pair<std::string, fs::path>> installed; // font, file in the user's folder
        Case status;
        bool newer;
    };
    // The application offers 1.0d0e2 of both styles, and one differing style is enough to fail the
    // family. In "newer", Regular is at e3 while Bold is equal, which gives failure with newer
    // set. A version with "internal" after the same numbers also counts as newer, not as equal.
    const std::vector<Row> rows = {
        {"nothing installed", {}, Case::failure, false},
        {"older", {{"Tessfix-Regular@1.0d0e1.ttf", "R.ttf"}, {"Tessfix-Bold@1.0d0e1.ttf", "B.ttf"}}, Case::failure, false},
        {"newer", {{"Tessfix-Regular@1.0d0e3.ttf", "R.ttf"}, {"Tessfix-Bold@1.0d0e2.ttf", "B.ttf"}}, Case::failure, true},
        {"equal", {{"Tessfix-Regular@1.0d0e2.ttf", "R.ttf"}, {"Tessfix-Bold@1.0d0e2.ttf", "B.ttf"}}, Case::allSuccess, false},
        {"access level only",
         {{"Tessfix-Regular@1.0d0e2internal.ttf", "R.ttf"}, {"Tessfix-Bold@1.0d0e2.ttf", "B.ttf"}},
         Case::failure,
         true},
        {"no version string", {{"Tessfix-Regular@none.ttf", "R.ttf"}, {"Tessfix-Bold@1.0d0e2.ttf", "B.ttf"}}, Case::failure, false},
    };
    for (const Row &row : rows) {
        // The rows share the names R.ttf and B.ttf and one folder, so it is emptied first;
        // otherwise a row would be judged with files left by the one before.
        for (const auto &entry : fs::directory_iterator(userFonts))
            fs::remove(entry.path());
        for (const auto &[font, file] : row.installed)
            copy(font, userFonts / file);
        refreshFonts();
        const auto fixer = scanned({tessfix()});
        SCOPED_TRACE(row.name);
        // Stops the test here if the scan is empty, since the lines below index the first family.
        ASSERT_EQ(fixer->familyScans().size(), 1u);
        EXPECT_EQ(fixer->detailedFontStatus().kind, row.status);
        EXPECT_EQ(fixer->installationIssue().has_value(), row.status != Case::allSuccess);
        EXPECT_EQ(fixer->newerFontsInstalled(), row.newer);
        const auto &regular = fixer->familyScans()[0].styleScans[0];
        EXPECT_EQ(regular.installableURL, appFonts / "Tessfix-Regular.ttf");
        // The four numbers are those of the version string in order: 1.0d0e2 becomes 1, 0, 0, 2.
        EXPECT_EQ(regular.installableVersion, HaldenFontVersion(1, 0, 0, 2));
        // A copy without a version is left out.
        EXPECT_EQ(regular.installedVersions.size(), row.installed.empty() || row.name == std::string("no version string") ? 0u : 1u);
    }
}

TEST_F(FontInstallTest, CopiesAreSortedAndCountedForNewerVersions)
{
    // The newer copy sits outside the user's folder, so the test also shows that each folder
    // fontconfig lists is searched, not just the one a repair writes to.
    copy("Tessfix-Regular@1.0d0e3.ttf", otherFonts / "newer.ttf");
    copy("Tessfix-Regular@1.0d0e1.ttf", userFonts / "older.ttf");
    copy("Tessfix-Bold@1.0d0e2.ttf", userFonts / "bold.ttf");
    refreshFonts();
    const auto fixer = scanned({tessfix()});
    const auto &regular = fixer->familyScans()[0].styleScans[0];
    ASSERT_EQ(regular.installedVersions.size(), 2u);
    // Copies are ordered from oldest to newest whatever folder they are in: e1 from userFonts
    // comes first, e3 from otherFonts second.
    EXPECT_EQ(regular.installedVersions[0].version, HaldenFontVersion(1, 0, 0, 1));
    EXPECT_EQ(regular.installedVersions[1].url, otherFonts / "newer.ttf");
    EXPECT_TRUE(fixer->newerFontsInstalled()) << "every installed copy counts, not only the preferred one";
}

TEST_F(FontInstallTest, FamiliesWithManualStepsAndConditions)
{
    auto manual = tessfix();
    manual["installations"] = {{{"instructions", "Install it by hand"}, {"url", "https://example.org/fonts"}}};
    // No manual steps and no embedded file: this family counts as one the application should
    // install itself, and its absence is a real failure.
    auto automatic = family("Tessvar", "2.0d0e0", {"Light"}, {});
    auto onlyIfInstalled = family("Absent", "1.0d0e0", {"Regular"}, {});
    onlyIfInstalled["versionCheckingCondition"] = "ifInstalled";

    // Nothing is installed here. Absent is dropped by its condition, leaving the family with
    // manual steps, and a family that only lacks manual work gives mostlySuccess instead of
    // failure.
    auto fixer = scanned({manual, onlyIfInstalled});
    ASSERT_EQ(fixer->familyScans().size(), 1u) << "a family checked only if installed is skipped";
    EXPECT_EQ(fixer->detailedFontStatus().kind, Case::mostlySuccess);
    EXPECT_EQ(fixer->detailedFontStatus().message,
              "Some fonts still need to be updated manually by following the instructions above.");
    // One missing automatic family outweighs the manual one, so the overall status falls from
    // mostlySuccess to failure.
    fixer = scanned({manual, automatic});
    EXPECT_EQ(fixer->detailedFontStatus().kind, Case::failure);
    // With its only family skipped there is nothing left to be wrong, so an empty scan counts as
    // allSuccess. An unreadable manifest is kept apart from this as couldNotCheck, as the next
    // test shows.
    fixer = scanned({onlyIfInstalled});
    EXPECT_TRUE(fixer->familyScans().empty());
    EXPECT_EQ(fixer->detailedFontStatus().kind, Case::allSuccess);
}

TEST_F(FontInstallTest, BadInputIsReportedNotTrusted)
{
    // An unreadable or malformed manifest is no "all fonts installed".
    for (const std::string &content : {std::string(), std::string("{\"managed\": 3}"), std::string("not json")}) {
        // The empty entry stands for a manifest that isn't there at all; the other two are files
        // with a wrong type and with text that is not JSON.
        if (content.empty())
            fs::remove(appFonts / "manifest.json");
        else
            std::ofstream(appFonts / "manifest.json") << content;
        // No scan is run: couldNotCheck has to be reported from the manifest alone, and the repair
        // plan has to stay empty so that nothing is copied on the strength of it.
        const FontInstallationFixer fixer(appFonts, userFonts);
        EXPECT_EQ(fixer.detailedFontStatus().kind, Case::couldNotCheck) << content;
        EXPECT_TRUE(fixer.installationIssue().has_value());
        EXPECT_TRUE(fixer.repairPlan().copies.empty());
    }

    // A file FreeType refuses, a path leaving the fonts folder, and a file
    // whose version differs from the manifest's.
    std::ofstream(appFonts / "Broken.ttf") << "not a font";
    // A genuine Regular one level above appFonts. It would match the style if "../Outside.ttf"
    // were followed, so the empty installableURL below proves that the path was turned down and
    // not merely unmatched.
    copy("Tessfix-Regular@1.0d0e2.ttf", home() / "app" / "Outside.ttf");
    auto broken = tessfix("1.0d0e9");
    // Bold is the one usable entry. Regular therefore has no file and falls back to the manifest's
    // 1.0d0e9, while Bold reports 1.0d0e2 as read from its file, and the plan holds that single
    // file.
    broken["embeddedPaths"] = {"Broken.ttf", "../Outside.ttf", "/etc/passwd", "Tessfix-Bold.ttf"};
    const auto fixer = scanned({broken});
    const auto &styles = fixer->familyScans()[0].styleScans;
    EXPECT_EQ(styles[0].installableURL, std::nullopt);
    EXPECT_EQ(styles[0].installableVersion, HaldenFontVersion(1, 0, 0, 9)) << "the manifest's version without a file";
    EXPECT_EQ(styles[1].installableURL, appFonts / "Tessfix-Bold.ttf");
    EXPECT_EQ(styles[1].installableVersion, HaldenFontVersion(1, 0, 0, 2)) << "the file's version wins";
    EXPECT_EQ(fixer->repairPlan().copies, std::set<fs::path>{appFonts / "Tessfix-Bold.ttf"});
}

TEST_F(FontInstallTest, NamedInstancesOfAVariableFontAreMatched)
{
    // Light and Heavy both live in this one file, so two styles must resolve to the same URL on
    // the application's side and to the same installed copy.
    copy("Tessvar@2.0d0e0.ttf", appFonts / "Tessvar.ttf");
    copy("Tessvar@2.0d0e0.ttf", userFonts / "Tessvar.ttf");
    refreshFonts();
    // The instances go by the names the font gives them.
    const nlohmann::json variable = family("Tessvar", "2.0d0e0", {"Light", "Heavy"}, {"Tessvar.ttf"});
    auto fixer = scanned({variable});
    for (const auto &style : fixer->familyScans()[0].styleScans) {
        EXPECT_EQ(style.installableURL, appFonts / "Tessvar.ttf") << style.style.postScriptName;
        EXPECT_TRUE(style.isUpToDate()) << style.style.postScriptName;
    }
    EXPECT_EQ(fixer->detailedFontStatus().kind, Case::allSuccess);

    // Replaces the installed file with 1.0d0e0 while the application still offers 2.0d0e0. The
    // copy is older, so the check fails without reporting newer fonts.
    copy("Tessvar@1.0d0e0.ttf", userFonts / "Tessvar.ttf");
    refreshFonts();
    fixer = scanned({variable});
    EXPECT_EQ(fixer->detailedFontStatus().kind, Case::failure);
    EXPECT_FALSE(fixer->newerFontsInstalled());
}

// The bundle's own variable font copied into the user's fonts folder: the
// check finds it installed, and so do the copies, at a named instance's
// weight as at the default one, naming the family it is installed under.
// Folders that hold it twice, beside a static copy or beside broken font
// files give the same answers.
TEST_F(FontInstallTest, TheCopiedVariableFontServesTheCheckAndTheCopiesAtEveryWeight)
{
    const fs::path bundleFonts = AppTestSupport::fixtureResources() / "Fonts";
    const fs::path variable = bundleFonts / "HaldenFixtureSymbols.ttf";
    const fs::path staticRegular =
        fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/static/HaldenFixtureSymbols-Regular.ttf";
    // copy() reads from testFonts only, and these fonts come from the bundle and the source tree,
    // hence a helper that takes a full path.
    const auto place = [](const fs::path &font, const fs::path &to) {
        fs::copy_file(font, to, fs::copy_options::overwrite_existing);
    };
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"the variable font", [&] { place(variable, userFonts / "HaldenFixtureSymbols.ttf"); }},
        {"the same family twice",
         [&] {
             place(variable, userFonts / "HaldenFixtureSymbols.ttf");
             place(variable, otherFonts / "Another copy.ttf");
         }},
        {"a variable and a static copy",
         [&] {
             place(variable, userFonts / "HaldenFixtureSymbols.ttf");
             place(staticRegular, otherFonts / "HaldenFixtureSymbols-Regular.ttf");
         }},
        {"broken font files beside it",
         [&] {
             place(variable, userFonts / "HaldenFixtureSymbols.ttf");
             std::ofstream(userFonts / "Broken.ttf", std::ios::binary) << "not a font at all";
             // The size is taken from the intact bundle file. Cutting the copy to a third leaves a
             // real font header with data missing after it, a different kind of damage from the
             // plain text in Broken.ttf.
             const std::uintmax_t size = fs::file_size(variable);
             place(variable, otherFonts / "Cut short.ttf");
             fs::resize_file(otherFonts / "Cut short.ttf", size / 3);
         }},
    };
    for (const auto &[name, install] : cases) {
        // Both folders are rebuilt for each case, so the second copy or the broken files of one
        // case don't carry over into the next.
        for (const fs::path &folder : {userFonts, otherFonts}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        install();
        refreshFonts();

        // Built directly and not through scanned(), because the bundle has its own manifest that
        // must not be rewritten. No trash callback is needed, since nothing is repaired.
        FontInstallationFixer fixer(bundleFonts, userFonts);
        fixer.scanInstalledFonts();
        EXPECT_EQ(fixer.detailedFontStatus().kind, Case::allSuccess) << name;

        Platform::UserDefaults defaults(home() / "picker-defaults");
        FontPickerModel picker(bundleFonts / "manifest.json", defaults);
        // The PostScript name has to change with the weight while the installed family stays
        // "Halden Fixture Symbols". That tells a matched named instance from the default one
        // returned for every weight.
        for (const auto &[weight, postScriptName] :
             std::vector<std::pair<HaldenWeight, std::string>>{{HaldenWeight::light, "HaldenFixtureSymbols-Light"},
                                                               {HaldenWeight::regular, "HaldenFixtureSymbols-Regular"},
                                                               {HaldenWeight::bold, "HaldenFixtureSymbols-Bold"}}) {
            const auto installed = picker.installedSymbolFont("Halden Pro", weight, 12);
            // A fatal check, because the result is dereferenced on the next line.
            ASSERT_TRUE(installed) << name << ": " << postScriptName;
            EXPECT_EQ(installed->font->postScriptName(), postScriptName) << name;
            EXPECT_EQ(installed->installedFamily, "Halden Fixture Symbols") << name << ": " << postScriptName;
            EXPECT_NE(picker.symbolFont("Halden Pro", weight, 12), nullptr) << name << ": " << postScriptName;
        }
    }
}

TEST_F(FontInstallTest, RepairTouchesOnlyTheUserFontsFolder)
{
    // The same outdated Regular goes into both folders. Only the one in the user's folder may be
    // trashed; the other has to survive the repair.
    copy("Tessfix-Regular@1.0d0e1.ttf", userFonts / "stale.ttf");
    copy("Tessfix-Regular@1.0d0e1.ttf", otherFonts / "elsewhere.ttf");
    // A file of the copied name that is no font of the family is replaced.
    std::ofstream(userFonts / "Tessfix-Bold.ttf") << "old";
    refreshFonts();
    const auto fixer = scanned({tessfix()});
    const auto report = fixer->fixFonts();
    EXPECT_TRUE(report.deletionIssues.empty());
    EXPECT_TRUE(report.copyIssues.empty());
    // The report names the source files in appFonts, not the places they were copied to.
    EXPECT_EQ(report.copiedFiles, (std::set<fs::path>{appFonts / "Tessfix-Regular.ttf", appFonts / "Tessfix-Bold.ttf"}));
    EXPECT_TRUE(std::find(trashed.begin(), trashed.end(), userFonts / "stale.ttf") != trashed.end());
    EXPECT_TRUE(std::find(trashed.begin(), trashed.end(), userFonts / "Tessfix-Bold.ttf") != trashed.end());
    EXPECT_TRUE(fs::exists(otherFonts / "elsewhere.ttf"));

    refreshFonts();
    // The repair changes files, not the scan already held, so fontconfig is refreshed and the scan
    // repeated before the result is read.
    fixer->scanInstalledFonts();
    // The repaired file is the only installed Bold, so which copy is preferred is not in doubt.
    // Regular still has the old copy in otherFonts.
    EXPECT_EQ(fixer->familyScans()[0].styleScans[1].systemPreferredInstalledVersion->url, userFonts / "Tessfix-Bold.ttf");
    EXPECT_TRUE(fixer->familyScans()[0].styleScans[1].isUpToDate());
}

TEST_F(FontInstallTest, RepairReportsEveryFileProblem)
{
    // Two embedded files of one name, a file the trash refuses, and a
    // destination that cannot be made.
    copy("Tessfix-Bold@1.0d0e2.ttf", appFonts / "second" / "Tessfix-Regular.ttf");
    auto twoOfOneName = tessfix();
    twoOfOneName["embeddedPaths"] = {"Tessfix-Regular.ttf", "second/Tessfix-Regular.ttf"};
    copy("Tessfix-Regular@1.0d0e1.ttf", userFonts / "stale.ttf");
    refreshFonts();
    refuseToTrash = "stale.ttf";
    auto fixer = scanned({twoOfOneName});
    auto report = fixer->fixFonts();
    EXPECT_EQ(report.deletionIssues.count(userFonts / "stale.ttf"), 1u);
    // Of the two planned files one is copied and the other reported, so the counts add up to 2 and
    // no file is lost without a word. The refused stale.ttf doesn't stop the copying.
    EXPECT_EQ(report.copiedFiles.size(), 1u);
    EXPECT_EQ(report.copyIssues.size(), 1u) << "one of the two files of one name is not copied";

    // A regular file can't hold a folder, so creating a-file/fonts must fail. Both planned files
    // then end up as issues, which gives the 2 below.
    std::ofstream(home() / "a-file") << "x";
    fixer = std::make_unique<FontInstallationFixer>(appFonts, home() / "a-file" / "fonts");
    fixer->scanInstalledFonts();
    report = fixer->fixFonts();
    EXPECT_TRUE(report.copiedFiles.empty());
    EXPECT_EQ(report.copyIssues.size(), 2u);
}

TEST_F(FontInstallTest, ASymlinkedFontsFolderIsFollowed)
{
    const fs::path real = home() / "real-fonts";
    fs::create_directories(real);
    // fs::remove() takes away only an empty folder, so this has to come before any font is placed
    // in it. The link then takes over the path that fonts.conf already names.
    fs::remove(userFonts);
    fs::create_directory_symlink(real, userFonts);
    copy("Tessfix-Regular@1.0d0e1.ttf", real / "stale.ttf");
    refreshFonts();
    const auto fixer = scanned({tessfix()});
    fixer->fixFonts();
    EXPECT_TRUE(fs::exists(real / "Tessfix-Regular.ttf"));
    // The stale font was reached through the link and removed from the real folder, while the link
    // itself is still in place afterwards.
    EXPECT_FALSE(fs::exists(real / "stale.ttf"));
    EXPECT_TRUE(fs::is_symlink(userFonts));
}

TEST_F(FontInstallTest, TheWaitEndsAtTheFirstNoticeOrTheTimeout)
{
    FontInstallationFixer fixer;
    // Holds the timeout callback of the latest wait, so the test decides when the 120 seconds are
    // over and never really waits.
    std::function<void()> fire;
    int scheduled = 0, cancelled = 0;
    fixer.setTimeoutScheduler([&](int seconds, std::function<void()> callback) {
        EXPECT_EQ(seconds, 120);
        ++scheduled;
        fire = std::move(callback);
        // The returned function is the canceller the fixer calls when a wait no longer needs its
        // timer; counting the calls shows that the timer was dropped.
        return std::function<void()>([&] { ++cancelled; });
    });
    std::vector<bool> results;
    std::thread::id calledOn;
    const auto completion = [&](bool didTimeout) {
        results.push_back(didTimeout);
        calledOn = std::this_thread::get_id();
    };

    fixer.waitForFontManagerOrTimeout(completion);
    // The notice is sent from another thread on purpose. The completion is expected on the main
    // thread, so events have to be pumped before there is a result to look at.
    std::thread([] { FontPickerModel::registeredFontsChanged().send(); }).join();
    pumpEvents();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(calledOn, std::this_thread::get_id()) << "delivered on the main thread";
    EXPECT_EQ(cancelled, 1) << "the first notice ends the wait";
    FontPickerModel::registeredFontsChanged().send();
    pumpEvents();
    // This is still the callback of the first, finished wait. Running it late must not add a
    // second result, and neither must the extra notice just before.
    fire();
    EXPECT_EQ(results, std::vector<bool>{false}) << "nothing after the end";

    fixer.waitForFontManagerOrTimeout(completion);
    fire();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(fixer.isWaitingForFontManager());

    // A new wait silently ends the earlier one.
    std::vector<bool> first;
    fixer.waitForFontManagerOrTimeout([&](bool didTimeout) { first.push_back(didTimeout); });
    // Starts while the wait above is still open. The one notice that follows must reach this
    // completion alone, so first stays empty.
    fixer.waitForFontManagerOrTimeout(completion);
    FontPickerModel::registeredFontsChanged().send();
    pumpEvents();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(results.back(), false);
    // One timer for each of the four waits in this test: notice, timeout, replaced and replacing.
    EXPECT_EQ(scheduled, 4);
}

TEST_F(FontInstallTest, ACopiedFontIsAnnouncedOnce)
{
    FontChangeNotifier notifier;
    const QStringList watched = notifier.watchedFolders();
    for (const fs::path &folder : {userFonts, otherFonts})
        EXPECT_TRUE(watched.contains(QString::fromStdString(folder.string()))) << folder;
    int notices = 0;
    const auto listener = FontPickerModel::registeredFontsChanged().sink([&] { ++notices; });
    // There is no refreshFonts() after this copy: the notifier has to see the file and bring
    // fontconfig up to date by itself, which the scan at the end confirms.
    copy("Tessfix-Regular@1.0d0e2.ttf", userFonts / "new.ttf");
    EXPECT_TRUE(waitUntil([&] { return notices > 0; }));
    // Gives a possible second notice the chance to arrive before the count is compared with 1.
    pumpEvents();
    EXPECT_FALSE(notifier.isGathering()) << "the copy's changes went out in the one notice";
    EXPECT_EQ(notices, 1);
    const auto fixer = scanned({tessfix()});
    EXPECT_EQ(fixer->familyScans()[0].styleScans[0].installedVersions.size(), 1u) << "the system was brought up to date";
}

// fontconfig loaded ahead on a thread (as the application starts) is the
// configuration a notifier then watches, after the load, which a second
// call does not start again.
TEST_F(FontInstallTest, ANotifierWatchesTheFontconfigLoadedAhead)
{
    FontChangeNotifier::loadFontconfigAhead();
    FontChangeNotifier::loadFontconfigAhead();
    FontChangeNotifier notifier;
    // SetUp() has set FONTCONFIG_FILE before the load starts, so the folders watched must be the
    // two from this test's fonts.conf.
    const QStringList watched = notifier.watchedFolders();
    for (const fs::path &folder : {userFonts, otherFonts})
        EXPECT_TRUE(watched.contains(QString::fromStdString(folder.string()))) << folder;
}

TEST_F(FontInstallTest, BackgroundRepairPostsItsReport)
{
    const auto fixer = scanned({tessfix()});
    std::optional<FontInstallationFixer::RepairReport> report;
    std::thread::id calledOn;
    // The repair runs off the main thread but the report is delivered on it, as the last check
    // confirms, so report and calledOn need no lock.
    fixer->fixFontsInBackground([&](FontInstallationFixer::RepairReport done) {
        report = std::move(done);
        calledOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(waitUntil([&] { return report.has_value(); }));
    EXPECT_EQ(report->copiedFiles.size(), 2u);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

// --- The status list ---

TEST_F(FontInstallTest, StatusListRowsFollowTheScan)
{
    // Without an embedded file or an installed copy this family stays outdated, with its target
    // version taken from the manifest.
    auto manual = family("Manual", "1.0d0e0", {"Regular"}, {});
    manual["installations"] = {{{"instructions", "Step one"}, {"url", "https://example.org/a"}}, {{"instructions", "Step two"}}};
    auto upToDateWithSteps = tessfix();
    upToDateWithSteps["installations"] = manual["installations"];
    copy("Tessfix-Regular@1.0d0e2.ttf", userFonts / "R.ttf");
    copy("Tessfix-Bold@1.0d0e2.ttf", userFonts / "B.ttf");
    refreshFonts();
    const auto fixer = scanned({manual, upToDateWithSteps});
    FontStatusList list(*fixer);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    QTreeWidgetItem *outdated = list.topLevelItem(0);
    ASSERT_EQ(outdated->childCount(), 3) << "two steps, then the style";
    // A step wraps in the list, selectable, and names both folders it speaks
    // of: the application's font files and the folder the check reads.
    auto *step = qobject_cast<QLabel *>(list.itemWidget(outdated->child(0), 0));
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->wordWrap());
    EXPECT_TRUE(step->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(step->text(), "Step one\nFonts folder: " +
                                QString::fromStdString(fixer->applicationFontsFolder().lexically_normal().string()) +
                                "\nYour fonts folder: " + QString::fromStdString(fixer->fontsDestinationURL().string()));
    EXPECT_EQ(fixer->fontsDestinationURL(), userFonts);
    EXPECT_EQ(outdated->child(0)->data(1, FontStatusList::urlRole).toUrl(), QUrl("https://example.org/a"));
    EXPECT_FALSE(outdated->child(1)->data(1, FontStatusList::urlRole).isValid());
    // The text is the installed version, an arrow and the target. With nothing installed the first
    // part is empty, so the text starts with the space before the arrow.
    EXPECT_EQ(outdated->child(2)->text(1), " → 1.0d0e0") << "no installed copy: an empty version";
    QTreeWidgetItem *installed = list.topLevelItem(1);
    ASSERT_EQ(installed->childCount(), 2) << "an up-to-date family shows no steps";
    EXPECT_EQ(installed->child(0)->text(1), "1.0d0e2 ✓");

    installed->setExpanded(true);
    fixer->scanInstalledFonts();
    // The list follows the scan through the event loop. The rows are fetched from the list again
    // below, because item pointers taken before a rescan may no longer be valid.
    pumpEvents();
    EXPECT_TRUE(list.topLevelItem(1)->isExpanded()) << "a row keeps its expansion";
    EXPECT_FALSE(list.topLevelItem(0)->isExpanded());

    // Not all success: the menu is there but disabled.
    std::unique_ptr<QMenu> menu(list.contextMenuForItem(list.topLevelItem(1)));
    ASSERT_TRUE(menu);
    for (QAction *action : menu->actions())
        EXPECT_FALSE(action->isEnabled());
    // Only family rows have a menu; a style row gives null.
    EXPECT_EQ(list.contextMenuForItem(list.topLevelItem(1)->child(0)), nullptr);
    // The files are the scanned ones, never a name joined to a folder.
    EXPECT_EQ(list.fontFileURLs(fixer->familyScans()[1]),
              (std::vector<fs::path>{appFonts / "Tessfix-Regular.ttf", appFonts / "Tessfix-Bold.ttf"}));
    const auto onlyInstalled = scanned({upToDateWithSteps});
    FontStatusList allInstalled(*onlyInstalled);
    // Now that everything is up to date, the files are the installed copies R.ttf and B.ttf. In
    // the mixed list above the same family gave the application's files, so the choice depends on
    // the whole scan and not on this family alone.
    EXPECT_EQ(allInstalled.fontFileURLs(onlyInstalled->familyScans()[0]),
              (std::vector<fs::path>{userFonts / "R.ttf", userFonts / "B.ttf"}));
    menu.reset(allInstalled.contextMenuForItem(allInstalled.topLevelItem(0)));
    for (QAction *action : menu->actions())
        EXPECT_TRUE(action->isEnabled());
    // menu was declared before allInstalled and would otherwise be destroyed after the list it was
    // made from.
    menu.reset();
}

// --- The update sheet ---

class FontSheetTest : public FontInstallTest {
protected:
    void SetUp() override
    {
        FontInstallTest::SetUp();
        defaults = std::make_unique<Platform::UserDefaults>(home() / "defaults");
    }
    std::unique_ptr<FontUpdateSheet> sheet(FontInstallationFixer &fixer, bool latest)
    {
        auto made = std::make_unique<FontUpdateSheet>(fixer, latest, *defaults);
        // Links are recorded in opened instead of starting a browser, so tests can read the
        // address a sheet would have opened.
        made->setUrlOpener([this](const QUrl &url) { opened.push_back(url); });
        return made;
    }
    void waitForLog(FontUpdateSheet &sheet)
    {
        // The result of the wait is not checked here. If the log never arrives, the caller's check
        // of the status or the text fails instead.
        waitUntil([&] { return sheet.logStatus() != FontUpdateSheet::LogStatus::fetching; });
    }

    std::unique_ptr<Platform::UserDefaults> defaults;
    std::vector<QUrl> opened;
};

TEST_F(FontSheetTest, TextsAndButtonsFollowTheModeAndTheFamilies)
{
    auto manual = tessfix();
    manual["installations"] = {{{"instructions", "Install by hand"}}};
    const auto manualOnly = scanned({manual});
    // Manual steps alone leave the application nothing to install, so the button reads "OK" and a
    // click must not set the update request.
    auto onlyManual = sheet(*manualOnly, true);
    EXPECT_EQ(onlyManual->informativeText(), "Some fonts must be installed manually by following the instructions above.");
    EXPECT_EQ(onlyManual->primaryButton()->text(), "OK");
    onlyManual->show();
    onlyManual->primaryButton()->click();
    EXPECT_FALSE(onlyManual->isVisible()) << "nothing to do automatically: the button closes the sheet";
    EXPECT_FALSE(fontUpdateRequested());

    const auto automatic = scanned({tessfix()});
    auto update = sheet(*automatic, true);
    EXPECT_EQ(update->titleText(), "Update Fonts");
    EXPECT_EQ(update->primaryButton()->text(), "Update Fonts");
    EXPECT_TRUE(update->primaryButton()->isDefault());
    // The second argument picks the direction: true offers an update, false a downgrade. For a
    // downgrade the default button moves to Cancel, so pressing Return by habit doesn't replace
    // fonts.
    auto downgrade = sheet(*automatic, false);
    EXPECT_EQ(downgrade->primaryButton()->text(), "Downgrade Fonts");
    EXPECT_TRUE(downgrade->cancelButton()->isDefault()) << "Return cancels a downgrade";
    EXPECT_FALSE(downgrade->primaryButton()->isDefault());
    const auto both = scanned({manual, family("Tessvar", "2.0d0e0", {"Light"}, {})});
    EXPECT_EQ(sheet(*both, true)->informativeText(),
              "Some fonts can be installed automatically by this app, and some must be installed manually by "
              "following the instructions above.");
}

TEST_F(FontSheetTest, TheSheetShowsItsWholeInstruction)
{
    auto manual = tessfix();
    manual["installations"] = {{{"instructions", "Install by hand"}}};
    const auto both = scanned({manual, family("Tessvar", "2.0d0e0", {"Light"}, {})});
    const auto automatic = scanned({tessfix()});
    for (const auto &[fixer, latest] : {std::pair{both.get(), true}, std::pair{automatic.get(), true},
                                        std::pair{automatic.get(), false}}) {
        auto shown = sheet(*fixer, latest);
        SCOPED_TRACE(shown->informativeText().toStdString());
        shown->show();
        // The label gets its final size only once the layout has run, so the measurements below
        // need the events handled first.
        pumpEvents();
        QLabel *instruction = nullptr;
        for (QLabel *label : shown->findChildren<QLabel *>())
            if (label->text() == shown->informativeText())
                instruction = label;
        ASSERT_NE(instruction, nullptr);
        ASSERT_TRUE(instruction->isVisible());
        EXPECT_GE(instruction->height(), instruction->heightForWidth(instruction->width())) << "no line is cut off";
        // The label may be nested inside other widgets, so its corner is mapped to the sheet's
        // coordinates before asking whether the sheet contains it.
        const QRect inSheet(instruction->mapTo(shown.get(), QPoint(0, 0)), instruction->size());
        EXPECT_TRUE(shown->rect().contains(inSheet));
    }
}

TEST_F(FontSheetTest, AnUpdateRunsToCompletion)
{
    const auto fixer = scanned({tessfix()});
    auto running = sheet(*fixer, true);
    running->startUpdate();
    EXPECT_TRUE(fontUpdateRequested());
    EXPECT_EQ(running->step(), FontUpdateSheet::Step::runningUpdate);
    EXPECT_FALSE(running->primaryButton()->isEnabled());
    EXPECT_FALSE(running->cancelButton()->isEnabled());
    // Tells from the file sizes when the background copy is complete. For a file not there yet the
    // error_code overload returns the largest possible value instead of throwing, which can't
    // equal the source's size, so the condition stays false.
    const auto copied = [&] {
        std::error_code error;
        return fs::file_size(userFonts / "Tessfix-Regular.ttf", error) == fs::file_size(appFonts / "Tessfix-Regular.ttf") &&
               fs::file_size(userFonts / "Tessfix-Bold.ttf", error) == fs::file_size(appFonts / "Tessfix-Bold.ttf");
    };
    ASSERT_TRUE(waitUntil(copied));
    // The order matters: the repair's report is delivered first, then fontconfig learns of the new
    // files, and only then does the notice end the wait for the font manager.
    pumpEvents();
    refreshFonts();
    FontPickerModel::registeredFontsChanged().send();
    pumpEvents();
    EXPECT_EQ(running->step(), FontUpdateSheet::Step::completedUpdate);
    EXPECT_EQ(running->finishButton()->text(), "Done");
    EXPECT_FALSE(fixer->isWaitingForFontManager());
    // This flag lives outside the fixture, so it is reset by hand; a test that expects it to be
    // false would otherwise depend on the order of the tests.
    fontUpdateRequested() = false;
}

TEST_F(FontSheetTest, ManualStepsLeftAreSaidAfterCompletion)
{
    auto manual = tessfix();
    manual["installations"] = {{{"instructions", "Install by hand"}}};
    const auto fixer = scanned({manual});
    auto done = sheet(*fixer, true);
    // Called directly, without running an update, to jump to the end state. The manual family is
    // still not installed, so the sheet has to say so even after success.
    done->updateDidFinish(true);
    EXPECT_EQ(done->step(), FontUpdateSheet::Step::completedUpdate);
    EXPECT_EQ(done->additionalCompletionText(),
              QString("Some fonts still need to be updated manually by following the instructions above."));
}

TEST_F(FontSheetTest, AFailureCapturesTheLogThroughTheConfiguredCommand)
{
    const auto fixer = scanned({tessfix()});
    struct Row {
        nlohmann::json command;
        FontUpdateSheet::LogStatus status;
        QString log;
    };
    // The first command shows that arguments reach the program as they are: the quote and the
    // $(...) come back unchanged, so no shell has expanded them. The second prints the bytes 377
    // and 376 octal, which are not valid UTF-8, and the third can't be started; both count as
    // errors with an empty log.
    const std::vector<Row> rows = {
        {{"/usr/bin/printf", "line of %s", "it's $(rm -rf x)"}, FontUpdateSheet::LogStatus::fetched, "line of it's $(rm -rf x)"},
        {{"/usr/bin/printf", "\\377\\376"}, FontUpdateSheet::LogStatus::error, {}},
        {{(home() / "no-such-tool").string()}, FontUpdateSheet::LogStatus::error, {}},
    };
    for (const Row &row : rows) {
        defaults->set(FontUpdateSheet::logCommandKey, row.command);
        auto failed = sheet(*fixer, true);
        failed->updateDidFinish(false);
        ASSERT_EQ(failed->step(), FontUpdateSheet::Step::failedUpdate);
        waitForLog(*failed);
        EXPECT_EQ(failed->logStatus(), row.status) << row.command.dump();
        EXPECT_EQ(failed->capturedLog(), row.log);
        // Links from the previous row are dropped, so exactly one entry means that this report
        // opened one page.
        opened.clear();
        failed->fileProblemReport();
        ASSERT_EQ(opened.size(), 1u);
        const QUrlQuery query(opened.front());
        EXPECT_EQ(query.queryItemValue("title", QUrl::FullyDecoded), "Updating fonts failed or timed out");
        const QString description = query.queryItemValue("description", QUrl::FullyDecoded);
        // Both kinds of error end in the same sentence, while a captured log is added in full
        // after its heading. Full decoding above turns the escaped characters of the link back
        // into plain text for this comparison.
        EXPECT_TRUE(row.log.isEmpty() ? description.endsWith("\n\nLog capture failed")
                                      : description.endsWith("\n\nCaptured logs:\n\n" + row.log))
            << description.toStdString();
    }

    // Without a command the application's own log file is read.
    defaults->removeObject(FontUpdateSheet::logCommandKey);
    // The log's folder may not exist yet, and an output stream doesn't create folders.
    fs::create_directories(FontUpdateSheet::applicationLogFile().parent_path());
    std::ofstream(FontUpdateSheet::applicationLogFile()) << "own log line\n";
    auto own = sheet(*fixer, true);
    own->updateDidFinish(false);
    waitForLog(*own);
    EXPECT_EQ(own->capturedLog(), "own log line\n");
}

} // namespace
