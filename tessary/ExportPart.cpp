#include "tessary/ExportPart.h"

#include "tessary/CommandSupport.h"
#include "tessary/SymbolStackLoader.h"

#include <dlfcn.h>

namespace tessary::ExportPart {

int run(const std::vector<std::string> &arguments)
{
    const std::optional<std::filesystem::path> folder = executableFolder();
    const std::string path = folder ? (*folder / fileName).string() : std::string(fileName);
    // Kept loaded: the process ends without unloading anything. Functions
    // are bound when first called: a run calls few of the many it links.
    void *part = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const char *problem = part ? nullptr : ::dlerror();
    using Entry = int (*)(const std::vector<std::string> *);
    const auto entry = part ? reinterpret_cast<Entry>(::dlsym(part, "tessaryExportPartRun")) : nullptr;
    if (!entry) {
        writeAll(stderr, std::string(toolName) + ": the export part could not be loaded: " +
                             escapingControlCharacters(problem ? problem : path) + "\n");
        return exitFailure;
    }
    return entry(&arguments);
}

} // namespace tessary::ExportPart
