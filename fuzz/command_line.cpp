// The tool's arguments: the input split at NUL bytes, one argument each.
#include "tessary/CommandLine.h"
#include "fuzz/support/FuzzSupport.h"

#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Exports write relative to the working folder: keep them in a scratch one.
    static const bool inScratch = [] {
        std::filesystem::current_path(Fuzz::scratchFolder());
        return true;
    }();
    (void)inScratch;
    std::vector<std::string> arguments;
    std::string_view rest = Fuzz::text(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    (void)tessary::runCommandLine(arguments);
    return 0;
}
