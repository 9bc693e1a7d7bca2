// Shared helpers of the fuzz targets: the input as text, JSON read the way the
// readers' callers read it, and a scratch folder for readers that take files.
#pragma once

#include "platform/support/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Fuzz {

inline std::string_view text(const uint8_t *data, size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// Invalid JSON is no finding: the readers' callers parse without exceptions
// and drop what does not parse, or nests deeper than the program reads.
template <class Json = nlohmann::ordered_json>
std::optional<Json> json(const uint8_t *data, size_t size)
{
    Json j = Platform::parseJsonOrDiscarded<Json>(text(data, size));
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

// A folder of this process under the system's temporary folder, made once and
// emptied on each call.
std::filesystem::path scratchFolder();

// Writes bytes to a file, making its folder; the path written.
std::filesystem::path writeFile(const std::filesystem::path &file, std::string_view bytes);

} // namespace Fuzz
