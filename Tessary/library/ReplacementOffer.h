// The offer made when the user lowers a duplicated symbol's compatibility
// version below 4: older versions of the application cannot show symbols
// drawn for motion (composite symbols), so the drawing and annotation of the
// plain system symbol of the same name may take the place of the copied ones.
// The window asks and, when the user agrees, replaces; both steps are here.
#pragma once

#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/ParsedFont.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Tessary {

struct ReplacementOffer {
    // The plain (non-composite) system symbol whose drawing would replace the symbol's.
    TskSymbolPtr plainSymbol;
    // The compatibility version the user chose.
    std::int64_t newVersion = 0;

    // The alert's message and informative text, and its two buttons in order.
    static AlertText text();
    static std::string replaceButtonTitle();
    static std::string keepButtonTitle();
    // What the user is told when the system symbols to compare with are not
    // loaded.
    static AlertText unavailableText(const std::string &symbolName);
};

// Whether the change asks for an offer, before any font is read: the symbol
// has no concrete source and records the system symbol it was duplicated
// from; the new version is below 4 while the old one was unset or at least 4.
bool asksForReplacement(const DrawnSymbol &symbol, std::optional<std::int64_t> from, std::optional<std::int64_t> to);

// The offer for a change of the symbol's compatibility version, or none: the
// change asks for one (above), the font (the window's fallback font) knows
// the recorded name as a system symbol that has a composite twin, and the
// plain symbol has an annotation without shape groups.
std::optional<ReplacementOffer> replacementOffer(const DrawnSymbol &symbol, const SymbolProvider &font,
                                                 std::optional<std::int64_t> from, std::optional<std::int64_t> to);

// Gives the symbol the plain symbol's template (written as a design template
// of version 7.0, variable setup, through a temporary folder inside
// `temporaryParent`, the system's when none) and its annotation (groups named,
// at the new compatibility version), and forgets the system source. Each
// change goes through the symbol's own setter, so each is undoable and saved.
// False, with the symbol untouched, when the template cannot be written or
// read back or the plain symbol has no annotation.
bool replaceWithPlainSymbol(DrawnSymbol &symbol, const ReplacementOffer &offer,
                            const std::optional<std::filesystem::path> &temporaryParent = std::nullopt);

} // namespace Tessary
