// The application's own symbol images (toolbar buttons, indicators, the empty
// state), drawn from SVG files in its resources and tinted to a colour. A
// name the application has no image for gives the placeholder image, never
// an empty one.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace Tessary {

// The image the application shows for a name it has no image for.
inline constexpr std::string_view placeholderSymbolImageName = "questionmark.square.dashed";

// Whether the resources hold an image of that name.
bool hasSymbolImage(std::string_view name);

// The image at the size (points) and pixel ratio, drawn in the colour.
QPixmap symbolImage(std::string_view name, QSize size, const QColor &color, double pixelRatio = 1);

// Whether the palette is a dark one (its window colour is dark).
bool isDarkPalette(const QPalette &palette);

// An icon of the image that follows the palette: the text colour normally,
// the highlighted-text colour when selected, dimmed when disabled.
QIcon symbolIcon(std::string_view name, const QPalette &palette);

} // namespace Tessary
