// Keys of the catalogue's availability tables per feature of a symbol.
#pragma once

#include <functional>
#include <string>

namespace TessaryShared {

struct SymbolFeature {
    std::string rawValue;

    static const SymbolFeature name;         // "name"
    static const SymbolFeature monochrome;   // "monochrome"
    static const SymbolFeature multicolor;   // "multicolor"
    static const SymbolFeature hierarchical; // "hierarchical"

    friend bool operator==(const SymbolFeature &, const SymbolFeature &) = default;
};

inline const SymbolFeature SymbolFeature::name{"name"};
inline const SymbolFeature SymbolFeature::monochrome{"monochrome"};
inline const SymbolFeature SymbolFeature::multicolor{"multicolor"};
inline const SymbolFeature SymbolFeature::hierarchical{"hierarchical"};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::SymbolFeature> {
    std::size_t operator()(const TessaryShared::SymbolFeature &f) const noexcept
    {
        return std::hash<std::string>()(f.rawValue);
    }
};
