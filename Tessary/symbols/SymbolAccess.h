// What a user may do with a symbol, and the localised forms of a symbol as
// the inspector lists them.
#pragma once

#include "Tessary/symbols/TskSymbol.h"

#include <optional>
#include <string>

namespace Tessary {

struct SymbolAccess {
    // The notice shown for a symbol that may not be modified.
    struct UseRestriction {
        std::string label;       // the localised "Usage Restrictions"
        std::string information; // the symbol's legal text
        std::optional<std::string> buttonIcon; // the catalogue glyph on the notice's button

        friend bool operator==(const UseRestriction &, const UseRestriction &) = default;
    };

    bool isModifiable = true;
    std::optional<UseRestriction> useRestriction;

    // From the symbol's system metadata: without metadata or for a public
    // symbol, modifiable without restriction; for one that may not be
    // modified, the restriction notice; none for private, confidential and
    // placeholder symbols (callers treat none like no restriction).
    static std::optional<SymbolAccess> make(const TskSymbol &symbol);

    friend bool operator==(const SymbolAccess &, const SymbolAccess &) = default;
};

// One row of the localization list: a label already localised by whoever
// builds the row, the symbol to draw, and whether to draw it mirrored.
struct LocalizedSymbol {
    std::string label;
    TskSymbolPtr base;
    bool flip = false;
};

// The script's title through the application's string table.
std::string localizedTitle(const SymbolVariant::Script &script);

} // namespace Tessary
