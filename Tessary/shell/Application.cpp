#include "Tessary/shell/Application.h"

#include "Tessary/fonts/FontChangeNotifier.h"
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/FontUpdateSheet.h"
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>

#include <cstdio>
#include <fstream>
#include <mutex>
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

// The application's own messages also go to its log file, which a failed font
// update offers to attach to a problem report. The file starts afresh once it
// has grown past a limit.
QtMessageHandler previousHandler = nullptr;

void keepInLogFile(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static std::mutex lock;
    static std::ofstream file = [] {
        constexpr std::uintmax_t limit = 1024 * 1024;
        const fs::path path = FontUpdateSheet::applicationLogFile();
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        const bool large = fs::file_size(path, error) > limit && !error;
        return std::ofstream(path, large ? std::ios::trunc : std::ios::app);
    }();
    const char *category = context.category ? context.category : "";
    if (std::string_view(category).starts_with(applicationIdentifier)) {
        const std::lock_guard guard(lock);
        file << QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() << ' ' << category << ": "
             << message.toStdString() << '\n';
        file.flush();
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int runApplication(QApplication &application, const QStringList &arguments)
{
    previousHandler = qInstallMessageHandler(keepInLogFile);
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
    FontInstallationFixer::setShared(std::make_unique<FontInstallationFixer>(
        applicationResourcesFolder() / "Fonts", FontInstallationFixer::userFontsFolder()));
    FontChangeNotifier fontChanges;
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
    application.setQuitOnLastWindowClosed(true);
    return application.exec();
}

} // namespace Tessary
