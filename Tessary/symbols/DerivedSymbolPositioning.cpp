/*
 * Reads, checks and writes the positioning that belongs to one weight of a derived symbol. shown()
 * falls back to regular's for a weight that is no master, whereas store() ignores such a weight,
 * so an interpolated weight can be displayed but not written. store() does not ask isEditable(); a
 * caller that must respect the overrides has to ask it first.
 */
#include "Tessary/symbols/DerivedSymbolPositioning.h"

#include <algorithm>
#include <cmath>

namespace Tessary::DerivedSymbolPositioning {

using TessaryShared::HaldenWeight;

bool isMaster(HaldenWeight weight)
{
    return weight == HaldenWeight::ultralight || weight == HaldenWeight::regular || weight == HaldenWeight::black;
}

bool isEditable(const DerivedSymbol &symbol, HaldenWeight weight)
{
    if (weight == HaldenWeight::regular)
        return true;
    if (weight == HaldenWeight::ultralight)
        return symbol.overrideUltralightPositioning();
    if (weight == HaldenWeight::black)
        return symbol.overrideBlackPositioning();
    return false;
}

Positioning shown(const DerivedSymbol &symbol, HaldenWeight weight)
{
    if (weight == HaldenWeight::ultralight)
        return symbol.ultralightPositioning();
    if (weight == HaldenWeight::black)
        return symbol.blackPositioning();
    return symbol.regularPositioning();
}

Positioning clamped(Positioning positioning)
{
    for (const Component &component : components) {
        // Both bounds are allowed values: a scale of 3 becomes 2.0, an xOffset of -0.7 becomes
        // -0.5, and an infinite value becomes the nearer bound.
        double &value = positioning.*component.value;
        if (!std::isnan(value))
            value = std::clamp(value, component.minimum, component.maximum);
    }
    return positioning;
}

void store(DerivedSymbol &symbol, HaldenWeight weight, Positioning positioning)
{
    positioning = clamped(positioning);
    if (weight == HaldenWeight::ultralight)
        symbol.setExplicitUltralightPositioning(positioning);
    else if (weight == HaldenWeight::regular)
        symbol.setRegularPositioning(positioning);
    else if (weight == HaldenWeight::black)
        symbol.setExplicitBlackPositioning(positioning);
}

} // namespace Tessary::DerivedSymbolPositioning
