/*
 * Converts between a RenderingMode and its stored name; the reverse lookup runs through rawValue,
 * so each name is spelled in one place.
 */
#include "TessaryShared/renderinginfo/RenderingMode.h"

namespace TessaryShared {

std::string_view rawValue(RenderingMode mode)
{
    switch (mode) {
    case RenderingMode::monochrome: return "monochrome";
    case RenderingMode::hierarchical: return "hierarchical";
    case RenderingMode::multicolor: return "multicolor";
    case RenderingMode::palette: return "palette";
    }
    return {};
}

std::optional<RenderingMode> renderingModeFromRawValue(std::string_view text)
{
    // A mode added to the enum must join this list too, or its name reads back as none.
    for (RenderingMode mode : {RenderingMode::monochrome, RenderingMode::hierarchical, RenderingMode::multicolor,
                               RenderingMode::palette}) {
        if (rawValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

} // namespace TessaryShared
