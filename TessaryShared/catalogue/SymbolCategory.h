// A category of the catalogue's sidebar: its key, the symbol drawn as its
// icon, its localized title and its images.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace TessaryShared {

struct SymbolCategory {
    struct Key {
        std::string rawValue;
        // Every system symbol, no custom symbol.
        static const Key all;
        friend bool operator==(const Key &, const Key &) = default;
        friend auto operator<=>(const Key &, const Key &) = default;
    };

    Key key;
    std::string iconName;
    std::string localizedTitle;
    // Folder of the category images, when the resources have one.
    std::optional<std::filesystem::path> imagesDirectory;

    // The image file of the category ("<key>.png", or "<key>.inverted.png"
    // when inverted) when the images folder holds it. A key that could name
    // anything outside the folder has no image.
    std::optional<std::filesystem::path> imagePath(bool isInverted) const;

    friend bool operator==(const SymbolCategory &, const SymbolCategory &) = default;
};

inline const SymbolCategory::Key SymbolCategory::Key::all{"all"};

// The titles of "category_titles.json" ({"titles": {key: title}}); a missing
// or unreadable file gives no titles.
std::map<std::string, std::string> loadCategoryTitles(const std::filesystem::path &file);

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::SymbolCategory::Key> {
    std::size_t operator()(const TessaryShared::SymbolCategory::Key &key) const noexcept
    {
        return std::hash<std::string>()(key.rawValue);
    }
};
