// The check of the user's installed symbol fonts against the fonts in the
// application's resources, and their repair in the user's fonts folder.
//
// The check reads the font pack's manifest once, scans style by style which
// copies the system has installed (fontconfig) and at which version (the
// font's version name), and sums the result up. The repair moves stale copies
// in the user's fonts folder to the trash and copies the application's files
// there; it never touches a file outside that folder. Scanning and reading
// happen on the main thread; the file operations of a repair may run on any.
#pragma once

#include "TessaryShared/catalogue/FontPack.h"
#include "platform/app/Publisher.h"
#include "platform/app/UserDefaults.h"

#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tessary {

using TessaryShared::HaldenFontVersion;
using TessaryShared::InstallableFontManifest;

class FontInstallationFixer : public Platform::ObservableObject {
public:
    struct InstalledVersion {
        HaldenFontVersion version;
        std::filesystem::path url;
        friend bool operator==(const InstalledVersion &, const InstalledVersion &) = default;
    };
    struct StyleStatus {
        InstallableFontManifest::Style style;
        // The application's own file's version, else the manifest's.
        HaldenFontVersion installableVersion;
        std::optional<std::filesystem::path> installableURL;
        // Oldest first.
        std::vector<InstalledVersion> installedVersions;
        std::optional<InstalledVersion> systemPreferredInstalledVersion;

        bool isUpToDate() const;
    };
    struct FamilyStatus {
        InstallableFontManifest manifest;
        std::vector<StyleStatus> styleScans;

        bool isUpToDate() const;
        bool hasInstallations() const;
    };

    struct DetailedFontStatus {
        enum class Case {
            allSuccess,
            // A family the application itself is expected to install is not up to date.
            failure,
            // Only families with manual installation steps are not up to date.
            mostlySuccess,
            // The application's font pack could not be read: nothing was compared.
            couldNotCheck,
        };
        Case kind = Case::allSuccess;
        // mostlySuccess: the text shown; couldNotCheck: what went wrong.
        std::string message;

        // "allSuccess", "failure", "mostlySuccess(<message>)", "couldNotCheck(<message>)".
        std::string description() const;
        friend bool operator==(const DetailedFontStatus &, const DetailedFontStatus &) = default;
    };

    // What one repair found: problems per file and the files copied.
    struct RepairReport {
        std::map<std::filesystem::path, std::string> deletionIssues;
        std::map<std::filesystem::path, std::string> copyIssues;
        std::set<std::filesystem::path> copiedFiles;
    };
    // The files a repair works on: stale copies inside the user's fonts
    // folder, and the application's files to copy there.
    struct RepairPlan {
        std::filesystem::path destination;
        std::set<std::filesystem::path> trash;
        std::set<std::filesystem::path> copies;
    };
    // Moves a file to the trash; false with a reason on failure.
    using MoveToTrash = std::function<bool(const std::filesystem::path &, std::string &reason)>;
    // Calls `fire` once after the seconds on the main thread, unless the
    // returned function is called first.
    using TimeoutScheduler = std::function<std::function<void()>(int seconds, std::function<void()> fire)>;

    static constexpr int fontManagerTimeoutSeconds = 120;

    // A check with nothing to check: every status is allSuccess.
    FontInstallationFixer();
    // The check of the manifest "manifest.json" in the application's fonts
    // folder, repairing into `fontsDestination` (the user's fonts folder).
    FontInstallationFixer(std::filesystem::path applicationFontsFolder, std::filesystem::path fontsDestination);
    virtual ~FontInstallationFixer();

    // The one check of the process.
    static FontInstallationFixer &shared();
    // Replaces the shared check (the real comparison, or a test's).
    static void setShared(std::unique_ptr<FontInstallationFixer> fixer);

    // $XDG_DATA_HOME/fonts.
    static std::filesystem::path userFontsFolder();

    const std::vector<InstallableFontManifest> &manifests() const { return manifests_; }
    // Why the manifest could not be read; none when it was read.
    const std::optional<std::string> &manifestProblem() const { return manifestProblem_; }
    const std::filesystem::path &fontsDestinationURL() const { return destination_; }
    const std::filesystem::path &applicationFontsFolder() const { return fontsFolder_; }

    const std::vector<FamilyStatus> &familyScans() const { return familyScans_.get(); }
    void setFamilyScans(std::vector<FamilyStatus> scans) { familyScans_.set(std::move(scans)); }

    // Rebuilds the family scans from the installed fonts and publishes them once.
    virtual void scanInstalledFonts();
    // The scan itself, without publishing: safe on any thread.
    std::vector<FamilyStatus> computeScans() const;

    virtual DetailedFontStatus detailedFontStatus() const;
    // None when the status is allSuccess; otherwise what is wrong.
    virtual std::optional<std::string> installationIssue() const;
    // Some installed copy of some scanned style is newer than the application's own.
    virtual bool newerFontsInstalled() const;

    // What a repair of the last scan would do.
    RepairPlan repairPlan() const;
    // Carries out a plan; safe on any thread, the files handled several at a time.
    static RepairReport repair(const RepairPlan &plan, const MoveToTrash &moveToTrash);
    // Repairs the last scan's findings and logs the issues; returns when done.
    virtual RepairReport fixFonts();
    // The same off the main thread; `done` runs on the main thread.
    virtual void fixFontsInBackground(std::function<void(RepairReport)> done);

    // Waits for the platform's fonts to change: the first change calls the
    // completion with false, the time-out with true; either ends the wait.
    // A new wait replaces (and silently ends) an earlier one. The completion
    // runs on the main thread.
    virtual void waitForFontManagerOrTimeout(std::function<void(bool didTimeout)> completion);
    void cancelWaitingForFontManager();
    bool isWaitingForFontManager() const { return waiting_ != nullptr; }

    void setMoveToTrash(MoveToTrash moveToTrash) { moveToTrash_ = std::move(moveToTrash); }
    void setTimeoutScheduler(TimeoutScheduler scheduler) { timeoutScheduler_ = std::move(scheduler); }

    static bool moveFileToTrash(const std::filesystem::path &file, std::string &reason);

private:
    struct Wait;
    static void logReport(const RepairReport &report);

    std::filesystem::path fontsFolder_;
    std::filesystem::path destination_;
    std::vector<InstallableFontManifest> manifests_;
    std::optional<std::string> manifestProblem_;
    Platform::Published<std::vector<FamilyStatus>> familyScans_{*this};
    std::shared_ptr<Wait> waiting_;
    MoveToTrash moveToTrash_ = moveFileToTrash;
    TimeoutScheduler timeoutScheduler_;
};

// Set by the update sheet when a repair starts; read and cleared by the window.
bool &fontUpdateRequested();

// The version of What's New this application shows once.
inline constexpr double whatsNewVersion = 8;

// Settings: the web pages a font alert's "Visit Website" opens: the maker's
// product page when newer fonts are installed (the application is out of
// date), else its font download page.
inline constexpr const char *fontDownloadPageKey = "FontDownloadPageURL";
inline constexpr const char *productPageKey = "ProductPageURL";
QUrl fontAlertWebPage(const Platform::UserDefaults &defaults, bool newerFontsInstalled);

} // namespace Tessary
