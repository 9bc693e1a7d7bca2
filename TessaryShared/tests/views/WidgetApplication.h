// Widgets want a widget application. Made before any test of the program runs
// (offscreen), so that the other tests' GUI helpers find it and reuse it.
#pragma once

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace WidgetTesting {

class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "widget-tests";
        static char *argv[] = {name, nullptr};
        static QApplication *application = new QApplication(argc, argv);
        (void)application;
    }
};

// Registers the environment once per program; use at namespace scope:
//   [[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();
inline bool installWidgetApplication()
{
    static const bool installed = (::testing::AddGlobalTestEnvironment(new WidgetApplication), true);
    return installed;
}

// One turn of the main loop as far as posted work goes: what was posted so far
// runs (widgets re-read their models on this turn).
inline void runMainLoopTurn()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace WidgetTesting
