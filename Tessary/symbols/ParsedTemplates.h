// Templates parsed ahead of the drawn symbol that shows them. An import
// parses its file off the main thread to check it; the symbol made of the
// file then takes that parse instead of parsing the same bytes again on the
// main thread when it is first shown.
#pragma once

#include "TessaryShared/templates/SVGSymbol.h"

#include <memory>
#include <string_view>

namespace Tessary::ParsedTemplates {

// Keeps the parse of the data for the next symbol that parses exactly that
// data. Only the most recent few are kept. Safe on any thread.
void keep(std::string_view data, std::shared_ptr<TessaryShared::SVGSymbol> parsed);

// Whether a parse is kept for exactly this data (it reads, then); the parse
// stays for the symbol that takes it.
bool holds(std::string_view data);

// The parse kept for exactly this data, handed over once; null when none.
std::shared_ptr<TessaryShared::SVGSymbol> take(std::string_view data);

} // namespace Tessary::ParsedTemplates
