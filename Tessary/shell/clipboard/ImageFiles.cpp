#include "Tessary/shell/clipboard/ImageFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// Leaves room for " 99999@10x.png" within the usual limit of 255 bytes.
constexpr std::size_t maximumNameBytes = 200;

std::string_view ending(std::string_view name)
{
    for (std::string_view known : {".svg", ".png"}) {
        if (name.size() < known.size() || name.substr(name.size() - known.size()) != known)
            continue;
        std::string_view stem = name.substr(0, name.size() - known.size());
        // "@<k>x" before ".png" belongs to the ending.
        if (known == ".png" && !stem.empty() && stem.back() == 'x') {
            const std::size_t at = stem.rfind('@');
            if (at != std::string_view::npos && at + 2 < stem.size()
                && std::all_of(stem.begin() + at + 1, stem.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
                return name.substr(at);
        }
        return name.substr(stem.size());
    }
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

} // namespace

std::string sanitizedFileName(std::string_view name)
{
    QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QChar &c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    for (qsizetype i = 0; i < text.size() && text[i] == QLatin1Char('.'); ++i)
        text[i] = QLatin1Char('_');
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > qsizetype(maximumNameBytes)) {
        qsizetype cut = maximumNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    return bytes.isEmpty() ? std::string("symbol") : bytes.toStdString();
}

std::string imageFileName(std::string_view symbolName, bool svg, int pixelScale)
{
    const std::string name = sanitizedFileName(symbolName);
    if (svg)
        return name + ".svg";
    if (pixelScale == 1)
        return name + ".png";
    return name + "@" + std::to_string(pixelScale) + "x.png";
}

std::string distinctFileName(const std::string &name, const std::vector<std::string> &taken)
{
    auto isTaken = [&](const std::string &candidate) {
        return std::find(taken.begin(), taken.end(), candidate) != taken.end();
    };
    if (!isTaken(name))
        return name;
    const std::string_view end = ending(name);
    const std::string stem = name.substr(0, name.size() - end.size());
    for (std::size_t number = 2;; ++number) {
        std::string candidate = stem + " " + std::to_string(number) + std::string(end);
        if (!isTaken(candidate))
            return candidate;
    }
}

std::optional<WrittenImageFiles> writeImageFiles(const fs::path &parent, const std::vector<ImageFile> &files,
                                                 std::string &error)
{
    QTemporaryDir folder(QString::fromStdString((parent / "Tessary-images-XXXXXX").string()));
    if (!folder.isValid()) {
        error = folder.errorString().toStdString();
        return std::nullopt;
    }
    WrittenImageFiles written;
    written.folder = folder.path().toStdString();
    for (const ImageFile &file : files) {
        // Preferred names come sanitised; a name that is not one plain entry is made one.
        std::string name = file.preferredName;
        if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos
            || name.front() == '.')
            name = sanitizedFileName(name);
        name = distinctFileName(name, written.names);
        QFile out(QDir(folder.path()).filePath(QString::fromStdString(name)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(file.data) != file.data.size()
            || !out.flush()) {
            error = out.errorString().toStdString();
            return std::nullopt; // the folder is removed with `folder`
        }
        written.names.push_back(std::move(name));
    }
    folder.setAutoRemove(false);
    return written;
}

} // namespace Tessary
