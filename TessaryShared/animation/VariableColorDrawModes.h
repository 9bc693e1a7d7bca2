// How a variable-colour step looks lit and unlit, for the plan of the effect
// and for its gapless wave alike.
#pragma once

#include "TessaryShared/rendering/SymbolRenderingInfo.h"

namespace TessaryShared {

// Unlit steps are hidden or dimmed.
enum class VariableColorInactiveEffect { hide, dim };

namespace VariableColorDrawModes {

using Operation = SymbolRenderingInfo::Operation;
using DrawMode = Operation::DrawMode;

// Lit: the operation's variable colour for true, else its own mode.
DrawMode activeDrawMode(const Operation &operation);
// Unlit: dimmed, the variable colour for false (else its own mode, so no
// change shows); hidden, its fill at opacity 0 or an erase of nothing.
DrawMode inactiveDrawMode(const Operation &operation, VariableColorInactiveEffect effect);

} // namespace VariableColorDrawModes

} // namespace TessaryShared
