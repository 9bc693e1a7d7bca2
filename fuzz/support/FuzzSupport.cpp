#include "fuzz/support/FuzzSupport.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

std::filesystem::path scratchFolder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessary-fuzz-" + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path writeFile(const std::filesystem::path &file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace Fuzz
