#include "TessaryShared/catalogue/SearchLog.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

namespace TessaryShared {

namespace {

constexpr std::size_t loggedResultLimit = 100;

std::mutex settingsMutex;
std::optional<SearchLog::Settings> currentSettings;
std::atomic<unsigned long> fileCounter{0};

// A product name is one plain folder name; anything else falls back.
std::string safeProductName(const std::string &name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        return "Tessary";
    return name;
}

std::string utcText(std::chrono::system_clock::time_point date, const char *format)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[64];
    std::size_t length = std::strftime(buffer, sizeof buffer, format, &parts);
    return std::string(buffer, length);
}

std::string variantFilterText(const std::optional<SymbolMetadataQuery::SymbolVariantFilter> &filter)
{
    if (!filter)
        return "none";
    if (std::holds_alternative<SymbolMetadataQuery::SymbolVariantFilter::BaseOnly>(filter->value()))
        return "baseOnly";
    if (std::holds_alternative<SymbolMetadataQuery::SymbolVariantFilter::AllFlattened>(filter->value()))
        return "allFlattened";
    return "variantsOfBase";
}

} // namespace

void SearchLog::configure(std::optional<Settings> settings)
{
    std::lock_guard lock(settingsMutex);
    currentSettings = std::move(settings);
}

std::optional<std::filesystem::path> SearchLog::defaultLogsFolder()
{
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::filesystem::path(state);
    if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state";
    return std::nullopt;
}

bool SearchLog::isActive()
{
    std::function<bool()> enabled;
    {
        std::lock_guard lock(settingsMutex);
        if (!currentSettings || !currentSettings->isEnabled)
            return false;
        enabled = currentSettings->isEnabled;
    }
    return enabled();
}

nlohmann::ordered_json SearchLog::makeRecord(const SymbolMetadataQuery &query, const std::vector<Entry> &results,
                                             std::chrono::microseconds duration,
                                             std::chrono::system_clock::time_point date)
{
    nlohmann::ordered_json record;
    record["date"] = utcText(date, "%Y-%m-%dT%H:%M:%SZ");
    record["searchString"] = query.searchString.value_or("");
    record["matchStyle"] = std::string(SymbolMetadataQuery::rawValue(query.matchStyle));
    record["matchPrivateScalarsInSearchString"] = query.matchPrivateScalarsInSearchString;
    if (query.limitingCategoryKey)
        record["limitingCategoryKey"] = query.limitingCategoryKey->rawValue;
    record["includeSystemSymbols"] = query.includeSystemSymbols;
    record["includeCustomSymbols"] = query.includeCustomSymbols;
    record["includeLocalizedVariants"] = query.includeLocalizedVariants;
    record["symbolVariantFilter"] = variantFilterText(query.symbolVariantFilter);
    record["durationMicroseconds"] = duration.count();
    record["resultCount"] = results.size();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < results.size() && i < loggedResultLimit; ++i) {
        nlohmann::ordered_json item;
        item["name"] = results[i].name;
        item["key"] = results[i].key;
        item["relevance"] = results[i].relevance;
        list.push_back(std::move(item));
    }
    record["results"] = std::move(list);
    return record;
}

std::optional<std::filesystem::path> SearchLog::record(const SymbolMetadataQuery &query,
                                                       const std::vector<Entry> &results,
                                                       std::chrono::microseconds duration)
{
    std::optional<Settings> settings;
    {
        std::lock_guard lock(settingsMutex);
        settings = currentSettings;
    }
    if (!settings || !settings->isEnabled || !settings->isEnabled() || settings->logsFolder.empty())
        return std::nullopt;

    auto date = std::chrono::system_clock::now();
    std::string text = makeRecord(query, results, duration, date)
                           .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');

    std::filesystem::path folder = settings->logsFolder / "Logs" / safeProductName(settings->productName) / "Search";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return std::nullopt;

    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count() % 1000000;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "-%06lld-%ld-%lu", static_cast<long long>(micros), static_cast<long>(getpid()),
                  fileCounter.fetch_add(1));
    std::string stem = "search-" + utcText(date, "%Y%m%d-%H%M%S") + suffix;
    std::filesystem::path file = folder / (stem + ".json");
    std::filesystem::path partial = folder / ("." + stem + ".json.partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::nullopt;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(partial, error);
            return std::nullopt;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }
    return file;
}

} // namespace TessaryShared
