#include "tessary/CommandLine.h"

#include <QtGlobal>

int main(int argc, char **argv)
{
    // The tool keeps no log: its standard error holds only its own lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    std::vector<std::string> arguments(argv + 1, argv + argc);
    tessary::exitProcess(tessary::runCommandLine(arguments));
}
