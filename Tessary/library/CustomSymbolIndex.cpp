/*
 * Stamps package folders, keeps the entries of custom symbols in one JSON file, and provides the
 * guarded file reading and writing that the collections' index shares. read() feeds the bytes
 * through scanPlainJson() into an IndexReader, and when the text is not plain it parses again from
 * the start with nlohmann's parser and a second reader. The reader follows depth and keys as
 * events arrive, gathers the fields of one entry in an EntryFields, and makes the entry when its
 * object closes. write() goes the other way through encodeEntry() and writeIndexFile(). What
 * encodeEntry() writes has to match the names and kinds that the reader accepts, or entries are
 * dropped at the next read.
 */
#include "Tessary/library/CustomSymbolIndex.h"

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/SymbolsLog.h"
#include "Tessary/library/PlainJson.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessary {

namespace fs = std::filesystem;

namespace {

// The decimal digits of each field, as std::to_string writes them, made
// without a string of each: a start's check stamps thousands of packages.
void appendStatus(std::string &stamp, const struct stat &status)
{
    // A 64-bit number takes at most 20 characters with its sign, so 24 are enough and the error
    // code is not looked at. to_chars writes no terminator; the returned pointer marks the end.
    const auto number = [&stamp](auto value) {
        char digits[24];
        stamp.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    number(status.st_ino);
    stamp += ':';
    number(status.st_mode);
    stamp += ':';
    number(status.st_size);
    stamp += ':';
    number(status.st_mtim.tv_sec);
    stamp += '.';
    number(status.st_mtim.tv_nsec);
    stamp += ':';
    number(status.st_ctim.tv_sec);
    stamp += '.';
    number(status.st_ctim.tv_nsec);
}

} // namespace

// The reason is written only on failure, so a caller that passes an empty string can tell from it
// afterwards whether something went wrong.
std::optional<std::string> indexFileContents(const fs::path &file, std::uintmax_t maximumSize, std::string &reason)
{
    // O_NOFOLLOW makes a link at the last path component fail with ELOOP, and O_NONBLOCK keeps the
    // open from waiting on a FIFO without a writer. Kind and size are then taken from the
    // descriptor, so they belong to the very file that is read, even if the path is replaced
    // meanwhile.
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
    else if (static_cast<std::uintmax_t>(status.st_size) > maximumSize)
        reason = "it is too large";
    else {
        std::string bytes;
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t filled = 0;
        // One read may return fewer bytes than asked for, so the loop goes on from where it
        // stopped. A result of 0 before the buffer is full means the file has shrunk since fstat,
        // and it is refused instead of being returned cut short.
        while (filled < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        // An empty file skips the loop and succeeds with an empty string; it is the JSON parser
        // that turns it down.
        if (filled == bytes.size())
            contents = std::move(bytes);
        else
            reason = "it could not be read whole";
    }
    ::close(descriptor);
    return contents;
}

namespace {

// The fields of one entry as the file gives them; a field of the wrong kind
// drops the entry.
struct EntryFields {
    std::optional<std::string> stamp, kind, record, name, problem;
    std::optional<bool> checked;
    bool wrongKind = false;

    std::optional<CustomSymbolIndex::Entry> entry() const
    {
        // Each kind has its own required fields: "derived" needs a record, "drawn" needs a name
        // and the checked flag. The problem is optional, and any other kind gives no entry.
        if (wrongKind || !stamp || !kind)
            return std::nullopt;
        CustomSymbolIndex::Entry made;
        made.stamp = *stamp;
        if (*kind == "derived") {
            if (!record)
                return std::nullopt;
            made.derived = true;
            made.derivedRecord = *record;
            return made;
        }
        if (*kind != "drawn" || !name || !checked)
            return std::nullopt;
        made.name = *name;
        made.templateChecked = *checked;
        made.templateProblem = problem;
        return made;
    }
};

// Reads the file's JSON as it goes, without a document of it: an index of
// thousands of entries is read at every start. Takes the entries of the
// object "symbols" and the number "version" at the top; everything else is
// passed over, however deep.
class IndexReader : public nlohmann::json_sax<nlohmann::json> {
public:
    CustomSymbolIndex::Entries entries;
    std::optional<std::int64_t> version;
    bool versionOfWrongKind = false;
    bool listsSymbols = false;
    bool topIsObject = false;

    bool null() override { return other(); }
    bool boolean(bool value) override
    {
        // Booleans have one valid place, "checked" in an entry. Anywhere else other() decides
        // whether the value does harm: as "version" or as an entry's "stamp" it does, under an
        // unknown key it does not.
        if (inEntryField() && key_ == "checked")
            fields_.checked = value;
        else
            other();
        return true;
    }
    bool number_integer(number_integer_t value) override
    {
        if (atTop("version"))
            version = value;
        else
            other();
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        // nlohmann's parser reports non-negative integers here, so an ordinary version such as 1
        // arrives by this way and not through number_integer(). A number above INT64_MAX would not
        // fit the signed field and counts as a wrong kind.
        if (atTop("version") && value <= std::uint64_t(INT64_MAX))
            version = std::int64_t(value);
        else
            other();
        return true;
    }
    bool number_float(number_float_t, const string_t &) override { return other(); }
    bool string(string_t &value) override
    {
        if (atTop("version"))
            versionOfWrongKind = true;
        // The string may be moved from, as the SAX interface hands it over by non-const reference.
        // "checked" is the one known field that takes no string, so a string there spoils the
        // entry.
        if (inEntryField()) {
            if (key_ == "stamp")
                fields_.stamp = std::move(value);
            else if (key_ == "kind")
                fields_.kind = std::move(value);
            else if (key_ == "record")
                fields_.record = std::move(value);
            else if (key_ == "name")
                fields_.name = std::move(value);
            else if (key_ == "problem")
                fields_.problem = std::move(value);
            else if (key_ == "checked")
                fields_.wrongKind = true;
        }
        return true;
    }
    bool binary(binary_t &) override { return other(); }
    bool start_object(std::size_t) override
    {
        // The depth is still that of the place the object stands in: 0 for the whole document, 1
        // for the value of "symbols", 2 for an entry. Opening an entry resets the fields, so
        // nothing carries over from the one before. A key that is no UUID leaves uuid_ empty; the
        // entry is still followed to its end and then dropped.
        if (depth_ == 0)
            topIsObject = true;
        else if (atTop("symbols"))
            listsSymbols = true;
        else if (inSymbolsValue())
            fields_ = EntryFields{}, uuid_ = Platform::Uuid::fromString(key_), inEntry_ = true;
        else
            nested();
        ++depth_;
        return true;
    }
    bool key(string_t &value) override
    {
        // key_ is overwritten by every deeper key, so the key at the top is kept apart; without it
        // the reader could not tell inside an entry that it is still under "symbols". It is copied
        // before the value is moved away.
        if (depth_ == 1)
            topKey_ = value;
        key_ = std::move(value);
        return true;
    }
    bool end_object() override
    {
        --depth_;
        // The depth has already been lowered, so an entry closes at 2. An object nested in an
        // entry's field closes at 3 or deeper and does not end the entry.
        if (depth_ == 2 && inEntry_ && symbolsOpen()) {
            inEntry_ = false;
            if (uuid_)
                if (std::optional<CustomSymbolIndex::Entry> entry = fields_.entry())
                    entries.insert_or_assign(*uuid_, std::move(*entry));
        }
        return true;
    }
    bool start_array(std::size_t) override
    {
        // Called before the depth goes up, so that the array is judged by the place it stands in.
        nested();
        ++depth_;
        return true;
    }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    // Returning false makes the parse fail, and read() then uses none of the entries gathered so
    // far.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    // A value of a kind that the place it stands in does not take.
    bool other()
    {
        nested();
        return true;
    }
    void nested()
    {
        // Only two places mind a value of the wrong kind: the version, which spoils the whole
        // file, and a known field of an entry, which spoils that entry. Unknown keys are ignored,
        // whatever they hold.
        if (atTop("version"))
            versionOfWrongKind = true;
        else if (inEntryField() && isKnownField())
            fields_.wrongKind = true;
    }
    bool isKnownField() const
    {
        return key_ == "stamp" || key_ == "kind" || key_ == "record" || key_ == "name" || key_ == "problem" ||
               key_ == "checked";
    }
    bool atTop(std::string_view key) const { return depth_ == 1 && topKey_ == key; }
    // Needs listsSymbols as well as the key, so the contents of an array under "symbols" are not
    // taken for entries.
    bool symbolsOpen() const { return topKey_ == "symbols" && listsSymbols; }
    bool inSymbolsValue() const { return depth_ == 2 && symbolsOpen(); }
    // inEntry_ tells an entry's object from an array at the same depth, as in "symbols": {"a":
    // [true]}.
    bool inEntryField() const { return depth_ == 3 && inEntry_ && symbolsOpen(); }

    int depth_ = 0;
    std::string topKey_, key_;
    EntryFields fields_;
    std::optional<Platform::Uuid> uuid_;
    bool inEntry_ = false;
};

nlohmann::json encodeEntry(const CustomSymbolIndex::Entry &entry)
{
    nlohmann::json json = {{"stamp", entry.stamp}, {"kind", entry.derived ? "derived" : "drawn"}};
    if (entry.derived) {
        json["record"] = entry.derivedRecord;
        return json;
    }
    json["name"] = entry.name;
    json["checked"] = entry.templateChecked;
    // Left out when there is none, not written as null: the reader counts null in a known field as
    // a wrong kind and would drop the entry.
    if (entry.templateProblem)
        json["problem"] = *entry.templateProblem;
    return json;
}

} // namespace

fs::path CustomSymbolIndex::fileURL(const fs::path &libraryURL) { return libraryURL / "Custom Symbols Index.json"; }

std::optional<std::string> CustomSymbolIndex::stampOf(const fs::path &package)
{
    return stampOf(AT_FDCWD, package.c_str());
}

std::optional<std::string> CustomSymbolIndex::stampOf(int folderDescriptor, const char *package)
{
    // Opened as a directory and without following a link, so a plain file or a link in the
    // package's place has no stamp.
    const int folder = ::openat(folderDescriptor, package, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        ::close(folder);
        return std::nullopt;
    }
    std::string stamp;
    stamp.reserve(256);
    appendStatus(stamp, status);
    // On success the listing owns the descriptor and closedir() closes it; on failure it has to be
    // closed here.
    DIR *listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> children;
    while (const dirent *child = ::readdir(listing)) {
        const std::string_view name = child->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat childStatus {};
        std::string part;
        // If the status cannot be read, for instance because the child has just been deleted, the
        // name still goes into the stamp with an empty part.
        if (::fstatat(::dirfd(listing), child->d_name, &childStatus, AT_SYMLINK_NOFOLLOW) == 0)
            appendStatus(part, childStatus);
        children.emplace_back(name, std::move(part));
    }
    ::closedir(listing);
    // readdir() promises no order, so without sorting an unchanged package could give different
    // stamps.
    std::sort(children.begin(), children.end());
    // Each child adds its name and status, such as "/a.svg=12:33188:...". A name cannot contain
    // '/', so it marks where the next child begins.
    for (const auto &[name, part] : children) {
        stamp += '/';
        stamp += name;
        stamp += '=';
        stamp += part;
    }
    // Kept short: the index holds one for every package and is read whole at each start.
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    // The multiplication wraps modulo 2^64, which is well defined for unsigned numbers.
    for (const unsigned char byte : stamp) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    // Sixteen hexadecimal digits and the terminator.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    // The length of the full text stands in front, so a text of 300 bytes gives "300-" and 16
    // digits. Two packages with the same hash still differ if their texts differ in length.
    return std::to_string(stamp.size()) + "-" + digits;
}

CustomSymbolIndex::Entries CustomSymbolIndex::read(const fs::path &file)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return {};
    std::string reason;
    const std::optional<std::string> bytes = indexFileContents(file, maximumFileSize, reason);
    // Two readers, because a scan that gives up midway may already have put entries and depth into
    // the first; the general parser has to begin with an untouched one.
    IndexReader plain, general;
    IndexReader *reader = &plain;
    if (bytes) {
        bool parsed = false;
        switch (scanPlainJson(*bytes, plain)) {
        case PlainScan::read: parsed = true; break;
        case PlainScan::stopped: break;
        case PlainScan::notPlain:
            reader = &general;
            parsed = nlohmann::json::sax_parse(*bytes, &general);
            break;
        }
        // The order decides which reason is logged: text such as "[]" parses but has no object at
        // the top. A missing version is an empty optional, which is unequal to any number and so
        // counts as another version.
        if (!parsed || !reader->topIsObject)
            reason = "it is no index (no JSON object)";
        else if (reader->versionOfWrongKind || reader->version != formatVersion)
            reason = "it is of another version";
        else if (!reader->listsSymbols)
            reason = "it lists no symbols";
    }
    if (!reason.empty()) {
        generalLog().error("The custom symbols' index “%s” is not used: %s.", file.c_str(), reason.c_str());
        return {};
    }
    // The entries are a member reached through a pointer, so without std::move the whole map would
    // be copied.
    return std::move(reader->entries);
}

bool writeIndexFile(const fs::path &file, const std::string &contents, const char *whose)
{
    std::error_code error;
    // The link itself is examined, so a link is refused even if it leads to a regular file. A
    // place with nothing in it passes, which is how the first index gets written.
    const fs::file_status status = fs::symlink_status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        generalLog().error("The %s index “%s” is not written: another kind of item is in its place.", whose,
                           file.c_str());
        return false;
    }
    try {
        writeFileWrapperAtomically(file, FileWrapper::file(contents));
    } catch (const std::exception &failure) {
        generalLog().error("The %s index “%s” could not be written: %s", whose, file.c_str(), failure.what());
        return false;
    }
    return true;
}

bool CustomSymbolIndex::write(const fs::path &file, const Entries &entries)
{
    // The same library gives the same bytes: entries in the order of their UUIDs.
    std::vector<std::pair<std::string, const Entry *>> sorted;
    // The pointers lead into the caller's map, which does not change here, so no entry is copied
    // for sorting.
    sorted.reserve(entries.size());
    for (const auto &[uuid, entry] : entries)
        sorted.emplace_back(uuid.uuidString(), &entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    nlohmann::json symbols = nlohmann::json::object();
    for (const auto &[uuid, entry] : sorted)
        symbols[uuid] = encodeEntry(*entry);
    const nlohmann::json json = {{"version", formatVersion}, {"symbols", std::move(symbols)}};
    // Names and problem texts may hold bytes that are not valid UTF-8; the replace handler writes
    // replacement characters where the default would throw.
    return writeIndexFile(file, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "custom symbols'");
}

} // namespace Tessary
