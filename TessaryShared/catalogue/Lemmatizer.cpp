/*
 * Finds the base forms of an English word by asking Hunspell for stems and keeping those the word
 * inflects by spelling, plus the noun of a listed irregular plural. lemmas() first screens the
 * word with looksUp(), then answers from the cache or does the work and stores the result. A lock
 * covers the cache and the Hunspell object, because english() hands out one shared instance.
 * inflects() and isPlural() judge two given words by their letters and the plural table, without
 * the dictionary.
 */
#include "TessaryShared/catalogue/Lemmatizer.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>
#include <system_error>

namespace TessaryShared {

namespace {

constexpr std::size_t cacheLimit = 20000;
// Counted in bytes, not letters: an accented letter in UTF-8 takes two or more.
constexpr std::size_t longestWord = 64;

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Plurals the stemmer's affix rules do not make, with their nouns.
constexpr std::pair<std::string_view, std::string_view> irregularPlurals[] = {
    {"calves", "calf"},   {"children", "child"}, {"feet", "foot"},     {"geese", "goose"},
    {"halves", "half"},   {"knives", "knife"},   {"leaves", "leaf"},   {"lives", "life"},
    {"loaves", "loaf"},   {"men", "man"},        {"mice", "mouse"},   
    {"shelves", "shelf"}, {"teeth", "tooth"},    {"thieves", "thief"}, {"wives", "wife"},
    {"wolves", "wolf"},   {"women", "woman"},
};

std::string_view irregularNoun(std::string_view word)
{
    for (const auto &[plural, noun] : irregularPlurals) {
        if (plural == word)
            return noun;
    }
    return {};
}

} // namespace

bool Lemmatizer::isPlural(std::string_view word, std::string_view noun)
{
    // Without this check an unlisted word would match an empty noun, since irregularNoun() returns
    // an empty view for it.
    if (noun.empty())
        return false;
    if (irregularNoun(word) == noun)
        return true;
    // A noun ending in "s" is left out: its plural often names another thing ("glasses").
    return word.ends_with('s') && !noun.ends_with('s') && inflects(word, noun);
}

bool Lemmatizer::inflects(std::string_view word, std::string_view stem)
{
    if (stem.empty() || word.size() <= stem.size())
        return false;
    // "running" with "run" leaves "ning": it starts with the stem's last letter and "ing" follows,
    // so the last test of this branch accepts it.
    if (word.starts_with(stem)) {
        const std::string_view rest = word.substr(stem.size());
        const char last = stem.back();
        // These endings take "es": "boxes" is "box" and "es", "heroes" is "hero" and "es".
        const bool sibilant = last == 's' || last == 'x' || last == 'z' || last == 'o' || stem.ends_with("ch")
            || stem.ends_with("sh");
        if ((rest == "s" && last != 's') || (rest == "es" && sibilant) || (rest == "d" && last == 'e')
            || (isOneOf(rest, {"ed", "ing"}) && last != 'e'))
            return true;
        // A doubled last consonant: "stopped", "running".
        return rest.size() > 2 && rest.front() == last && isOneOf(rest.substr(1), {"ed", "ing"});
    }
    // A last "e" dropped or "y" turned to "i": "moving", "cities", "copied".
    const std::string_view head = stem.substr(0, stem.size() - 1);
    // "cities" with "city": the head "cit" leaves "ies", which a stem in "y" allows.
    if (!word.starts_with(head))
        return false;
    const std::string_view ending = word.substr(head.size());
    return (stem.back() == 'e' && ending == "ing") || (stem.back() == 'y' && isOneOf(ending, {"ies", "ied"}));
}

bool Lemmatizer::looksUp(std::string_view word)
{
    if (word.size() < 3 || word.size() > longestWord)
        return false;
    // Read as unsigned, since a signed char would make UTF-8 bytes from 0x80 up negative and fail
    // them. ASCII capitals fail, so callers must pass lower-case words.
    for (unsigned char c : word) {
        // Letters of any script (UTF-8 lead and continuation bytes) pass;
        // digits and punctuation do not.
        if (c < 0x80 && !(c >= 'a' && c <= 'z'))
            return false;
    }
    return true;
}

Lemmatizer::Lemmatizer(const std::filesystem::path &affixFile, const std::filesystem::path &dictionaryFile)
{
    // A missing file is no error: hunspell_ stays empty and lemmas() returns nothing for any word,
    // irregular plurals included.
    std::error_code error;
    if (std::filesystem::is_regular_file(affixFile, error) && std::filesystem::is_regular_file(dictionaryFile, error))
        hunspell_ = std::make_unique<Hunspell>(affixFile.c_str(), dictionaryFile.c_str());
}

Lemmatizer::~Lemmatizer() = default;

Lemmatizer &Lemmatizer::english()
{
    static Lemmatizer lemmatizer(englishAffixFile(), englishDictionaryFile());
    return lemmatizer;
}

const std::filesystem::path &Lemmatizer::englishAffixFile()
{
    static const std::filesystem::path file("/usr/share/hunspell/en_US.aff");
    return file;
}

const std::filesystem::path &Lemmatizer::englishDictionaryFile()
{
    static const std::filesystem::path file("/usr/share/hunspell/en_US.dic");
    return file;
}

std::vector<std::string> Lemmatizer::lemmas(std::string_view word)
{
    if (!hunspell_ || !looksUp(word))
        return {};
    // Held to the end, through the stemming; the caller gets a copy, which a later clearing of the
    // cache cannot touch.
    std::lock_guard lock(mutex_);
    std::string key(word);
    if (auto found = cache_.find(key); found != cache_.end())
        return found->second;

    std::vector<std::string> result;
    for (std::string &stem : hunspell_->stem(key)) {
        // Lower-cases ASCII only; the bytes of other letters stay as they are.
        std::transform(stem.begin(), stem.end(), stem.begin(),
                       [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : char(c); });
        // Only inflections: a stem found by taking off a prefix or a suffix
        // that makes another word ("read" as re-ad, "unhappy", "listen" as
        // list-en) means something else.
        if (stem.empty() || stem == key || !inflects(key, stem)
            || std::find(result.begin(), result.end(), stem) != result.end())
            continue;
        result.push_back(std::move(stem));
    }
    // Added apart from the loop because inflects() refuses these pairs: "mice" is shorter than
    // "mouse".
    if (const std::string_view noun = irregularNoun(key);
        !noun.empty() && std::find(result.begin(), result.end(), noun) == result.end())
        result.emplace_back(noun);
    // A full cache is emptied whole, so it never holds more than 20000 words. Empty results are
    // stored too, which spares stemming the word again.
    if (cache_.size() >= cacheLimit)
        cache_.clear();
    cache_.emplace(std::move(key), result);
    return result;
}

} // namespace TessaryShared
