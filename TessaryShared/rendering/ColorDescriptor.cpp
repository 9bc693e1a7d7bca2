/*
 * Derives changed copies of a colour descriptor and turns a descriptor into the colour to draw.
 * The copying methods leave the original untouched, so they can be chained; the name is looked up
 * and the opacity applied only in gkColor.
 */
#include "TessaryShared/rendering/ColorDescriptor.h"

#include "TessaryShared/rendering/ColorNameMapper.h"

namespace TessaryShared {

ColorDescriptor ColorDescriptor::withHierarchyLevel(std::optional<HierarchyLevel> level) const
{
    ColorDescriptor copy = *this;
    copy.hierarchyLevel = level;
    return copy;
}

ColorDescriptor ColorDescriptor::withOpacity(Percentage newOpacity) const
{
    ColorDescriptor copy = *this;
    copy.opacity = newOpacity;
    return copy;
}

ColorDescriptor ColorDescriptor::withSystemAppearanceMode(std::optional<SystemAppearance::Mode> mode) const
{
    ColorDescriptor copy = *this;
    copy.systemAppearanceMode = mode;
    return copy;
}

ColorDescriptor ColorDescriptor::layeringOpacity(Percentage other) const
{
    ColorDescriptor copy = *this;
    // Multiplies where withOpacity replaces: 0.5 layered with 0.5 gives 0.25.
    copy.opacity = Percentage(other.floatValue * opacity.floatValue);
    return copy;
}

GkColor ColorDescriptor::gkColor(SystemAppearance::Mode defaultMode) const
{
    GkColor color;
    if (const GkColor *ready = gkColorSource()) {
        color = *ready;
    } else {
        const ColorName &name = std::get<ColorName>(source);
        SystemAppearance::Mode mode = systemAppearanceMode.value_or(defaultMode);
        bool dark = mode == SystemAppearance::Mode::dark;
        const ColorName &background = dark ? ColorName::darkSymbolBackground : ColorName::lightSymbolBackground;
        const ColorNameMapper &mapper = ColorNameMapper::shared();
        std::optional<PlatformColor> platform;
        if (hierarchyLevel)
            platform = mapper.platformColor(name, *hierarchyLevel, background);
        // Reached without a hierarchy level, or when the lookup with one found nothing; this try
        // ignores the level.
        if (!platform)
            platform = mapper.platformColor(name, background);
        if (!platform)
            platform = dark ? PlatformColor::white() : PlatformColor::black();
        // A dynamic colour is drawn in the appearance of the descriptor's mode.
        color = platform->resolved(SystemAppearance(mode, false, false));
    }
    // Scales the alpha the colour already has: alpha 0.5 at opacity 0.5 draws at 0.25. Ready
    // colours get this too, though they skip the mode and the hierarchy level.
    return color.withAlpha(color.alpha * opacity.gkFloatValue());
}

} // namespace TessaryShared
