#include "TessaryShared/catalogue/LibraryPackage.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

namespace {

constexpr const char *applicationIdentifier = "com.orthane.Tessary";

// A path with its empty and "." parts left out and each ".." taking away the
// part before it; "/" or "." when nothing is left.
std::string cleanPath(std::string_view path)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t end = std::min(path.find('/'), path.size());
        const std::string_view part = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (part.empty() || part == ".")
            continue;
        if (part == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(part);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        out.append(i > 0 ? "/" : "").append(parts[i]);
    return out.empty() ? "." : out;
}

// The user's folder of a kind, as the window toolkit finds it (without its
// test mode): the XDG variable as it is when it is set and not empty, else
// the folder below the home folder (HOME made clean, the root without one).
std::filesystem::path userFolder(const char *variable, const char *belowHome)
{
    if (const char *value = std::getenv(variable); value && *value)
        return value;
    const char *home = std::getenv("HOME");
    return (home && *home ? cleanPath(home) : std::string("/")) + belowHome;
}

} // namespace

std::optional<std::filesystem::path> libraryPackagePath()
{
    return userFolder("XDG_DATA_HOME", "/.local/share") / applicationIdentifier / "Tessary Library.tessarylibrary";
}

std::optional<std::filesystem::path> catalogueCachePath()
{
    // The user's cache folder of this platform is the XDG cache folder.
    return userFolder("XDG_CACHE_HOME", "/.cache") / applicationIdentifier;
}

} // namespace TessaryShared
