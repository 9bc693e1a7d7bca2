/*
 * Turns names, search terms and typed text into folded words, scores how they match, and ranks
 * symbols by the result. A word score packs a match kind and a score into one float; relevance()
 * takes the sum of the scores, a bonus and the worst kind. score() works on one SymbolText
 * directly, while Index reaches the same rules through sorted lists: scoreWord() fills the best
 * score per symbol for one query word, bonus() supplies the rest, and rankAfterBases() adjusts
 * finished relevances. The lists are views, kept alive by storage_ and checked by valid() when
 * they come from outside.
 */
#include "TessaryShared/catalogue/SymbolSearch.h"

#include "TessaryShared/catalogue/Lemmatizer.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

namespace TessaryShared::SymbolSearch {

namespace {

bool isASCII(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// Indexed by the number of a Field. The factors fall as the numbers rise, and the Index
// constructor relies on that: of several fields in which a symbol holds the same word it keeps the
// smallest number. A raw score of 100 counts 70 in the second field.
constexpr float fieldFactor[4] = {1.0f, 0.7f, 0.6f, 0.5f};

// Scores of the kinds of match before the field factor. Coverage (how much of
// the symbol's word the query word spans) adds up to 20 to partial matches.
constexpr float exactScore = 100;
// Also the threshold in valueOf() from which a match counts as a whole word, so partial matches
// have to stay below it even with full coverage.
constexpr float lemmaScore = 90;
constexpr float prefixScore = 60;
constexpr float lemmaPrefixScore = 50;
constexpr float substringScore = 25;
constexpr float coverageScore = 20;
constexpr std::size_t shortestInnerMatch = 3;
static_assert(shortestInnerMatch >= 3, "inner matches are found through three-byte pieces");
// A word score is its kind times kindStep plus its score. A relevance is its
// sum and bonus, which stay far below relevanceStep, less relevanceStep for
// each kind below a whole word (so that whole words keep plain values).
constexpr float kindStep = 1000, relevanceStep = 10000;
// A score that reached kindStep would be read back by kindOf() as the next kind.
static_assert(exactScore < kindStep);

// Packs three bytes into one number, the first byte highest, so "abc" becomes 0x616263. The casts
// to unsigned keep bytes from 0x80 on from smearing sign bits over the others. The caller must
// make sure that three bytes can be read.
std::uint32_t trigram(const char *bytes)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2]));
}

// The bonuses for a whole name, a whole older name and a whole term exclude one another: bonusOf()
// gives the first that applies, in that order. The bonuses for the core, head word, leading word
// and order come on top.
constexpr float wholeNameBonus = 200;
constexpr float wholeAliasBonus = 120;
// A search term that is the whole query says what the symbol shows: above
// symbols whose names merely start with the word or hold it among other
// parts ("call", searched as "phone", before phone.forwarded), below the
// symbol whose name is the query.
constexpr float wholeTermBonus = 60;
// The query is the symbol's core, or the last word of a longer core (the
// thing a compound name shows: a pedal bike is a bike).
constexpr float coreBonus = 20;
constexpr float headWordBonus = 30;
// A filled form follows its outline form and the other close matches.
constexpr float filledFormPenalty = 15;
// Given when the first query word matches the first word of the name, where a mere start is
// enough: "pho" earns it for "phone".
constexpr float leadingWordBonus = 20;
constexpr float inOrderBonus = 10;
// Taken for each name word after the first, so that of two otherwise equal matches the shorter
// name wins. A name of four words loses 6.
constexpr float perComponentPenalty = 2;

// The share of the term that was typed, scaled to 20: "pho" covers three of the five bytes of
// "phone" and adds 12. Sizes are in bytes, and an empty term gives 0 instead of a division by
// zero.
float coverage(std::size_t part, std::size_t whole)
{
    return whole == 0 ? 0 : coverageScore * static_cast<float>(part) / static_cast<float>(whole);
}

// The term is an inflection of the query word, which is then its lemma
// ("cooking" of "cook", "waves" of "wave"). A short word's -ing and -ed forms
// are more often other words ("string").
bool isInflection(std::string_view term, std::string_view text)
{
    constexpr std::size_t shortestStem = 4;
    return text.size() >= shortestStem ? Lemmatizer::inflects(term, text)
                                       : term.size() == text.size() + 1 && term.back() == 's' && text.back() != 's';
}

// Takes the best of the ways in which one query word can match one term, or 0 for none. Field and
// kind are left to valueOf(), so the index can compute this once per vocabulary word and reuse it
// for all symbols holding the word.
float rawScore(const QueryWord &word, std::string_view term)
{
    const std::string &text = word.text;
    float best = 0;
    if (term == text)
        return exactScore;
    // "pho" against "phone" gives 60 + 12 = 72, whereas "car" against "cars" counts as an
    // inflection and gives 90, which valueOf() treats as a whole word.
    if (term.starts_with(text))
        best = isInflection(term, text) ? lemmaScore : prefixScore + coverage(text.size(), term.size());
    for (const std::string &lemma : word.lemmas) {
        // When the typed word is itself in the vocabulary, a lemma that is not simply its singular
        // is a weaker reading of it. It then scores 50 + 20 = 70, below lemmaScore, and so ranks
        // as a partial match behind symbols that hold the typed word. Otherwise the lemma counts
        // in full with 90.
        if (term == lemma)
            best = std::max(best, word.isKnownWord && !Lemmatizer::isPlural(text, lemma)
                                      ? lemmaPrefixScore + coverageScore
                                      : lemmaScore);
        else if (lemma.size() >= shortestInnerMatch && term.starts_with(lemma))
            best = std::max(best, lemmaPrefixScore + coverage(lemma.size(), term.size()));
    }
    // The last resort, tried when nothing else matched. The search begins at the second byte
    // because a match at the first is a prefix, handled above. "pad" in "keypad" gives 25 + 20 * 3
    // / 6 = 35. The minimum length has to agree with Index::scoreWord(), which finds such terms
    // through three-byte pieces.
    if (best == 0 && text.size() >= shortestInnerMatch && term.size() > text.size()
        && term.find(text, 1) != std::string_view::npos)
        best = substringScore + coverage(text.size(), term.size());
    return best;
}

// A raw score in a field as a word score: kind and score.
float valueOf(float raw, Field field)
{
    // Zero stays zero, because callers read a word score of 0 as no match; adding a kind to it
    // would make every term match.
    if (raw <= 0)
        return 0;
    // Only an exact match or a lemma scores this much; a part of a word less.
    static_assert(prefixScore + coverageScore <= lemmaScore && lemmaPrefixScore + coverageScore <= lemmaScore);
    // The kind is judged on the raw score, before the field factor. Judged afterwards, a lemma
    // match of 90 in a field with factor 0.7 would shrink to 63 and pass for a part of a word.
    const bool whole = raw >= lemmaScore, weak = field == Field::weakTag;
    const MatchKind kind = whole ? (weak ? MatchKind::weakWhole : MatchKind::whole)
                                 : (weak ? MatchKind::weakPart : MatchKind::part);
    return kindStep * static_cast<float>(kind) + raw * fieldFactor[static_cast<int>(field)];
}

// The word is the term or one of its lemmas; with `orStart`, also the start
// of the term (a match exactly, as a prefix or through a lemma, never just
// inside it). The bonuses for where a word stands in a name use these.
bool namesWord(const QueryWord &word, std::string_view term, bool orStart)
{
    if (term == word.text || (orStart && term.starts_with(word.text)) || isInflection(term, word.text))
        return true;
    for (const std::string &lemma : word.lemmas) {
        // A lemma of one or two bytes has to be the entire term; as a mere start it would fit too
        // many unrelated words. rawScore() draws the same limit.
        if (term == lemma || (orStart && lemma.size() >= shortestInnerMatch && term.starts_with(lemma)))
            return true;
    }
    return false;
}

// False only when the word and its lemmas surely differ from the head word
// (the head word's text is not read: it seldom shares a cache line).
bool mayBeHead(const QueryWord &word, std::uint32_t headHash)
{
    // Equal hashes prove nothing, since different words can collide, so the caller still compares
    // the words. A query word without hashes cannot be ruled out and passes.
    return word.hashes.empty() || std::find(word.hashes.begin(), word.hashes.end(), headHash) != word.hashes.end();
}

} // namespace

std::uint32_t wordHash(std::string_view word)
{
    // Cuts std::hash to 32 bits. The numbers end up in headHash and in the index lists, so a
    // stored index can be compared only where std::hash gives the same values.
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(word));
}

// Makes upper and lower case compare equal. Pure ASCII, the common case, is lowered byte by byte
// without regard to the locale. Other text goes through ICU's full case folding, which can change
// the length: "ß" becomes "ss". Both ways treat the ASCII letters alike, so the results can be
// compared with each other.
std::string fold(std::string_view text)
{
    if (isASCII(text)) {
        std::string out(text);
        for (char &c : out) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    unicode.foldCase();
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// Splits folded text at whatever is neither a letter nor a digit. Letters and digits stay
// together, so "4K.tv" gives "4k" and "tv". Runs of separators yield no empty words, and text made
// only of separators yields an empty list.
std::vector<std::string> words(std::string_view text)
{
    std::string folded = fold(text);
    std::vector<std::string> result;
    std::string current;
    const char *s = folded.data();
    int32_t length = static_cast<int32_t>(folded.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        // U8_NEXT moves i past one whole character and sets c below zero for malformed bytes,
        // which the next line then treats as a separator. The start was saved beforehand so that
        // all bytes of the character can be appended.
        U8_NEXT(s, i, length, c);
        bool isWordCharacter = c >= 0 && (c < 0x80 ? std::isalnum(static_cast<unsigned char>(c)) != 0 : u_isalnum(c));
        if (isWordCharacter) {
            current.append(s + start, static_cast<std::size_t>(i - start));
        } else if (!current.empty()) {
            result.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            current.clear();
        }
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

namespace {

// One space between words is the common form of a phrase. The query's phrase, the symbols'
// termPhrases and the phrases built in findBases() are compared as plain text or by hash, so all
// of them have to use it.
std::string joined(const std::vector<std::string> &list)
{
    std::string out;
    for (const std::string &word : list) {
        if (!out.empty())
            out.push_back(' ');
        out += word;
    }
    return out;
}

// Uses that make a last name word a badge.
constexpr int badgeUses = 3;

bool isNumber(std::string_view word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CatalogueNames::CatalogueNames(std::vector<std::string> names) : names_(std::move(names))
{
    // Sorting comes first because isSymbolName(), already called in the loop below, searches
    // names_ by halves.
    std::sort(names_.begin(), names_.end());
    std::unordered_map<std::string, int> uses;
    for (const std::string &name : names_) {
        std::size_t dot = name.rfind('.');
        // Counts the last word of a name when the rest is a symbol of its own. With "phone", "car"
        // and "house" in the list, the names "phone.badge", "car.badge" and "house.badge" give
        // "badge" three uses, just enough to make it a badge word.
        if (dot != std::string::npos && dot > 0 && isSymbolName(std::string_view(name).substr(0, dot)))
            ++uses[name.substr(dot + 1)];
    }
    for (const auto &[word, count] : uses) {
        if (count >= badgeUses)
            badges_.push_back(word);
    }
    // The map hands out its words in no particular order, and isBadgeWord() needs them sorted.
    std::sort(badges_.begin(), badges_.end());
}

bool CatalogueNames::isSymbolName(std::string_view name) const
{
    return std::binary_search(names_.begin(), names_.end(), name, std::less<>());
}

bool CatalogueNames::isBadgeWord(std::string_view word) const
{
    return std::binary_search(badges_.begin(), badges_.end(), word, std::less<>());
}

// Finds the core by dropping words from the end of the name while they merely add a state. With
// "bolt" and "bolt.circle" as symbols, "bolt.circle.fill" first loses "fill" and then "circle",
// leaving a core of one word.
NameParts CatalogueNames::parts(std::string_view name) const
{
    NameParts parts;
    std::string_view core = name;
    // A dot at the very start ends the loop, so the core cannot become empty. The first last word
    // that is no number and no badge, and whose remainder is no symbol, ends it too; words further
    // left are then not looked at.
    for (std::size_t dot = core.rfind('.'); dot != std::string_view::npos && dot > 0; dot = core.rfind('.')) {
        std::string_view last = core.substr(dot + 1);
        if (!isNumber(last) && !isBadgeWord(last) && !isSymbolName(core.substr(0, dot)))
            break;
        core = core.substr(0, dot);
    }
    // The size is counted in words as words() splits them, not in dots, because it is used as an
    // index into nameWords. When nothing was dropped coreSize keeps its default, and the entire
    // name serves as the core.
    if (core.size() != name.size())
        parts.coreSize = words(core).size();
    constexpr std::string_view filled = ".fill";
    // A name ending in ".fill" counts as a filled form just when its outline form exists;
    // otherwise it would be held back behind a symbol that is not there.
    parts.filledForm = name.size() > filled.size() && name.ends_with(filled)
        && isSymbolName(name.substr(0, name.size() - filled.size()));
    return parts;
}

SymbolText symbolText(std::string_view name, const std::vector<std::string> &olderNames,
                      const std::vector<std::string> &terms, NameParts parts,
                      const std::vector<std::string> &weakTerms)
{
    SymbolText text;
    text.nameWords = words(name);
    text.parts = parts;
    // A core has to be shorter than the name, and 0 stands for no separate core. Index::valid()
    // rejects lists that break this rule.
    if (text.parts.coreSize >= text.nameWords.size())
        text.parts.coreSize = 0;
    const std::size_t core = text.parts.coreSize > 0 ? text.parts.coreSize : text.nameWords.size();
    // A head word exists just in a core of two or more words; bonusOf() checks that size before it
    // uses the hash.
    if (core > 1)
        text.headHash = wordHash(text.nameWords[core - 1]);
    // Each older name keeps its own word list, since the whole-alias bonus compares the number and
    // order of the words of one alias at a time.
    for (const std::string &alias : olderNames)
        text.aliasWords.push_back(words(alias));
    for (const std::string &term : terms) {
        std::vector<std::string> termWords = words(term);
        if (termWords.empty())
            continue;
        // The phrase has to be built before the loop below moves the words out of termWords.
        text.termPhrases.push_back(termWords.size() == 1 ? termWords.front() : joined(termWords));
        for (std::string &word : termWords) {
            if (std::find(text.tagWords.begin(), text.tagWords.end(), word) == text.tagWords.end())
                text.tagWords.push_back(std::move(word));
        }
    }
    for (const std::string &term : weakTerms) {
        for (std::string &word : words(term)) {
            // A word already known from the full terms is not listed as weak as well, so it keeps
            // the stronger kind of match.
            if (std::find(text.tagWords.begin(), text.tagWords.end(), word) == text.tagWords.end()
                && std::find(text.weakWords.begin(), text.weakWords.end(), word) == text.weakWords.end())
                text.weakWords.push_back(std::move(word));
        }
    }
    return text;
}

namespace {

// Builds a query from text, with the source of lemmas passed in. Text without any word gives an
// empty word list and an empty phrase.
template<class Lemmas>
Query makeQueryWith(std::string_view text, Lemmas &&lemmasOf)
{
    Query query;
    std::vector<std::string> list = words(text);
    query.phrase = joined(list);
    for (std::string &w : list) {
        QueryWord word{std::move(w), {}, {}};
        word.lemmas = lemmasOf(word.text);
        // Hashes and masks run in step: the typed word comes first, then its lemmas in their
        // order. mayBeHead() and mayMatch() accept any one of them.
        word.hashes.push_back(wordHash(word.text));
        word.masks.push_back(byteMask(word.text));
        for (const std::string &lemma : word.lemmas) {
            word.hashes.push_back(wordHash(lemma));
            word.masks.push_back(byteMask(lemma));
        }
        query.words.push_back(std::move(word));
    }
    // The spellings under which a symbol's whole term may equal the query: the phrase itself, then
    // variants that differ in the last word alone.
    query.termForms.push_back(query.phrase);
    if (!query.words.empty()) {
        const QueryWord &last = query.words.back();
        // The phrase without its last word but with the space before it. For "blue cars" with the
        // lemma "car" this is "blue ", and "blue car" is added as a form.
        const std::string_view head = std::string_view(query.phrase).substr(0, query.phrase.size() - last.text.size());
        for (const std::string &lemma : last.lemmas) {
            if (Lemmatizer::isPlural(last.text, lemma))
                query.termForms.push_back(std::string(head) + lemma);
        }
        // The opposite direction: "photo" also finds the term "photos". Words already ending in s
        // are left alone, and so are words the lemmatizer would not look up.
        if (Lemmatizer::looksUp(last.text) && !last.text.ends_with('s'))
            query.termForms.push_back(query.phrase + 's');
    }
    return query;
}

} // namespace

Query makeQuery(std::string_view text, bool useLemmas)
{
    // Used without an index, so isKnownWord keeps its default; whether the vocabulary holds a word
    // is not known here.
    return makeQueryWith(text, [useLemmas](const std::string &word) {
        return useLemmas ? Lemmatizer::english().lemmas(word) : std::vector<std::string>{};
    });
}

Query makeQuery(std::string_view text, const Index &index)
{
    Query query = makeQueryWith(text, [&index](const std::string &word) { return index.lemmas(word); });
    // Set just for words that have lemmas, as rawScore() reads the flag nowhere else. It lowers
    // matches through a lemma other than the singular, because the symbols holding the typed word
    // itself should come first.
    for (QueryWord &word : query.words)
        word.isKnownWord = !word.lemmas.empty() && index.hasWord(word.text);
    return query;
}

// Summarises which bytes occur in a text. Letters take bits 0 to 25, digits 26 to 35, and all
// other bytes share bits 36 to 63: 0xC3 is 195, 195 % 28 is 27, so it sets bit 63. Shared bits can
// make a text look possible that is not, but they cannot hide a byte that is there. Upper-case
// letters fall among the other bytes, so the text must be folded.
std::uint64_t byteMask(std::string_view text)
{
    std::uint64_t mask = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        unsigned bit;
        if (byte >= 'a' && byte <= 'z')
            bit = byte - 'a';
        else if (byte >= '0' && byte <= '9')
            bit = 26 + (byte - '0');
        else
            bit = 36 + byte % 28;
        mask |= std::uint64_t(1) << bit;
    }
    return mask;
}

// A cheap test before real scoring: for each query word, the bytes of the word or of one of its
// lemmas must all occur somewhere in the symbol. This may let a symbol through that does not
// match. The symbol's mask has to cover the words of all its fields, or matches would be lost. A
// query without words passes.
bool mayMatch(const Query &query, std::uint64_t symbolMask)
{
    return std::all_of(query.words.begin(), query.words.end(), [symbolMask](const QueryWord &word) {
        return std::any_of(word.masks.begin(), word.masks.end(),
                           [symbolMask](std::uint64_t mask) { return (mask & ~symbolMask) == 0; });
    });
}

float wordScore(const QueryWord &word, std::string_view term, Field field)
{
    return valueOf(rawScore(word, term), field);
}

MatchKind kindOf(float wordScore)
{
    // Cutting off the fraction undoes the packing in valueOf(): 2070 is kind 2, and scoreOf() then
    // gives 70. The clamp keeps the cast to MatchKind within its four values.
    return static_cast<MatchKind>(std::clamp(static_cast<int>(wordScore / kindStep), 0, 3));
}

float scoreOf(float wordScore)
{
    return wordScore - kindStep * static_cast<float>(kindOf(wordScore));
}

// The worst kind outweighs scores and bonuses. A sum of 450 stays 450 when all words matched
// whole, and becomes -9550 when the worst match is one kind lower, so it sorts below all results
// of whole words.
float relevance(float scores, float bonus, MatchKind worst)
{
    return scores + bonus - relevanceStep * static_cast<float>(3 - static_cast<int>(worst));
}

MatchKind kindOfRelevance(float relevance)
{
    // Rounds to the nearest step: -9550 gives floor(0.955 + 0.5) = 1, one kind below the top,
    // while 450 gives 0. This holds as long as scores and bonus together stay within half a
    // relevanceStep, on either side of zero.
    const int below = static_cast<int>(std::floor(-relevance / relevanceStep + 0.5f));
    return static_cast<MatchKind>(3 - std::clamp(below, 0, 3));
}

bool hasTerm(const SymbolText &symbol, std::string_view phrase)
{
    return std::find(symbol.termPhrases.begin(), symbol.termPhrases.end(), phrase) != symbol.termPhrases.end();
}

float bonus(const Query &query, const SymbolText &symbol)
{
    return bonus(query, symbol, std::any_of(query.termForms.begin(), query.termForms.end(), [&](const std::string &form) {
                     return hasTerm(symbol, form);
                 }));
}

namespace {

// The bonus of a symbol: its name words (size() and [] giving text), a test
// whether some older name satisfies a predicate, its name parts and the hash
// of its head word.
template<class Words, class AnyAlias>
float bonusOf(const Query &query, const Words &name, AnyAlias &&anyAlias, NameParts parts, std::uint32_t headHash,
              bool wholeTerm)
{
    float total = 0;
    // The words of the query, or the nouns of its plurals ("photos" is photo).
    auto sameWords = [&query](const auto &candidate) {
        // Works for lists of strings as well as for IndexedWords. The number of words must agree,
        // and each word must be the typed one or the singular of a typed plural; prefixes do not
        // count here.
        if (candidate.size() != query.words.size())
            return false;
        for (std::size_t i = 0; i < candidate.size(); ++i) {
            const std::string_view have(candidate[i]);
            const QueryWord &word = query.words[i];
            if (have != word.text
                && std::none_of(word.lemmas.begin(), word.lemmas.end(), [&](const std::string &lemma) {
                       return have == lemma && Lemmatizer::isPlural(word.text, lemma);
                   }))
                return false;
        }
        return true;
    };
    if (sameWords(name)) {
        total += wholeNameBonus;
    } else if (anyAlias(sameWords)) {
        total += wholeAliasBonus;
    } else if (wholeTerm) {
        total += wholeTermBonus;
    }
    // With no separate core the entire name is the core.
    const std::size_t core = parts.coreSize > 0 ? parts.coreSize : name.size();
    if (core == query.words.size()) {
        // Each query word matches its word of the core, as a prefix or a lemma too.
        bool isCore = true;
        for (std::size_t i = 0; i < core && isCore; ++i)
            isCore = namesWord(query.words[i], name[i], true);
        if (isCore)
            total += coreBonus;
    }
    // The hash test stands first so that most names are turned down without reading the word's
    // text. For a one-word core the head word would be the core itself, which the core bonus above
    // covers.
    if (core > 1 && !query.words.empty() && mayBeHead(query.words.back(), headHash)
        && namesWord(query.words.back(), name[core - 1], false))
        total += headWordBonus;
    if (name.size() > 0 && !query.words.empty()) {
        if (namesWord(query.words.front(), name[0], true))
            total += leadingWordBonus;
        if (query.words.size() > 1) {
            // Each query word found in the name after the previous one.
            std::size_t next = 0;
            // Taking the earliest fitting word each time is enough: it leaves the longest rest of
            // the name for the query words that follow, so a possible order is not missed.
            bool inOrder = true;
            for (const QueryWord &word : query.words) {
                std::size_t at = next;
                while (at < name.size() && !namesWord(word, name[at], true))
                    ++at;
                if (at == name.size()) {
                    inOrder = false;
                    break;
                }
                next = at + 1;
            }
            if (inOrder)
                total += inOrderBonus;
        }
        // Guarded by the size test above, since for an empty name the unsigned size() - 1 would
        // wrap to a huge number.
        total -= perComponentPenalty * static_cast<float>(name.size() - 1);
    }
    if (parts.filledForm)
        total -= filledFormPenalty;
    return total;
}

// Words of a symbol held as vocabulary numbers.
struct IndexedWords {
    // A window on the index's word numbers that looks like a list of strings, so bonusOf() serves
    // both SymbolText and Index. It copies nothing and must not outlive the index.
    const Index *index;
    const std::uint32_t *first;
    std::size_t count;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return index->word(first[i]); }
};

// Starts that rise from 0 to `end`, one per item and one extra.
bool validStarts(std::span<const std::uint32_t> starts, std::size_t items, std::size_t end)
{
    // The size is compared first, which also guarantees that front() and back() exist. Passing
    // means that each item's range from starts[i] to starts[i + 1] lies within the list it points
    // into.
    if (starts.size() != items + 1 || starts.front() != 0 || starts.back() != end)
        return false;
    return std::is_sorted(starts.begin(), starts.end());
}

// Words each followed by '\n', sorted and unique, none empty or holding '\n';
// `starts` gives each word's first byte and, last, the size of the text.
bool validWordList(std::string_view text, std::span<const std::uint32_t> starts, std::uint32_t first)
{
    if (starts.empty() || starts.front() != first || starts.back() != text.size())
        return false;
    std::string_view previous;
    for (std::size_t t = 0; t + 1 < starts.size(); ++t) {
        // Rising by a word and its line break each time, within the text.
        if (starts[t + 1] < std::size_t(starts[t]) + 2 || starts[t + 1] > text.size() || text[starts[t + 1] - 1] != '\n')
            return false;
        const std::string_view word = text.substr(starts[t], starts[t + 1] - 1 - starts[t]);
        // Each word must be strictly greater than the one before, which rules out duplicates as
        // well; the searches by halves depend on it.
        if (word.find('\n') != std::string_view::npos || (t > 0 && !(previous < word)))
            return false;
        previous = word;
    }
    return true;
}

std::string_view listedWord(std::string_view text, std::span<const std::uint32_t> starts, std::size_t k)
{
    return text.substr(starts[k], starts[k + 1] - 1 - starts[k]);
}

// Two lists of equal length whose pairs are sorted.
template<class A, class B>
bool sortedPairs(std::span<const A> a, std::span<const B> b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 1; i < a.size(); ++i) {
        // Equal neighbours are accepted here; only a pair greater than its successor fails.
        if (std::pair(a[i - 1], b[i - 1]) > std::pair(a[i], b[i]))
            return false;
    }
    return true;
}

template<class T>
std::vector<T> copied(std::span<const T> list)
{
    return std::vector<T>(list.begin(), list.end());
}

} // namespace

float bonus(const Query &query, const SymbolText &symbol, bool wholeTerm)
{
    return bonusOf(
        query, symbol.nameWords,
        [&symbol](auto &&same) { return std::any_of(symbol.aliasWords.begin(), symbol.aliasWords.end(), same); },
        symbol.parts, symbol.headHash, wholeTerm);
}

// Scores one symbol without an index. Each query word takes its best match over all fields, and
// one word without a match drops the symbol. For the query "phone" and the name "phone" this gives
// 100 for the word, and 200 + 20 + 20 for whole name, core and leading word: 340.
std::optional<float> score(const Query &query, const SymbolText &symbol)
{
    float total = 0;
    MatchKind worst = MatchKind::whole;
    for (const QueryWord &word : query.words) {
        float best = 0;
        for (const std::string &term : symbol.nameWords)
            best = std::max(best, wordScore(word, term, Field::name));
        for (const auto &alias : symbol.aliasWords) {
            for (const std::string &term : alias)
                best = std::max(best, wordScore(word, term, Field::alias));
        }
        for (const std::string &term : symbol.tagWords)
            best = std::max(best, wordScore(word, term, Field::tag));
        for (const std::string &term : symbol.weakWords)
            best = std::max(best, wordScore(word, term, Field::weakTag));
        if (best == 0)
            return std::nullopt;
        total += scoreOf(best);
        worst = std::min(worst, kindOf(best));
    }
    return relevance(total, bonus(query, symbol), worst);
}

// Gathers words under provisional numbers, sorts the vocabulary, renumbers, and then builds the
// postings and three-byte lists. A list of lists is stored flat with a list of starts: the name
// words of symbol s are nameWords from nameStart[s] up to nameStart[s + 1].
Index::Index(const std::vector<SymbolText> &symbols)
{
    struct Entry {
        std::uint32_t term;
        std::uint32_t symbol;
        Field field;
    };
    std::size_t wordTotal = 0;
    for (const SymbolText &symbol : symbols) {
        wordTotal += symbol.nameWords.size() + symbol.tagWords.size() + symbol.weakWords.size();
        for (const auto &alias : symbol.aliasWords)
            wordTotal += alias.size();
    }
    // The keys are views into the strings of `symbols`, which stay in place while the constructor
    // runs.
    std::unordered_map<std::string_view, std::uint32_t> ids;
    ids.reserve(wordTotal / 4);
    std::vector<std::string_view> words;
    std::vector<Entry> entries;
    entries.reserve(wordTotal);
    // Numbers words in the order they are first seen. These numbers also go into nameWords and
    // aliasWords and are translated once the sorted order is known.
    auto add = [&](const std::string &word, std::uint32_t symbol, Field field) -> std::uint32_t {
        auto [it, inserted] = ids.emplace(word, static_cast<std::uint32_t>(words.size()));
        if (inserted)
            words.push_back(word);
        entries.push_back({it->second, symbol, field});
        return it->second;
    };
    const auto owned = std::make_shared<Parts>();
    Parts &p = *owned;
    p.symbolCount = static_cast<std::uint32_t>(symbols.size());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> phrases;
    p.nameStart.push_back(0);
    p.aliasListStart.push_back(0);
    p.aliasStart.push_back(0);
    p.termListStart.push_back(0);
    p.termStart.push_back(0);
    for (std::uint32_t s = 0; s < symbols.size(); ++s) {
        const SymbolText &symbol = symbols[s];
        for (const auto &w : symbol.nameWords) {
            if (!w.empty())
                p.nameWords.push_back(add(w, s, Field::name));
        }
        p.nameStart.push_back(static_cast<std::uint32_t>(p.nameWords.size()));
        for (const auto &alias : symbol.aliasWords) {
            for (const auto &w : alias) {
                if (!w.empty())
                    p.aliasWords.push_back(add(w, s, Field::alias));
            }
            p.aliasStart.push_back(static_cast<std::uint32_t>(p.aliasWords.size()));
        }
        // Aliases and terms need two levels: aliasListStart says which aliases belong to a symbol,
        // aliasStart which words belong to an alias. A symbol without aliases still adds an entry,
        // so the starts stay one longer than the symbols.
        p.aliasListStart.push_back(static_cast<std::uint32_t>(p.aliasStart.size() - 1));
        for (const auto &w : symbol.tagWords) {
            if (!w.empty())
                add(w, s, Field::tag);
        }
        for (const auto &w : symbol.weakWords) {
            if (!w.empty())
                add(w, s, Field::weakTag);
        }
        for (const auto &phrase : symbol.termPhrases) {
            // The standard gives std::string and std::string_view equal hashes for equal text, so
            // symbolsWithTerm() can look the phrase up by a view.
            phrases.emplace_back(std::hash<std::string>{}(phrase), s);
            p.terms += phrase;
            p.termStart.push_back(static_cast<std::uint32_t>(p.terms.size()));
        }
        p.termListStart.push_back(static_cast<std::uint32_t>(p.termStart.size() - 1));
        p.coreSize.push_back(static_cast<std::uint32_t>(symbol.parts.coreSize));
        p.filledForm.push_back(symbol.parts.filledForm ? 1 : 0);
        p.headHash.push_back(symbol.headHash);
    }
    std::sort(phrases.begin(), phrases.end());
    phrases.erase(std::unique(phrases.begin(), phrases.end()), phrases.end());
    for (const auto &[hash, symbol] : phrases) {
        p.phraseHash.push_back(hash);
        p.phraseSymbol.push_back(symbol);
    }
    findBases(symbols, p);

    // Sorted vocabulary; ids renumbered to their sorted place.
    std::vector<std::uint32_t> order(words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
    // The inverse of `order`: from a provisional number to the place in the sorted vocabulary.
    std::vector<std::uint32_t> rank(words.size());
    std::size_t blobSize = 1;
    for (std::string_view w : words)
        blobSize += w.size() + 1;
    p.blob.reserve(blobSize);
    // The leading line break puts one on both sides of each word, and valid() insists on it. "car"
    // and "phone" give a text of 11 bytes with the starts 1, 5 and 11; the last start is the end
    // of the text.
    p.blob.push_back('\n');
    p.wordStart.reserve(words.size() + 1);
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = i;
        p.wordStart.push_back(static_cast<std::uint32_t>(p.blob.size()));
        p.blob += words[order[i]];
        p.blob.push_back('\n');
    }
    p.wordStart.push_back(static_cast<std::uint32_t>(p.blob.size()));
    // The numbers have to be translated before the sort below, which groups the entries by their
    // final word number.
    for (Entry &e : entries)
        e.term = rank[e.term];
    for (std::uint32_t &t : p.nameWords)
        t = rank[t];
    for (std::uint32_t &t : p.aliasWords)
        t = rank[t];

    // One posting per (word, symbol), with the weightiest field.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.term != b.term)
            return a.term < b.term;
        if (a.symbol != b.symbol)
            return a.symbol < b.symbol;
        return a.field < b.field;
    });
    p.postingStart.assign(words.size() + 1, 0);
    p.postingSymbol.reserve(entries.size());
    p.postingField.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        // Within a run of the same word and symbol the smallest field number comes first, so
        // skipping the rest keeps the weightiest field.
        if (i > 0 && entries[i - 1].term == e.term && entries[i - 1].symbol == e.symbol)
            continue;
        p.postingSymbol.push_back(e.symbol);
        p.postingField.push_back(static_cast<std::uint8_t>(e.field));
        // Counts are stored one place late, so that the running sum below turns them into starts:
        // counts of 2 and 3 become 0, 2, 5.
        ++p.postingStart[e.term + 1];
    }
    for (std::size_t t = 0; t < words.size(); ++t)
        p.postingStart[t + 1] += p.postingStart[t];
    adopt(owned); // the words are read below

    std::vector<std::pair<std::uint32_t, std::uint32_t>> trigrams;
    for (std::uint32_t t = 0; t < wordCount(); ++t) {
        const std::string_view w = word(t);
        // Written as i + 3 <= size so that words shorter than three bytes are skipped; size() - 3
        // would wrap for them.
        for (std::size_t i = 0; i + 3 <= w.size(); ++i)
            trigrams.emplace_back(trigram(w.data() + i), t);
    }
    std::sort(trigrams.begin(), trigrams.end());
    trigrams.erase(std::unique(trigrams.begin(), trigrams.end()), trigrams.end());
    p.trigramKey.reserve(trigrams.size());
    p.trigramWord.reserve(trigrams.size());
    for (const auto &[key, term] : trigrams) {
        p.trigramKey.push_back(key);
        p.trigramWord.push_back(term);
    }
    // Adopted a second time because the three-byte lists were filled after the first call, and
    // views taken before that do not show them.
    adopt(owned);
}

// Points the views in parts_ at the vectors of `owned` and then keeps `owned` alive in storage_.
// After a list in the parts has grown this must be called again. The new storage is taken over
// last, when no view refers to the former one any more.
void Index::adopt(std::shared_ptr<Parts> owned)
{
    const Parts &p = *owned;
    Lists &l = parts_;
    l.symbolCount = p.symbolCount;
    l.blob = p.blob;
    l.wordStart = p.wordStart;
    l.trigramKey = p.trigramKey;
    l.trigramWord = p.trigramWord;
    l.postingStart = p.postingStart;
    l.postingSymbol = p.postingSymbol;
    l.postingField = p.postingField;
    l.phraseHash = p.phraseHash;
    l.phraseSymbol = p.phraseSymbol;
    l.nameStart = p.nameStart;
    l.nameWords = p.nameWords;
    l.aliasListStart = p.aliasListStart;
    l.aliasStart = p.aliasStart;
    l.aliasWords = p.aliasWords;
    l.termListStart = p.termListStart;
    l.termStart = p.termStart;
    l.terms = p.terms;
    l.coreSize = p.coreSize;
    l.filledForm = p.filledForm;
    l.headHash = p.headHash;
    l.baseStart = p.baseStart;
    l.baseSymbol = p.baseSymbol;
    l.baseFilledForm = p.baseFilledForm;
    l.lemmas.reset();
    if (p.lemmas)
        l.lemmas = PreparedLemmaLists{p.lemmas->words, p.lemmas->wordStart, p.lemmas->lemmas, p.lemmas->lemmaStart};
    storage_ = std::move(owned);
}

// Finds, for each symbol whose name adds a state to a core, the symbols that show that core
// plainly. With "phone", "phone.fill" and "phone.badge", where "badge" is a state, the base of
// "phone.badge" is "phone", with "phone.fill" noted as its filled form.
void Index::findBases(const std::vector<SymbolText> &symbols, Parts &p)
{
    auto phraseOf = [](const std::vector<std::string> &list, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                out.push_back(' ');
            out += list[i];
        }
        return out;
    };
    // A name adding a state to its core, unless the symbol is searched as
    // that core: then it is the plain picture (volume.up shows "volume").
    auto isVariant = [&phraseOf](const SymbolText &symbol) {
        return symbol.parts.coreSize > 0 && symbol.parts.coreSize < symbol.nameWords.size()
            && !SymbolSearch::hasTerm(symbol, phraseOf(symbol.nameWords, symbol.parts.coreSize));
    };
    // The cores of the variants, each with the symbols that show it.
    std::unordered_map<std::string, std::vector<std::uint32_t>> shown;
    // A first pass collects just the cores that are needed, so the second can ignore all other
    // phrases instead of storing them.
    for (const SymbolText &symbol : symbols) {
        if (isVariant(symbol))
            shown.try_emplace(phraseOf(symbol.nameWords, symbol.parts.coreSize));
    }
    std::unordered_map<std::string, std::uint32_t> filledForms; // by the outline's name
    for (std::uint32_t b = 0; b < symbols.size(); ++b) {
        const SymbolText &symbol = symbols[b];
        // Filled forms are filed under their outline's name and not offered as bases; they are
        // reached later through the outline.
        if (symbol.parts.filledForm) {
            filledForms.emplace(phraseOf(symbol.nameWords, symbol.nameWords.size() - 1), b);
            continue;
        }
        if (isVariant(symbol))
            continue;
        auto offer = [&](const std::string &phrase) {
            const auto found = shown.find(phrase);
            // Symbols are visited in rising order, so comparing with the last entry is enough to
            // keep a symbol from being listed twice for its name, alias and term.
            if (found != shown.end() && (found->second.empty() || found->second.back() != b))
                found->second.push_back(b);
        };
        offer(phraseOf(symbol.nameWords, symbol.nameWords.size()));
        for (const auto &alias : symbol.aliasWords)
            offer(phraseOf(alias, alias.size()));
        for (const std::string &term : symbol.termPhrases)
            offer(term);
    }
    p.baseStart.assign(1, 0);
    for (const SymbolText &symbol : symbols) {
        if (isVariant(symbol)) {
            for (std::uint32_t b : shown[phraseOf(symbol.nameWords, symbol.parts.coreSize)]) {
                const auto filled = filledForms.find(phraseOf(symbols[b].nameWords, symbols[b].nameWords.size()));
                p.baseSymbol.push_back(b);
                p.baseFilledForm.push_back(filled == filledForms.end() ? noSymbol : filled->second);
            }
        }
        // Symbols without bases get an entry too, which leaves their range empty.
        p.baseStart.push_back(static_cast<std::uint32_t>(p.baseSymbol.size()));
    }
}

// Moves a symbol such as "phone.badge" behind "phone" when the query asked just for the core.
// `relevance` has one slot per symbol, NaN where the symbol did not match; `matched` lists the
// symbols to consider.
void Index::rankAfterBases(const Query &query, const std::vector<std::uint32_t> &matched,
                           std::vector<float> &relevance) const
{
    const Lists &p = parts_;
    // Every query word names a word of the symbol's core (exactly, as its
    // start or through a lemma).
    auto asksForCore = [&](std::uint32_t s) {
        const std::uint32_t *core = p.nameWords.data() + p.nameStart[s];
        return std::all_of(query.words.begin(), query.words.end(), [&](const QueryWord &w) {
            return std::any_of(core, core + p.coreSize[s], [&](std::uint32_t t) { return namesWord(w, word(t), true); });
        });
    };
    // Decided on the relevance before any is lowered, then lowered together.
    std::vector<std::pair<std::uint32_t, float>> lowered;
    for (std::uint32_t s : matched) {
        float base = 0, below = 0;
        bool found = false;
        for (std::uint32_t k = p.baseStart[s]; k < p.baseStart[s + 1]; ++k) {
            const float r = relevance[p.baseSymbol[k]];
            // Of several matching bases the one with the highest relevance counts.
            if (std::isnan(r) || (found && r <= base))
                continue;
            // A base found merely through weak terms is no plain answer to the query and does not
            // push its variants down.
            if (const MatchKind kind = kindOfRelevance(r); kind == MatchKind::weakWhole || kind == MatchKind::weakPart)
                continue;
            found = true;
            base = below = r;
            const std::uint32_t filled = p.baseFilledForm[k];
            if (filled != noSymbol && !std::isnan(relevance[filled]))
                below = std::min(below, relevance[filled]);
        }
        const float own = relevance[s];
        // Symbols already below their base stay where they are, and so do those where some query
        // word names a word outside the core, because then the added state was asked for.
        if (!found || own < base || !asksForCore(s))
            continue;
        // Into the gap just below: the further above it was, the higher in the gap.
        constexpr float gap = 1, spread = 1.0f / 256;
        // With a base at 340, its filled form at 310 and the symbol at 345, the result is 310 - 1
        // + 36 / 256, about 309.14. The cap of 128 limits the last part to a half, so lowered
        // symbols stay at least half a point below the base and its filled form and keep their
        // order up to the cap.
        lowered.emplace_back(s, below - gap + std::min(own - below + gap, 128.0f) * spread);
    }
    for (const auto &[s, value] : lowered)
        relevance[s] = value;
}

std::optional<Index> Index::fromParts(Parts parts)
{
    Index index;
    // The parts are adopted before the check because valid() reads Lists; a failed index is
    // dropped together with them.
    index.adopt(std::make_shared<Parts>(std::move(parts)));
    if (!valid(index.parts_))
        return std::nullopt;
    return index;
}

// Takes over lists without copying them. `storage` must own the memory they view, as the index and
// its copies hold on to it for that reason.
std::optional<Index> Index::fromLists(const Lists &lists, std::shared_ptr<const void> storage)
{
    if (!valid(lists))
        return std::nullopt;
    Index index;
    index.parts_ = lists;
    index.storage_ = std::move(storage);
    return index;
}

// The lookups index these lists without checks of their own, so whatever they rely on is tested
// here. The order matters: the starts are confirmed before the values they lead to are read.
bool Index::valid(const Lists &p)
{
    const std::size_t words = p.wordStart.empty() ? 0 : p.wordStart.size() - 1;
    const std::size_t symbols = p.symbolCount;
    if (p.blob.empty() || p.blob.front() != '\n' || !validWordList(p.blob, p.wordStart, 1))
        return false;
    if (!sortedPairs(p.trigramKey, p.trigramWord) || !sortedPairs(p.phraseHash, p.phraseSymbol))
        return false;
    if (!validStarts(p.postingStart, words, p.postingSymbol.size()) || p.postingField.size() != p.postingSymbol.size())
        return false;
    for (std::size_t i = 0; i < p.postingSymbol.size(); ++i) {
        if (p.postingSymbol[i] >= symbols || p.postingField[i] > static_cast<std::uint8_t>(Field::weakTag))
            return false;
    }
    // The tests for empty lists stand before the size() - 1 expressions, which would wrap on an
    // empty list.
    if (!validStarts(p.nameStart, symbols, p.nameWords.size()) || p.aliasStart.empty() || p.termStart.empty()
        || !validStarts(p.aliasListStart, symbols, p.aliasStart.size() - 1)
        || !validStarts(p.aliasStart, p.aliasStart.size() - 1, p.aliasWords.size())
        || !validStarts(p.termListStart, symbols, p.termStart.size() - 1)
        || !validStarts(p.termStart, p.termStart.size() - 1, p.terms.size()))
        return false;
    auto withinVocabulary = [words](std::uint32_t term) { return term < words; };
    auto withinSymbols = [symbols](std::uint32_t symbol) { return symbol < symbols; };
    if (!std::all_of(p.nameWords.begin(), p.nameWords.end(), withinVocabulary)
        || !std::all_of(p.aliasWords.begin(), p.aliasWords.end(), withinVocabulary)
        || !std::all_of(p.trigramWord.begin(), p.trigramWord.end(), withinVocabulary)
        || !std::all_of(p.phraseSymbol.begin(), p.phraseSymbol.end(), withinSymbols))
        return false;
    if (p.coreSize.size() != symbols || p.filledForm.size() != symbols || p.headHash.size() != symbols)
        return false;
    if (!validStarts(p.baseStart, symbols, p.baseSymbol.size()) || p.baseFilledForm.size() != p.baseSymbol.size()
        || !std::all_of(p.baseSymbol.begin(), p.baseSymbol.end(), withinSymbols)
        || !std::all_of(p.baseFilledForm.begin(), p.baseFilledForm.end(),
                        [&](std::uint32_t s) { return s == noSymbol || withinSymbols(s); }))
        return false;
    for (std::size_t s = 0; s < symbols; ++s) {
        // A core shorter than the name, or none; the head word inside the name.
        if (p.coreSize[s] >= p.nameStart[s + 1] - p.nameStart[s] && p.coreSize[s] != 0)
            return false;
        if (p.filledForm[s] > 1)
            return false;
    }
    if (p.lemmas) {
        const PreparedLemmaLists &l = *p.lemmas;
        if (!validWordList(l.words, l.wordStart, 0) || !validStarts(l.lemmaStart, l.wordStart.size() - 1, l.lemmas.size()))
            return false;
        // lemmas() splits each list at line breaks, so a list that is not empty has to end with
        // one. The starts were checked just above, which keeps the index in range.
        for (std::size_t k = 0; k + 1 < l.lemmaStart.size(); ++k) {
            if (l.lemmaStart[k + 1] > l.lemmaStart[k] && l.lemmas[l.lemmaStart[k + 1] - 1] != '\n')
                return false;
        }
    }
    return true;
}

std::string_view Index::word(std::uint32_t term) const
{
    return listedWord(parts_.blob, parts_.wordStart, term);
}

std::vector<std::uint32_t> Index::symbolsWithTerm(std::string_view phrase) const
{
    // Looks at hashes alone, so a symbol with a different phrase of the same hash can be among the
    // results; hasTerm() compares the text itself.
    const std::uint64_t hash = std::hash<std::string_view>{}(phrase);
    const auto &hashes = parts_.phraseHash;
    std::vector<std::uint32_t> found;
    for (auto at = std::lower_bound(hashes.begin(), hashes.end(), hash); at != hashes.end() && *at == hash; ++at)
        found.push_back(parts_.phraseSymbol[static_cast<std::size_t>(at - hashes.begin())]);
    return found;
}

bool Index::hasTerm(std::uint32_t symbol, std::string_view phrase) const
{
    const Lists &p = parts_;
    for (std::uint32_t t = p.termListStart[symbol]; t < p.termListStart[symbol + 1]; ++t) {
        // The phrases stand in `terms` without separators, so just the starts tell where one ends
        // and the next begins.
        if (std::string_view(p.terms).substr(p.termStart[t], p.termStart[t + 1] - p.termStart[t]) == phrase)
            return true;
    }
    return false;
}

float Index::bonus(const Query &query, std::uint32_t symbol, bool wholeTerm) const
{
    const Lists &p = parts_;
    const IndexedWords name{this, p.nameWords.data() + p.nameStart[symbol], p.nameStart[symbol + 1] - p.nameStart[symbol]};
    auto anyAlias = [&](auto &&same) {
        for (std::uint32_t a = p.aliasListStart[symbol]; a < p.aliasListStart[symbol + 1]; ++a) {
            if (same(IndexedWords{this, p.aliasWords.data() + p.aliasStart[a], p.aliasStart[a + 1] - p.aliasStart[a]}))
                return true;
        }
        return false;
    };
    const NameParts parts{p.coreSize[symbol], p.filledForm[symbol] != 0};
    return bonusOf(query, name, anyAlias, parts, p.headHash[symbol], wholeTerm);
}

bool Index::hasWord(std::string_view text) const
{
    // The word itself sorts before all longer words that begin with it, so it can stand nowhere
    // but at the front of the range.
    const auto [first, last] = prefixRange(text);
    return first < last && word(first) == text;
}

// Words sharing a prefix are neighbours in the sorted vocabulary. The first search finds where
// they begin, the second, starting there, where they end. In "car", "card", "phone" the prefix
// "car" gives {0, 2}; a prefix without words gives two equal numbers, and an empty one gives the
// whole vocabulary.
std::pair<std::uint32_t, std::uint32_t> Index::prefixRange(std::string_view prefix) const
{
    const auto count = static_cast<std::uint32_t>(wordCount());
    std::uint32_t low = 0, high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (word(middle) < prefix)
            low = middle + 1;
        else
            high = middle;
    }
    const std::uint32_t first = low;
    high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (word(middle).starts_with(prefix))
            low = middle + 1;
        else
            high = middle;
    }
    return {first, low};
}

// Scores one vocabulary word once and spreads the result over the symbols that hold it. `best`
// needs one slot per symbol, zero before each query word; a slot still at zero tells that the
// symbol has to be noted in `touched`, which so lists it once.
void Index::apply(std::uint32_t term, const QueryWord &word, std::vector<float> &best,
                  std::vector<std::uint32_t> &touched) const
{
    float raw = rawScore(word, this->word(term));
    if (raw <= 0)
        return;
    for (std::uint32_t p = parts_.postingStart[term]; p < parts_.postingStart[term + 1]; ++p) {
        const std::uint32_t symbol = parts_.postingSymbol[p];
        float value = valueOf(raw, static_cast<Field>(parts_.postingField[p]));
        float &slot = best[symbol];
        if (slot == 0)
            touched.push_back(symbol);
        if (value > slot)
            slot = value;
    }
}

void Index::scoreWord(const QueryWord &word, std::vector<float> &best, std::vector<std::uint32_t> &touched) const
{
    if (word.text.empty())
        return;
    // All words starting with the typed text, the exact word included.
    auto [first, last] = prefixRange(word.text);
    for (std::uint32_t t = first; t < last; ++t)
        apply(t, word, best, touched);

    for (const std::string &lemma : word.lemmas) {
        if (lemma.size() >= shortestInnerMatch) {
            auto [lf, ll] = prefixRange(lemma);
            for (std::uint32_t t = lf; t < ll; ++t) {
                // Words in the first range were scored already, and rawScore() considered the
                // lemmas then. Lemma ranges may overlap one another, which merely repeats work
                // because apply() keeps the maximum.
                if (!(t >= first && t < last))
                    apply(t, word, best, touched);
            }
        } else {
            auto [lf, ll] = prefixRange(lemma);
            // A short lemma counts only as an entire word, as in rawScore(), so one look at the
            // start of its range is enough.
            if (lf < ll && this->word(lf) == lemma && !(lf >= first && lf < last))
                apply(lf, word, best, touched);
        }
    }

    if (word.text.size() < shortestInnerMatch)
        return;
    // Inside words: the words that hold the query word's rarest three bytes,
    // checked; a word starting with the query word is a prefix match, handled
    // above.
    const List<std::uint32_t> keys = parts_.trigramKey;
    auto holding = [&keys](std::uint32_t key) {
        auto range = std::equal_range(keys.begin(), keys.end(), key);
        return std::pair<std::size_t, std::size_t>(range.first - keys.begin(), range.second - keys.begin());
    };
    std::pair<std::size_t, std::size_t> rarest = holding(trigram(word.text.data()));
    // Each three-byte piece of the query word must occur in a word that contains it, so the piece
    // with the fewest words gives the shortest list to check: "phone" offers "pho", "hon" and
    // "one". A piece found nowhere ends the loop with an empty range and therefore no candidates.
    for (std::size_t i = 1; i + 3 <= word.text.size() && rarest.first != rarest.second; ++i) {
        auto range = holding(trigram(word.text.data() + i));
        if (range.second - range.first < rarest.second - rarest.first)
            rarest = range;
    }
    for (std::size_t k = rarest.first; k != rarest.second; ++k) {
        const std::uint32_t term = parts_.trigramWord[k];
        if ((term < first || term >= last) && this->word(term).find(word.text, 1) != std::string_view::npos)
            apply(term, word, best, touched);
    }
}

// Looks lemmas up ahead of time for the texts a user passes through while typing a vocabulary
// word, so that lemmas() can answer from the lists.
void Index::prepareLemmas()
{
    // Every beginning of a vocabulary word that the lemmatizer looks up,
    // cut between characters.
    std::vector<std::string_view> covered;
    for (std::uint32_t t = 0; t < wordCount(); ++t) {
        const std::string_view w = word(t);
        for (std::size_t length = 3; length <= w.size(); ++length) {
            // A byte of the form 10xxxxxx continues a UTF-8 character, so a cut in front of it
            // would split that character.
            if (length < w.size() && (static_cast<unsigned char>(w[length]) & 0xC0) == 0x80)
                continue;
            if (Lemmatizer::looksUp(w.substr(0, length)))
                covered.push_back(w.substr(0, length));
        }
    }
    std::sort(covered.begin(), covered.end());
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    PreparedLemmas prepared;
    prepared.lemmaStart.push_back(0);
    for (std::string_view w : covered) {
        const std::vector<std::string> found = Lemmatizer::english().lemmas(w);
        // Words without lemmas are not stored; lemmas() takes a missing entry for a beginning of a
        // vocabulary word as the answer that there are none.
        if (found.empty())
            continue;
        prepared.wordStart.push_back(static_cast<std::uint32_t>(prepared.words.size()));
        prepared.words.append(w).push_back('\n');
        for (const std::string &lemma : found)
            prepared.lemmas.append(lemma).push_back('\n');
        prepared.lemmaStart.push_back(static_cast<std::uint32_t>(prepared.lemmas.size()));
    }
    prepared.wordStart.push_back(static_cast<std::uint32_t>(prepared.words.size()));
    // Into parts of its own: others may share (or a file may hold) the present ones.
    const Lists &l = parts_;
    // The values are given by position, so their order has to follow the fields of Parts.
    auto owned = std::make_shared<Parts>(Parts{l.symbolCount, std::string(l.blob), copied(l.wordStart),
                                               copied(l.trigramKey), copied(l.trigramWord), copied(l.postingStart),
                                               copied(l.postingSymbol), copied(l.postingField), copied(l.phraseHash),
                                               copied(l.phraseSymbol), copied(l.nameStart), copied(l.nameWords),
                                               copied(l.aliasListStart), copied(l.aliasStart), copied(l.aliasWords),
                                               copied(l.termListStart), copied(l.termStart), std::string(l.terms),
                                               copied(l.coreSize), copied(l.filledForm), copied(l.headHash),
                                               copied(l.baseStart), copied(l.baseSymbol), copied(l.baseFilledForm),
                                               std::move(prepared)});
    adopt(std::move(owned));
}

std::vector<std::string> Index::lemmas(std::string_view word) const
{
    if (!Lemmatizer::looksUp(word))
        return {};
    if (parts_.lemmas) {
        // The prepared lists cover just the beginnings of vocabulary words. An empty range means
        // the text is not one, and the lemmatizer is asked directly below.
        const auto [first, last] = prefixRange(word);
        if (first < last) {
            const PreparedLemmaLists &l = *parts_.lemmas;
            std::size_t low = 0, high = l.wordStart.size() - 1;
            while (low < high) {
                const std::size_t middle = low + (high - low) / 2;
                if (listedWord(l.words, l.wordStart, middle) < word)
                    low = middle + 1;
                else
                    high = middle;
            }
            std::vector<std::string> found;
            if (low + 1 < l.wordStart.size() && listedWord(l.words, l.wordStart, low) == word) {
                std::string_view list =
                    std::string_view(l.lemmas).substr(l.lemmaStart[low], l.lemmaStart[low + 1] - l.lemmaStart[low]);
                while (!list.empty()) {
                    const std::size_t end = list.find('\n');
                    found.emplace_back(list.substr(0, end));
                    // Drops the lemma and its line break; should the break be missing, the rest is
                    // dropped so that the loop ends.
                    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
                }
            }
            return found;
        }
    }
    return Lemmatizer::english().lemmas(word);
}

} // namespace TessaryShared::SymbolSearch
