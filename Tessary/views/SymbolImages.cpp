#include "Tessary/views/SymbolImages.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include <algorithm>
#include <iterator>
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

// The modes a symbol icon holds images of, with their colours; the active
// mode is answered from the normal images, as by an icon holding them all.
constexpr QIcon::Mode iconModes[] = {QIcon::Normal, QIcon::Selected, QIcon::Disabled};

const QColor &colourOf(const IconColours &colours, QIcon::Mode mode)
{
    return mode == QIcon::Selected ? colours.selected : mode == QIcon::Disabled ? colours.disabled : colours.normal;
}

// Adds the images of one mode at every size and pixel ratio a symbol icon
// holds, each made by `image(size, ratio)`.
template <typename MakeImage>
void addImages(QIcon &icon, QIcon::Mode mode, MakeImage image)
{
    for (const int side : {16, 24, 32})
        for (const double ratio : {1.0, 2.0})
            icon.addPixmap(image(QSize(side, side), ratio), mode);
}

// The sizes of a symbol icon's images without their drawing: what layout
// asks of an icon, answered the same way.
const QIcon &iconLayout()
{
    static const QIcon layout = [] {
        QIcon icon;
        for (const QIcon::Mode mode : iconModes)
            addImages(icon, mode, [](QSize size, double ratio) {
                QPixmap blank((QSizeF(size) * ratio).toSize());
                blank.fill(Qt::transparent);
                blank.setDevicePixelRatio(ratio);
                return blank;
            });
        return icon;
    }();
    return layout;
}

// Draws a symbol icon's images only when they are first painted, a mode at a
// time: windows make many icons (menus, hidden panels) that are not shown at
// start, and most icons only ever show their normal images.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString path, IconColours colours)
        : path_(std::move(path)), colours_(std::move(colours)), drawing_(std::make_shared<Drawing>())
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn(mode).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn(mode).pixmap(size, 1.0, mode, state);
    }
    // Asked in device pixels: the drawn icon is asked in points at the same scale.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn(mode).pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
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
    struct Drawing {
        // Read once, at the first drawing.
        std::unique_ptr<QSvgRenderer> renderer;
        std::optional<QIcon> byMode[std::size(iconModes)];
    };

    const QIcon &drawn(QIcon::Mode asked) const
    {
        const QIcon::Mode mode = asked == QIcon::Active ? QIcon::Normal : asked;
        std::optional<QIcon> &icon =
            drawing_->byMode[static_cast<std::size_t>(std::find(std::begin(iconModes), std::end(iconModes), mode) -
                                                      std::begin(iconModes))];
        if (!icon) {
            if (!drawing_->renderer)
                drawing_->renderer = std::make_unique<QSvgRenderer>(path_);
            icon.emplace();
            addImages(*icon, mode, [&](QSize size, double ratio) {
                return drawImage(*drawing_->renderer, size, colourOf(colours_, mode), ratio);
            });
        }
        return *icon;
    }

    QString path_;
    IconColours colours_;
    // Shared with clones: the images are drawn once.
    std::shared_ptr<Drawing> drawing_;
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
