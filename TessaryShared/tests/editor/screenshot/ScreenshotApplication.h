// The application of the editor's screenshot programs, made on first use
// (under xvfb-run, on the platform the test names).
#pragma once

#include <QApplication>

namespace TessaryShared::EditorScreenshots {

inline QApplication &application()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "shared-screenshot-tests";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return *qApp;
}

} // namespace TessaryShared::EditorScreenshots
