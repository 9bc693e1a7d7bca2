/*
 * Looks up symbols by name, key and query in a catalogue and an index of custom symbols, both held
 * through shared pointers. A query goes through runLogged to run, which yields candidates: a
 * catalogue row or a position among the custom symbols, with a relevance. The key and metadata
 * helpers turn these into results, so candidates are good only until the custom symbols change.
 * Metadata values share both pointers, and an edit copies an index that is shared instead of
 * changing it under them. Permissive search works in per-thread arrays that it must put back to
 * their resting values before it ends.
 */
#include "TessaryShared/catalogue/SymbolMetadataStore.h"

#include "TessaryShared/catalogue/CatalogueData.h"
#include "TessaryShared/catalogue/SearchLog.h"
#include "TessaryShared/catalogue/SymbolSearch.h"
#include "platform/support/Text.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>

namespace TessaryShared {

using CatalogueData::Catalogue;
using CatalogueData::CustomIndex;

const std::array<SymbolMetadataQuery::MatchStyle, 3> SymbolMetadataQuery::allMatchStyles = {
    MatchStyle::permissive, MatchStyle::nameContains, MatchStyle::exactName};

std::string_view SymbolMetadataQuery::rawValue(MatchStyle style)
{
    switch (style) {
    case MatchStyle::permissive: return "permissive";
    case MatchStyle::nameContains: return "nameContains";
    case MatchStyle::exactName: return "exactName";
    }
    // Reached only by a value that is none of the enumerators; the view is then empty.
    return {};
}

namespace {

// A scalar named by the search text outranks every text match.
constexpr float scalarMatchRelevance = 1000;

// Used both by the search and by the logging test, so the two agree on which text counts as blank.
constexpr std::string_view whiteSpace = " \t\n\r\f\v";

// "U+10004C", "10004C" or the one character itself.
std::optional<char32_t> scalarNamedBy(std::string_view text)
{
    // Eight digits at most fit 32 bits, so the parse cannot overflow; the Unicode limit is tested
    // afterwards.
    auto hex = [](std::string_view digits) -> std::optional<char32_t> {
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::uint32_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // The parse must use up the whole text: "12G" stops at the G and is refused, as is "0x41",
        // which stops at the x.
        if (error != std::errc() || end != digits.data() + digits.size() || value > 0x10FFFF)
            return std::nullopt;
        return static_cast<char32_t>(value);
    };
    // After this prefix the digits decide alone, with no fall back to the other forms. A bare "U+"
    // is too short to enter here and fails both of the later tests.
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+')
        return hex(text.substr(2));
    // Hexadecimal comes before the single character, so "A" names U+000A and not the letter
    // itself.
    if (auto value = hex(text))
        return value;
    int32_t i = 0;
    int32_t length = static_cast<int32_t>(text.size());
    UChar32 c;
    // Reads one code point, giving a negative value for ill-formed UTF-8; ending exactly at the
    // length proves there was only one. The macro reads a byte before it looks at the length, so
    // the text must not be empty; run has returned by then if it is.
    U8_NEXT(text.data(), i, length, c);
    if (c >= 0 && i == length)
        return static_cast<char32_t>(c);
    return std::nullopt;
}

// nameContains: the whole name, its start, a word start, anywhere.
std::optional<float> containsRelevance(std::string_view foldedName, std::string_view foldedText)
{
    std::size_t at = foldedName.find(foldedText);
    if (at == std::string_view::npos)
        return std::nullopt;
    // The text was found and has the same length, so the two are equal.
    if (foldedName.size() == foldedText.size())
        return 3.0f;
    if (at == 0)
        return 2.0f;
    // A first hit at 0 has returned already, so there is a byte before each hit. Later hits are
    // tried too: "circle" in "semicircle.circle" is found at 4 after a letter, then at 11 after
    // the dot, which gives 1.
    for (; at != std::string_view::npos; at = foldedName.find(foldedText, at + 1)) {
        unsigned char before = static_cast<unsigned char>(foldedName[at - 1]);
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and do not count as a word
        // border; they are also kept away from isalnum, whose answer for them depends on the
        // locale.
        if (before < 0x80 && !std::isalnum(before))
            return 1.0f;
    }
    // Zero is still a match, inside a word; no match is the empty optional.
    return 0.0f;
}

// Working arrays of a permissive search, indexed by catalogue row. Between searches best and
// termHolder are zero and relevance is NaN, and a search restores only the entries it changed,
// which saves clearing whole arrays. total and worst may hold old values, since the first query
// word overwrites them before they are read.
struct ScratchSpace {
    // Result of the current query word for each row, with score and kind of match packed in one
    // float; 0 means the word did not match.
    std::vector<float> best;
    // Sum of the scores of the words so far; meaningful only for rows still alive.
    std::vector<float> total;
    // The rows scored by the current word, by which best is set back to zero.
    std::vector<std::uint32_t> touched;
    std::vector<std::uint8_t> termHolder; // has a search term that is the query
    std::vector<SymbolSearch::MatchKind> worst; // the worst kind of match of the query words so far
    std::vector<float> relevance;         // NaN unless admitted
    // The rows that matched and may be shown, the only ones whose relevance is set.
    std::vector<std::uint32_t> admitted;
};

// One space per thread, so searches on different threads do not disturb each other. The caller's
// filters run after the search has finished with it, so a filter may itself start a search.
ScratchSpace &scratch(std::size_t size)
{
    thread_local ScratchSpace space;
    // The arrays only grow. A smaller catalogue can use a larger space because the entries are at
    // rest; growing resets the whole of them.
    if (space.best.size() < size) {
        space.best.assign(size, 0);
        space.total.assign(size, 0);
        space.termHolder.assign(size, 0);
        space.worst.assign(size, SymbolSearch::MatchKind::whole);
        space.relevance.assign(size, std::numeric_limits<float>::quiet_NaN());
    }
    return space;
}

} // namespace

// Starts with an empty catalogue and an empty index, not null pointers, because the lookups
// dereference both without a test.
SymbolMetadataStore::SymbolMetadataStore()
    : catalogue_(std::make_shared<const Catalogue>()), customs_(std::make_shared<CustomIndex>())
{
}

SymbolMetadataStore::SymbolMetadataStore(std::shared_ptr<const Catalogue> catalogue)
    : SymbolMetadataStore(std::move(catalogue), std::make_shared<CustomIndex>())
{
}

// Takes both pointers as they are, so an index passed here may be shared with other holders. The
// catalogue must not be null.
SymbolMetadataStore::SymbolMetadataStore(std::shared_ptr<const Catalogue> catalogue,
                                         std::shared_ptr<const CustomIndex> customs)
    : catalogue_(std::move(catalogue)), customs_(std::move(customs))
{
}

const std::vector<std::string> &SymbolMetadataStore::loadWarnings() const { return catalogue_->warnings(); }
std::size_t SymbolMetadataStore::systemSymbolCount() const { return catalogue_->rows.size(); }
const std::vector<SymbolCategory> &SymbolMetadataStore::categories() const { return catalogue_->categories().list; }
// The reference points into the current index: a later change of the custom symbols may alter the
// list or replace it.
const std::vector<CustomSymbol> &SymbolMetadataStore::customSymbols() const { return customs_->symbols; }

void SymbolMetadataStore::setCustomSymbols(std::vector<CustomSymbol> symbols)
{
    // The comparison includes the order. An equal list keeps the present index, so nothing has to
    // be built anew.
    if (customs_ && customs_->symbols == symbols)
        return;
    // Replaces the index and leaves the old one to the metadata values that still hold it.
    customs_ = std::make_shared<CustomIndex>(std::move(symbols));
}

// Gives an index that may be edited, copying it first when it is shared. Metadata of a custom
// symbol refers to it by position, so an insertion or removal in a shared index would make that
// metadata point at another symbol.
CustomIndex &SymbolMetadataStore::ownCustoms()
{
    // Every index is made mutable; one that no other store or metadata
    // holds is changed where it is.
    if (customs_.use_count() != 1)
        customs_ = std::make_shared<CustomIndex>(*customs_);
    return const_cast<CustomIndex &>(*customs_);
}

void SymbolMetadataStore::insertCustomSymbol(std::size_t position, CustomSymbol symbol)
{
    ownCustoms().insert(position, std::move(symbol));
}

bool SymbolMetadataStore::removeCustomSymbol(const Platform::Uuid &uuid)
{
    // Membership is tested first so that an unknown UUID does not cost a copy of a shared index.
    return customs_->contains(uuid) && ownCustoms().erase(uuid);
}

bool SymbolMetadataStore::renameCustomSymbol(const Platform::Uuid &uuid, std::string name)
{
    const std::optional<std::size_t> found = customs_->position(uuid);
    // An unknown UUID and an unchanged name both return before ownCustoms, so no copy is made when
    // there is nothing to rename.
    if (!found || customs_->symbols[*found].name == name)
        return false;
    return ownCustoms().rename(uuid, std::move(name));
}

bool SymbolMetadataStore::isVariantSymbol(std::string_view name) const
{
    auto found = catalogue_->rowOf(name);
    // base holds the row number of the base symbol, or a negative number for a row that has none.
    return found && catalogue_->rows[static_cast<std::size_t>(*found)].base >= 0;
}

// As the plain negation, this is also true for a name the catalogue does not know.
bool SymbolMetadataStore::isBaseSymbol(std::string_view name) const { return !isVariantSymbol(name); }

bool SymbolMetadataStore::hasVariants(std::string_view baseName) const
{
    auto found = catalogue_->rowOf(baseName);
    return found && !catalogue_->rows[static_cast<std::size_t>(*found)].variants.empty();
}

// None stands for an unknown name as well as for a symbol without variants, so a returned list has
// at least one name.
std::optional<std::vector<std::string>> SymbolMetadataStore::variantNames(std::string_view baseName) const
{
    auto found = catalogue_->rowOf(baseName);
    if (!found)
        return std::nullopt;
    const auto &variants = catalogue_->rows[static_cast<std::size_t>(*found)].variants;
    if (variants.empty())
        return std::nullopt;
    std::vector<std::string> names;
    for (std::int32_t v : variants)
        names.push_back(catalogue_->rows[static_cast<std::size_t>(v)].csv.name);
    return names;
}

std::optional<std::string> SymbolMetadataStore::baseName(std::string_view variantName) const
{
    auto found = catalogue_->rowOf(variantName);
    if (!found)
        return std::nullopt;
    std::int32_t base = catalogue_->rows[static_cast<std::size_t>(*found)].base;
    // The symbol is known but has no base; the caller gets the same answer as for an unknown name.
    if (base < 0)
        return std::nullopt;
    return catalogue_->rows[static_cast<std::size_t>(base)].csv.name;
}

// Works like variantNames but finds the row by private scalar, so a key that has none gives no
// variants.
std::optional<std::vector<SymbolKey>> SymbolMetadataStore::variantKeys(const SymbolKey &baseKey) const
{
    auto scalar = baseKey.privateScalar();
    if (!scalar)
        return std::nullopt;
    auto found = catalogue_->rowOfScalar(*scalar);
    if (!found)
        return std::nullopt;
    const auto &variants = catalogue_->rows[static_cast<std::size_t>(*found)].variants;
    if (variants.empty())
        return std::nullopt;
    std::vector<SymbolKey> keys;
    for (std::int32_t v : variants)
        keys.push_back(SymbolKey::systemPrivateScalar(catalogue_->rows[static_cast<std::size_t>(v)].csv.privateScalar));
    return keys;
}

// The key carries the scalar of the row and not the name passed in, so two names that resolve to
// one row give equal keys.
std::optional<SymbolKey> SymbolMetadataStore::symbolKey(std::string_view systemName) const
{
    auto row = catalogue_->resolveName(systemName);
    if (!row)
        return std::nullopt;
    return SymbolKey::systemPrivateScalar(catalogue_->rows[static_cast<std::size_t>(*row)].csv.privateScalar);
}

std::optional<SymbolMetadata> SymbolMetadataStore::symbolMetadata(const SymbolKey &key) const
{
    if (auto scalar = key.privateScalar()) {
        auto found = catalogue_->rowOfScalar(*scalar);
        if (!found)
            return std::nullopt;
        // Exactly one of the two positions is set and the other is -1; a negative row is what
        // marks a custom symbol.
        return SymbolMetadata(catalogue_, customs_, *found, -1);
    }
    // A key without a private scalar must have a UUID, which is dereferenced here without a test.
    const std::optional<std::size_t> found = customs_->position(*key.uuid());
    if (!found)
        return std::nullopt;
    return SymbolMetadata(catalogue_, customs_, -1, static_cast<std::int32_t>(*found));
}

// Resolves the name to a row and reads back that row's current name. None means either that the
// name is unknown or that it is already the current one.
std::optional<std::string> SymbolMetadataStore::modernSystemName(std::string_view alias) const
{
    auto key = symbolKey(alias);
    if (!key)
        return std::nullopt;
    auto metadata = symbolMetadata(*key);
    if (!metadata || metadata->name() == alias)
        return std::nullopt;
    return metadata->name();
}

// The candidate's numbers are positions in the catalogue and index held now, so this must be
// called before the custom symbols change.
SymbolMetadata SymbolMetadataStore::metadata(const Candidate &candidate) const
{
    return SymbolMetadata(catalogue_, customs_, candidate.row, candidate.custom);
}

// Settles which symbols are candidates, takes term words out of the text, then either lists the
// candidates or matches, scores and sorts them. The caller's filters are applied to what is left,
// so they are not called for symbols that fail to match.
std::vector<SymbolMetadataStore::Candidate> SymbolMetadataStore::run(const SymbolMetadataQuery &query) const
{
    using Filter = SymbolMetadataQuery::SymbolVariantFilter;
    const Catalogue &catalogue = *catalogue_;
    const CustomIndex &customs = *customs_;

    // Which symbols are candidates at all.
    enum class Variants { baseOnly, flattened, ofBase } variants = query.includeLocalizedVariants
        ? Variants::flattened
        : Variants::baseOnly;
    std::vector<std::int32_t> ofBaseRows;
    // An explicit variant filter overrides the flag for localised variants.
    if (query.symbolVariantFilter) {
        const auto &value = query.symbolVariantFilter->value();
        if (std::holds_alternative<Filter::BaseOnly>(value)) {
            variants = Variants::baseOnly;
        } else if (std::holds_alternative<Filter::AllFlattened>(value)) {
            variants = Variants::flattened;
        } else {
            variants = Variants::ofBase;
            // A name that does not resolve leaves the row list empty, and the query then finds
            // nothing.
            if (auto row = catalogue.resolveName(std::get<Filter::VariantsOfBase>(value).baseName)) {
                std::int32_t base = catalogue.rows[static_cast<std::size_t>(*row)].base;
                // The name of a variant leads to its base first. If row 10 has variants 11 and 12,
                // asking for 12 gives 10, 11, 12.
                if (base >= 0)
                    row = base;
                ofBaseRows.push_back(*row);
                for (std::int32_t v : catalogue.rows[static_cast<std::size_t>(*row)].variants)
                    ofBaseRows.push_back(v);
            }
        }
    }
    const std::vector<std::int32_t> *categoryRows = nullptr;
    // Kept apart from a null categoryRows, which means no limit: without this flag an unknown
    // category would admit the whole catalogue.
    bool unknownCategory = false;
    if (query.limitingCategoryKey && *query.limitingCategoryKey != SymbolCategory::Key::all) {
        const auto &categoryMembers = catalogue.categories().rows;
        auto found = categoryMembers.find(query.limitingCategoryKey->rawValue);
        if (found == categoryMembers.end())
            unknownCategory = true;
        else
            categoryRows = &found->second;
    }
    // Tells whether a row may appear at all. The variants-of-base case is decided first, so the
    // inclusion flag and the category have no say in it.
    auto systemAdmitted = [&](std::int32_t row) {
        if (variants == Variants::ofBase)
            return std::find(ofBaseRows.begin(), ofBaseRows.end(), row) != ofBaseRows.end();
        if (!query.includeSystemSymbols || unknownCategory)
            return false;
        // The binary search needs the rows of a category in ascending order.
        if (categoryRows && !std::binary_search(categoryRows->begin(), categoryRows->end(), row))
            return false;
        return variants == Variants::flattened || !catalogue.rows[static_cast<std::size_t>(row)].isLocalizedVariant();
    };
    // Any category key, even the one for all symbols, leaves custom symbols out.
    const bool customsAdmitted = variants != Variants::ofBase && query.includeCustomSymbols && !query.limitingCategoryKey;

    // The search text, less the words that term filters take.
    std::string_view original = Platform::trimmed(query.searchString ? std::string_view(*query.searchString) : std::string_view(), whiteSpace);
    // A copy that may lose words; the untouched view is kept for the scalar test further down.
    std::string text(original);
    std::vector<const SymbolMetadataQuery::MetadataFilter *> termFilters;
    if (!query.termMetadataFilters.empty() && !text.empty()) {
        std::vector<std::string> remaining = SymbolSearch::words(text);
        for (const auto &termFilter : query.termMetadataFilters) {
            std::string term = SymbolSearch::fold(termFilter.term);
            auto found = std::find(remaining.begin(), remaining.end(), term);
            if (found == remaining.end())
                continue;
            // Takes out each occurrence of the term: "red star red" with the term "red" leaves
            // "star".
            remaining.erase(std::remove(remaining.begin(), remaining.end(), term), remaining.end());
            // Points into the query, which outlives this call.
            termFilters.push_back(&termFilter.filter);
        }
        // The text is rebuilt only if a word was taken; otherwise its case and punctuation stay as
        // typed, which matters for an exact name. If the terms took the last word, the text is now
        // empty and the query lists symbols through the term filters.
        if (!termFilters.empty()) {
            text.clear();
            for (const std::string &word : remaining)
                text += (text.empty() ? "" : " ") + word;
        }
    }

    // Applies the caller's predicates to one candidate, building its key or metadata only if some
    // filter needs it. Empty functions are skipped, since calling one would throw.
    auto passes = [&](const Candidate &candidate) {
        if (variants != Variants::ofBase && !query.keyFilters.empty()) {
            SymbolKey candidateKey = key(candidate);
            for (const auto &filter : query.keyFilters) {
                if (filter && !filter(candidateKey))
                    return false;
            }
        }
        bool metadataFilters = variants != Variants::ofBase && !query.metadataFilters.empty();
        if (metadataFilters || !termFilters.empty()) {
            SymbolMetadata meta = metadata(candidate);
            if (metadataFilters) {
                for (const auto &filter : query.metadataFilters) {
                    if (filter && !filter(meta))
                        return false;
                }
            }
            // Term filters come from the search text and so also apply to the variants of a base,
            // unlike the key and metadata filters.
            for (const auto *filter : termFilters) {
                if (*filter && !(*filter)(meta))
                    return false;
            }
        }
        return true;
    };

    // Without search text: every admitted symbol in catalogue order.
    if (text.empty()) {
        std::vector<Candidate> results;
        auto consider = [&](Candidate candidate) {
            if (passes(candidate))
                results.push_back(candidate);
        };
        if (variants == Variants::ofBase) {
            for (std::int32_t row : ofBaseRows)
                consider({row, -1, 0});
        } else if (categoryRows) {
            // Category rows are ascending, so this is catalogue order too; the admission test
            // still applies the inclusion flag and the variant choice.
            for (std::int32_t row : *categoryRows) {
                if (systemAdmitted(row))
                    consider({row, -1, 0});
            }
        } else {
            for (std::size_t row = 0; row < catalogue.rows.size(); ++row) {
                if (systemAdmitted(static_cast<std::int32_t>(row)))
                    consider({static_cast<std::int32_t>(row), -1, 0});
            }
        }
        // Custom symbols follow the system symbols, in their own order.
        if (customsAdmitted) {
            for (std::size_t i = 0; i < customs.symbols.size(); ++i)
                consider({-1, static_cast<std::int32_t>(i), 0});
        }
        return results;
    }

    std::optional<char32_t> namedScalar;
    if (query.matchPrivateScalarsInSearchString)
        namedScalar = scalarNamedBy(original);
    // A text of no words at all (punctuation, a lone symbol character)
    // matches nothing by text.
    SymbolSearch::Query words;
    if (query.matchStyle == SymbolMetadataQuery::MatchStyle::permissive)
        words = SymbolSearch::makeQuery(text, catalogue.searchIndex());
    // Only the permissive style needs words. When it has none the matching is skipped, but a named
    // scalar can still give a result.
    const bool searching = query.matchStyle != SymbolMetadataQuery::MatchStyle::permissive || !words.words.empty();

    std::vector<Candidate> matches;
    if (searching) {
        switch (query.matchStyle) {
        case SymbolMetadataQuery::MatchStyle::permissive: {
            const SymbolSearch::Index &index = catalogue.searchIndex();
            ScratchSpace &space = scratch(index.symbolCount());
            // Rows that have matched each word so far. If the first word scores rows 2, 5 and 9
            // and the second 5, 9 and 12, then 5 and 9 remain; 12 missed the first word and is not
            // added.
            std::vector<std::uint32_t> alive;
            for (std::size_t w = 0; w < words.words.size(); ++w) {
                space.touched.clear();
                index.scoreWord(words.words[w], space.best, space.touched);
                if (w == 0) {
                    // The first word assigns instead of adding, which clears away what an earlier
                    // search left in these two arrays.
                    for (std::uint32_t s : space.touched) {
                        space.total[s] = SymbolSearch::scoreOf(space.best[s]);
                        space.worst[s] = SymbolSearch::kindOf(space.best[s]);
                    }
                    alive = space.touched;
                } else {
                    std::size_t kept = 0;
                    for (std::uint32_t s : alive) {
                        if (space.best[s] > 0) {
                            space.total[s] += SymbolSearch::scoreOf(space.best[s]);
                            // The smaller kind is the worse one, so the minimum keeps the weakest
                            // match among the words.
                            space.worst[s] = std::min(space.worst[s], SymbolSearch::kindOf(space.best[s]));
                            // Compacts the list in place; the write position cannot pass the read
                            // position.
                            alive[kept++] = s;
                        }
                    }
                    alive.resize(kept);
                }
                // Covers each touched row, not just those alive, and comes before the early exit:
                // a score left behind would count as a match of the next word or of the next
                // search.
                for (std::uint32_t s : space.touched)
                    space.best[s] = 0;
                if (alive.empty())
                    break;
            }
            // Remembers which rows were marked, so that the marks can be taken off without a pass
            // over the whole array.
            std::vector<std::uint32_t> termHolders;
            for (const std::string &form : words.termForms) {
                for (std::uint32_t s : index.symbolsWithTerm(form)) {
                    // Two forms may lead to the same row; testing the mark before setting it lists
                    // the row once.
                    if (space.termHolder[s] == 0)
                        termHolders.push_back(s);
                    space.termHolder[s] = 1;
                }
            }
            space.admitted.clear();
            for (std::uint32_t s : alive) {
                if (!systemAdmitted(static_cast<std::int32_t>(s)))
                    continue;
                // The mark is a cheap first test, so the forms are compared only for rows that
                // carry it.
                const bool wholeTerm = space.termHolder[s] != 0
                    && std::any_of(words.termForms.begin(), words.termForms.end(),
                                   [&](const std::string &form) { return index.hasTerm(s, form); });
                space.relevance[s] =
                    SymbolSearch::relevance(space.total[s], index.bonus(words, s, wholeTerm), space.worst[s]);
                space.admitted.push_back(s);
            }
            // Marks come off for each holder, including rows that did not match or were not
            // admitted.
            for (std::uint32_t s : termHolders)
                space.termHolder[s] = 0;
            // Needs the relevance of the admitted rows to be in place. The values are copied into
            // the matches only after this call, so any adjustment it makes takes part in the
            // ranking.
            index.rankAfterBases(words, space.admitted, space.relevance);
            for (std::uint32_t s : space.admitted) {
                matches.push_back({static_cast<std::int32_t>(s), -1, space.relevance[s]});
                // Back to the resting value, once the relevance has been copied.
                space.relevance[s] = std::numeric_limits<float>::quiet_NaN();
            }
            if (customsAdmitted) {
                // Most names lack a letter of the query: they are passed over
                // by their masks, without matching their words.
                const CustomIndex::SearchTexts &search = customs.searchTexts();
                // Texts and masks run parallel to the custom symbols, so the index here is the
                // candidate's position.
                for (std::size_t i = 0; i < search.texts.size(); ++i)
                    if (SymbolSearch::mayMatch(words, search.masks[i]))
                        if (auto relevance = SymbolSearch::score(words, *search.texts[i]))
                            matches.push_back({-1, static_cast<std::int32_t>(i), *relevance});
            }
            break;
        }
        case SymbolMetadataQuery::MatchStyle::nameContains: {
            // Both sides are compared in folded form, so case does not matter in this style.
            std::string folded = SymbolSearch::fold(text);
            for (std::int32_t row : catalogue.rowsWithNameContaining(folded)) {
                if (!systemAdmitted(row))
                    continue;
                // Grades the hit by its place in the name: 3, 2, 1 or 0.
                if (auto relevance = containsRelevance(catalogue.foldedName(row), folded))
                    matches.push_back({row, -1, *relevance});
            }
            if (customsAdmitted) {
                const CustomIndex::SearchTexts &search = customs.searchTexts();
                for (std::size_t i = 0; i < search.foldedNames.size(); ++i)
                    if (auto relevance = containsRelevance(search.foldedNames[i], folded))
                        matches.push_back({-1, static_cast<std::int32_t>(i), *relevance});
            }
            break;
        }
        case SymbolMetadataQuery::MatchStyle::exactName: {
            if (auto found = catalogue.rowOf(text); found && systemAdmitted(*found))
                matches.push_back({*found, -1, 1});
            // Custom names need not be unique, so the loop goes on after a hit and adds each
            // symbol of that name.
            if (customsAdmitted) {
                for (std::size_t i = 0; i < customs.symbols.size(); ++i) {
                    if (customs.symbols[i].name == text)
                        matches.push_back({-1, static_cast<std::int32_t>(i), 1});
                }
            }
            break;
        }
        }
    }

    if (namedScalar) {
        auto found = catalogue.rowOfScalar(*namedScalar);
        // Naming the scalar does not get round the admission rules: a row shut out by category or
        // variant choice stays out.
        if (found && systemAdmitted(*found)) {
            auto existing = std::find_if(matches.begin(), matches.end(),
                                         [&](const Candidate &c) { return c.row == *found; });
            // A row already found by its text is raised, not added again, which keeps one
            // candidate per row: a relevance of 2 becomes 1002. Custom candidates have row -1 and
            // cannot be taken for it.
            if (existing != matches.end())
                existing->relevance += scalarMatchRelevance;
            else
                matches.push_back({*found, -1, scalarMatchRelevance});
        }
    }

    // Every candidate is one row or one custom symbol: the order is total,
    // and an unstable sort gives the one order there is without a buffer.
    std::sort(matches.begin(), matches.end(), [](const Candidate &a, const Candidate &b) {
        // Relevance must not be NaN here, as that would break the ordering std::sort requires.
        if (a.relevance != b.relevance)
            return a.relevance > b.relevance;
        // On equal relevance system symbols come before custom ones, and each group keeps its own
        // order.
        bool aCustom = a.row < 0, bCustom = b.row < 0;
        if (aCustom != bCustom)
            return !aCustom;
        return aCustom ? a.custom < b.custom : a.row < b.row;
    });
    // Filtering after the sort keeps the ranking, since candidates are only left out.
    std::vector<Candidate> ranked;
    ranked.reserve(matches.size());
    for (const Candidate &candidate : matches) {
        if (passes(candidate))
            ranked.push_back(candidate);
    }
    return ranked;
}

void SymbolMetadataStore::prepareSearch() const
{
    // A search of one word runs every step a typed one takes.
    SymbolMetadataQuery query;
    query.searchString = "a";
    // The result is dropped; the call is made for what it prepares. It uses run directly so that
    // this search is not logged. The scratch space it sizes is that of the calling thread only.
    run(query);
}

// Asks for the search texts ahead of time, the same ones that run reads when it matches custom
// symbols.
void SymbolMetadataStore::prepareCustomSearch() const
{
    if (customs_)
        customs_->searchTexts();
}

// The way to run for the functions that return results, so their searches are logged alike; the
// candidates come back unchanged.
std::vector<SymbolMetadataStore::Candidate> SymbolMetadataStore::runLogged(const SymbolMetadataQuery &query) const
{
    auto started = std::chrono::steady_clock::now();
    std::vector<Candidate> candidates = run(query);
    // Listings without search text are not logged, and no entries are built unless the log is
    // active.
    if (query.searchString && !Platform::trimmed(*query.searchString, whiteSpace).empty() && SearchLog::isActive()) {
        // Taken before the entries are built, so the time covers the search and not the logging.
        auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        std::vector<SearchLog::Entry> entries;
        // At most the first 100 candidates are recorded, which after ranking are the best ones.
        for (std::size_t i = 0; i < candidates.size() && i < 100; ++i) {
            SymbolMetadata result = metadata(candidates[i]);
            entries.push_back({result.name(), result.key().description(), candidates[i].relevance});
        }
        SearchLog::record(query, entries, duration);
    }
    return candidates;
}

SymbolKey SymbolMetadataStore::key(const Candidate &candidate) const
{
    // The row decides which kind of symbol this is; the custom position is read only when the row
    // is negative.
    if (candidate.row >= 0)
        return SymbolKey::systemPrivateScalar(catalogue_->rows[static_cast<std::size_t>(candidate.row)].csv.privateScalar);
    return SymbolKey::customUUID(customs_->symbols[static_cast<std::size_t>(candidate.custom)].uuid);
}

// Keeps the order of the ranking and the relevance behind it; a listing without search text has
// relevance 0 throughout.
std::vector<SymbolMetadataStore::ScoredResult> SymbolMetadataStore::scoredResults(const SymbolMetadataQuery &query) const
{
    std::vector<ScoredResult> results;
    for (const Candidate &candidate : runLogged(query))
        results.push_back({metadata(candidate), candidate.relevance});
    return results;
}

std::vector<SymbolMetadata> SymbolMetadataStore::symbolMetadata(const SymbolMetadataQuery &query) const
{
    std::vector<SymbolMetadata> results;
    std::vector<Candidate> candidates = runLogged(query);
    results.reserve(candidates.size());
    // Each value shares the catalogue and index, so it stays usable after the store changes or is
    // gone.
    for (const Candidate &candidate : candidates)
        results.push_back(metadata(candidate));
    return results;
}

std::vector<SymbolKey> SymbolMetadataStore::symbolKeys(const SymbolMetadataQuery &query) const
{
    std::vector<SymbolKey> keys;
    std::vector<Candidate> candidates = runLogged(query);
    keys.reserve(candidates.size());
    // Makes keys straight from the candidates, without building metadata for each result.
    for (const Candidate &candidate : candidates)
        keys.push_back(key(candidate));
    return keys;
}

} // namespace TessaryShared
