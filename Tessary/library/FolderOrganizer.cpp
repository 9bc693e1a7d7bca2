/*
 * Keeps folders in a flat map where parents name their children by key, and turns that map into
 * JSON and back. toJSON() and fromJSON() pass each child through childString() and
 * parseChildString(), which undo each other and must change together. Moves are not made here:
 * canMoveFolder() only answers, from a search by isFolder(), and the public map is left for the
 * caller to change.
 */
#include "Tessary/library/FolderOrganizer.h"

#include "platform/support/Uuid.h"

#include <deque>
#include <set>

namespace Tessary {

FolderOrganizer::DecodingError::DecodingError(std::string childString)
    : Tessary::Error("A folder child “" + childString + "” does not read"), childString_(std::move(childString))
{
}

FolderOrganizer::FolderOrganizer() { folders.emplace(FolderKey::root(), Folder{"Root", {}}); }

FolderOrganizer::FolderKey FolderOrganizer::makeNewFolder(const std::string &displayName)
{
    FolderKey key;
    do
        key = FolderKey{Platform::Uuid::random().uuidString()};
    while (folders.contains(key));
    folders.emplace(key, Folder{displayName, {}});
    return key;
}

bool FolderOrganizer::canMoveFolder(const FolderKey &moved, const FolderKey &target) const
{
    // With A holding B, moving A into B is refused because B is reached from A. Without a cycle
    // isFolder() does not find a folder below itself, so the same key needs its own test.
    return moved != target && !isFolder(target, moved);
}

bool FolderOrganizer::isFolder(const FolderKey &folder, const FolderKey &ancestor) const
{
    std::deque<FolderKey> queue{ancestor};
    std::set<FolderKey> visited;
    while (!queue.empty()) {
        const FolderKey key = std::move(queue.front());
        queue.pop_front();
        visited.insert(key);
        const auto found = folders.find(key);
        if (found == folders.end())
            continue;
        for (const Folder::Child &child : found->second.children) {
            const FolderKey *sub = std::get_if<FolderKey>(&child);
            if (!sub)
                continue;
            // The child's key is compared before any lookup, so a folder that is listed but not
            // stored still counts as reached.
            if (*sub == folder)
                return true;
            // In a cycle such as A to B to A, A is already visited when B lists it, so the queue
            // runs empty.
            if (!visited.contains(*sub))
                queue.push_back(*sub);
        }
    }
    return false;
}

std::string FolderOrganizer::childString(const Folder::Child &child)
{
    if (const FolderKey *folder = std::get_if<FolderKey>(&child))
        return "folder:" + folder->rawValue;
    return "item:" + std::get<ItemKey>(child).rawValue;
}

FolderOrganizer::Folder::Child FolderOrganizer::parseChildString(const std::string &text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        throw DecodingError(text);
    const std::string kind = text.substr(0, colon);
    std::string key = text.substr(colon + 1);
    if (kind == "folder")
        return FolderKey{std::move(key)};
    if (kind == "item")
        return ItemKey{std::move(key)};
    throw DecodingError(text);
}

nlohmann::json FolderOrganizer::toJSON() const
{
    nlohmann::json json = nlohmann::json::object();
    for (const auto &[key, folder] : folders) {
        nlohmann::json children = nlohmann::json::array();
        for (const Folder::Child &child : folder.children)
            children.push_back(childString(child));
        json[key.rawValue] = {{"children", std::move(children)}, {"displayName", folder.displayName}};
    }
    return json;
}

FolderOrganizer FolderOrganizer::fromJSON(const nlohmann::json &json)
{
    if (!json.is_object())
        throw nlohmann::json::type_error::create(302, "the folders file must be a JSON object", &json);
    FolderOrganizer organizer;
    // The constructor's root is dropped so that the result holds just the stored folders.
    organizer.folders.clear();
    for (const auto &[key, stored] : json.items()) {
        Folder folder;
        folder.displayName = stored.at("displayName").get<std::string>();
        const nlohmann::json &children = stored.at("children");
        // Iterating would take null as an empty list and a lone string as one child, so the type
        // is checked first.
        if (!children.is_array())
            throw nlohmann::json::type_error::create(302, "\"children\" must be an array", &children);
        for (const nlohmann::json &child : children)
            folder.children.push_back(parseChildString(child.get<std::string>()));
        organizer.folders.insert_or_assign(FolderKey{key}, std::move(folder));
    }
    return organizer;
}

} // namespace Tessary
