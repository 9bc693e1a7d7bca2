/*
 * Converts a map of collection records to one JSON object and back, each record beside the stamp
 * of its file. Reading and writing go through indexFileContents() and writeIndexFile(), which the
 * custom symbols' index uses too, so both indexes keep the same rules about links, size and
 * replacement. A fault in the file as a whole sets a reason and gives no entries; a fault in one
 * entry loses that entry alone.
 */
#include "Tessary/library/CollectionsIndex.h"

#include "Tessary/library/CustomSymbolIndex.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "Tessary/library/PlainJson.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

fs::path CollectionsIndex::fileURL(const fs::path &libraryURL) { return libraryURL / "Collections Index.json"; }

std::optional<std::string> CollectionsIndex::stampOf(const fs::path &record)
{
    struct stat status {};
    // lstat looks at a link itself and not at its target, so putting a link in place of the file
    // changes the stamp.
    if (::lstat(record.c_str(), &status) != 0)
        return std::nullopt;
    // Inode 7, mode 33188, size 120 and times 5 s 30 ns and 6 s 0 ns give "7:33188:120:5.30:6.0".
    // The nanoseconds are not padded, so the text is for comparing as equal, not for reading as a
    // decimal time.
    return std::to_string(status.st_ino) + ":" + std::to_string(status.st_mode) + ":" +
           std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec) + ":" + std::to_string(status.st_ctim.tv_sec) + "." +
           std::to_string(status.st_ctim.tv_nsec);
}

CollectionsIndex::Entries CollectionsIndex::read(const fs::path &file)
{
    std::error_code error;
    // The status is of the link itself, so a dangling link counts as present and is logged below
    // instead of passing as missing.
    if (!fs::exists(fs::symlink_status(file, error)))
        return {};
    std::string reason;
    const std::optional<std::string> bytes = indexFileContents(file, maximumFileSize, reason);
    Entries entries;
    if (bytes) {
        nlohmann::json json;
        try {
            json = parsePlainJson<nlohmann::json>(*bytes);
        } catch (const std::exception &) {
            // Null is no object, so a parse error ends in the first branch below.
            json = nullptr;
        }
        const auto version = json.is_object() ? json.find("version") : json.end();
        const auto collections = json.is_object() ? json.find("collections") : json.end();
        if (!json.is_object())
            reason = "it is no index (no JSON object)";
        else if (version == json.end() || !version->is_number_integer() || *version != formatVersion)
            reason = "it is of another version";
        else if (collections == json.end() || !collections->is_object())
            reason = "it lists no collections";
        else
            for (const auto &[key, value] : collections->items()) {
                const auto uuid = Platform::Uuid::fromString(key);
                const auto stamp = value.is_object() ? value.find("stamp") : value.end();
                const auto record = value.is_object() ? value.find("record") : value.end();
                if (!uuid || stamp == value.end() || !stamp->is_string() || record == value.end())
                    continue;
                try {
                    entries.insert_or_assign(*uuid, Entry{stamp->get<std::string>(), UserSymbolCollection::fromJSON(*record)});
                } catch (const std::exception &) {
                }
            }
    }
    if (!reason.empty()) {
        generalLog().error("The collections' index “%s” is not used: %s.", file.c_str(), reason.c_str());
        return {};
    }
    return entries;
}

bool CollectionsIndex::write(const fs::path &file, const Entries &entries)
{
    // The same library gives the same bytes: entries in the order of their UUIDs.
    nlohmann::json collections = nlohmann::json::object();
    for (const auto &[uuid, entry] : entries)
        collections[uuid.uuidString()] = {{"record", entry.record.toJSON()}, {"stamp", entry.stamp}};
    const nlohmann::json json = {{"collections", std::move(collections)}, {"version", formatVersion}};
    // With the replace handler a string of invalid UTF-8 is written with replacement characters;
    // the default handler would throw out of this function.
    return writeIndexFile(file, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "collections'");
}

} // namespace Tessary
