#include "Tessary/library/CustomSymbolIndex.h"

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/SymbolsLog.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

void appendStatus(std::string &stamp, const struct stat &status)
{
    stamp += std::to_string(status.st_ino) + ":" + std::to_string(status.st_mode) + ":" +
             std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
             std::to_string(status.st_mtim.tv_nsec) + ":" + std::to_string(status.st_ctim.tv_sec) + "." +
             std::to_string(status.st_ctim.tv_nsec);
}

// The bytes of a regular file that is no link, opened without waiting on a
// FIFO; none with the reason.
std::optional<std::string> regularFileContents(const fs::path &file, std::string &reason)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reason = errno == ELOOP ? "it is a link" : std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> contents;
    if (::fstat(descriptor, &status) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        reason = "it is no regular file";
    else if (static_cast<std::uintmax_t>(status.st_size) > CustomSymbolIndex::maximumFileSize)
        reason = "it is too large";
    else {
        std::string bytes;
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        if (filled == bytes.size())
            contents = std::move(bytes);
        else
            reason = "it could not be read whole";
    }
    ::close(descriptor);
    return contents;
}

std::optional<CustomSymbolIndex::Entry> decodeEntry(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    CustomSymbolIndex::Entry entry;
    const auto stamp = json.find("stamp");
    const auto kind = json.find("kind");
    if (stamp == json.end() || !stamp->is_string() || kind == json.end() || !kind->is_string())
        return std::nullopt;
    entry.stamp = stamp->get<std::string>();
    if (*kind == "derived") {
        entry.derived = true;
        const auto record = json.find("record");
        if (record == json.end() || !record->is_string())
            return std::nullopt;
        entry.derivedRecord = record->get<std::string>();
        return entry;
    }
    if (*kind != "drawn")
        return std::nullopt;
    const auto name = json.find("name");
    const auto checked = json.find("checked");
    if (name == json.end() || !name->is_string() || checked == json.end() || !checked->is_boolean())
        return std::nullopt;
    entry.name = name->get<std::string>();
    entry.templateChecked = checked->get<bool>();
    if (const auto problem = json.find("problem"); problem != json.end()) {
        if (!problem->is_string())
            return std::nullopt;
        entry.templateProblem = problem->get<std::string>();
    }
    return entry;
}

nlohmann::json encodeEntry(const CustomSymbolIndex::Entry &entry)
{
    nlohmann::json json = {{"stamp", entry.stamp}, {"kind", entry.derived ? "derived" : "drawn"}};
    if (entry.derived) {
        json["record"] = entry.derivedRecord;
        return json;
    }
    json["name"] = entry.name;
    json["checked"] = entry.templateChecked;
    if (entry.templateProblem)
        json["problem"] = *entry.templateProblem;
    return json;
}

} // namespace

fs::path CustomSymbolIndex::fileURL(const fs::path &libraryURL) { return libraryURL / "Custom Symbols Index.json"; }

std::optional<std::string> CustomSymbolIndex::stampOf(const fs::path &package)
{
    const int folder = ::open(package.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        ::close(folder);
        return std::nullopt;
    }
    std::string stamp;
    appendStatus(stamp, status);
    DIR *listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> children;
    while (const dirent *child = ::readdir(listing)) {
        const std::string name = child->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat childStatus {};
        std::string part;
        if (::fstatat(::dirfd(listing), child->d_name, &childStatus, AT_SYMLINK_NOFOLLOW) == 0)
            appendStatus(part, childStatus);
        children.emplace_back(name, std::move(part));
    }
    ::closedir(listing);
    std::sort(children.begin(), children.end());
    for (const auto &[name, part] : children)
        stamp += "/" + name + "=" + part;
    return stamp;
}

CustomSymbolIndex::Entries CustomSymbolIndex::read(const fs::path &file)
{
    Entries entries;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return entries;
    std::string reason;
    const std::optional<std::string> bytes = regularFileContents(file, reason);
    nlohmann::json json;
    if (bytes) {
        json = nlohmann::json::parse(*bytes, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            reason = "it is no index (no JSON object)";
        else if (const auto version = json.find("version");
                 version == json.end() || !version->is_number_integer() || *version != formatVersion)
            reason = "it is of another version";
        else if (const auto symbols = json.find("symbols"); symbols == json.end() || !symbols->is_object())
            reason = "it lists no symbols";
    }
    if (!reason.empty()) {
        generalLog().error("The custom symbols' index “%s” is not used: %s.", file.c_str(), reason.c_str());
        return entries;
    }
    for (const auto &[text, value] : json.at("symbols").items()) {
        const std::optional<Platform::Uuid> uuid = Platform::Uuid::fromString(text);
        if (!uuid)
            continue;
        if (std::optional<Entry> entry = decodeEntry(value))
            entries.insert_or_assign(*uuid, std::move(*entry));
    }
    return entries;
}

bool CustomSymbolIndex::write(const fs::path &file, const Entries &entries)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        generalLog().error("The custom symbols' index “%s” is not written: another kind of item is in its place.",
                           file.c_str());
        return false;
    }
    // The same library gives the same bytes: entries in the order of their UUIDs.
    std::vector<std::pair<std::string, const Entry *>> sorted;
    sorted.reserve(entries.size());
    for (const auto &[uuid, entry] : entries)
        sorted.emplace_back(uuid.uuidString(), &entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    nlohmann::json symbols = nlohmann::json::object();
    for (const auto &[uuid, entry] : sorted)
        symbols[uuid] = encodeEntry(*entry);
    const nlohmann::json json = {{"version", formatVersion}, {"symbols", std::move(symbols)}};
    try {
        writeFileWrapperAtomically(file, FileWrapper::file(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    } catch (const std::exception &failure) {
        generalLog().error("The custom symbols' index “%s” could not be written: %s", file.c_str(), failure.what());
        return false;
    }
    return true;
}

} // namespace Tessary
