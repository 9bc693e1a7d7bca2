/*
 * Gives targets that read files a per-process folder and writes bytes into it. Each scratchFolder
 * call empties that folder, so take it once per input, before writing files.
 */
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

namespace {

std::filesystem::path scratchFolderPath()
{
    return std::filesystem::temp_directory_path() / ("tessary-fuzz-" + std::to_string(::getpid()));
}

} // namespace

std::filesystem::path scratchFolder()
{
    static const std::filesystem::path folder = [] {
        // Removed again when the run ends, so runs leave no folders behind.
        std::atexit([] {
            std::error_code ignored;
            // Builds the path anew: this handler is registered before folder finishes
            // construction, so folder is already destroyed when it runs.
            std::filesystem::remove_all(scratchFolderPath(), ignored);
        });
        return scratchFolderPath();
    }();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path writeFile(const std::filesystem::path &file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    // Closing on return flushes the bytes before the caller opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace Fuzz
