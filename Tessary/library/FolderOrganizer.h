// The folders file of the user's collections ("Collections/Folders.json"): a
// flat map of folders, each with a display name and an ordered list of
// children, a child being another folder or an item. The folder "root" lists
// the top-level collections in order, one item per collection keyed by its
// UUID string; nested collections live in the collection records.
//
// Stored form: {"root":{"children":["item:<UUID>"],"displayName":"Root"}}. A
// child is written "folder:<key>" or "item:<key>"; reading splits at the first
// ":" only, so keys may hold colons, and "item:" is an item with an empty key.
#pragma once

#include "Tessary/symbols/ApplicationError.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Tessary {

class FolderOrganizer {
public:
    struct FolderKey {
        std::string rawValue;
        static FolderKey root() { return {"root"}; }
        friend auto operator<=>(const FolderKey &, const FolderKey &) = default;
    };
    struct ItemKey {
        std::string rawValue;
        friend auto operator<=>(const ItemKey &, const ItemKey &) = default;
    };

    struct Folder {
        using Child = std::variant<FolderKey, ItemKey>;
        std::string displayName;
        std::vector<Child> children;
        friend bool operator==(const Folder &, const Folder &) = default;
    };

    // A child string that does not read; what() names it, string() is it.
    class DecodingError : public Tessary::Error {
    public:
        explicit DecodingError(std::string childString);
        const std::string &childString() const { return childString_; }

    private:
        std::string childString_;
    };

    // One folder "root" named "Root", without children.
    FolderOrganizer();

    std::map<FolderKey, Folder> folders;

    friend bool operator==(const FolderOrganizer &, const FolderOrganizer &) = default;

    // Stores a new folder without children under a fresh random key (not
    // added to any parent) and returns the key.
    FolderKey makeNewFolder(const std::string &displayName);
    // False for the same key twice and for a target below the moved folder.
    bool canMoveFolder(const FolderKey &moved, const FolderKey &target) const;
    // Whether folder can be reached from ancestor through folder children;
    // ends on cyclic files.
    bool isFolder(const FolderKey &folder, const FolderKey &ancestor) const;

    static std::string childString(const Folder::Child &child);
    // Throws DecodingError.
    static Folder::Child parseChildString(const std::string &text);

    nlohmann::json toJSON() const;
    // Throws DecodingError or the JSON library's error.
    static FolderOrganizer fromJSON(const nlohmann::json &json);
};

} // namespace Tessary
