// A user collection: a display name, a set of symbol identifiers and the
// ordered UUIDs of the collections nested directly inside it. Its JSON form is
// the record file of one collection:
//   {"childCollectionUUIDs": ["E621E1F8-..."], "displayName": "Travel",
//    "symbolIDs": ["airplane", "custom:0F4C..."]}
// Identifiers are coded by nlohmann's serializer of the identifier type.
#pragma once

#include "TessaryShared/catalogue/CatalogueTypes.h"
#include "platform/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace TessaryShared {

template <class ID>
struct SymbolCollection {
    std::string displayName;
    std::unordered_set<ID> symbolIDs;
    std::vector<Platform::Uuid> childCollectionUUIDs;

    SymbolCollection() = default;
    explicit SymbolCollection(std::string name) : displayName(std::move(name)) {}

    friend bool operator==(const SymbolCollection &, const SymbolCollection &) = default;

    // Keys sorted; identifiers in the order of their JSON text, so that equal
    // collections give equal files.
    nlohmann::json toJSON() const
    {
        std::vector<nlohmann::json> ids;
        ids.reserve(symbolIDs.size());
        for (const ID &id : symbolIDs)
            ids.push_back(nlohmann::json(id));
        std::sort(ids.begin(), ids.end(), [](const nlohmann::json &a, const nlohmann::json &b) {
            return a.dump() < b.dump();
        });
        nlohmann::json children = nlohmann::json::array();
        for (const Platform::Uuid &uuid : childCollectionUUIDs)
            children.push_back(uuid.uuidString());
        nlohmann::json json = nlohmann::json::object();
        json["childCollectionUUIDs"] = std::move(children);
        json["displayName"] = displayName;
        json["symbolIDs"] = std::move(ids);
        return json;
    }

    // Throws CatalogueError when a member is missing or of the wrong kind, a
    // UUID does not read, or an identifier's own decoding fails.
    static SymbolCollection fromJSON(const nlohmann::json &json)
    {
        if (!json.is_object())
            throw CatalogueError("A collection record must be a JSON object");
        auto member = [&json](const char *key) -> const nlohmann::json & {
            auto found = json.find(key);
            if (found == json.end())
                throw CatalogueError(std::string("A collection record has no \"") + key + "\"");
            return *found;
        };
        const nlohmann::json &name = member("displayName");
        const nlohmann::json &ids = member("symbolIDs");
        const nlohmann::json &children = member("childCollectionUUIDs");
        if (!name.is_string())
            throw CatalogueError("\"displayName\" of a collection record must be a string");
        if (!ids.is_array())
            throw CatalogueError("\"symbolIDs\" of a collection record must be an array");
        if (!children.is_array())
            throw CatalogueError("\"childCollectionUUIDs\" of a collection record must be an array");

        SymbolCollection collection(name.get<std::string>());
        for (const nlohmann::json &id : ids) {
            try {
                collection.symbolIDs.insert(id.get<ID>());
            } catch (const CatalogueError &) {
                throw;
            } catch (const std::exception &error) {
                throw CatalogueError(std::string("A symbol identifier of a collection record does not read: ")
                                     + error.what());
            }
        }
        for (const nlohmann::json &child : children) {
            auto uuid = child.is_string() ? Platform::Uuid::fromString(child.get_ref<const std::string &>())
                                          : std::nullopt;
            if (!uuid)
                throw CatalogueError("A child collection of a collection record is not a UUID");
            collection.childCollectionUUIDs.push_back(*uuid);
        }
        return collection;
    }
};

} // namespace TessaryShared
