/*
 * Turns access levels into their catalogue words and back, and catalogue keys into text; a text
 * matching no level gives none.
 */
#include "TessaryShared/catalogue/CatalogueTypes.h"

#include "TessaryShared/catalogue/SymbolKey.h"

#include <cstdio>

namespace TessaryShared {

std::string_view rawValue(AccessLevel level)
{
    switch (level) {
    case AccessLevel::public_: return "public";
    case AccessLevel::publicNonModifiable: return "publicNonModifiable";
    case AccessLevel::private_: return "private";
    case AccessLevel::confidential: return "confidential";
    case AccessLevel::placeholder: return "placeholder";
    }
    return {};
}

std::optional<AccessLevel> accessLevelFromRawValue(std::string_view text)
{
    for (AccessLevel level : {AccessLevel::public_, AccessLevel::publicNonModifiable, AccessLevel::private_,
                              AccessLevel::confidential, AccessLevel::placeholder}) {
        // Matching through rawValue() keeps the spellings in one place, though a new level must
        // join the list above too.
        if (rawValue(level) == text)
            return level;
    }
    return std::nullopt;
}

std::string SymbolKey::description() const
{
    if (auto scalar = privateScalar()) {
        char buffer[16];
        // U+100000 has six digits; four is just the minimum.
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(*scalar));
        return buffer;
    }
    // Relies on a key without a scalar having a UUID.
    return "custom:" + uuid()->uuidString();
}

} // namespace TessaryShared
