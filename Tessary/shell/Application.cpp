#include "Tessary/shell/Application.h"

#include "Tessary/shell/AppDelegate.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

Platform::UserDefaults &standardUserDefaults()
{
    static Platform::UserDefaults defaults;
    return defaults;
}

fs::path applicationResourcesFolder()
{
    const fs::path executables = QCoreApplication::applicationDirPath().toStdString();
    return executables.parent_path() / "Resources";
}

namespace {

// Written by the signal handler, read on the main loop.
int terminationPipe[2] = {-1, -1};

void noteTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals(QCoreApplication &application)
{
    if (terminationPipe[0] < 0 && ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        while (::read(terminationPipe[0], &byte, 1) > 0) {
        }
        generalLog().notice("Quitting on a termination signal");
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int runApplication(QApplication &application, const QStringList &arguments)
{
    const QPalette platformPalette = QApplication::palette();
    QApplication::setStyle(QStringLiteral("Fusion"));
    Platform::UserDefaults &defaults = standardUserDefaults();

    AppDelegate delegate(defaults, platformPalette);
    std::unique_ptr<WindowModels> models;
    try {
        models = std::make_unique<WindowModels>(applicationResourcesFolder(), defaults);
    } catch (const std::exception &error) {
        generalLog().fault("The window could not be built: %s", error.what());
        QMessageBox::critical(nullptr, QString::fromStdString(localized("Tessary cannot start", "alert title")),
                              QString::fromStdString(error.what()));
        return 1;
    }
    WindowController window(std::move(models), defaults);
    delegate.setWindow(&window);
    delegate.awake();
    window.awake();
    delegate.applicationWillFinishLaunching();
    window.show();
    delegate.applicationDidFinishLaunching();

    std::vector<fs::path> files;
    for (const QString &argument : arguments)
        files.emplace_back(argument.toStdString());
    if (!files.empty() && !delegate.openFiles(files))
        generalLog().notice("None of the %zu file(s) named on the command line is an SVG template", files.size());

    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    quitOnTerminationSignals(application);
    application.setQuitOnLastWindowClosed(true);
    return application.exec();
}

} // namespace Tessary
