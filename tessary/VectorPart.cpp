#include "tessary/VectorPart.h"

#include "tessary/CommandSupport.h"
#include "tessary/ExportPart.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <mutex>

namespace tessary::VectorPart {

namespace {

[[noreturn]] void refused(const std::string &reason)
{
    writeAll(stderr, std::string(toolName) + ": the export's vector part could not be loaded: " +
                         escapingControlCharacters(reason) + "\n");
    exitProcess(exitFailure);
}

const Entries &load()
{
    // The export part's own file: it was loaded by its absolute path.
    Dl_info self{};
    if (!::dladdr(reinterpret_cast<const void *>(&entries), &self) || !self.dli_fname)
        refused("the export part's own file is unknown");
    const std::filesystem::path path = std::filesystem::path(self.dli_fname).parent_path() / fileName;
    if (!path.is_absolute())
        refused("the export part's own folder is unknown");
    // Kept loaded until the process ends.
    void *part = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!part)
        refused(::dlerror());
    using Build = const char *(*)();
    using Table = const Entries *(*)();
    const auto partBuild = reinterpret_cast<Build>(::dlsym(part, "tessaryVectorPartBuild"));
    const auto table = reinterpret_cast<Table>(::dlsym(part, "tessaryVectorPartEntries"));
    if (!partBuild || !table || std::strcmp(partBuild(), ExportPart::build()) != 0 || !table())
        refused(path.string() + " is from another build of the tool");
    return *table();
}

} // namespace

const Entries &entries()
{
    static std::once_flag once;
    static const Entries *loaded = nullptr;
    std::call_once(once, [] { loaded = &load(); });
    return *loaded;
}

} // namespace tessary::VectorPart
