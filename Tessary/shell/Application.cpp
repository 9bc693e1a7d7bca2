#include "Tessary/shell/Application.h"

#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/SingleInstance.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QApplication>
#include <QMessageBox>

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

int runApplication(QApplication &application, const QStringList &arguments)
{
    const QPalette platformPalette = QApplication::palette();
    QApplication::setStyle(QStringLiteral("Fusion"));
    Platform::UserDefaults &defaults = standardUserDefaults();
    // A second start hands its files to the running window and ends.
    const QString instanceName = SingleInstance::serverName(defaults.filePath().parent_path());
    if (SingleInstance::handOver(instanceName, arguments))
        return 0;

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

    SingleInstance instance(instanceName, [&window, &delegate](const std::vector<fs::path> &files) {
        window.raise();
        window.activateWindow();
        if (!files.empty())
            delegate.openFiles(files);
    });

    std::vector<fs::path> files;
    for (const QString &argument : arguments)
        files.emplace_back(argument.toStdString());
    if (!files.empty() && !delegate.openFiles(files))
        generalLog().notice("None of the %zu file(s) named on the command line is an SVG template", files.size());

    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    application.setQuitOnLastWindowClosed(true);
    return application.exec();
}

} // namespace Tessary
