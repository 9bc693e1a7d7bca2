// The entries of the export part (see ExportPart.h), built into the part alone.
#include "tessary/ExportCommand.h"
#include "tessary/ExportPart.h"

#include "tessary/CommandSupport.h"

#include <QtGlobal>

extern "C" __attribute__((visibility("default"))) const char *tessaryExportPartBuild()
{
    return tessary::ExportPart::build();
}

extern "C" __attribute__((visibility("default"))) int tessaryExportPartRun(const std::vector<std::string> *arguments)
{
    using namespace tessary;
    // The tool keeps no log: its standard error holds only its own lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    keptValues().clear();
    if (!arguments->empty() && (*arguments)[0] == "export")
        return runCommand(ExportCommand::run, *arguments);
    // "help export" and its spellings.
    ExportCommand::printHelp(stdout);
    return exitSuccess;
}
