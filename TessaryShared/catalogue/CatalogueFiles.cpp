#include "TessaryShared/catalogue/CatalogueFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace TessaryShared::CatalogueFiles {

std::optional<std::string> read(const std::filesystem::path &file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    auto size = std::filesystem::file_size(file, error);
    if (error || size > maximumFileSize)
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

std::optional<nlohmann::ordered_json> readJSON(const std::filesystem::path &file, std::vector<std::string> *warnings)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    auto bytes = read(file);
    if (!bytes) {
        if (warnings)
            warnings->push_back(file.filename().string() + ": unreadable");
        return std::nullopt;
    }
    auto json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (json.is_discarded()) {
        if (warnings)
            warnings->push_back(file.filename().string() + ": not valid JSON");
        return std::nullopt;
    }
    return json;
}

} // namespace TessaryShared::CatalogueFiles
