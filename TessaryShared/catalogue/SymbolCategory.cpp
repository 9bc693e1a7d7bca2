#include "TessaryShared/catalogue/SymbolCategory.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "platform/support/JsonScan.h"

#include <system_error>

namespace TessaryShared {

namespace {

// Keys come from data files; only plain names may become file names.
bool isSafeFileStem(const std::string &key)
{
    if (key.empty() || key.size() > 200 || key.front() == '.')
        return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> SymbolCategory::imagePath(bool isInverted) const
{
    if (!imagesDirectory || !isSafeFileStem(key.rawValue))
        return std::nullopt;
    std::filesystem::path file = *imagesDirectory / (key.rawValue + (isInverted ? ".inverted.png" : ".png"));
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

std::map<std::string, std::string> loadCategoryTitles(const std::filesystem::path &file)
{
    std::map<std::string, std::string> titles;
    const std::optional<std::string> bytes = CatalogueFiles::read(file);
    const std::optional<Platform::JsonScan::Value> json = bytes ? Platform::JsonScan::parse(*bytes) : std::nullopt;
    const std::optional<Platform::JsonScan::Value> found = json ? Platform::JsonScan::member(*json, "titles") : std::nullopt;
    if (!found || !found->isObject())
        return titles;
    for (const Platform::JsonScan::Member &entry : Platform::JsonScan::uniqueMembers(*found)) {
        if (std::optional<std::string> title = Platform::JsonScan::string(entry.value))
            titles[entry.key] = std::move(*title);
    }
    return titles;
}

} // namespace TessaryShared
