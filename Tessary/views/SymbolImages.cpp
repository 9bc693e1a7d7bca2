#include "Tessary/views/SymbolImages.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <memory>
#include <optional>
#include <utility>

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

namespace {

QPixmap drawImage(QSvgRenderer &renderer, QSize size, const QColor &color, double pixelRatio)
{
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

QString existingImagePath(std::string_view name)
{
    return resourcePath(hasSymbolImage(name) ? name : placeholderSymbolImageName);
}

struct IconColours {
    QColor normal;
    QColor selected;
    QColor disabled;
};

// An icon of every size, pixel ratio and mode a symbol icon holds, each
// image made by `image(size, colour, ratio)`.
template <typename MakeImage>
QIcon iconOfImages(const IconColours &colours, MakeImage image)
{
    QIcon icon;
    for (const int side : {16, 24, 32}) {
        const QSize size(side, side);
        for (const double ratio : {1.0, 2.0}) {
            icon.addPixmap(image(size, colours.normal, ratio), QIcon::Normal);
            icon.addPixmap(image(size, colours.selected, ratio), QIcon::Selected);
            icon.addPixmap(image(size, colours.disabled, ratio), QIcon::Disabled);
        }
    }
    return icon;
}

// The sizes of a symbol icon's images without their drawing: what layout
// asks of an icon, answered the same way.
const QIcon &iconLayout()
{
    static const QIcon layout = iconOfImages({}, [](QSize size, const QColor &, double ratio) {
        QPixmap blank((QSizeF(size) * ratio).toSize());
        blank.fill(Qt::transparent);
        blank.setDevicePixelRatio(ratio);
        return blank;
    });
    return layout;
}

// Draws a symbol icon's images only when it is first painted: windows make
// many icons (menus, hidden panels) that are not shown at start.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString path, IconColours colours)
        : path_(std::move(path)), colours_(std::move(colours)), drawn_(std::make_shared<std::optional<QIcon>>())
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, 1.0, mode, state);
    }
    // Asked in device pixels: the drawn icon is asked in points at the same scale.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return iconLayout().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return iconLayout().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new SymbolIconEngine(*this); }
    QString key() const override { return QStringLiteral("TessarySymbolIcon"); }
    bool isNull() override { return false; }

private:
    const QIcon &drawn() const
    {
        if (!*drawn_) {
            // One reading of the drawing for all the images.
            QSvgRenderer renderer(path_);
            *drawn_ = iconOfImages(colours_, [&](QSize size, const QColor &color, double ratio) {
                return drawImage(renderer, size, color, ratio);
            });
        }
        return **drawn_;
    }

    QString path_;
    IconColours colours_;
    // Shared with clones: the images are drawn once.
    std::shared_ptr<std::optional<QIcon>> drawn_;
};

} // namespace

QPixmap symbolImage(std::string_view name, QSize size, const QColor &color, double pixelRatio)
{
    QSvgRenderer renderer(existingImagePath(name));
    return drawImage(renderer, size, color, pixelRatio);
}

QIcon symbolIcon(std::string_view name, const QPalette &palette)
{
    return QIcon(new SymbolIconEngine(existingImagePath(name),
                                      {palette.color(QPalette::Active, QPalette::ButtonText),
                                       palette.color(QPalette::Active, QPalette::HighlightedText),
                                       palette.color(QPalette::Disabled, QPalette::ButtonText)}));
}

bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace Tessary
