// Which positioning of a derived symbol a weight edits, whether it may be
// edited there, and the ranges its values are kept in: the component editor's
// sliders and the gallery's drags share them.
#pragma once

#include "Tessary/symbols/DerivedSymbol.h"

#include <array>
#include <optional>

namespace Tessary::DerivedSymbolPositioning {

using Positioning = DerivedSymbol::Positioning;

// The values of a positioning the editor shows, each with its range.
struct Component {
    DerivedSymbolControlsKey key;
    double Positioning::*value;
    double minimum;
    double maximum;
};
inline constexpr std::array<Component, 4> components{{
    {DerivedSymbolControlsKey::xOffset, &Positioning::xOffset, -0.5, 1.5},
    {DerivedSymbolControlsKey::yOffset, &Positioning::yOffset, -0.5, 1.5},
    {DerivedSymbolControlsKey::scale, &Positioning::scale, 0.1, 2.0},
    {DerivedSymbolControlsKey::weight, &Positioning::weightCompensationOffset, -1.0, 1.0},
}};

// A master's weight: ultralight, regular or black.
bool isMaster(TessaryShared::HaldenWeight weight);
// Regular always; ultralight and black while their override is on; the
// interpolated weights never.
bool isEditable(const DerivedSymbol &symbol, TessaryShared::HaldenWeight weight);
// What the weight shows: the effective positioning of ultralight and black,
// regular's for every other weight.
Positioning shown(const DerivedSymbol &symbol, TessaryShared::HaldenWeight weight);
// Stores the positioning of the weight's master (the explicit one of
// ultralight and black), each value brought into its range; nothing for a
// weight that is no master, or a value that is not a number.
void store(DerivedSymbol &symbol, TessaryShared::HaldenWeight weight, Positioning positioning);
// Each value within its range; a value that is not a number stays as it is.
Positioning clamped(Positioning positioning);

} // namespace Tessary::DerivedSymbolPositioning
