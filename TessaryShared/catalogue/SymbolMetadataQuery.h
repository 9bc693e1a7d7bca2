// A search or filter request over a metadata store.
#pragma once

#include "TessaryShared/catalogue/SymbolCategory.h"
#include "TessaryShared/catalogue/SymbolKey.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace TessaryShared {

class SymbolMetadata;

struct SymbolMetadataQuery {
    // permissive: every query word matches a word of the name, an older name,
    // a search term or a lemma of one; nameContains: the name holds the whole
    // search text (ignoring case); exactName: the name is the search text.
    enum class MatchStyle { permissive, nameContains, exactName };
    static const std::array<MatchStyle, 3> allMatchStyles;
    static std::string_view rawValue(MatchStyle style); // "permissive", "nameContains", "exactName"

    class SymbolVariantFilter {
    public:
        struct VariantsOfBase {
            std::string baseName;
            friend bool operator==(const VariantsOfBase &, const VariantsOfBase &) = default;
        };
        struct BaseOnly {
            friend bool operator==(const BaseOnly &, const BaseOnly &) = default;
        };
        struct AllFlattened {
            friend bool operator==(const AllFlattened &, const AllFlattened &) = default;
        };

        // The named base symbol and its variants; category, inclusion flags,
        // key and metadata filters do not apply.
        static SymbolVariantFilter variantsOfBase(std::string baseName)
        {
            return SymbolVariantFilter(VariantsOfBase{std::move(baseName)});
        }
        // Variant symbols are left out.
        static SymbolVariantFilter baseOnly() { return SymbolVariantFilter(BaseOnly{}); }
        // Variants are entries of their own.
        static SymbolVariantFilter allFlattened() { return SymbolVariantFilter(AllFlattened{}); }

        const std::variant<VariantsOfBase, BaseOnly, AllFlattened> &value() const { return value_; }
        friend bool operator==(const SymbolVariantFilter &, const SymbolVariantFilter &) = default;

    private:
        template <class T>
        explicit SymbolVariantFilter(T value) : value_(std::move(value))
        {
        }
        std::variant<VariantsOfBase, BaseOnly, AllFlattened> value_;
    };

    using KeyFilter = std::function<bool(const SymbolKey &)>;
    using MetadataFilter = std::function<bool(const SymbolMetadata &)>;
    // A word of the search text that selects by a predicate instead of by
    // text: when the search text holds `term` as a word (ignoring case), that
    // word is taken out of the text and only symbols passing `filter` remain.
    struct TermMetadataFilter {
        std::string term;
        MetadataFilter filter;
    };

    std::optional<SymbolCategory::Key> limitingCategoryKey;
    std::optional<std::string> searchString;
    // Also find the symbol whose private-use scalar the search text names:
    // "U+10004C", bare hexadecimal "10004C", or the character itself.
    bool matchPrivateScalarsInSearchString = false;
    MatchStyle matchStyle = MatchStyle::permissive;
    bool includeSystemSymbols = true;
    bool includeCustomSymbols = true;
    // Without a variant filter: whether localised variants are candidates.
    bool includeLocalizedVariants = false;
    std::vector<KeyFilter> keyFilters;
    std::vector<MetadataFilter> metadataFilters;
    std::vector<TermMetadataFilter> termMetadataFilters;
    std::optional<SymbolVariantFilter> symbolVariantFilter;

    void addSymbolKeyFilter(KeyFilter filter) { keyFilters.push_back(std::move(filter)); }
    void addSymbolMetadataFilter(MetadataFilter filter) { metadataFilters.push_back(std::move(filter)); }
    void addTermMetadataFilter(std::string term, MetadataFilter filter)
    {
        termMetadataFilters.push_back({std::move(term), std::move(filter)});
    }
};

} // namespace TessaryShared
