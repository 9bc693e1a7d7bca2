/*
 * Turns a symbol's access level into what the user may do with it, and looks up script titles in
 * the string table.
 */
#include "Tessary/symbols/SymbolAccess.h"

#include "Tessary/symbols/LocalizedText.h"

namespace Tessary {

std::optional<SymbolAccess> SymbolAccess::make(const TskSymbol &symbol)
{
    const auto metadata = symbol.systemMetadata();
    if (!metadata)
        return SymbolAccess{};
    switch (metadata->accessLevel()) {
    case AccessLevel::public_:
        return SymbolAccess{};
    case AccessLevel::publicNonModifiable: {
        // Looked up at the first restricted symbol and reused for later ones. A symbol without
        // legal text still gets the notice, with empty information.
        static const std::string label =
            localized("Usage Restrictions",
                      "Label for header in inspector sidebar that shows any usage restrictions for the selected symbols");
        return SymbolAccess{false, UseRestriction{label, symbol.legalText().value_or(std::string()), "info.circle.fill"}};
    }
    case AccessLevel::private_:
    case AccessLevel::confidential:
    case AccessLevel::placeholder:
        return std::nullopt;
    }
    // Reached only by a level outside the listed cases, which yields none as well.
    return std::nullopt;
}

std::string localizedTitle(const SymbolVariant::Script &script)
{
    return localized(script.title, "Label for symbol variants localized into this script");
}

} // namespace Tessary
