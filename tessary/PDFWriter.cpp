// PDF pages written in the running process by the window toolkit's PDF
// writer. The export part does not link this: its vector part does, and the
// part reaches it through there (see VectorPart.h).
#include "tessary/ImageExport.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace tessary {

namespace {

// Where the toolkit looks for its plugins, as it was before any were turned off.
const QStringList &toolkitLibraryPaths()
{
    static const QStringList paths = QCoreApplication::libraryPaths();
    return paths;
}

// The PDF writer asks the platform for its fonts and page metrics, which
// needs the toolkit's application object. The tool never shows a window, so
// without a choice of its own it needs no display either. No image-format
// plugin is looked for afterwards: loading them all would take longer than
// writing the page.
void ensureGuiApplication()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tessary";
    static char *argv[] = {name, nullptr};
    QCoreApplication::setLibraryPaths(toolkitLibraryPaths());
    static QGuiApplication application(argc, argv);
    QCoreApplication::setLibraryPaths({});
}

} // namespace

std::optional<QByteArray> writePDF(const TessaryShared::SymbolImages::PDFPage &page)
{
    ensureGuiApplication();
    return TessaryShared::SymbolImages::pdfData(page);
}

} // namespace tessary
