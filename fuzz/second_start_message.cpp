// The message a second start sends to the running window: the files named
// on its command line, as a line of JSON on the instance's local socket,
// which any program of the same user can write. A line that reads names
// only absolute paths, and the files it names, handed over again, read back
// the same.
#include "Tessary/shell/HandOverMessage.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The instance reads at most one line of at most the largest message.
    const QByteArray line(reinterpret_cast<const char *>(data),
                          static_cast<qsizetype>(std::min<size_t>(size, Tessary::maximumHandOverMessageSize)));
    const auto files = Tessary::handedOverFiles(line);
    if (!files)
        return 0;
    QStringList paths;
    for (const std::filesystem::path &file : *files) {
        const QString path = QString::fromStdString(file.string());
        if (!file.is_absolute())
            std::abort();
        paths.append(path);
    }
    const QByteArray message = Tessary::handOverMessage(paths);
    if (message.size() > Tessary::maximumHandOverMessageSize || !message.endsWith('\n'))
        std::abort();
    const auto again = Tessary::handedOverFiles(message);
    if (!again)
        std::abort();
    // Handed over again, the paths come back as QFileInfo makes them
    // absolute (cleaned), or not at all when the message grew too long.
    if (message != "[]\n" && again->size() != files->size())
        std::abort();
    return 0;
}
