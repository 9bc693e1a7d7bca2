/*
 * Maps a font file read-only into memory, finds one face's table directory, and answers its
 * tables' stored bytes and the glyphs its character map gives plane 16. open() fills the record
 * map, table() turns a record into a view of the mapping, and privateUseGlyphs() works on two such
 * views. Bytes reads big-endian numbers without checking the place, so callers ask holds() first.
 * Copies of the object share the mapping, which goes with the last of them, so no view may outlive
 * them all.
 */
#include "TessaryShared/catalogue/FontFileTables.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace TessaryShared {

namespace {

constexpr std::uint32_t tagOf(const char (&text)[5])
{
    // Going through uint8_t keeps a char above 0x7F from sign-extending into the higher bytes. The
    // first letter lands on top, as u32() reads tags: "cmap" gives 0x636D6170.
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16)
           | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// Big-endian numbers at checked places of a byte range.
struct Bytes {
    std::string_view bytes;

    // Subtracts because at + size could wrap round; the first test keeps the subtraction from
    // going below zero. With 20 bytes, holds(16, 4) is true and holds(17, 4) false.
    bool holds(std::size_t at, std::size_t size) const { return at <= bytes.size() && size <= bytes.size() - at; }
    std::uint16_t u16(std::size_t at) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + at);
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }
    std::uint32_t u32(std::size_t at) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + at);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
};

constexpr char32_t firstPrivateScalar = 0x100000;
constexpr char32_t lastPrivateScalar = 0x10FFFD;

// The groups of a format 12 or 13 subtable, checked as font engines check
// them (ascending, not overlapping); none when they do not hold together.
std::optional<std::size_t> groupCount(const Bytes &table)
{
    if (!table.holds(0, 16))
        return std::nullopt;
    const std::uint32_t length = table.u32(4);
    const std::uint32_t count = table.u32(12);
    // A length of 40 has room for (40 - 16) / 12 = 2 groups, so a count of 3 is refused. This
    // check is what lets the loops over the groups read without further ones.
    if (length < 16 || length > table.bytes.size() || (length - 16) / 12 < count)
        return std::nullopt;
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 16 + std::size_t(i) * 12;
        const std::uint32_t start = table.u32(at);
        const std::uint32_t end = table.u32(at + 4);
        if (start > end || (i > 0 && start <= last))
            return std::nullopt;
        last = end;
    }
    return count;
}

// A subtable's glyphs of plane 16, or none when it does not hold together.
// Other formats than 10, 12 and 13 map nothing there.
std::optional<std::unordered_map<char32_t, std::int64_t>> planeSixteenGlyphs(const Bytes &table, std::uint32_t glyphCount)
{
    std::unordered_map<char32_t, std::int64_t> glyphs;
    auto add = [&](char32_t scalar, std::uint32_t glyph) {
        // A glyph the face does not have is none.
        if (glyph != 0 && glyph < glyphCount)
            glyphs.emplace(scalar, glyph);
    };
    if (!table.holds(0, 2))
        return std::nullopt;
    const std::uint16_t format = table.u16(0);
    if (format == 12 || format == 13) {
        const std::optional<std::size_t> count = groupCount(table);
        if (!count)
            return std::nullopt;
        for (std::size_t i = 0; i < *count; ++i) {
            const std::size_t at = 16 + i * 12;
            const std::uint32_t start = table.u32(at);
            const std::uint32_t end = table.u32(at + 4);
            const std::uint32_t startGlyph = table.u32(at + 8);
            const std::uint32_t from = std::max<std::uint32_t>(start, firstPrivateScalar);
            // Clamping to plane 16 bounds the loop at 65,534 turns a group, whatever range the
            // file claims, and ending at 0x10FFFD means ++scalar cannot wrap.
            const std::uint32_t to = std::min<std::uint32_t>(end, lastPrivateScalar);
            for (std::uint32_t scalar = from; from <= to && scalar <= to; ++scalar) {
                // Format 12 counts glyphs up with the scalars; format 13 gives the whole group one
                // glyph. A format 12 group from 0x0FFFFE with start glyph 5 gives U+100000 glyph
                // 7. The sum has 64 bits so that one past 32 bits is dropped, not wrapped to a low
                // glyph.
                const std::uint64_t glyph = format == 12 ? std::uint64_t(startGlyph) + (scalar - start) : startGlyph;
                if (glyph <= 0xFFFFFFFFu)
                    add(scalar, static_cast<std::uint32_t>(glyph));
            }
        }
        return glyphs;
    }
    if (format == 10) {
        if (!table.holds(0, 20))
            return std::nullopt;
        const std::uint32_t length = table.u32(4);
        const std::uint32_t start = table.u32(12);
        const std::uint32_t count = table.u32(16);
        if (length < 20 || length > table.bytes.size() || (length - 20) / 2 < count)
            return std::nullopt;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t scalar = std::uint64_t(start) + i;
            if (scalar >= firstPrivateScalar && scalar <= lastPrivateScalar)
                add(static_cast<char32_t>(scalar), table.u16(20 + std::size_t(i) * 2));
        }
        return glyphs;
    }
    return glyphs;
}

} // namespace

struct FontFileTables::Mapping {
    void *address = MAP_FAILED;
    std::size_t size = 0;
    std::string_view bytes() const { return {static_cast<const char *>(address), size}; }
    ~Mapping()
    {
        if (address != MAP_FAILED)
            ::munmap(address, size);
    }
};

std::optional<FontFileTables> FontFileTables::open(const std::filesystem::path &file, unsigned faceIndex)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto mapping = std::make_shared<Mapping>();
    struct stat status {};
    // At least 12 bytes are needed so that u32(0) below can go unchecked. A file refused here
    // leaves the address at MAP_FAILED and takes the same exit as a failed mapping, after the
    // descriptor is closed.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 12) {
        mapping->size = static_cast<std::size_t>(status.st_size);
        mapping->address = ::mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (mapping->address == MAP_FAILED)
        return std::nullopt;

    const Bytes font{mapping->bytes()};
    std::size_t directory = 0;
    if (font.u32(0) == tagOf("ttcf")) {
        // A collection has its face count at byte 8 and the faces' directory offsets from byte 12,
        // so face 2 has its offset at byte 20.
        if (!font.holds(8, 4) || faceIndex >= font.u32(8) || !font.holds(12 + std::size_t(faceIndex) * 4, 4))
            return std::nullopt;
        directory = font.u32(12 + std::size_t(faceIndex) * 4);
    } else if (faceIndex != 0) {
        return std::nullopt;
    }
    if (!font.holds(directory, 12))
        return std::nullopt;
    const std::uint32_t version = font.u32(directory);
    if (version != 0x00010000 && version != tagOf("OTTO") && version != tagOf("true"))
        return std::nullopt;
    const std::uint16_t count = font.u16(directory + 4);
    if (!font.holds(directory + 12, std::size_t(count) * 16))
        return std::nullopt;
    FontFileTables tables;
    tables.mapping_ = std::move(mapping);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = directory + 12 + std::size_t(i) * 16;
        Record record{font.u32(at), font.u32(at + 8), font.u32(at + 12)};
        // Keeps the first of several records with one tag. Ranges are left for table() to check,
        // so a bad one costs that table and not the face.
        tables.records_.try_emplace(record.tag, record);
    }
    return tables;
}

std::optional<std::string_view> FontFileTables::table(std::uint32_t tag) const
{
    const auto found = records_.find(tag);
    if (found == records_.end())
        return std::nullopt;
    // Offsets count from the start of the file, in a collection too, not from the face's
    // directory.
    const Bytes font{mapping_->bytes()};
    if (!font.holds(found->second.offset, found->second.length))
        return std::nullopt;
    return font.bytes.substr(found->second.offset, found->second.length);
}

std::unordered_map<char32_t, std::int64_t> FontFileTables::privateUseGlyphs() const
{
    const std::optional<std::string_view> cmapBytes = table(tagOf("cmap"));
    const std::optional<std::string_view> maxpBytes = table(tagOf("maxp"));
    if (!cmapBytes || !maxpBytes)
        return {};
    const Bytes cmap{*cmapBytes};
    const Bytes maxp{*maxpBytes};
    if (!maxp.holds(4, 2) || !cmap.holds(0, 4) || cmap.u16(0) != 0)
        return {};
    const std::uint32_t glyphCount = maxp.u16(4);
    const std::uint16_t count = cmap.u16(2);
    // Only a full-repertoire subtable ((3, 10) or (0, 4)) can be chosen and
    // map plane 16; when there is none, the chosen one maps nothing there.
    for (std::size_t i = count; i-- > 0;) {
        const std::size_t at = 4 + i * 8;
        if (!cmap.holds(at, 8))
            continue;
        const std::uint16_t platform = cmap.u16(at);
        const std::uint16_t encoding = cmap.u16(at + 2);
        const std::uint32_t offset = cmap.u32(at + 4);
        if (!((platform == 3 && encoding == 10) || (platform == 0 && encoding == 4)))
            continue;
        // The table has at least 4 bytes by the check above, so the subtraction cannot go below
        // zero; it leaves room for the two-byte format.
        if (offset == 0 || offset > cmap.bytes.size() - 2)
            continue;
        // An empty map from a subtable that holds together still ends the search; only nullopt
        // moves on to the one before.
        if (auto glyphs = planeSixteenGlyphs(Bytes{cmap.bytes.substr(offset)}, glyphCount))
            return std::move(*glyphs);
    }
    return {};
}

} // namespace TessaryShared
