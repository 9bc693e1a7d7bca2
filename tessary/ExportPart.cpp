#include "tessary/ExportPart.h"

#include "tessary/CommandSupport.h"
#include "tessary/SymbolStackLoader.h"
#include "tessary/ToolBuild.h"

#include <dlfcn.h>

#include <cstring>

namespace tessary::ExportPart {

const char *build() { return TESSARY_TOOL_BUILD; }

int run(const std::vector<std::string> &arguments)
{
    const auto refused = [](const std::string &reason) {
        writeAll(stderr, std::string(toolName) + ": the export part could not be loaded: " +
                             escapingControlCharacters(reason) + "\n");
        return exitFailure;
    };
    const std::optional<std::filesystem::path> folder = executableFolder();
    if (!folder)
        return refused("the tool's own folder is unknown");
    // An absolute path: the loader searches no folder for it.
    const std::filesystem::path path = *folder / fileName;
    // Kept loaded: the process ends without unloading anything. Functions
    // are bound when first called: a run calls few of the many it links.
    void *part = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!part)
        return refused(::dlerror());
    using Build = const char *(*)();
    using Entry = int (*)(const std::vector<std::string> *);
    const auto partBuild = reinterpret_cast<Build>(::dlsym(part, "tessaryExportPartBuild"));
    const auto entry = reinterpret_cast<Entry>(::dlsym(part, "tessaryExportPartRun"));
    if (!partBuild || !entry || std::strcmp(partBuild(), build()) != 0)
        return refused(path.string() + " is from another build of the tool");
    return entry(&arguments);
}

} // namespace tessary::ExportPart
