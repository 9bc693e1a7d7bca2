// A main window built the way the application builds it, on the fixture
// catalogue, inside an AppTest's temporary home: its own user defaults, the
// model graph, the controller, awake and (when asked) shown.
#pragma once

#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/WindowController.h"
#include "Tessary/tests/support/AreaHarness.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

namespace AppTestSupport {

struct WindowHarness {
    // awake false leaves the controller's awakening to the test (after the
    // delegate has built the menus, as the application does it).
    explicit WindowHarness(const std::filesystem::path &resources = fixtureResources(),
                           const Tessary::WindowModels::Makers &makers = testMakers(), bool awake = true)
        : defaults(std::make_unique<Platform::UserDefaults>())
    {
        window = std::make_unique<Tessary::WindowController>(
            std::make_unique<Tessary::WindowModels>(resources, *defaults, makers), *defaults);
        if (awake) {
            window->awake();
            awoken = true;
        }
    }

    void show()
    {
        window->show();
        pumpEvents();
    }

    // The application's delegate over this window with its menus built, then
    // the window awake, shown and active: the order the application keeps.
    Tessary::AppDelegate &showWithMenus(const QPalette &palette = QApplication::palette())
    {
        delegate = std::make_unique<Tessary::AppDelegate>(*defaults, palette);
        delegate->setWindow(window.get());
        delegate->awake();
        if (!awoken) {
            window->awake();
            awoken = true;
        }
        show();
        window->activateWindow();
        return *delegate;
    }

    // The application as it has just finished launching over this window:
    // the delegate's menus built, launch checks that find nothing to report,
    // the window awake and shown.
    Tessary::AppDelegate &launchWithMenus(const QPalette &palette = QApplication::palette())
    {
        delegate = std::make_unique<Tessary::AppDelegate>(*defaults, palette);
        delegate->setLaunchChecks({[] {}, [] { return std::optional<std::string>(); }, [] { return false; }, [] {}});
        delegate->setWindow(window.get());
        delegate->awake();
        if (!awoken) {
            window->awake();
            awoken = true;
        }
        delegate->applicationDidFinishLaunching();
        show();
        return *delegate;
    }

    Tessary::WindowModels &models() { return window->windowModels(); }
    Tessary::NavigationModel &navigation() { return *models().navigationModel; }

    std::unique_ptr<Platform::UserDefaults> defaults;
    std::unique_ptr<Tessary::WindowController> window;
    // Declared after the window: it points at it and goes first.
    std::unique_ptr<Tessary::AppDelegate> delegate;
    bool awoken = false;
};

} // namespace AppTestSupport
