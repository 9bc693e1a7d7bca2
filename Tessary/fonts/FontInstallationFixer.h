// The check of the user's installed symbol fonts against the fonts in the
// application's resources, and the What's New window: what the application
// runs once launching has finished. Until the installed fonts are compared,
// the shared check is one that finds no issue; until the window exists,
// showing What's New shows and stores nothing.
#pragma once

#include "platform/app/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary {

class FontInstallationFixer {
public:
    virtual ~FontInstallationFixer() = default;

    // The one check of the process.
    static FontInstallationFixer &shared();
    // Replaces the shared check (the real comparison, or a test's).
    static void setShared(std::unique_ptr<FontInstallationFixer> fixer);

    virtual void scanInstalledFonts() {}
    // None when every style is installed at the version of the resources.
    virtual std::optional<std::string> installationIssue() const { return std::nullopt; }
    // Some installed style is newer than the application's own.
    virtual bool newerFontsInstalled() const { return false; }
};

// The version of What's New this application shows once.
inline constexpr double whatsNewVersion = 8;
void showWhatsNewWindow(Platform::UserDefaults &userDefaults);

} // namespace Tessary
