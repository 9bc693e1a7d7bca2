/*
 * Shows the fixer's scan results as a tree, with one top-level row per family and, below it, any
 * installation steps followed by its styles. The constructor subscribes to the fixer and fills the
 * tree; each announcement then rebuilds it whole through reload(). Rows stand in the order of
 * familyScans(), and the context menu relies on this to get from a clicked row back to its scan.
 * From there it collects the family's font files, to open them or to show them in the file manager
 * over D-Bus.
 */
#include "Tessary/fonts/FontStatusList.h"

#include "Tessary/symbols/LocalizedText.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

QUrl fileUrl(const fs::path &file) { return QUrl::fromLocalFile(QString::fromStdString(file.string())); }

} // namespace

FontStatusList::FontStatusList(FontInstallationFixer &fixer, QWidget *parent) : QTreeWidget(parent), fixer_(fixer)
{
    setObjectName(QStringLiteral("fontStatusList"));
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // The size is fixed because reload() works out the wrapped height of the steps from listWidth,
    // not from the current width.
    setFixedSize(listWidth, listHeight);
    // Left on, this would stretch the narrow second column, which is to fit its marks and buttons
    // while the first takes the rest.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QMenu *menu = contextMenuForItem(itemAt(at))) {
            // The menu is a child of the list, so without this every menu opened would stay in
            // memory until the list goes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // A scroll area reports this position relative to its viewport, so it is mapped from
            // there and not from the list itself.
            menu->popup(viewport()->mapToGlobal(at));
        }
    });
    listener_ = fixer_.objectWillChange().sink(
        self_, [](FontStatusList *&list) { list->reload(); }, Platform::Delivery::mainThread);
    reload();
}

FontStatusList::~FontStatusList() = default;

QString FontStatusList::versionText(const FontInstallationFixer::StyleStatus &style)
{
    const QString installable = QString::fromStdString(style.installableVersion.description());
    if (style.isUpToDate())
        return installable + QStringLiteral(" ✓");
    const QString installed = style.installedVersions.empty()
                                  ? QString()
                                  : QString::fromStdString(style.installedVersions.back().version.description());
    return installed + QStringLiteral(" → ") + installable;
}

QString FontStatusList::instructionText(const InstallableFontManifest::Installation &step) const
{
    // Both folders a step speaks of: where the application's font files are,
    // and the folder the check reads, which they are installed into.
    const auto shown = [](const fs::path &folder) {
        return QDir::toNativeSeparators(QString::fromStdString(folder.lexically_normal().string()));
    };
    // Each arg() applies only to its own localized string, so a "%1" inside the step's
    // instructions is left alone.
    return QString::fromStdString(step.instructions) + QLatin1Char('\n') +
           localizedString("Fonts folder: %1", "the folder of the application's own font files, below an installation step")
               .arg(shown(fixer_.applicationFontsFolder())) +
           QLatin1Char('\n') +
           localizedString("Your fonts folder: %1", "the folder the font check reads, below an installation step")
               .arg(shown(fixer_.fontsDestinationURL()));
}

void FontStatusList::reload()
{
    // The width of a step's text: the list's, less the indentation and the
    // column of its button.
    const int stepWidth = listWidth - 2 * frameWidth() - 2 * indentation() - 32;
    // clear() deletes the rows, so the open ones are remembered by display name and opened again
    // at the end of each family's turn.
    QSet<QString> expanded;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isExpanded())
            expanded.insert(topLevelItem(i)->text(0));
    clear();
    for (const FontInstallationFixer::FamilyStatus &family : fixer_.familyScans()) {
        const bool outdated = !family.isUpToDate();
        auto *row = new QTreeWidgetItem(this);
        row->setText(0, QString::fromStdString(family.manifest.displayName));
        QFont headline = row->font(0);
        headline.setBold(true);
        row->setFont(0, headline);
        row->setIcon(1, style()->standardIcon(outdated ? QStyle::SP_MessageBoxWarning : QStyle::SP_DialogApplyButton));
        row->setToolTip(1, outdated ? localizedString("Not up to date", "font status mark") : localizedString("Up to date", "font status mark"));
        // Steps appear only for a family that is out of date, whereas the style rows further down
        // are added for every family.
        if (outdated && family.hasInstallations())
            for (const InstallableFontManifest::Installation &step : *family.manifest.installations) {
                auto *item = new QTreeWidgetItem(row);
                // The step wraps in the list's width, however long, and can be
                // selected; the folder it installs into is the one the check reads.
                auto *text = new QLabel(instructionText(step), this);
                text->setObjectName(QStringLiteral("installationStep"));
                text->setWordWrap(true);
                text->setTextInteractionFlags(Qt::TextSelectableByMouse);
                text->setForegroundRole(QPalette::PlaceholderText);
                item->setToolTip(0, text->text());
                setItemWidget(item, 0, text);
                // The row has to be given the height of the wrapped text at the step width, plus 4
                // pixels: a text 48 high makes a row of 52.
                item->setSizeHint(0, QSize(stepWidth, text->heightForWidth(stepWidth) + 4));
                // A step without a link keeps its text and gets neither link data nor a button.
                if (!step.url)
                    continue;
                const QUrl url(QString::fromStdString(*step.url));
                item->setData(1, urlRole, url);
                auto *open = new QToolButton(this);
                open->setAutoRaise(true);
                open->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
                // The link is captured by value, so the button does not depend on the scan it came
                // from.
                connect(open, &QToolButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
                setItemWidget(item, 1, open);
            }
        for (const FontInstallationFixer::StyleStatus &style : family.styleScans) {
            auto *item = new QTreeWidgetItem(row);
            item->setText(0, QString::fromStdString(style.style.styleName));
            item->setText(1, versionText(style));
        }
        // A family not seen open before, and so every family on the first load, starts collapsed.
        row->setExpanded(expanded.contains(row->text(0)));
    }
}

// Lists the installed files when the overall status is allSuccess, otherwise the installable ones.
// The status covers all families, so one family's problem switches the others to their installable
// files too.
std::vector<fs::path> FontStatusList::fontFileURLs(const FontInstallationFixer::FamilyStatus &family) const
{
    const bool installed =
        fixer_.detailedFontStatus().kind == FontInstallationFixer::DetailedFontStatus::Case::allSuccess;
    std::vector<fs::path> files;
    for (const FontInstallationFixer::StyleStatus &style : family.styleScans) {
        std::optional<fs::path> file = style.installableURL;
        // A style without a preferred installed version then adds nothing; its installable file is
        // not used in its place.
        if (installed)
            file = style.systemPreferredInstalledVersion ? std::optional(style.systemPreferredInstalledVersion->url)
                                                         : std::nullopt;
        // Several styles can live in one file, so repeats are dropped and the first order kept:
        // files a, a, b give a, b.
        if (file && std::find(files.begin(), files.end(), *file) == files.end())
            files.push_back(*file);
    }
    return files;
}

QMenu *FontStatusList::contextMenuForItem(QTreeWidgetItem *item)
{
    // Only family rows have a menu. A click on empty space gives no item, and step and style rows
    // have a parent.
    if (!item || item->parent())
        return nullptr;
    const int at = indexOfTopLevelItem(item);
    const auto &scans = fixer_.familyScans();
    // The row dates from the last reload() while the scans are read now, so the index is checked
    // before use.
    if (at < 0 || static_cast<std::size_t>(at) >= scans.size())
        return nullptr;
    const std::vector<fs::path> files = fontFileURLs(scans[static_cast<std::size_t>(at)]);
    // The same condition makes fontFileURLs() choose installed files, so an enabled action always
    // works on those.
    const bool enabled =
        fixer_.detailedFontStatus().kind == FontInstallationFixer::DetailedFontStatus::Case::allSuccess;
    auto *menu = new QMenu(this);
    // The files are copied into the action, which may run after the scans have changed.
    QAction *open = menu->addAction(localizedString("Open in Font Viewer", "font status list context menu item"), [files] {
        for (const fs::path &file : files)
            QDesktopServices::openUrl(fileUrl(file));
    });
    QAction *reveal = menu->addAction(localizedString("Show in File Manager", "font status list context menu item"),
                                      [files] { revealInFileManager(files); });
    for (QAction *action : {open, reveal})
        action->setEnabled(enabled && !files.empty());
    return menu;
}

// Asks the desktop's file manager to select the files, and falls back to opening a folder when it
// gives no proper reply.
void FontStatusList::revealInFileManager(const std::vector<fs::path> &files)
{
    if (files.empty())
        return;
    QStringList urls;
    for (const fs::path &file : files)
        urls << fileUrl(file).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << urls << QString();
    // Blocks the calling thread until the answer comes, for at most 3000 milliseconds.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    // An error, a timeout or an absent service all end here. Only the first file's folder is
    // opened, even if the files lie in several; the check for an empty list above keeps front()
    // valid.
    if (answer.type() != QDBusMessage::ReplyMessage)
        QDesktopServices::openUrl(fileUrl(files.front().parent_path()));
}

} // namespace Tessary
