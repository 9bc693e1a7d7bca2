// Lemmas of English search words ("circles" -> "circle", "deleting" ->
// "delete") from hunspell's stemmer. Without the dictionary every word is its
// own only lemma and search simply does without.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Hunspell;

namespace TessaryShared {

class Lemmatizer {
public:
    // Loads the dictionary pair; a missing or unreadable pair leaves the
    // lemmatizer without a dictionary.
    Lemmatizer(const std::filesystem::path &affixFile, const std::filesystem::path &dictionaryFile);
    ~Lemmatizer();
    Lemmatizer(const Lemmatizer &) = delete;
    Lemmatizer &operator=(const Lemmatizer &) = delete;

    // The system's en_US dictionary, loaded on first use (a few hundred ms).
    static Lemmatizer &english();
    // Its affix and dictionary files.
    static const std::filesystem::path &englishAffixFile();
    static const std::filesystem::path &englishDictionaryFile();

    bool hasDictionary() const { return static_cast<bool>(hunspell_); }

    // Whether lemmas() asks the dictionary about the word at all: words of
    // three to 64 bytes, of letters only.
    static bool looksUp(std::string_view word);
    // Whether a word is a regular English inflection of a stem: a plural or
    // third person, a past or a present participle ("boxes", "cities",
    // "deleted", "stopping", "moving"). lemmas() keeps only such stems.
    static bool inflects(std::string_view word, std::string_view stem);
    // Whether a word is the plural of a noun, regular ("photos", "boxes",
    // "cities") or one of the common irregular ones ("leaves", "teeth",
    // "children"): the same things as the noun, unlike other inflections
    // ("tired" is not about tires).
    static bool isPlural(std::string_view word, std::string_view noun);

    // The lemmas of a lower-case word other than the word itself, without
    // repeats: its regular stems, and the noun of an irregular plural. Only
    // words of letters are looked up. Thread-safe.
    std::vector<std::string> lemmas(std::string_view word);

private:
    std::unique_ptr<Hunspell> hunspell_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::vector<std::string>> cache_;
};

} // namespace TessaryShared
