#include "Tessary/fonts/FontInstallationFixer.h"

namespace Tessary {

namespace {

std::unique_ptr<FontInstallationFixer> &sharedFixer()
{
    static std::unique_ptr<FontInstallationFixer> fixer = std::make_unique<FontInstallationFixer>();
    return fixer;
}

} // namespace

FontInstallationFixer &FontInstallationFixer::shared()
{
    return *sharedFixer();
}

void FontInstallationFixer::setShared(std::unique_ptr<FontInstallationFixer> fixer)
{
    if (fixer)
        sharedFixer() = std::move(fixer);
}

void showWhatsNewWindow(Platform::UserDefaults &)
{
}

} // namespace Tessary
