// What the system colours read of the window toolkit's application palette,
// apart from the rest so that code drawing without the toolkit's GUI
// library does not link it. A process without a GUI application gets the
// answers of a process without a window system.
#include "TessaryShared/rendering/SystemColors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

namespace TessaryShared {

namespace {

const QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

} // namespace

SystemAppearance SystemAppearance::current()
{
    if (!guiApplication())
        return withoutWindowSystem();
    return SystemAppearance(PaletteAppearance::colorScheme(QGuiApplication::palette()), false, false);
}

SystemAppearance::Mode PaletteAppearance::colorScheme(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? SystemAppearance::Mode::dark
                                                               : SystemAppearance::Mode::light;
}

QColor PaletteAppearance::accentColor(const QPalette &palette)
{
    return palette.color(QPalette::Highlight);
}

PlatformColor PlatformColor::accentColor()
{
    if (!guiApplication())
        return PlatformColor(accentWithoutWindowSystem());
    return PlatformColor(GkColor::fromQColor(PaletteAppearance::accentColor(QGuiApplication::palette())));
}

PlatformColor PlatformColor::textBackgroundColor()
{
    if (!guiApplication())
        return white();
    return PlatformColor(GkColor::fromQColor(QGuiApplication::palette().color(QPalette::Base)));
}

std::optional<QImage> FrameworkResources::image(std::string_view name)
{
    auto bytes = FrameworkResources::data(std::string(name) + ".png");
    if (!bytes)
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(*bytes, "PNG"))
        return std::nullopt;
    return image;
}

} // namespace TessaryShared
