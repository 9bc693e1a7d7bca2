// The colour swatch of the colour-name pickers: a 24 × 12 rounded rectangle
// with a hairline border.
#pragma once

#include "TessaryShared/rendering/SystemColors.h"

#include <optional>

class QPainter;

namespace TessaryShared {

inline constexpr double swatchWidth = 24;
inline constexpr double swatchHeight = 12;

// The framework's "Swatch Border", looked up once; nullopt when missing.
const std::optional<PlatformColor> &swatchBorderColor();

// Fills the swatch at (0, 0) of the painter's coordinates and strokes its
// border inside the 24 × 12 area; dynamic colours are resolved for
// `appearance` (the current one when absent). Draws nothing when either colour
// is missing. Always true (the answer an image drawing callback passes on).
bool drawColorSwatch(QPainter &painter, const std::optional<PlatformColor> &fill,
                     const std::optional<PlatformColor> &border,
                     const std::optional<SystemAppearance> &appearance = std::nullopt);

} // namespace TessaryShared
