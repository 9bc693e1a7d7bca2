// Small values of the symbol catalogue: access levels, rendering modes,
// custom symbols, the catalogue row of a system symbol, and the catalogue's
// error type.
#pragma once

#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/renderinginfo/RenderingMode.h"
#include "platform/support/Uuid.h"

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

// Ordinals 0 to 4.
enum class AccessLevel { public_, publicNonModifiable, private_, confidential, placeholder };
// "public", "publicNonModifiable", "private", "confidential", "placeholder".
std::string_view rawValue(AccessLevel level);
std::optional<AccessLevel> accessLevelFromRawValue(std::string_view text);

// A user symbol as the catalogue sees it.
struct CustomSymbol {
    Platform::Uuid uuid;
    std::string name;
    friend bool operator==(const CustomSymbol &, const CustomSymbol &) = default;
};

// One row of the catalogue table.
struct SystemSymbolCSVRow {
    std::string name;
    char32_t privateScalar = 0;
    std::optional<char32_t> compositePrivateScalar;
    std::vector<char32_t> publicScalars;
    AccessLevel accessLevel = AccessLevel::public_;
    bool isReadyForAPI = false;
    std::optional<RenderingMode> defaultRenderingMode;
    std::optional<std::string> localeSuffix;
    bool mirrorForRTL = false;
    std::vector<std::string> functions;
    std::optional<std::string> useRestrictionsDescription;
    // Cells of the extra columns the reader asked for, by title; a missing
    // cell has no entry.
    std::map<std::string, std::string> additionalColumns;

    friend bool operator==(const SystemSymbolCSVRow &, const SystemSymbolCSVRow &) = default;
};

// Refusals of outside input in this module (collection files, category keys).
class CatalogueError : public TessaryShared::Error {
public:
    using TessaryShared::Error::Error;
};

} // namespace TessaryShared
