/*
 * Runs the program from the claim on being the single instance to the exit status. A second start
 * passes its arguments on and ends; the first builds models, delegate and window, then enters the
 * main loop. Termination signals are turned into an ordinary end of that loop through a pipe, so
 * the final writes happen on this path too. After the loop, whatever is still unsaved is logged
 * and decides the status.
 */
#include "Tessary/shell/Application.h"

#include "Tessary/fonts/FontChangeNotifier.h"
#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/fonts/FontUpdateSheet.h"
#include "Tessary/library/UnsavedChanges.h"
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/shell/ApplicationStyle.h"
#include "Tessary/shell/SingleInstance.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

// Made on the first call and shared by all later callers, which therefore see the same settings.
Platform::UserDefaults &standardUserDefaults()
{
    static Platform::UserDefaults defaults;
    return defaults;
}

QString programVersion()
{
    return QStringLiteral(TESSARY_VERSION);
}

fs::path applicationResourcesFolder()
{
    // The folder lies beside the one holding the executable: for "/opt/app/bin" it is
    // "/opt/app/Resources". Qt needs the application object to exist before it can answer.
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
    // Opened by the first message of any category. The size is checked only then, so the file may
    // pass the limit during a run and is emptied at a later start.
    static std::ofstream file = [] {
        constexpr std::uintmax_t limit = 1024 * 1024;
        const fs::path path = FontUpdateSheet::applicationLogFile();
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        // For a missing file the size call returns the largest value and sets the error. The error
        // is therefore tested after the call, and the file is opened for appending.
        const bool large = fs::file_size(path, error) > limit && !error;
        return std::ofstream(path, large ? std::ios::trunc : std::ios::app);
    }();
    // The category may be null, from which a string view must not be built.
    const char *category = context.category ? context.category : "";
    if (std::string_view(category).starts_with(applicationIdentifier)) {
        const std::lock_guard guard(lock);
        file << QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() << ' ' << category << ": "
             << message.toStdString() << '\n';
        // Flushed line by line, so that the last messages survive a crash.
        file.flush();
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Written by the signal handler, read on the main loop.
int terminationPipe[2] = {-1, -1};

// A signal may interrupt any code, so the handler only calls write(), which is allowed there. The
// pipe does not block, so a full one cannot stall it.
void noteTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals(QCoreApplication &application)
{
    // If the pipe cannot be made, no handlers are installed and the signals keep their previous
    // effect.
    if (terminationPipe[0] < 0 && ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char byte = 0;
        // Empties the pipe, so several signals cause one quit; the loop ends because reading an
        // empty non-blocking pipe fails instead of waiting.
        while (::read(terminationPipe[0], &byte, 1) > 0) {
        }
        generalLog().notice("Quitting on a termination signal");
        // Ends the main loop without the question the Quit command asks; aboutToQuit still fires
        // and the writes are finished.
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
    // Before anything else: a second start hands its files to the running
    // window and ends, however close together the two starts are.
    Platform::UserDefaults &defaults = standardUserDefaults();
    const fs::path settings = defaults.filePath().parent_path();
    const std::unique_ptr<SingleInstance> instance =
        SingleInstance::claim(SingleInstance::serverName(settings), SingleInstance::lockFile(settings), arguments);
    if (!instance)
        return 0;

    // fontconfig loads on a thread of its own while the window's models are
    // made, for the font watch and the window's first text.
    FontChangeNotifier::loadFontconfigAhead();
    previousHandler = qInstallMessageHandler(keepInLogFile);
    // Taken before the style is replaced, because the delegate needs the platform's own colours to
    // resolve the system appearance.
    const QPalette platformPalette = QApplication::palette();
    QApplication::setStyle(new ApplicationStyle);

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
    // Must be in place before the launch below, which queues the check that uses the shared fixer.
    FontInstallationFixer::setShared(std::make_unique<FontInstallationFixer>(
        applicationResourcesFolder() / "Fonts", FontInstallationFixer::userFontsFolder()));
    FontChangeNotifier fontChanges;
    WindowController window(std::move(models), defaults);
    delegate.setWindow(&window);
    std::vector<fs::path> files;
    for (const QString &argument : arguments)
        files.emplace_back(argument.toStdString());
    if (!delegate.launch(files))
        generalLog().notice("None of the %zu file(s) named on the command line is an SVG template", files.size());

    // Serves later starts: the window comes to the front even when no files were handed over.
    instance->setOpenFiles([&window, &delegate](const std::vector<fs::path> &files) {
        window.raise();
        window.activateWindow();
        if (!files.empty())
            delegate.openFiles(files);
    });

    // The signal fires before exec() returns, so the check for unsaved changes below already sees
    // the outcome of the last writes.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    quitOnTerminationSignals(application);
    application.setQuitOnLastWindowClosed(true);
    const int status = application.exec();
    // What the disk refused to the end is not quietly lost: it is logged by
    // name, and the process ends with a failure.
    const UnsavedLibraryChanges unsaved =
        unsavedLibraryChanges(*window.windowModels().customSymbolManager, *window.windowModels().userSymbolCollectionsManager);
    if (unsaved.empty())
        return status;
    for (const std::string &name : unsaved.symbols)
        generalLog().fault("Not saved at quit: the custom symbol “%s”", name.c_str());
    for (const std::string &name : unsaved.collections)
        generalLog().fault("Not saved at quit: the collection “%s”", name.c_str());
    if (unsaved.topLevelList)
        generalLog().fault("Not saved at quit: the list of collections");
    return 1;
}

} // namespace Tessary
