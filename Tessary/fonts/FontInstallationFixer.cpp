#include "Tessary/fonts/FontInstallationFixer.h"

#include "Tessary/fonts/FontPickerModel.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "VexillaLib/symbols/ZtFont.h"
#include "platform/app/MainLoop.h"

#include <QFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace Tessary {

namespace fs = std::filesystem;
using TessaryShared::FontPackReader;

namespace {

std::unique_ptr<FontInstallationFixer> &sharedFixer()
{
    static std::unique_ptr<FontInstallationFixer> fixer = std::make_unique<FontInstallationFixer>();
    return fixer;
}

// Fonts are opened only to read names; the size does not matter.
constexpr double probeSize = 12;

std::optional<HaldenFontVersion> versionOf(const VexillaLib::ZtFont::Descriptor &descriptor)
{
    try {
        return TessaryShared::fontVersion(*VexillaLib::ZtFont::create(descriptor, probeSize));
    } catch (const VexillaLib::FontError &) {
        return std::nullopt;
    }
}

std::optional<FontInstallationFixer::InstalledVersion> installedVersion(const VexillaLib::ZtFont::Descriptor &descriptor)
{
    if (descriptor.path.empty())
        return std::nullopt;
    if (const auto version = versionOf(descriptor))
        return FontInstallationFixer::InstalledVersion{*version, descriptor.path};
    return std::nullopt;
}

// Every face of a file and every named instance of each, with its PostScript name.
std::vector<std::pair<std::string, VexillaLib::ZtFont::Descriptor>> facesOfFile(const fs::path &file)
{
    constexpr long maximumFaces = 256;
    constexpr unsigned maximumInstances = 0xFFFF;
    std::vector<std::pair<std::string, VexillaLib::ZtFont::Descriptor>> faces;
    for (long face = 0; face < maximumFaces; ++face) {
        std::vector<std::string> names;
        try {
            names = VexillaLib::ZtFont::instancePostScriptNames(file.string(), face, maximumInstances);
        } catch (const VexillaLib::FontError &) {
            break;
        }
        for (unsigned instance = 0; instance < names.size(); ++instance)
            faces.push_back({names[instance], {file.string(), face, instance, {}}});
    }
    return faces;
}

// The path with symbolic links resolved as far as it exists.
fs::path resolved(const fs::path &path)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : result;
}

bool lies(const fs::path &file, const fs::path &folder)
{
    const fs::path inside = resolved(file);
    const auto [folderEnd, fileEnd] = std::mismatch(folder.begin(), folder.end(), inside.begin(), inside.end());
    return folderEnd == folder.end() && fileEnd != inside.end();
}

std::string describe(const std::map<fs::path, std::string> &issues)
{
    std::string text = "{";
    for (const auto &[file, reason] : issues) {
        if (text.size() > 1)
            text += ", ";
        text += "\"" + file.string() + "\": \"" + reason + "\"";
    }
    return text + "}";
}

} // namespace

struct FontInstallationFixer::Wait {
    std::function<void(bool)> completion;
    Platform::Cancellable notification;
    std::function<void()> cancelTimeout;

    void end()
    {
        notification.cancel();
        if (cancelTimeout)
            std::exchange(cancelTimeout, {})();
    }
};

bool FontInstallationFixer::StyleStatus::isUpToDate() const
{
    return systemPreferredInstalledVersion && systemPreferredInstalledVersion->version == installableVersion;
}

bool FontInstallationFixer::FamilyStatus::isUpToDate() const
{
    return std::all_of(styleScans.begin(), styleScans.end(), [](const StyleStatus &style) { return style.isUpToDate(); });
}

bool FontInstallationFixer::FamilyStatus::hasInstallations() const
{
    return manifest.installations && !manifest.installations->empty();
}

std::string FontInstallationFixer::DetailedFontStatus::description() const
{
    switch (kind) {
    case Case::allSuccess:
        return "allSuccess";
    case Case::failure:
        return "failure";
    case Case::mostlySuccess:
        return "mostlySuccess(" + message + ")";
    case Case::couldNotCheck:
        break;
    }
    return "couldNotCheck(" + message + ")";
}

FontInstallationFixer::FontInstallationFixer() = default;

FontInstallationFixer::FontInstallationFixer(fs::path applicationFontsFolder, fs::path fontsDestination)
    : fontsFolder_(std::move(applicationFontsFolder)), destination_(std::move(fontsDestination))
{
    try {
        const FontPackReader reader(fontsFolder_ / "manifest.json");
        manifests_ = reader.manifest().managed.value_or(std::vector<InstallableFontManifest>{});
    } catch (const std::exception &error) {
        manifestProblem_ = error.what();
        generalLog().error("The installed fonts cannot be checked: %s", error.what());
    }
}

FontInstallationFixer::~FontInstallationFixer()
{
    cancelWaitingForFontManager();
}

FontInstallationFixer &FontInstallationFixer::shared()
{
    return *sharedFixer();
}

void FontInstallationFixer::setShared(std::unique_ptr<FontInstallationFixer> fixer)
{
    if (fixer)
        sharedFixer() = std::move(fixer);
}

fs::path FontInstallationFixer::userFontsFolder()
{
    return fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()) / "fonts";
}

std::vector<FontInstallationFixer::FamilyStatus> FontInstallationFixer::computeScans() const
{
    std::vector<FamilyStatus> scans;
    if (manifests_.empty())
        return scans;
    const TessaryShared::InstalledFaceIndex installed;
    for (const InstallableFontManifest &manifest : manifests_) {
        if (manifest.versionCheckingCondition == InstallableFontManifest::VersionCheckingCondition::ifInstalled &&
            std::none_of(manifest.styles.begin(), manifest.styles.end(), [&](const auto &style) {
                return installed.preferred(style).has_value();
            }))
            continue;

        std::vector<std::pair<std::string, VexillaLib::ZtFont::Descriptor>> resourceFaces;
        for (const std::string &entry : manifest.embeddedPaths.value_or(std::vector<std::string>{})) {
            // Only files inside the application's fonts folder are looked at.
            const fs::path file = (fontsFolder_ / entry).lexically_normal();
            if (fs::path(entry).is_absolute() || !lies(file, resolved(fontsFolder_)))
                continue;
            auto faces = facesOfFile(file);
            resourceFaces.insert(resourceFaces.end(), faces.begin(), faces.end());
        }

        FamilyStatus family{manifest, {}};
        for (const InstallableFontManifest::Style &style : manifest.styles) {
            StyleStatus status{style, manifest.version, std::nullopt, {}, std::nullopt};
            for (const auto &face : installed.faces(style.postScriptName))
                if (auto copy = installedVersion(TessaryShared::InstalledFaceIndex::descriptor(face)))
                    status.installedVersions.push_back(std::move(*copy));
            std::stable_sort(status.installedVersions.begin(), status.installedVersions.end(),
                             [](const InstalledVersion &a, const InstalledVersion &b) { return a.version < b.version; });
            if (const auto preferred = installed.preferred(style))
                status.systemPreferredInstalledVersion =
                    installedVersion(TessaryShared::InstalledFaceIndex::descriptor(*preferred));

            const auto face = std::find_if(resourceFaces.begin(), resourceFaces.end(),
                                           [&](const auto &candidate) { return candidate.first == style.postScriptName; });
            if (face != resourceFaces.end()) {
                if (const auto version = versionOf(face->second)) {
                    status.installableVersion = *version;
                    if (*version != manifest.version)
                        std::printf("error: manifest version %s does not match included font file version %s!\n",
                                    manifest.version.description().c_str(), version->description().c_str());
                }
                status.installableURL = face->second.path;
            }
            family.styleScans.push_back(std::move(status));
        }
        scans.push_back(std::move(family));
    }
    return scans;
}

void FontInstallationFixer::scanInstalledFonts()
{
    setFamilyScans(computeScans());
}

FontInstallationFixer::DetailedFontStatus FontInstallationFixer::detailedFontStatus() const
{
    using Case = DetailedFontStatus::Case;
    if (manifestProblem_)
        return {Case::couldNotCheck, *manifestProblem_};
    bool manual = false;
    for (const FamilyStatus &family : familyScans()) {
        if (family.isUpToDate())
            continue;
        if (!family.hasInstallations())
            return {Case::failure, {}};
        manual = true;
    }
    if (manual)
        return {Case::mostlySuccess,
                localized("Some fonts still need to be updated manually by following the instructions above.",
                          "informational text when fonts that are checked by the app require the user to follow "
                          "manual steps described in the alert.")};
    return {};
}

std::optional<std::string> FontInstallationFixer::installationIssue() const
{
    const DetailedFontStatus status = detailedFontStatus();
    switch (status.kind) {
    case DetailedFontStatus::Case::allSuccess:
        return std::nullopt;
    case DetailedFontStatus::Case::failure:
        return localized("Some symbol fonts are missing or out of date.", "installed font check result");
    case DetailedFontStatus::Case::mostlySuccess:
    case DetailedFontStatus::Case::couldNotCheck:
        break;
    }
    return status.message;
}

bool FontInstallationFixer::newerFontsInstalled() const
{
    for (const FamilyStatus &family : familyScans())
        for (const StyleStatus &style : family.styleScans)
            for (const InstalledVersion &installed : style.installedVersions)
                if (installed.version > style.installableVersion)
                    return true;
    return false;
}

FontInstallationFixer::RepairPlan FontInstallationFixer::repairPlan() const
{
    RepairPlan plan{destination_, {}, {}};
    const fs::path destination = resolved(destination_);
    for (const FamilyStatus &family : familyScans())
        for (const StyleStatus &style : family.styleScans) {
            if (style.isUpToDate() || !style.installableURL)
                continue;
            for (const InstalledVersion &installed : style.installedVersions)
                if (installed.version != style.installableVersion && lies(installed.url, destination))
                    plan.trash.insert(installed.url);
            plan.copies.insert(*style.installableURL);
        }
    return plan;
}

bool FontInstallationFixer::moveFileToTrash(const fs::path &file, std::string &reason)
{
    QFile target(QString::fromStdString(file.string()));
    if (target.moveToTrash())
        return true;
    reason = target.errorString().toStdString();
    if (reason.empty())
        reason = "The file could not be moved to the trash.";
    return false;
}

FontInstallationFixer::RepairReport FontInstallationFixer::repair(const RepairPlan &plan, const MoveToTrash &moveToTrash)
{
    RepairReport report;
    std::mutex deletionLock;
    std::mutex copyLock;
    std::mutex copiedLock;
    const auto copyIssue = [&](const fs::path &source, std::string reason) {
        const std::lock_guard lock(copyLock);
        report.copyIssues[source] = std::move(reason);
    };

    QThreadPool pool;
    for (const fs::path &file : plan.trash)
        pool.start([&, file] {
            std::string reason;
            if (!moveToTrash(file, reason)) {
                const std::lock_guard lock(deletionLock);
                report.deletionIssues[file] = reason;
            }
        });
    pool.waitForDone();

    std::error_code error;
    fs::create_directories(plan.destination, error);
    // Two files of one name would land on the same path: only the first is copied.
    std::map<fs::path, fs::path> destinations;
    for (const fs::path &source : plan.copies) {
        const auto [at, added] = destinations.emplace(plan.destination / source.filename(), source);
        if (!added)
            copyIssue(source, "Another font file of the same name (" + at->second.string() + ") is copied.");
    }
    for (const auto &[target, source] : destinations)
        pool.start([&, target = target, source = source] {
            std::error_code failure;
            if (fs::exists(fs::symlink_status(target, failure))) {
                std::string reason;
                if (!moveToTrash(target, reason))
                    return copyIssue(source, reason);
            }
            if (!fs::copy_file(source, target, fs::copy_options::none, failure))
                return copyIssue(source, failure.message());
            const std::lock_guard lock(copiedLock);
            report.copiedFiles.insert(source);
        });
    pool.waitForDone();
    return report;
}

void FontInstallationFixer::logReport(const RepairReport &report)
{
    if (!report.deletionIssues.empty())
        generalLog().notice("Issues while deleting old fonts: %s", describe(report.deletionIssues).c_str());
    if (!report.copyIssues.empty())
        generalLog().notice("Issues while copying new fonts: %s", describe(report.copyIssues).c_str());
    generalLog().notice("Copied %ld font(s)", static_cast<long>(report.copiedFiles.size()));
}

FontInstallationFixer::RepairReport FontInstallationFixer::fixFonts()
{
    RepairReport report = repair(repairPlan(), moveToTrash_);
    logReport(report);
    return report;
}

void FontInstallationFixer::fixFontsInBackground(std::function<void(RepairReport)> done)
{
    std::thread([plan = repairPlan(), moveToTrash = moveToTrash_, done = std::move(done)] {
        RepairReport report = repair(plan, moveToTrash);
        Platform::MainLoop::post([report = std::move(report), done] {
            logReport(report);
            if (done)
                done(report);
        });
    }).detach();
}

void FontInstallationFixer::waitForFontManagerOrTimeout(std::function<void(bool didTimeout)> completion)
{
    cancelWaitingForFontManager();
    auto wait = std::make_shared<Wait>();
    wait->completion = std::move(completion);
    waiting_ = wait;
    const std::weak_ptr<Wait> weak = wait;
    const auto finish = [this, weak](bool didTimeout) {
        const auto current = weak.lock();
        if (!current || waiting_ != current)
            return;
        current->end();
        waiting_.reset();
        if (current->completion)
            current->completion(didTimeout);
    };
    wait->notification = FontPickerModel::registeredFontsChanged().sink([finish] { finish(false); },
                                                                         Platform::Delivery::mainThread);
    if (timeoutScheduler_) {
        wait->cancelTimeout = timeoutScheduler_(fontManagerTimeoutSeconds, [finish] { finish(true); });
    } else {
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [finish] { finish(true); });
        timer->start(fontManagerTimeoutSeconds * 1000);
        wait->cancelTimeout = [timer] { timer->deleteLater(); };
    }
}

void FontInstallationFixer::cancelWaitingForFontManager()
{
    if (const auto wait = std::exchange(waiting_, nullptr))
        wait->end();
}

bool &fontUpdateRequested()
{
    static bool requested = false;
    return requested;
}

QUrl fontAlertWebPage(const Platform::UserDefaults &defaults, bool newerFontsInstalled)
{
    const char *key = newerFontsInstalled ? productPageKey : fontDownloadPageKey;
    const char *fallback = newerFontsInstalled ? "https://www.orthane.com/tessary/" : "https://www.orthane.com/fonts/";
    return QUrl(QString::fromStdString(defaults.string(key).value_or(fallback)));
}

} // namespace Tessary
