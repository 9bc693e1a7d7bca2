#include "TessaryShared/catalogue/SymbolSearch.h"

#include "TessaryShared/catalogue/Lemmatizer.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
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

constexpr float fieldFactor[3] = {1.0f, 0.7f, 0.6f};

// Scores of the kinds of match before the field factor. Coverage (how much of
// the symbol's word the query word spans) adds up to 20 to partial matches.
constexpr float exactScore = 100;
constexpr float lemmaScore = 90;
constexpr float prefixScore = 60;
constexpr float lemmaPrefixScore = 50;
constexpr float substringScore = 25;
constexpr float coverageScore = 20;
constexpr std::size_t shortestInnerMatch = 3;
static_assert(shortestInnerMatch >= 3, "inner matches are found through three-byte pieces");

std::uint32_t trigram(const char *bytes)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) << 16
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2]));
}

constexpr float wholeNameBonus = 200;
constexpr float wholeAliasBonus = 120;
// A search term that is the whole query says what the symbol shows: above
// symbols that merely hold the word among other name parts, below the symbol
// whose name is the query.
constexpr float wholeTermBonus = 50;
// The query is the symbol's core, or the last word of a longer core (the
// thing a compound name shows: a pedal bike is a bike).
constexpr float coreBonus = 20;
constexpr float headWordBonus = 30;
// A filled form follows its outline form and the other close matches.
constexpr float filledFormPenalty = 15;
constexpr float leadingWordBonus = 20;
constexpr float inOrderBonus = 10;
constexpr float perComponentPenalty = 2;

float coverage(std::size_t part, std::size_t whole)
{
    return whole == 0 ? 0 : coverageScore * static_cast<float>(part) / static_cast<float>(whole);
}

float rawScore(const QueryWord &word, std::string_view term)
{
    const std::string &text = word.text;
    float best = 0;
    if (term == text)
        return exactScore;
    if (term.starts_with(text))
        best = prefixScore + coverage(text.size(), term.size());
    for (const std::string &lemma : word.lemmas) {
        if (term == lemma)
            best = std::max(best, lemmaScore);
        else if (lemma.size() >= shortestInnerMatch && term.starts_with(lemma))
            best = std::max(best, lemmaPrefixScore + coverage(lemma.size(), term.size()));
    }
    if (best == 0 && text.size() >= shortestInnerMatch && term.size() > text.size()
        && term.find(text, 1) != std::string_view::npos)
        best = substringScore + coverage(text.size(), term.size());
    return best;
}

// The word is the term or one of its lemmas; with `orStart`, also the start
// of the term (a match exactly, as a prefix or through a lemma, never just
// inside it). The bonuses for where a word stands in a name use these.
bool namesWord(const QueryWord &word, std::string_view term, bool orStart)
{
    if (term == word.text || (orStart && term.starts_with(word.text)))
        return true;
    for (const std::string &lemma : word.lemmas) {
        if (term == lemma || (orStart && lemma.size() >= shortestInnerMatch && term.starts_with(lemma)))
            return true;
    }
    return false;
}

// False only when the word and its lemmas surely differ from the head word
// (the head word's text is not read: it seldom shares a cache line).
bool mayBeHead(const QueryWord &word, std::uint32_t headHash)
{
    return word.hashes.empty() || std::find(word.hashes.begin(), word.hashes.end(), headHash) != word.hashes.end();
}

} // namespace

std::uint32_t wordHash(std::string_view word)
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(word));
}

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
        U8_NEXT(s, i, length, c);
        bool isWordCharacter = c >= 0 && (c < 0x80 ? std::isalnum(static_cast<unsigned char>(c)) != 0 : u_isalnum(c));
        if (isWordCharacter) {
            current.append(s + start, static_cast<std::size_t>(i - start));
        } else if (!current.empty()) {
            result.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

namespace {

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
    std::sort(names_.begin(), names_.end());
    std::unordered_map<std::string, int> uses;
    for (const std::string &name : names_) {
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0 && isSymbolName(std::string_view(name).substr(0, dot)))
            ++uses[name.substr(dot + 1)];
    }
    for (const auto &[word, count] : uses) {
        if (count >= badgeUses)
            badges_.push_back(word);
    }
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

NameParts CatalogueNames::parts(std::string_view name) const
{
    NameParts parts;
    std::string_view core = name;
    for (std::size_t dot = core.rfind('.'); dot != std::string_view::npos && dot > 0; dot = core.rfind('.')) {
        std::string_view last = core.substr(dot + 1);
        if (!isNumber(last) && !isBadgeWord(last) && !isSymbolName(core.substr(0, dot)))
            break;
        core = core.substr(0, dot);
    }
    if (core.size() != name.size())
        parts.coreSize = words(core).size();
    constexpr std::string_view filled = ".fill";
    parts.filledForm = name.size() > filled.size() && name.ends_with(filled)
        && isSymbolName(name.substr(0, name.size() - filled.size()));
    return parts;
}

SymbolText symbolText(std::string_view name, const std::vector<std::string> &olderNames,
                      const std::vector<std::string> &terms, NameParts parts)
{
    SymbolText text;
    text.nameWords = words(name);
    text.parts = parts;
    if (text.parts.coreSize >= text.nameWords.size())
        text.parts.coreSize = 0;
    const std::size_t core = text.parts.coreSize > 0 ? text.parts.coreSize : text.nameWords.size();
    if (core > 1)
        text.headHash = wordHash(text.nameWords[core - 1]);
    for (const std::string &alias : olderNames)
        text.aliasWords.push_back(words(alias));
    for (const std::string &term : terms) {
        std::vector<std::string> termWords = words(term);
        if (termWords.empty())
            continue;
        text.termPhrases.push_back(termWords.size() == 1 ? termWords.front() : joined(termWords));
        for (std::string &word : termWords) {
            if (std::find(text.tagWords.begin(), text.tagWords.end(), word) == text.tagWords.end())
                text.tagWords.push_back(std::move(word));
        }
    }
    return text;
}

Query makeQuery(std::string_view text, bool useLemmas)
{
    Query query;
    std::vector<std::string> list = words(text);
    query.phrase = joined(list);
    for (std::string &w : list) {
        QueryWord word{std::move(w), {}, {}};
        if (useLemmas)
            word.lemmas = Lemmatizer::english().lemmas(word.text);
        word.hashes.push_back(wordHash(word.text));
        for (const std::string &lemma : word.lemmas)
            word.hashes.push_back(wordHash(lemma));
        query.words.push_back(std::move(word));
    }
    return query;
}

float wordScore(const QueryWord &word, std::string_view term, Field field)
{
    return rawScore(word, term) * fieldFactor[static_cast<int>(field)];
}

bool hasTerm(const SymbolText &symbol, std::string_view phrase)
{
    return std::find(symbol.termPhrases.begin(), symbol.termPhrases.end(), phrase) != symbol.termPhrases.end();
}

float bonus(const Query &query, const SymbolText &symbol)
{
    return bonus(query, symbol, hasTerm(symbol, query.phrase));
}

float bonus(const Query &query, const SymbolText &symbol, bool wholeTerm)
{
    float total = 0;
    const auto &name = symbol.nameWords;
    auto sameWords = [&query](const std::vector<std::string> &candidate) {
        if (candidate.size() != query.words.size())
            return false;
        for (std::size_t i = 0; i < candidate.size(); ++i) {
            if (candidate[i] != query.words[i].text)
                return false;
        }
        return true;
    };
    if (sameWords(name)) {
        total += wholeNameBonus;
    } else if (std::any_of(symbol.aliasWords.begin(), symbol.aliasWords.end(), sameWords)) {
        total += wholeAliasBonus;
    } else if (wholeTerm) {
        total += wholeTermBonus;
    }
    const std::size_t core = symbol.parts.coreSize > 0 ? symbol.parts.coreSize : name.size();
    if (core == query.words.size()) {
        // Each query word matches its word of the core, as a prefix or a lemma too.
        bool isCore = true;
        for (std::size_t i = 0; i < core && isCore; ++i)
            isCore = namesWord(query.words[i], name[i], true);
        if (isCore)
            total += coreBonus;
    }
    if (core > 1 && !query.words.empty() && mayBeHead(query.words.back(), symbol.headHash)
        && namesWord(query.words.back(), name[core - 1], false))
        total += headWordBonus;
    if (!name.empty() && !query.words.empty()) {
        if (namesWord(query.words.front(), name.front(), true))
            total += leadingWordBonus;
        if (query.words.size() > 1) {
            // Each query word found in the name after the previous one.
            std::size_t next = 0;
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
        total -= perComponentPenalty * static_cast<float>(name.size() - 1);
    }
    if (symbol.parts.filledForm)
        total -= filledFormPenalty;
    return total;
}

std::optional<float> score(const Query &query, const SymbolText &symbol)
{
    float total = 0;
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
        if (best == 0)
            return std::nullopt;
        total += best;
    }
    return total + bonus(query, symbol);
}

Index::Index(const std::vector<SymbolText> &symbols) : symbolCount_(symbols.size())
{
    struct Entry {
        std::uint32_t term;
        std::uint32_t symbol;
        Field field;
    };
    std::size_t wordCount = 0;
    for (const SymbolText &symbol : symbols) {
        wordCount += symbol.nameWords.size() + symbol.tagWords.size();
        for (const auto &alias : symbol.aliasWords)
            wordCount += alias.size();
    }
    std::unordered_map<std::string, std::uint32_t> ids;
    ids.reserve(wordCount / 4);
    std::vector<std::string> words;
    std::vector<Entry> entries;
    entries.reserve(wordCount);
    auto add = [&](const std::string &word, std::uint32_t symbol, Field field) {
        if (word.empty())
            return;
        auto [it, inserted] = ids.emplace(word, static_cast<std::uint32_t>(words.size()));
        if (inserted)
            words.push_back(word);
        entries.push_back({it->second, symbol, field});
    };
    for (std::uint32_t s = 0; s < symbols.size(); ++s) {
        for (const auto &w : symbols[s].nameWords)
            add(w, s, Field::name);
        for (const auto &alias : symbols[s].aliasWords) {
            for (const auto &w : alias)
                add(w, s, Field::alias);
        }
        for (const auto &w : symbols[s].tagWords)
            add(w, s, Field::tag);
        for (const auto &phrase : symbols[s].termPhrases)
            termPhrases_.emplace_back(std::hash<std::string>{}(phrase), s);
    }
    std::sort(termPhrases_.begin(), termPhrases_.end());
    termPhrases_.erase(std::unique(termPhrases_.begin(), termPhrases_.end()), termPhrases_.end());

    // Sorted vocabulary; ids renumbered to their sorted place.
    std::vector<std::uint32_t> order(words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
    std::vector<std::uint32_t> rank(words.size());
    vocabulary_.reserve(words.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = i;
        vocabulary_.push_back(std::move(words[order[i]]));
    }
    for (Entry &e : entries)
        e.term = rank[e.term];

    // One posting per (word, symbol), with the weightiest field.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.term != b.term)
            return a.term < b.term;
        if (a.symbol != b.symbol)
            return a.symbol < b.symbol;
        return a.field < b.field;
    });
    postingStart_.assign(vocabulary_.size() + 1, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        if (i > 0 && entries[i - 1].term == e.term && entries[i - 1].symbol == e.symbol)
            continue;
        postings_.push_back({e.symbol, e.field});
        ++postingStart_[e.term + 1];
    }
    for (std::size_t t = 0; t < vocabulary_.size(); ++t)
        postingStart_[t + 1] += postingStart_[t];

    for (std::uint32_t t = 0; t < vocabulary_.size(); ++t) {
        const std::string &word = vocabulary_[t];
        for (std::size_t i = 0; i + 3 <= word.size(); ++i)
            trigrams_.emplace_back(trigram(word.data() + i), t);
    }
    std::sort(trigrams_.begin(), trigrams_.end());
    trigrams_.erase(std::unique(trigrams_.begin(), trigrams_.end()), trigrams_.end());
}

std::vector<std::uint32_t> Index::symbolsWithTerm(std::string_view phrase) const
{
    const std::size_t hash = std::hash<std::string_view>{}(phrase);
    auto first = std::lower_bound(termPhrases_.begin(), termPhrases_.end(), std::pair<std::size_t, std::uint32_t>(hash, 0));
    std::vector<std::uint32_t> found;
    for (auto it = first; it != termPhrases_.end() && it->first == hash; ++it)
        found.push_back(it->second);
    return found;
}

std::pair<std::uint32_t, std::uint32_t> Index::prefixRange(std::string_view prefix) const
{
    auto first = std::lower_bound(vocabulary_.begin(), vocabulary_.end(), prefix,
                                  [](const std::string &a, std::string_view b) { return std::string_view(a) < b; });
    auto last = std::partition_point(first, vocabulary_.end(),
                                     [prefix](const std::string &w) { return std::string_view(w).starts_with(prefix); });
    return {static_cast<std::uint32_t>(first - vocabulary_.begin()), static_cast<std::uint32_t>(last - vocabulary_.begin())};
}

void Index::apply(std::uint32_t term, const QueryWord &word, std::vector<float> &best,
                  std::vector<std::uint32_t> &touched) const
{
    float raw = rawScore(word, vocabulary_[term]);
    if (raw <= 0)
        return;
    for (std::uint32_t p = postingStart_[term]; p < postingStart_[term + 1]; ++p) {
        const Posting &posting = postings_[p];
        float value = raw * fieldFactor[static_cast<int>(posting.field)];
        float &slot = best[posting.symbol];
        if (slot == 0)
            touched.push_back(posting.symbol);
        if (value > slot)
            slot = value;
    }
}

void Index::scoreWord(const QueryWord &word, std::vector<float> &best, std::vector<std::uint32_t> &touched) const
{
    if (word.text.empty())
        return;
    auto [first, last] = prefixRange(word.text);
    for (std::uint32_t t = first; t < last; ++t)
        apply(t, word, best, touched);

    for (const std::string &lemma : word.lemmas) {
        if (lemma.size() >= shortestInnerMatch) {
            auto [lf, ll] = prefixRange(lemma);
            for (std::uint32_t t = lf; t < ll; ++t) {
                if (!(t >= first && t < last))
                    apply(t, word, best, touched);
            }
        } else {
            auto [lf, ll] = prefixRange(lemma);
            if (lf < ll && vocabulary_[lf] == lemma && !(lf >= first && lf < last))
                apply(lf, word, best, touched);
        }
    }

    if (word.text.size() < shortestInnerMatch)
        return;
    // Inside words: the words that hold the query word's rarest three bytes,
    // checked; a word starting with the query word is a prefix match, handled
    // above.
    using Trigrams = decltype(trigrams_);
    auto holding = [this](std::uint32_t key) {
        return std::equal_range(trigrams_.begin(), trigrams_.end(), std::pair<std::uint32_t, std::uint32_t>(key, 0),
                                [](const auto &a, const auto &b) { return a.first < b.first; });
    };
    std::pair<Trigrams::const_iterator, Trigrams::const_iterator> rarest = holding(trigram(word.text.data()));
    for (std::size_t i = 1; i + 3 <= word.text.size() && rarest.first != rarest.second; ++i) {
        auto range = holding(trigram(word.text.data() + i));
        if (range.second - range.first < rarest.second - rarest.first)
            rarest = range;
    }
    for (auto it = rarest.first; it != rarest.second; ++it) {
        const std::uint32_t term = it->second;
        if ((term < first || term >= last) && vocabulary_[term].find(word.text, 1) != std::string::npos)
            apply(term, word, best, touched);
    }
}

} // namespace TessaryShared::SymbolSearch
