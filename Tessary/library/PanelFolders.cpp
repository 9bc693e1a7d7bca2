/*
 * Maps a panel kind to a user defaults key, stores the confirmed folder under it, and reads it
 * back as the next panel's start.
 */
#include "Tessary/library/PanelFolders.h"

#include <QDir>

#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

std::string_view panelFolderKey(PanelFolderKind kind)
{
    switch (kind) {
    case PanelFolderKind::openedTemplates: return "OpenedTemplatesFolder";
    case PanelFolderKind::exportedTemplates: return "ExportedTemplatesFolder";
    }
    return {};
}

fs::path panelStartFolder(const Platform::UserDefaults &defaults, PanelFolderKind kind)
{
    if (const auto kept = defaults.string(panelFolderKey(kind)); kept && !kept->empty()) {
        std::error_code error;
        const fs::path folder(*kept);
        // A folder deleted since then answers false here, without throwing, and falls through to
        // the home folder.
        if (folder.is_absolute() && fs::is_directory(folder, error))
            return folder;
    }
    return fs::path(QDir::homePath().toStdString());
}

void rememberPanelFolder(Platform::UserDefaults &defaults, PanelFolderKind kind, const fs::path &chosen)
{
    if (chosen.empty())
        return;
    std::error_code error;
    // /a/b.svg keeps /a, even while the file does not exist; a bare file name has an empty parent
    // and keeps nothing.
    const fs::path folder = fs::is_directory(chosen, error) ? chosen : chosen.parent_path();
    if (folder.empty())
        return;
    defaults.set(panelFolderKey(kind), folder.lexically_normal().string());
}

} // namespace Tessary
