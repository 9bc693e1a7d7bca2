// The application's user defaults ("UserDefaults.json") as a start finds
// them: written by an earlier version, edited by hand or by a script. Every
// typed getter answers for every key (the application's own and those the
// file holds), and a store that read the file writes back what it read: the
// next start answers every question the same way.
#include "fuzz/support/FuzzSupport.h"
#include "platform/app/UserDefaults.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Platform::UserDefaults;

// The keys the application reads.
const std::vector<std::string> applicationKeys = {
    "AppAppearance", "SymbolBrowserDisplayMode", "lastSeenWhatsNewVersion", "selectedFaceName", "selectedFamily",
    "UserSymbolCollections", "HasMigratedUserSymbolCollectionsToLibrary", "CopyImagePointSize",
    "CopyImagePixelScale", "CopyImageFileFormat", "CopyImageHaldenScale", "FontDownloadPageURL", "ProductPageURL",
    "FontUpdateLogCommand", "FontProblemReportURL"};

template <class T>
std::string shown(const std::optional<T> &value)
{
    if (!value)
        return "none";
    return UserDefaults::Value(*value).dump();
}

// Every getter's answer for every key, as text.
std::vector<std::string> answers(const UserDefaults &defaults, const std::set<std::string> &keys)
{
    std::vector<std::string> all;
    for (const std::string &key : keys) {
        all.push_back(shown(defaults.object(key)));
        all.push_back(shown(defaults.string(key)));
        all.push_back(shown(defaults.boolean(key)));
        all.push_back(shown(defaults.integer(key)));
        all.push_back(shown(defaults.number(key)));
        all.push_back(shown(defaults.array(key)));
        all.push_back(shown(defaults.dictionary(key)));
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fs::path folder = Fuzz::scratchFolder();
    Fuzz::writeFile(folder / "UserDefaults.json", Fuzz::text(data, size));
    std::set<std::string> keys(applicationKeys.begin(), applicationKeys.end());
    if (const auto json = Fuzz::json<nlohmann::json>(data, size); json && json->is_object())
        for (const auto &[key, value] : json->items())
            keys.insert(key);
    keys.erase("FuzzWrittenBack");

    std::vector<std::string> first;
    {
        UserDefaults defaults(folder);
        first = answers(defaults, keys);
        // A change makes the store write the file anew.
        if (!defaults.set("FuzzWrittenBack", UserDefaults::Value(true)) || !defaults.flush())
            std::abort();
    }
    const UserDefaults again(folder);
    if (answers(again, keys) != first || again.boolean("FuzzWrittenBack") != true)
        std::abort();
    return 0;
}
