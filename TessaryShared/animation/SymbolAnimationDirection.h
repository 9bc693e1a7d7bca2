// Which way an effect moves: grows or rises (up), shrinks or falls (down).
#pragma once

namespace TessaryShared {

enum class SymbolAnimationDirection { up, down };

} // namespace TessaryShared
