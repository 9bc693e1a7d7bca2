// Every subpath of a symbol's outline, as the layer list resets its layers
// and a drawn symbol gets its first layer.
#pragma once

#include "TessaryShared/renderable/RenderableSymbol.h"

namespace TessaryShared {

// The indices of every subpath of the outline at the default metrics
// (regular, 100 points, medium); empty without an outline.
SubpathIndexSet allSubpathIndices(const RenderableSymbol &symbol);

} // namespace TessaryShared
