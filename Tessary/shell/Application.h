// Start-up of the desktop application: the style and appearance, the one
// window with its model graph and menus, the launch steps, SVG files named
// on the command line (as a desktop file's %F hands them over), and the
// flush of pending writes before the process ends.
#pragma once

#include "platform/app/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <filesystem>

class QApplication;
class QCoreApplication;

namespace Tessary {

// The application's user defaults in the standard location, made on first
// use and shared by the window's models.
Platform::UserDefaults &standardUserDefaults();

// The program's version ("1.0"), the one the command-line tool gives too.
QString programVersion();

// The application's resources: "Resources" beside the folder of the
// executable ("Contents/Executables/Tessary" → "Contents/Resources").
std::filesystem::path applicationResourcesFolder();

// SIGTERM, SIGINT and SIGHUP end the main loop the way quitting does, so the
// pending writes are flushed before the process ends.
void quitOnTerminationSignals(QCoreApplication &application);

// Runs the application until it quits; the exit status. A start while
// another runs hands its files to it and ends with 0. A window that cannot
// be built is reported in an alert, and the status is then 1; so it is when
// changes to the library were still not saved at the end.
// arguments: the command line after the program's name; only paths of
// existing SVG files are taken, everything else is refused.
int runApplication(QApplication &application, const QStringList &arguments);

} // namespace Tessary
