// The shared framework's own resources: the script table, the category titles
// and images. They live in "Contents/Resources/TessaryShared" of the
// application bundle that holds the framework (or, in a build tree, of the
// "Tessary.app" next to it).
#pragma once

#include <filesystem>
#include <optional>

namespace TessaryShared {

class BundleClass {
public:
    BundleClass() = default;
};

namespace Bundle {

// The framework's resource folder, found once from the location of the
// framework's own code; none when no such folder exists.
const std::optional<std::filesystem::path> &tessaryShared();

// Where the search starts: the folder of the binary holding this code.
std::optional<std::filesystem::path> codeLocation();

// The resource folder seen from `start`: walking up a few folders, the first
// one named "*.app" gives "<it>/Contents/Resources/TessaryShared" (only that
// bundle is tried); before that, a "Tessary.app" in `start` or its parent
// (a build tree) gives that bundle's.
std::optional<std::filesystem::path> resourceFolder(const std::filesystem::path &start);

} // namespace Bundle

} // namespace TessaryShared
