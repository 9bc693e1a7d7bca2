// An export part of another build of the tool: the same entries, another
// build. Running it would leave a file the tests look for.
#include <cstdio>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) const char *tessaryExportPartBuild()
{
    return "another build";
}

extern "C" __attribute__((visibility("default"))) int tessaryExportPartRun(const std::vector<std::string> *)
{
    if (std::FILE *left = std::fopen("circle.svg", "w"))
        std::fclose(left);
    return 0;
}
