// The desktop application's entry: the platform's main loop runs the one
// window until it is closed.
#include "Tessary/shell/Application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QApplication::setApplicationVersion(Tessary::programVersion());
    QApplication::setDesktopFileName(QStringLiteral("com.orthane.Tessary"));
    return Tessary::runApplication(application, application.arguments().mid(1));
}
