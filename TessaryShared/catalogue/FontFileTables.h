// The tables of one face of a font file, found through the file's own table
// directory rather than a font engine: what the catalogue needs of its font
// (the stored tables, and the glyph of each private-use scalar) without
// loading a rasteriser. Internal to the catalogue.
//
// The file is outside input: every offset and length is checked against the
// file, and a table directory or character map that does not hold together
// answers nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace TessaryShared {

class FontFileTables {
public:
    // The face `faceIndex` of a font file or collection; none when the file
    // cannot be read or holds no such face.
    static std::optional<FontFileTables> open(const std::filesystem::path &file, unsigned faceIndex = 0);

    // A table's stored bytes, pointing into the mapped file; none when the
    // face has no such table or it lies outside the file.
    std::optional<std::string_view> table(std::uint32_t tag) const;

    // The glyph of each scalar of plane 16 (U+100000...U+10FFFD) that the
    // face's Unicode character map gives one. The map is chosen as font
    // engines choose it: the last full-repertoire Unicode subtable, else the
    // last Unicode one; subtables that do not hold together are passed over.
    std::unordered_map<char32_t, std::int64_t> privateUseGlyphs() const;

private:
    struct Mapping;
    struct Record {
        std::uint32_t tag = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    std::shared_ptr<const Mapping> mapping_;
    std::unordered_map<std::uint32_t, Record> records_;
};

} // namespace TessaryShared
