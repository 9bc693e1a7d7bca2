// Text matching and relevance of the catalogue search. Internal to the
// catalogue; SymbolMetadataStore is its only user.
//
// Text is case-folded and split into words at every character that is not a
// letter or digit ("square.grid.2x2" -> square, grid, 2x2). A query word
// matches a word of a symbol exactly, as a prefix, through one of its lemmas
// (exactly or as a prefix; only as a part of a word when the query word is
// itself a word of the symbols and not the plural of the lemma), or, from
// three characters on, inside it. Words
// of the symbol's name weigh most, then its older names, then its search
// terms, then its weak search terms (associations: a bone is a dog's). A
// symbol matches when every query word matches. Symbols rank first by the
// worst kind of match among their query words (see MatchKind: whole words
// before associations before parts of words), then by relevance: the sum of
// each query word's best match plus bonuses for the whole name (or an
// older name, or one search term) being the query or its plural's noun
// ("photos" and photo), for the query being what
// the symbol shows (its core: "mail" of mail.lock, "circle" of circle.fill)
// or the last word of that ("bike" of pedal.bike), for the query starting
// the name and for words in name order, less a little per name component, so
// shorter names win. A symbol whose name adds only badges or states to its
// core then ranks after its base symbol (named, formerly named or searched
// as that core) when the base matches too and would rank lower (see
// rankAfterBases()).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared::SymbolSearch {

// Case-folded text (ASCII fast path, ICU full folding otherwise; malformed
// UTF-8 becomes U+FFFD).
std::string fold(std::string_view text);
// Folded words of the text.
std::vector<std::string> words(std::string_view text);

enum class Field : std::uint8_t { name = 0, alias = 1, tag = 2, weakTag = 3 };

// What the catalogue's names say about one name: its core, the name less
// the parts that add a badge or a state ("mail.lock" is mail with a lock,
// "circle.fill" a filled circle, "graph.3" a graph), and whether it is the
// filled form of another symbol.
struct NameParts {
    std::size_t coreSize = 0; // words of the core; 0: the whole name
    bool filledForm = false;
};

// What one symbol offers to matching.
struct SymbolText {
    std::vector<std::string> nameWords;
    std::vector<std::vector<std::string>> aliasWords; // one list per older name
    std::vector<std::string> tagWords;                // each word of the search terms once
    std::vector<std::string> termPhrases;             // each search term's words joined by spaces
    std::vector<std::string> weakWords;               // each word of the weak terms once, if no tag word
    NameParts parts;
    std::uint32_t headHash = 0;                       // wordHash of the core's last word, when it has two or more
};

// Names and badge words of a catalogue. A badge word is a last name word that
// at least a few symbols add to another symbol's name ("fill", "off",
// "lock").
class CatalogueNames {
public:
    explicit CatalogueNames(std::vector<std::string> names);
    bool isSymbolName(std::string_view name) const;
    bool isBadgeWord(std::string_view word) const;
    NameParts parts(std::string_view name) const;

private:
    std::vector<std::string> names_;  // sorted
    std::vector<std::string> badges_; // sorted
};

// The matching text of a symbol with its older names and search terms; the
// weak terms are associations that rank below every other match.
SymbolText symbolText(std::string_view name, const std::vector<std::string> &olderNames,
                      const std::vector<std::string> &terms, NameParts parts = {},
                      const std::vector<std::string> &weakTerms = {});

struct QueryWord {
    std::string text;
    std::vector<std::string> lemmas;   // other than the text itself
    std::vector<std::uint32_t> hashes; // wordHash of the text and of each lemma
    // The text is itself a word of the symbols searched ("building", not
    // only "build"): a word reached only through a lemma is then a part of
    // a word, after every whole match of the text ("tired" is not "tire").
    bool isKnownWord = false;
    std::vector<std::uint64_t> masks; // byteMask of the text and of each lemma
};

// A quick check for equal words before comparing them.
std::uint32_t wordHash(std::string_view word);

// The bytes of folded text as bits (a letter or digit a bit of its own,
// other bytes sharing the rest), for a quick test before a match: a query
// word matches a word (exactly, as a prefix, through a lemma or inside it)
// only when the bits of its text or of one of its lemmas are all among the
// word's.
std::uint64_t byteMask(std::string_view text);

struct Query {
    std::vector<QueryWord> words;
    std::string phrase; // the words joined by spaces
    // The phrase and its forms with the last word's number changed (the
    // nouns of a plural, the regular plural of another word): a search term
    // in any of them is the query ("flower" of "flowers").
    std::vector<std::string> termForms;
};

class Index;

// Builds the query words, with lemmas from the English lemmatizer.
Query makeQuery(std::string_view text, bool useLemmas = true);
// The same, with the lemmas an index has prepared for its own words (other
// words ask the lemmatizer, which is loaded only then) and which query words
// are words of the index.
Query makeQuery(std::string_view text, const Index &index);

// How a query word matches, best first: a whole word of the symbol's name,
// older names or search terms (exactly or through a lemma); a whole weak
// term; part of a word (its start, or from three letters on inside it); part
// of a weak term.
enum class MatchKind : std::uint8_t { weakPart = 0, part = 1, weakWhole = 2, whole = 3 };

// Best match of one query word against one word of the given field: its
// kind and score in one value, larger for a better kind (kindOf() and
// scoreOf() take it apart); 0 when it does not match.
float wordScore(const QueryWord &word, std::string_view term, Field field);
MatchKind kindOf(float wordScore);
float scoreOf(float wordScore);
// The relevance of a symbol from the sum of its query words' scores, its
// bonus and the worst kind of match among its query words: any relevance of
// a better kind is higher.
float relevance(float scores, float bonus, MatchKind worst);
// The kind of match that a relevance was given for.
MatchKind kindOfRelevance(float relevance);

// Whether a symbol whose words' byteMask is the one given may match every
// query word; false only when one of them cannot match any of its words.
bool mayMatch(const Query &query, std::uint64_t symbolMask);

// Relevance of a symbol whose every query word matched, given those scores.
// `wholeTerm`: one of the symbol's search terms is the query (one of its
// term forms).
float bonus(const Query &query, const SymbolText &symbol, bool wholeTerm);
float bonus(const Query &query, const SymbolText &symbol);
// Whether one of the symbol's search terms has the words of the phrase.
bool hasTerm(const SymbolText &symbol, std::string_view phrase);

// Relevance of one symbol matched directly (used for custom symbols); none
// when some query word does not match.
std::optional<float> score(const Query &query, const SymbolText &symbol);

// The lemmas of words, looked up ahead of time: a sorted list of words with
// the lemmas of those that have any. A word the list covers but lacks has none.
struct PreparedLemmas {
    std::string words;                     // each word followed by '\n'
    std::vector<std::uint32_t> wordStart;  // start of each word; one extra at the end
    std::string lemmas;                    // each lemma followed by '\n'
    std::vector<std::uint32_t> lemmaStart; // start of each word's lemmas; one extra at the end
};

// The same lists as the index reads them: in its own storage, or in place
// inside a kept index file.
struct PreparedLemmaLists {
    std::string_view words;
    std::span<const std::uint32_t> wordStart;
    std::string_view lemmas;
    std::span<const std::uint32_t> lemmaStart;
};

// A prebuilt index over many symbols: one sorted vocabulary of words with
// posting lists, so a query touches only the words it matches, and what the
// relevance of each symbol needs (its name and older names as vocabulary
// words, its search terms, its name parts), all in flat lists.
class Index {
public:
    static constexpr std::uint32_t noSymbol = 0xFFFFFFFF;

    // Everything the index holds (what a cache stores). Lists marked "one
    // extra" give where each item starts in the list after them, and its end.
    struct Parts {
        std::uint32_t symbolCount = 0;
        std::string blob;                          // "\n" + each word + "\n" ..., words sorted and unique
        std::vector<std::uint32_t> wordStart;      // each word in blob; one extra
        std::vector<std::uint32_t> trigramKey;     // (three bytes of a word, the word), sorted: the
        std::vector<std::uint32_t> trigramWord;    // words that hold a few letters
        std::vector<std::uint32_t> postingStart;   // each word's postings; one extra
        std::vector<std::uint32_t> postingSymbol;  // one posting per (word, symbol), symbols ascending
        std::vector<std::uint8_t> postingField;    // the weightiest field of the word in that symbol
        std::vector<std::uint64_t> phraseHash;     // (hash of a search term, symbol), sorted
        std::vector<std::uint32_t> phraseSymbol;
        std::vector<std::uint32_t> nameStart;      // each symbol's name words in nameWords; one extra
        std::vector<std::uint32_t> nameWords;
        std::vector<std::uint32_t> aliasListStart; // each symbol's older names in aliasStart; one extra
        std::vector<std::uint32_t> aliasStart;     // each older name's words in aliasWords; one extra
        std::vector<std::uint32_t> aliasWords;
        std::vector<std::uint32_t> termListStart;  // each symbol's search terms in termStart; one extra
        std::vector<std::uint32_t> termStart;      // each search term's phrase in terms; one extra
        std::string terms;
        std::vector<std::uint32_t> coreSize;       // NameParts of each symbol
        std::vector<std::uint8_t> filledForm;
        std::vector<std::uint32_t> headHash;
        // The bases of each symbol whose name adds only badges or states to
        // its core: the symbols (other than such variants and filled forms)
        // whose name, an older name or a search term is that core ("call",
        // searched as "phone", of phone.locked; "mail" of mail.lock.fill). A
        // variant searched as its own core is the plain picture (volume.up).
        std::vector<std::uint32_t> baseStart;      // each symbol's bases in baseSymbol; one extra
        std::vector<std::uint32_t> baseSymbol;
        std::vector<std::uint32_t> baseFilledForm; // the filled form of each base, or noSymbol
        std::optional<PreparedLemmas> lemmas;
    };
    // The parts as the index reads them, each list a view into storage the
    // index keeps alive (its own parts, or a mapped file).
    template<class T>
    using List = std::span<const T>;
    struct Lists {
        std::uint32_t symbolCount = 0;
        std::string_view blob;
        List<std::uint32_t> wordStart, trigramKey, trigramWord, postingStart, postingSymbol;
        List<std::uint8_t> postingField;
        List<std::uint64_t> phraseHash;
        List<std::uint32_t> phraseSymbol, nameStart, nameWords, aliasListStart, aliasStart, aliasWords,
            termListStart, termStart;
        std::string_view terms;
        List<std::uint32_t> coreSize;
        List<std::uint8_t> filledForm;
        List<std::uint32_t> headHash, baseStart, baseSymbol, baseFilledForm;
        std::optional<PreparedLemmaLists> lemmas;
    };

    Index() = default;
    explicit Index(const std::vector<SymbolText> &symbols);
    // None unless the parts are consistent (every list within its bounds,
    // the sorted lists sorted), whatever they hold.
    static std::optional<Index> fromParts(Parts parts);
    // The same for lists read in place: `storage` holds the bytes they view
    // and lives as long as any copy of the index.
    static std::optional<Index> fromLists(const Lists &lists, std::shared_ptr<const void> storage);
    const Lists &lists() const { return parts_; }

    std::size_t symbolCount() const { return parts_.symbolCount; }
    std::size_t wordCount() const { return parts_.wordStart.empty() ? 0 : parts_.wordStart.size() - 1; }
    std::string_view word(std::uint32_t term) const;
    bool hasWord(std::string_view word) const;

    // Adds the best score of `word` for every symbol it matches into
    // `best[symbol]` (max), listing each newly touched symbol once in `touched`.
    void scoreWord(const QueryWord &word, std::vector<float> &best, std::vector<std::uint32_t> &touched) const;

    // The symbols, ascending, that may have a search term whose words are the
    // phrase (a term of the same hash): check them with hasTerm().
    std::vector<std::uint32_t> symbolsWithTerm(std::string_view phrase) const;
    bool hasTerm(std::uint32_t symbol, std::string_view phrase) const;
    // The bonus of a symbol (see bonus() above).
    float bonus(const Query &query, std::uint32_t symbol, bool wholeTerm) const;

    // Lowers the relevance of each matched symbol that ranks with or above a
    // matched base of it (see Parts::baseSymbol; the highest such base, one
    // matched through weak terms does not count) to just below that base,
    // and below the base's filled form when that matched too, unless some
    // query word names only what the symbol adds ("phone l" asks for
    // phone.locked). Symbols lowered
    // under one base keep their order. `relevance` is indexed by symbol, NaN
    // for a symbol that did not match; `matched` lists the symbols that did.
    void rankAfterBases(const Query &query, const std::vector<std::uint32_t> &matched,
                        std::vector<float> &relevance) const;

    // Prepares the lemmas of every word that can start a vocabulary word (the
    // words themselves and their beginnings from three letters on), asking
    // the lemmatizer for each. Slow: meant for indexes that are kept.
    void prepareLemmas();
    // The lemmas of a folded query word: prepared when the index covers the
    // word, else from the lemmatizer.
    std::vector<std::string> lemmas(std::string_view word) const;

private:
    void findBases(const std::vector<SymbolText> &symbols, Parts &parts);
    // Reads from `owned` from now on.
    void adopt(std::shared_ptr<Parts> owned);
    static bool valid(const Lists &lists);
    void apply(std::uint32_t term, const QueryWord &word, std::vector<float> &best,
               std::vector<std::uint32_t> &touched) const;
    std::pair<std::uint32_t, std::uint32_t> prefixRange(std::string_view prefix) const;

    // Views into storage_, which copies of the index share; owned_ when the
    // index made its own parts (it may still add its lemmas).
    Lists parts_;
    std::shared_ptr<const void> storage_;
    std::shared_ptr<Parts> owned_;
};

} // namespace TessaryShared::SymbolSearch
