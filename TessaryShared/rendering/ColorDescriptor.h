// The colour a renderer gives a layer: a colour name or a ready graphics
// colour, with an opacity, an optional hierarchy level and an optional
// appearance mode. It becomes a graphics colour only when drawn.
#pragma once

#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "TessaryShared/renderinginfo/Percentage.h"

#include <optional>
#include <variant>

namespace TessaryShared {

struct ColorDescriptor {
    // colorName or gkColor.
    using Source = std::variant<ColorName, GkColor>;

    Source source;
    Percentage opacity = Percentage::oneHundred;
    std::optional<HierarchyLevel> hierarchyLevel;
    std::optional<SystemAppearance::Mode> systemAppearanceMode;

    ColorDescriptor() : source(ColorName::tintColor) {}
    explicit ColorDescriptor(ColorName colorName) : source(std::move(colorName)) {}
    explicit ColorDescriptor(GkColor gkColor) : source(gkColor) {}

    const ColorName *colorName() const { return std::get_if<ColorName>(&source); }
    const GkColor *gkColorSource() const { return std::get_if<GkColor>(&source); }

    ColorDescriptor withHierarchyLevel(std::optional<HierarchyLevel> level) const;
    ColorDescriptor withOpacity(Percentage newOpacity) const;
    ColorDescriptor withSystemAppearanceMode(std::optional<SystemAppearance::Mode> mode) const;
    // Opacity is the product of the two fractions (single precision).
    ColorDescriptor layeringOpacity(Percentage other) const;

    // Resolved through the shared mapper against the light or dark symbol
    // background of the descriptor's mode (or `defaultMode`); a name that
    // resolves to nothing draws white on dark and black on light. The alpha
    // is multiplied by the opacity.
    GkColor gkColor(SystemAppearance::Mode defaultMode) const;

    friend bool operator==(const ColorDescriptor &, const ColorDescriptor &) = default;
};

} // namespace TessaryShared
