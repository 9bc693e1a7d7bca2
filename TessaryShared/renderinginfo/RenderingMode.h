// The rendering modes a symbol can be drawn in, by their stored names.
#pragma once

#include <optional>
#include <string_view>

namespace TessaryShared {

enum class RenderingMode { monochrome, hierarchical, multicolor, palette };
std::string_view rawValue(RenderingMode mode);
std::optional<RenderingMode> renderingModeFromRawValue(std::string_view text);

} // namespace TessaryShared
