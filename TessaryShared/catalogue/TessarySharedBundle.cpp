#include "TessaryShared/catalogue/TessarySharedBundle.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>

namespace TessaryShared::Bundle {

namespace {

bool isDirectory(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

std::optional<std::filesystem::path> codeLocation()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&codeLocation), &info) == 0 || !info.dli_fname)
        return std::nullopt;
    // A program's own code is named as it was started ("tessary" from the
    // search path), which says nothing of where it lies: the system knows.
    std::filesystem::path named = info.dli_fname;
    std::error_code error;
    if (!named.is_absolute())
        named = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || named.empty())
        return std::nullopt;
    std::filesystem::path binary = std::filesystem::weakly_canonical(named, error);
    if (error)
        return std::nullopt;
    return binary.parent_path();
}

std::optional<std::filesystem::path> resourceFolder(const std::filesystem::path &start)
{
    // Binaries sit at most a few folders deep in a bundle ("Contents/bin",
    // "Contents/lib/..."); a build tree keeps its bundle next to the
    // binary's folder or one folder up. Nothing further away is considered.
    constexpr int bundleDepth = 4;
    constexpr int siblingDepth = 2;
    std::filesystem::path current = start;
    for (int level = 0; level < bundleDepth && !current.empty(); ++level) {
        if (current.extension() == ".app") {
            std::filesystem::path candidate = current / "Contents" / "Resources" / "TessaryShared";
            if (isDirectory(candidate))
                return candidate;
            return std::nullopt;
        }
        if (level < siblingDepth) {
            std::filesystem::path sibling = current / "Tessary.app" / "Contents" / "Resources" / "TessaryShared";
            if (isDirectory(sibling))
                return sibling;
        }
        if (current.parent_path() == current)
            break;
        current = current.parent_path();
    }
    return std::nullopt;
}

const std::optional<std::filesystem::path> &tessaryShared()
{
    static const std::optional<std::filesystem::path> folder = [] {
        auto start = codeLocation();
        return start ? resourceFolder(*start) : std::nullopt;
    }();
    return folder;
}

} // namespace TessaryShared::Bundle
