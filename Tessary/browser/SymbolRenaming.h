// In-place renaming of symbols in the browsers: only symbols that can be
// renamed take a name, and only a name worth keeping.
#pragma once

#include "Tessary/symbols/TskSymbol.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tessary {

// The name to store for typed text: without control characters and without
// white space at either end; none when nothing is left.
std::optional<std::string> cleanedSymbolName(std::string_view typed);

// Whether the symbol's name can be edited by the user.
bool isRenamable(const TskSymbolPtr &symbol);

// Renames a renamable symbol to the cleaned text; an empty, unusable or
// unchanged name leaves it as it was. Whether the name was handed over.
bool renameSymbol(const TskSymbolPtr &symbol, std::string_view typed);

} // namespace Tessary
