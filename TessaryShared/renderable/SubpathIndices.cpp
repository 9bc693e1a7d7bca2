/*
 * Collects the keys that subpathsByIndex gives for the symbol's outline into a set; a missing
 * outline or an empty path pointer yields an empty set.
 */
#include "TessaryShared/renderable/SubpathIndices.h"

namespace TessaryShared {

SubpathIndexSet allSubpathIndices(const RenderableSymbol &symbol)
{
    SubpathIndexSet all;
    const std::optional<SymbolPath> path = symbol.symbolPath(SymbolRenderingMetrics{});
    if (!path || !path->path())
        return all;
    for (const auto &[index, subpath] : subpathsByIndex(path->path().get()))
        all.insert(index);
    return all;
}

} // namespace TessaryShared
