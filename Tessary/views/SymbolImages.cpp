#include "Tessary/views/SymbolImages.h"

#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

static void initSymbolImageResources()
{
    Q_INIT_RESOURCE(SymbolImages);
}

namespace Tessary {

namespace {

QString resourcePath(std::string_view name)
{
    static const bool loaded = (initSymbolImageResources(), true);
    (void)loaded;
    return QStringLiteral(":/Tessary/images/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral(".svg");
}

} // namespace

bool hasSymbolImage(std::string_view name)
{
    // Names are plain resource names: nothing that could walk elsewhere.
    if (name.empty() || name.find('/') != std::string_view::npos)
        return false;
    return QFile::exists(resourcePath(name));
}

QPixmap symbolImage(std::string_view name, QSize size, const QColor &color, double pixelRatio)
{
    if (!hasSymbolImage(name))
        name = placeholderSymbolImageName;
    QSvgRenderer renderer(resourcePath(name));
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    QPixmap pixmap(pixels.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
        // The images are drawn in black; the colour replaces it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
    }
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

QIcon symbolIcon(std::string_view name, const QPalette &palette)
{
    QIcon icon;
    for (const int side : {16, 24, 32}) {
        const QSize size(side, side);
        for (const double ratio : {1.0, 2.0}) {
            icon.addPixmap(symbolImage(name, size, palette.color(QPalette::Active, QPalette::ButtonText), ratio),
                           QIcon::Normal);
            icon.addPixmap(symbolImage(name, size, palette.color(QPalette::Active, QPalette::HighlightedText), ratio),
                           QIcon::Selected);
            icon.addPixmap(symbolImage(name, size, palette.color(QPalette::Disabled, QPalette::ButtonText), ratio),
                           QIcon::Disabled);
        }
    }
    return icon;
}

bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace Tessary
