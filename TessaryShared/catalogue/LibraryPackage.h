// Where the user's symbol library and the catalogue's cache lie: the package "Tessary Library.tessarylibrary"
// in the user's application-support folder (the XDG data folder here), below
// a folder named by the application's reverse-domain identifier. The
// application keeps its custom symbols and collections there; the
// command-line tool reads the custom symbols' names from it.
#pragma once

#include <filesystem>
#include <optional>

namespace TessaryShared {

// "<data folder>/com.orthane.Tessary/Tessary Library.tessarylibrary"; none
// when the user's data folder cannot be found. Creates nothing.
std::optional<std::filesystem::path> libraryPackagePath();

// "<cache folder>/com.orthane.Tessary": where the catalogue's kept index lies,
// shared by the application and the command-line tool. None when the user's
// cache folder cannot be found. Creates nothing.
std::optional<std::filesystem::path> catalogueCachePath();

} // namespace TessaryShared
