// The application's delegate: the menus, the saved appearance (system,
// light or dark), what happens once launching has finished (the installed
// font check once the window is painted, What's New, before which the
// window's sheets wait), the About window, SVG files handed to the program,
// and the flush of the library's writes when the application quits.
#pragma once

#include "Tessary/shell/AboutWindow.h"
#include "Tessary/shell/WindowController.h"
#include "platform/app/UserDefaults.h"

#include <QObject>
#include <QKeySequence>
#include <QPalette>
#include <QPointer>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace Tessary {

class AppDelegate final : public QObject {
public:
    enum class Appearance { system = 0, light = 1, dark = 2 };
    static std::string_view rawValue(Appearance appearance);
    static std::optional<Appearance> appearance(std::string_view rawValue);

    // What launching runs through (the shared checks unless replaced).
    struct LaunchChecks {
        std::function<void()> scanInstalledFonts;
        std::function<std::optional<std::string>()> installationIssue;
        std::function<bool()> newerFontsInstalled;
        std::function<void()> showWhatsNewWindow;
    };

    // platformPalette: the palette the platform gave the application, which
    // "system" follows.
    AppDelegate(Platform::UserDefaults &userDefaults, QPalette platformPalette, QObject *parent = nullptr);
    ~AppDelegate() override;

    void setLaunchChecks(LaunchChecks checks) { checks_ = std::move(checks); }

    // The main window, not owned; its menu bar carries the menus.
    WindowController *window() const { return window_; }
    void setWindow(WindowController *window) { window_ = window; }

    // Builds the menus into the window's menu bar.
    void awake();
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Imports the SVG files among the paths; whether any was taken.
    bool openFiles(const std::vector<std::filesystem::path> &paths);
    // The start over the window, in the application's order: the menus, the
    // window awake, the saved appearance, the window shown, the launch steps,
    // then the files named on the command line. False when the files held
    // no SVG file (or there is no window).
    bool launch(const std::vector<std::filesystem::path> &files);
    void applicationWillTerminate();

    Appearance appAppearance() const { return appAppearance_; }
    // The Appearance menu's action: 1 light, 2 dark, anything else system.
    void setAppearance(int tag);
    void applyAppearance();
    void updateAppearanceCheckMarks();

    QMenu *viewMenu() const { return viewMenu_; }
    QMenu *appearanceSubmenu() const { return appearanceSubmenu_; }
    QAction *aboveUpdateMenuItem() const { return aboveUpdateMenuItem_; }

    // The About window over the window's font picker model, made on first
    // request while the window exists; none without a window.
    AboutWindow *aboutWindow();
    // Shows the About window, the same one each time.
    void aboutApp();

    // The light and dark palettes of the application's style.
    static QPalette lightPalette();
    static QPalette darkPalette();
    // A palette whose window colour is dark.
    static bool isDark(const QPalette &palette);

private:
    // The application's own commands: About, Quit, the appearance.
    void registerCommands();
    // The items of the commands placed in the menu.
    void fillMenu(QMenu &menu, MenuID id);

    Platform::UserDefaults &userDefaults_;
    QPalette platformPalette_;
    QPointer<WindowController> window_;
    LaunchChecks checks_;
    Appearance appAppearance_ = Appearance::system;
    QMenu *fileMenu_ = nullptr;
    QMenu *editMenu_ = nullptr;
    QMenu *viewMenu_ = nullptr;
    QMenu *helpMenu_ = nullptr;
    QMenu *appearanceSubmenu_ = nullptr;
    QAction *aboutMenuItem_ = nullptr;
    QAction *quitMenuItem_ = nullptr;
    QAction *aboveUpdateMenuItem_ = nullptr;
    QPointer<AboutWindow> aboutWindow_;
};

} // namespace Tessary
