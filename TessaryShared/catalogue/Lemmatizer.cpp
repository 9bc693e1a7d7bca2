#include "TessaryShared/catalogue/Lemmatizer.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace TessaryShared {

namespace {

constexpr std::size_t cacheLimit = 20000;
constexpr std::size_t longestWord = 64;

} // namespace

bool Lemmatizer::looksUp(std::string_view word)
{
    if (word.size() < 3 || word.size() > longestWord)
        return false;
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
    std::lock_guard lock(mutex_);
    std::string key(word);
    if (auto found = cache_.find(key); found != cache_.end())
        return found->second;

    std::vector<std::string> result;
    for (std::string &stem : hunspell_->stem(key)) {
        std::transform(stem.begin(), stem.end(), stem.begin(),
                       [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : char(c); });
        if (stem.empty() || stem == key || std::find(result.begin(), result.end(), stem) != result.end())
            continue;
        result.push_back(std::move(stem));
    }
    if (cache_.size() >= cacheLimit)
        cache_.clear();
    cache_.emplace(std::move(key), result);
    return result;
}

} // namespace TessaryShared
