#include "Tessary/library/TemplateFiles.h"

#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/renderable/SubpathIndices.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <QFile>

#include <string_view>
#include <system_error>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

constexpr qsizetype sniffLength = 64 * 1024;

std::string fileName(const fs::path &file) { return file.filename().string(); }

[[noreturn]] void refuse(const char *format, const fs::path &file)
{
    throw TemplateFileError(formatted(localized(format, "import error"), {fileName(file)}));
}

// Skips white space, comments, processing instructions and a document type
// declaration; the position of the first element's "<", or -1.
qsizetype firstElement(const QByteArray &data, qsizetype at)
{
    while (at < data.size()) {
        const char c = data[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        if (c != '<')
            return -1;
        const QByteArrayView rest = QByteArrayView(data).sliced(at);
        qsizetype next = -1;
        if (rest.startsWith("<?")) {
            if (const qsizetype end = data.indexOf("?>", at + 2); end >= 0)
                next = end + 2;
        } else if (rest.startsWith("<!--")) {
            if (const qsizetype end = data.indexOf("-->", at + 4); end >= 0)
                next = end + 3;
        } else if (rest.startsWith("<!")) {
            // A document type declaration may hold an internal subset in
            // brackets; it is skipped whole, never read.
            qsizetype end = data.indexOf('>', at);
            const qsizetype subset = data.indexOf('[', at);
            if (subset >= 0 && (end < 0 || subset < end)) {
                const qsizetype close = data.indexOf(']', subset);
                end = close < 0 ? -1 : data.indexOf('>', close);
            }
            if (end >= 0)
                next = end + 1;
        } else {
            return at;
        }
        if (next < 0)
            return -1;
        at = next;
    }
    return -1;
}

// A template may hold paths without a layer class among classed ones (a
// drawing program's Combine gives the combined path the attributes of one of
// its parts): their subpaths go into one new layer with the default info,
// last at the top level (in no motion group of the others), so that they are
// drawn as the layer list shows them.
// An annotation without any layer is left alone: it is drawn and shown with
// one default layer over every subpath.
UnifiedSymbolAnnotation withUnlayeredSubpathsInALayer(UnifiedSymbolAnnotation annotation,
                                                      const TessaryShared::SubpathIndexSet &all)
{
    auto &tree = annotation.layerTree;
    const auto layers = tree.layers(tree.rootID());
    if (layers.empty())
        return annotation;
    TessaryShared::SubpathIndexSet unlayered = all;
    for (const auto &[id, layer] : layers)
        for (const TessaryShared::SubpathIndex index : layer.subpathIndices)
            unlayered.erase(index);
    if (unlayered.empty())
        return annotation;
    const std::string id = TessaryShared::UnifiedLayerTree::newID();
    tree.setLayer(id, TessaryShared::Layer<TessaryShared::UnifiedLayerInfo>(
                          TessaryShared::UnifiedLayerInfo::defaultValue(), std::move(unlayered)));
    tree.tree.appendID(id, tree.rootID());
    return annotation;
}

} // namespace

bool looksLikeSVG(const QByteArray &data)
{
    const QByteArray head = data.left(sniffLength);
    if (head.contains('\0'))
        return false;
    const qsizetype start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype element = firstElement(head, start);
    if (element < 0)
        return false;
    // The element's name, possibly with a namespace prefix.
    qsizetype end = element + 1;
    while (end < head.size() && std::string_view(" \t\r\n/>").find(head[end]) == std::string_view::npos)
        ++end;
    const QByteArray name = head.mid(element + 1, end - element - 1);
    return name == "svg" || name.endsWith(":svg");
}

QByteArray readTemplateFile(const fs::path &file, std::uintmax_t limit)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::exists(status))
        refuse("The file “%@” could not be found.", file);
    if (!fs::is_regular_file(status))
        refuse("“%@” is not a file.", file);
    const std::uintmax_t size = fs::file_size(file, error);
    if (error)
        refuse("The file “%@” could not be read.", file);
    if (size > limit)
        refuse("The file “%@” is too large to be a symbol template.", file);

    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        refuse("The file “%@” could not be read.", file);
    // The file may have grown since it was measured.
    QByteArray data = in.read(static_cast<qint64>(limit) + 1);
    if (static_cast<std::uintmax_t>(data.size()) > limit)
        refuse("The file “%@” is too large to be a symbol template.", file);
    if (!looksLikeSVG(data))
        refuse("The file “%@” is not an SVG document.", file);
    return data;
}

TemplateFile readTemplate(const fs::path &file)
{
    TemplateFile read;
    read.svgData = readTemplateFile(file);
    const std::shared_ptr<TessaryShared::SVGSymbol> symbol =
        TessaryShared::SVGSymbol::fromSVGData(std::string_view(read.svgData.constData(), read.svgData.size()));
    read.annotation = withUnlayeredSubpathsInALayer(symbol->annotation(), TessaryShared::allSubpathIndices(*symbol));
    read.hasShapeGroups = TessaryShared::hasShapeGroup(read.annotation);
    read.parsed = symbol;
    return read;
}

} // namespace Tessary
