// The folders the open and save panels start in: what a confirmed panel
// keeps for its kind, and what a later panel starts in.
#include "Tessary/library/PanelFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;

// Each case goes through the same steps: home before anything is remembered, then the remembered
// folder, then home still for the other kind. A chosen path that is a file counts by the folder it
// lies in, and a chosen folder counts as itself.
TEST(PanelFoldersTest, AConfirmedPanelKeepsItsFolderForItsKindAlone)
{
    QTemporaryDir scratch;
    const fs::path root(scratch.path().toStdString());
    const fs::path folder = root / "templates";
    fs::create_directories(folder);
    std::ofstream(folder / "ring.svg") << "<svg/>";
    const fs::path home(QDir::homePath().toStdString());

    // ring.svg exists and new.svg does not, yet both keep templates, so the folder kept for a save
    // panel must not depend on the file being there already. The empty path keeps nothing, and the
    // start folder stays home.
    const struct {
        const char *chosen;
        fs::path path;
        std::optional<fs::path> kept; // none: nothing kept
    } cases[] = {
        {"a file", folder / "ring.svg", folder},
        {"a file to be written", folder / "new.svg", folder},
        {"a folder", folder, folder},
        {"nothing", fs::path(), std::nullopt},
    };
    for (const auto &[chosen, path, kept] : cases) {
        SCOPED_TRACE(chosen);
        // Settings of its own for each case, or a folder kept by one case would break the next
        // one's check for home.
        QTemporaryDir settings;
        Platform::UserDefaults defaults(fs::path(settings.path().toStdString()), "Prefs");
        EXPECT_EQ(panelStartFolder(defaults, PanelFolderKind::openedTemplates), home) << "home before any panel";
        rememberPanelFolder(defaults, PanelFolderKind::openedTemplates, path);
        EXPECT_EQ(panelStartFolder(defaults, PanelFolderKind::openedTemplates), kept.value_or(home));
        EXPECT_EQ(panelStartFolder(defaults, PanelFolderKind::exportedTemplates), home) << "the other kind keeps its own";
    }
}

TEST(PanelFoldersTest, AKeptFolderThatIsNoFolderNowGivesTheHomeFolder)
{
    QTemporaryDir scratch;
    const fs::path root(scratch.path().toStdString());
    const fs::path home(QDir::homePath().toStdString());
    std::ofstream(root / "file") << "x";
    const struct {
        const char *kept;
        std::string value;
    } cases[] = {
        {"a removed folder", (root / "gone").string()},
        {"a file", (root / "file").string()},
        {"a relative path", "templates"},
        {"an empty path", ""},
    };
    for (const auto &[kept, value] : cases) {
        SCOPED_TRACE(kept);
        QTemporaryDir settings;
        Platform::UserDefaults defaults(fs::path(settings.path().toStdString()), "Prefs");
        // Set under the key itself, without rememberPanelFolder, so that panelStartFolder meets
        // these values exactly as they stand and has to reject them when it reads.
        defaults.set(panelFolderKey(PanelFolderKind::exportedTemplates), value);
        EXPECT_EQ(panelStartFolder(defaults, PanelFolderKind::exportedTemplates), home);
    }
}

} // namespace
