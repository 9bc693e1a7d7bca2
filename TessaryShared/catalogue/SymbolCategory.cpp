#include "TessaryShared/catalogue/SymbolCategory.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"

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
    auto json = CatalogueFiles::readJSON(file, nullptr);
    if (!json || !json->is_object())
        return titles;
    auto found = json->find("titles");
    if (found == json->end() || !found->is_object())
        return titles;
    for (auto &[key, value] : found->items()) {
        if (value.is_string())
            titles[key] = value.get<std::string>();
    }
    return titles;
}

} // namespace TessaryShared
