// What the window benchmarks share: a temporary home for the run, the
// application styled as the program styles it, the resources folder (the
// build tree's sample bundle unless the first argument names one) and the
// main window built, awake and shown the way the program builds it.
#pragma once

#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/WindowController.h"
#include "Tessary/window/WindowModels.h"
#include "TessaryShared/catalogue/LibraryPackage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace BenchWindow {

// Points the user's folders at the temporary home; call before the
// application object is made.
inline void useHome(const QTemporaryDir &home)
{
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
}

inline void styleApplication()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(Tessary::AppDelegate::lightPalette());
}

inline std::filesystem::path resources(int argc, char **argv)
{
    return argc > 1 ? std::filesystem::path(argv[1])
                    : std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                          "../Tessary.app/Contents/Resources";
}

inline std::unique_ptr<Tessary::WindowController> openWindow(const std::filesystem::path &resources,
                                                             Platform::UserDefaults &defaults)
{
    Tessary::WindowModels::Makers makers = Tessary::WindowModels::defaultMakers();
    makers.libraryURL = [] { return Tessary::WindowModels::makeLibraryPackage(TessaryShared::libraryPackagePath()); };
    auto window = std::make_unique<Tessary::WindowController>(
        std::make_unique<Tessary::WindowModels>(resources, defaults, makers), defaults);
    window->awake();
    window->show();
    return window;
}

// Lets the main loop run what was posted to it, a few rounds.
inline void settle()
{
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window over the resources, offscreen unless QT_QPA_PLATFORM says
// otherwise, with its library "Library" in a temporary home: awake, shown
// and settled.
struct HomeWindow {
    HomeWindow(const std::filesystem::path &resources, const std::string &program)
    {
        useHome(home);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        program.copy(name, sizeof name - 1);
        application = std::make_unique<QApplication>(argc, argv);
        Tessary::WindowModels::Makers makers = Tessary::WindowModels::defaultMakers();
        makers.libraryURL = [this] {
            return Tessary::WindowModels::makeLibraryPackage(home.path().toStdString() + "/Library");
        };
        controller = std::make_unique<Tessary::WindowController>(
            std::make_unique<Tessary::WindowModels>(resources, defaults, makers), defaults);
        controller->awake();
        controller->show();
        settle();
    }

    QTemporaryDir home;
    int argc = 1;
    char name[32] = {};
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    Platform::UserDefaults defaults;
    std::unique_ptr<Tessary::WindowController> controller;
};

// The longest the main loop goes without a turn while it is watched.
class TurnWatch {
public:
    TurnWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, double(since_.nsecsElapsed()) / 1e6);
            since_.restart();
        });
        since_.start();
        timer_.start();
    }
    double longest() const { return std::max(longest_, double(since_.nsecsElapsed()) / 1e6); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};


// The window opened as openWindow() opens it, at the size of the outside
// measurements' window (1600 by 1000) unless the program's third and fourth
// arguments give a width and a height, with its first turns run.
inline std::unique_ptr<Tessary::WindowController> openSizedWindow(int argc, char **argv,
                                                                  Platform::UserDefaults &defaults)
{
    std::unique_ptr<Tessary::WindowController> window = openWindow(resources(argc, argv), defaults);
    window->resize(argc > 4 ? std::atoi(argv[3]) : 1600, argc > 4 ? std::atoi(argv[4]) : 1000);
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    return window;
}

// The value below which the fraction of the values lies (0.5: the median,
// 1: the largest); 0 for none.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace BenchWindow
