// The widget application a widget benchmark needs, made once, offscreen unless
// the caller chose a platform.
#pragma once

#include <QApplication>

namespace BenchSupport {

inline QApplication &offscreenApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

} // namespace BenchSupport
