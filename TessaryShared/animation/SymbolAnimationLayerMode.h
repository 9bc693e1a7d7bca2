// How an effect treats a symbol: as one (wholeSymbol), its layers by motion
// group (byLayer), or each layer on its own (individually; each effect says
// whether that moves like byLayer or not at all).
#pragma once

namespace TessaryShared {

enum class SymbolAnimationLayerMode { byLayer, wholeSymbol, individually };

} // namespace TessaryShared
