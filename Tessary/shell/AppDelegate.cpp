/*
 * Carries the application from start to quit around one window that it does not own. Launching
 * registers the commands, fills the menus from the window's command registry, restores the saved
 * appearance, shows the window and then queues the font check. The appearance is one value shared
 * by the preference, the palette and the menu's check marks, and applying it updates all three.
 * The order matters: commands must be registered before a menu is filled, and the Appearance
 * submenu needs the View menu to exist. At quit the library's outstanding writes are finished.
 */
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/ApplicationStyle.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/Responder.h"
#include "Tessary/views/SymbolImages.h"
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/shell/fontcheck/FontCheckArea.h"
#include "platform/app/MainLoop.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// Read when launching and written by applyAppearance(), always as one of the strings of
// rawValue().
constexpr std::string_view appearanceKey = "AppAppearance";
constexpr const char *bundleName = "Tessary";

QString text(std::string_view key, const char *comment) { return QString::fromStdString(localized(key, comment)); }

// Puts the name in place of the "%@" of the translated format, so "About %@" becomes "About
// Tessary" and a translation may place the name elsewhere.
QString withBundleName(std::string_view format, const char *comment)
{
    return text(format, comment).replace(QStringLiteral("%@"), QString::fromLatin1(bundleName));
}

} // namespace

std::string_view AppDelegate::rawValue(Appearance appearance)
{
    switch (appearance) {
    case Appearance::light:
        return "light";
    case Appearance::dark:
        return "dark";
    // Leaves the switch for the shared return below, which also gives a value outside the
    // enumeration a defined answer.
    case Appearance::system:
        break;
    }
    return "system";
}

// The inverse of rawValue(), found by trying each appearance, so the strings are spelled in one
// place only. The comparison is exact: "dark" is recognised, "Dark" gives none.
std::optional<AppDelegate::Appearance> AppDelegate::appearance(std::string_view raw)
{
    for (Appearance candidate : {Appearance::system, Appearance::light, Appearance::dark})
        if (rawValue(candidate) == raw)
            return candidate;
    return std::nullopt;
}

AppDelegate::AppDelegate(Platform::UserDefaults &userDefaults, QPalette platformPalette, QObject *parent)
    : QObject(parent), userDefaults_(userDefaults), platformPalette_(std::move(platformPalette))
{
    // The lambdas look up the shared fixer when they are called, not here: runApplication()
    // creates the delegate before it installs that fixer.
    checks_.scanInstalledFonts = [] { FontInstallationFixer::shared().scanInstalledFonts(); };
    checks_.installationIssue = [] { return FontInstallationFixer::shared().installationIssue(); };
    checks_.newerFontsInstalled = [] { return FontInstallationFixer::shared().newerFontsInstalled(); };
    checks_.showWhatsNewWindow = [this] { showWhatsNewWindow(userDefaults_); };
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::awake()
{
    // The File menu doubles as the mark that the menus are built, so a second call cannot add them
    // to the bar again.
    if (!window_ || fileMenu_)
        return;
    // Has to come before the loop, since fillMenu() draws the items from the registry.
    registerCommands();
    // The menus' titles in the bar's order; each lists the commands placed in it.
    const struct {
        MenuID id;
        const char *title;
        const char *objectName;
        QMenu *AppDelegate::*menu;
    } menus[] = {{MenuID::file, "&File", nullptr, &AppDelegate::fileMenu_},
                 {MenuID::edit, "&Edit", "editMenu", &AppDelegate::editMenu_},
                 {MenuID::view, "&View", "viewMenu", &AppDelegate::viewMenu_},
                 {MenuID::help, "&Help", nullptr, &AppDelegate::helpMenu_}};
    QMenuBar *bar = window_->menuBar();
    for (const auto &[id, title, objectName, member] : menus) {
        QMenu *menu = bar->addMenu(text(title, "menu title"));
        if (objectName)
            menu->setObjectName(QString::fromLatin1(objectName));
        fillMenu(*menu, id);
        window_->installValidation(*menu);
        // Stores the menu in the field its table row points to; the View menu is needed again when
        // the Appearance submenu is added.
        this->*member = menu;
        // Quit and About are recognised by role rather than by title, which depends on the
        // translation.
        for (QAction *item : menu->actions()) {
            if (item->menuRole() == QAction::QuitRole)
                quitMenuItem_ = item;
            else if (item->menuRole() == QAction::AboutRole)
                aboutMenuItem_ = item;
        }
    }
    // The font check's items follow the About item, after a separator.
    aboveUpdateMenuItem_ = aboutMenuItem_;
}

void AppDelegate::registerCommands()
{
    CommandRegistry &commands = window_->context().commands();
    // The actions are stored in the window's registry, so they hold a guarded pointer and check it
    // before each use of the delegate.
    const QPointer<AppDelegate> self(this);
    Command about{.name = "showAboutWindow:", .title = withBundleName("About %@", "menu item").toStdString(),
                  .placements = {{.menu = MenuID::help, .group = 0, .role = ItemRole::about}}};
    about.action = [self](const CommandSender &) {
        if (self)
            self->aboutApp();
    };
    commands.add(std::move(about));
    Command quit{.name = "terminate:", .title = withBundleName("Quit %@", "menu item").toStdString(),
                 .shortcut = QKeySequence::Quit,
                 .placements = {{.menu = MenuID::file, .group = 3, .role = ItemRole::quit}}};
    // What the disk refused is not lost without a word: quitting asks first.
    quit.action = [self](const CommandSender &) {
        // The collections area receives the actual quitting as a callback and decides when to run
        // it. Without a window there is nobody to ask, and the application quits at once.
        if (self && self->window_)
            self->window_->area<CollectionsArea>().confirmQuit([] { QApplication::quit(); });
        else
            QApplication::quit();
    };
    commands.add(std::move(quit));
    Command appearance{.name = "changeAppearance:", .title = text("Appearance", "menu item").toStdString()};
    // One item per appearance; the tags are their raw values.
    const char *appearances[] = {"System", "Light", "Dark"};
    // The tags 0, 1 and 2 equal the Appearance values and the order of the titles above;
    // setAppearance() and the check marks both depend on that match.
    for (int tag = 0; tag < 3; ++tag)
        appearance.placements.push_back({.menu = MenuID::appearance, .order = tag, .tag = tag,
                                         .title = localized(appearances[tag], "menu item")});
    appearance.action = [self](const CommandSender &sender) {
        if (self)
            self->setAppearance(sender.tag);
    };
    commands.add(std::move(appearance));
}

// The registry adds the items, then each gets an object name from its command without the colon:
// "showAboutWindow:" becomes "showAboutWindowMenuItem". Separators have no command and are left
// out.
void AppDelegate::fillMenu(QMenu &menu, MenuID id)
{
    window_->context().commands().fillMenu(menu, id);
    // Each item is named after its command ("deleteMenuItem").
    for (QAction *item : menu.actions())
        if (!item->isSeparator())
            item->setObjectName(QString::fromStdString(commandName(*item)).remove(QLatin1Char(':')) +
                                QStringLiteral("MenuItem"));
}

AboutWindow *AppDelegate::aboutWindow()
{
    // The main window is the parent and deletes the dialog with itself. The guarded pointer then
    // reads as null, so a stale dialog is never returned.
    if (!aboutWindow_ && window_)
        aboutWindow_ = new AboutWindow(window_->windowModels().fontPickerModel, window_);
    return aboutWindow_;
}

void AppDelegate::aboutApp()
{
    if (AboutWindow *about = aboutWindow()) {
        about->show();
        about->raise();
        about->activateWindow();
    }
}

void AppDelegate::applicationWillFinishLaunching()
{
    // Without a stored value, or with one that is not recognised, neither palette nor style is
    // touched and the appearance stays at system.
    const auto stored = userDefaults_.string(appearanceKey);
    if (!stored)
        return;
    if (const auto restored = appearance(*stored)) {
        appAppearance_ = *restored;
        applyAppearance();
    }
}

void AppDelegate::applicationDidFinishLaunching()
{
    // Added once, and only after awake() has made the View menu.
    if (viewMenu_ && !appearanceSubmenu_) {
        viewMenu_->addSeparator();
        appearanceSubmenu_ = viewMenu_->addMenu(text("Appearance", "menu item"));
        appearanceSubmenu_->setObjectName(QStringLiteral("appearanceMenu"));
        appearanceSubmenu_->menuAction()->setToolTip(text("Change the appearance mode", "accessibility description"));
        fillMenu(*appearanceSubmenu_, MenuID::appearance);
        for (QAction *item : appearanceSubmenu_->actions()) {
            const int tag = commandSender(*item).tag;
            // The tag is kept as the item's data because updateAppearanceCheckMarks() identifies
            // the items by it.
            item->setData(tag);
            item->setCheckable(true);
            item->setChecked(tag == 0);
        }
    }
    // Needed although the saved appearance was applied earlier: the submenu did not exist then, so
    // that call could not set any mark.
    updateAppearanceCheckMarks();

    // The font check runs once the window has been painted. Its alert is a
    // sheet of the window, and the window's sheets (it, then the alerts of
    // the files handed over) wait while What's New introduces a first
    // start: one window on top at a time.
    if (userDefaults_.number("lastSeenWhatsNewVersion").value_or(0) < whatsNewVersion) {
        checks_.showWhatsNewWindow();
        // The closure's body is empty because its job is to own the hold, which keeps the sheets
        // waiting for as long as the closure exists. The visibility test matters since the check
        // may have been replaced by one that opens no window.
        if (WhatsNewWindow *shown = WhatsNewWindow::existing(); shown && shown->isVisible() && window_)
            shown->afterClosing([held = window_->context().sheets().hold()] {});
    }
    if (window_)
        Platform::MainLoop::post([self = QPointer<AppDelegate>(this)] {
            // The task runs later from the main loop, by which time the delegate or the window may
            // be gone, so both are tested again.
            if (!self || !self->window_)
                return;
            self->checks_.scanInstalledFonts();
            if (const auto issue = self->checks_.installationIssue())
                self->window_->area<FontCheckArea>().showFontIssueAlert(*issue, self->checks_.newerFontsInstalled());
        });
}

bool AppDelegate::launch(const std::vector<fs::path> &files)
{
    if (!window_)
        return false;
    // Each step relies on earlier ones: the menus must exist before the launch steps extend them,
    // and the saved palette is applied before the window is first shown, so it does not appear in
    // the wrong colours.
    awake();
    window_->awake();
    applicationWillFinishLaunching();
    window_->show();
    applicationDidFinishLaunching();
    return files.empty() || openFiles(files);
}

// Paths that are not SVG files are dropped without a message. For "a.svg" and "b.png" the first is
// imported and the answer is true; for "b.png" alone it is false.
bool AppDelegate::openFiles(const std::vector<fs::path> &paths)
{
    std::vector<fs::path> svgFiles;
    const QMimeDatabase types;
    for (const fs::path &path : paths) {
        // The overload with an error code does not throw, so a missing or unreadable path is
        // merely skipped.
        std::error_code error;
        if (!fs::is_regular_file(path, error))
            continue;
        if (types.mimeTypeForFile(QString::fromStdString(path.string())).inherits(QStringLiteral("image/svg+xml")))
            svgFiles.push_back(path);
    }
    if (svgFiles.empty() || !window_)
        return false;
    CustomSymbolImporter *importer = window_->context().importer();
    if (!importer)
        return false;
    importer->importCustomSymbols(svgFiles, false);
    return true;
}

void AppDelegate::applicationWillTerminate()
{
    if (!window_)
        return;
    WindowModels &models = window_->windowModels();
    // Flushing comes before waiting, so that the wait also covers the writes that were still
    // queued.
    models.customSymbolManager->flushQueuedWrites();
    models.customSymbolManager->waitForPendingWrites();
    models.userSymbolCollectionsManager->waitForPendingWrites();
}

void AppDelegate::setAppearance(int tag)
{
    appAppearance_ = tag == 1 ? Appearance::light : tag == 2 ? Appearance::dark : Appearance::system;
    applyAppearance();
}

void AppDelegate::applyAppearance()
{
    // System is judged by the palette captured at construction, not by the application's current
    // one, which this method replaces. Otherwise choosing Dark and then System would remain dark.
    const bool dark = appAppearance_ == Appearance::dark || (appAppearance_ == Appearance::system && isDark(platformPalette_));
    // The palettes are made for the application's style, which draws some
    // controls' outlines from them.
    if (!dynamic_cast<ApplicationStyle *>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle);
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    userDefaults_.set(appearanceKey, std::string(rawValue(appAppearance_)));
    updateAppearanceCheckMarks();
}

void AppDelegate::updateAppearanceCheckMarks()
{
    if (!appearanceSubmenu_)
        return;
    // Every item is set, not just the new choice, because Qt toggles a checkable item when it is
    // clicked: clicking the marked one again would otherwise clear its mark.
    for (QAction *item : appearanceSubmenu_->actions()) {
        bool isTag = false;
        const int tag = item->data().toInt(&isTag);
        if (isTag && tag >= 0 && tag <= 2)
            item->setChecked(tag == static_cast<int>(appAppearance_));
    }
}

bool AppDelegate::isDark(const QPalette &palette)
{
    return isDarkPalette(palette);
}

QPalette AppDelegate::lightPalette()
{
    // The factory hands over ownership of the style, which is needed only for its palette. Roles
    // not set below keep Fusion's colours, or the default palette's when Fusion cannot be created.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = fusion ? fusion->standardPalette() : QPalette();
    palette.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEE));
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::AlternateBase, QColor(0xF4, 0xF4, 0xF6));
    palette.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0xE4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x86, 0x86, 0x8B));
    return palette;
}

QPalette AppDelegate::darkPalette()
{
    QPalette palette;
    const QColor text(0xE8, 0xE8, 0xEA);
    const QColor disabled(0x6B, 0x6B, 0x70);
    palette.setColor(QPalette::Window, QColor(0x2A, 0x2A, 0x2D));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x20));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x29));
    palette.setColor(QPalette::ToolTipBase, QColor(0x33, 0x33, 0x36));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x8A, 0x8F));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x36, 0x36, 0x39));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(0xFF, 0x6B, 0x6B));
    palette.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4C));
    palette.setColor(QPalette::Midlight, QColor(0x3C, 0x3C, 0x40));
    palette.setColor(QPalette::Mid, QColor(0x58, 0x58, 0x5D));
    palette.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1A));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x3D, 0x7B, 0xEB));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x5A, 0x9C, 0xF8));
    // Must follow the assignments above: setColor() without a group writes all groups, so an
    // earlier disabled colour would be overwritten by the normal text colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace Tessary
