// How the symbols of an animation are composited.
#pragma once

namespace TessaryShared {

struct SymbolAnimationOptions {
    // Each symbol in a layer of its own, so one's blending never reaches the other.
    bool isolateMultipleSymbols = true;
    // Draw the main symbol below the incoming one instead of above it.
    bool invertZOrder = false;
    // When false the fill's paint stays put while the outline moves.
    bool transformPaints = true;

    friend bool operator==(const SymbolAnimationOptions &, const SymbolAnimationOptions &) = default;
};

} // namespace TessaryShared
