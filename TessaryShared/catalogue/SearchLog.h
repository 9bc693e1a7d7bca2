// The optional search log: while the user default "searchLoggingEnabled" is
// set, every search with a search text writes one pretty-printed JSON file
// into "<logs>/Logs/<product>/Search". File names are made here (time and a
// counter), never from the query, so nothing in a search text or a symbol
// name can place a file elsewhere. Writing never fails a search.
#pragma once

#include "TessaryShared/catalogue/SymbolMetadataQuery.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TessaryShared {

class SearchLog {
public:
    static constexpr const char *enabledDefaultsKey = "searchLoggingEnabled";

    struct Settings {
        // The user's logs folder; "Logs/<product>/Search" is made below it.
        std::filesystem::path logsFolder;
        std::string productName = "Tessary";
        // Asked before every search; the application reads its user default here.
        std::function<bool()> isEnabled;
    };

    struct Entry {
        std::string name;
        std::string key; // "U+10004C" or "custom:<UUID>"
        float relevance = 0;
    };

    // Installs the settings for the process; without them nothing is logged.
    static void configure(std::optional<Settings> settings);
    // The user's logs folder on this system: $XDG_STATE_HOME, else ~/.local/state.
    static std::optional<std::filesystem::path> defaultLogsFolder();

    // Writes one file when logging is configured and enabled; returns its path.
    static std::optional<std::filesystem::path> record(const SymbolMetadataQuery &query,
                                                       const std::vector<Entry> &results,
                                                       std::chrono::microseconds duration);

    // The record written for a search.
    static nlohmann::ordered_json makeRecord(const SymbolMetadataQuery &query, const std::vector<Entry> &results,
                                             std::chrono::microseconds duration,
                                             std::chrono::system_clock::time_point date);

    static bool isActive();
};

} // namespace TessaryShared
