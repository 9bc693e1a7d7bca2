// The result of the installed-font check as a list: one collapsible row per
// scanned family with its status mark; opened, the family's installation
// steps (when it needs manual steps) and one row per style with its installed
// and installable versions. A family's context menu opens its font files in
// the font viewer or shows them in the file manager.
#pragma once

#include "Tessary/fonts/FontInstallationFixer.h"

#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <vector>

class QMenu;

namespace Tessary {

class FontStatusList final : public QTreeWidget {
public:
    static constexpr int listWidth = 420;
    static constexpr int listHeight = 200;
    // Item data: the URL an installation row's button opens.
    static constexpr int urlRole = Qt::UserRole + 1;

    explicit FontStatusList(FontInstallationFixer &fixer, QWidget *parent = nullptr);
    ~FontStatusList() override;

    // Rebuilds the rows from the fixer's last scan, keeping each family's
    // expansion while its name stays.
    void reload();

    // A family's font files: the installed files the scan found when every
    // font is installed, the application's own files otherwise.
    std::vector<std::filesystem::path> fontFileURLs(const FontInstallationFixer::FamilyStatus &family) const;
    // An installation row's text: the step, then the fonts folder the check reads.
    QString instructionText(const InstallableFontManifest::Installation &step) const;
    // The context menu of a family row (owned by the caller); none for other rows.
    QMenu *contextMenuForItem(QTreeWidgetItem *item);

    // A style row's version text: "<installed> → <installable>", or
    // "<installable> ✓" when up to date.
    static QString versionText(const FontInstallationFixer::StyleStatus &style);

    // Shows the files in the file manager, selected; falls back to opening
    // their folder.
    static void revealInFileManager(const std::vector<std::filesystem::path> &files);

private:
    FontInstallationFixer &fixer_;
    std::shared_ptr<FontStatusList *> self_ = std::make_shared<FontStatusList *>(this);
    Platform::Cancellable listener_;
};

} // namespace Tessary
