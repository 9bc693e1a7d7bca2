// Where the open and save panels start: in the folder the last panel of the
// same kind was confirmed in, kept in the user defaults, so that a designer
// working through a folder of templates is not sent back to the home folder
// each time. The templates opened (imported or validated) are one kind, the
// templates exported (one file saved, or a folder chosen for several) another.
#pragma once

#include "platform/app/UserDefaults.h"

#include <filesystem>
#include <string_view>

namespace Tessary {

enum class PanelFolderKind { openedTemplates, exportedTemplates };

// The user defaults key that keeps a kind's folder.
std::string_view panelFolderKey(PanelFolderKind kind);

// The kept folder of the kind while it is still a folder; else the home folder.
std::filesystem::path panelStartFolder(const Platform::UserDefaults &defaults, PanelFolderKind kind);

// Keeps the folder a panel was confirmed in: the folder of a chosen file, or
// a chosen folder itself. An empty path keeps nothing.
void rememberPanelFolder(Platform::UserDefaults &defaults, PanelFolderKind kind, const std::filesystem::path &chosen);

} // namespace Tessary
