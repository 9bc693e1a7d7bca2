// The entries of a symbol font's annotation table (a JSON object of
// annotations keyed by each symbol's scalar in hexadecimal), found without
// decoding them, so that one symbol's annotation is decoded alone. Internal
// to the catalogue.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TessaryShared {

struct AnnotationEntries {
    struct Entry {
        char32_t scalar = 0;
        std::string_view text; // the entry's JSON value
        // The text's checksum, when it comes from a kept index.
        std::optional<std::uint32_t> checksum;
    };
    // False when the table is no JSON object: then there are no annotations.
    bool isObject = false;
    // Sorted by scalar; entries of one scalar (keys spelt differently) keep
    // the table's order, of which the last that decodes counts. A key that
    // repeats counts once, at its first place, with its last value, as the
    // JSON library reads it.
    std::vector<Entry> entries;

    // The entries of a table, pointing into it. Keys that name no scalar are
    // left out.
    static AnnotationEntries index(std::string_view table);

    // The annotation of a scalar, or none; each entry of the scalar that
    // does not decode is logged and skipped.
    std::optional<UnifiedSymbolAnnotation> annotation(char32_t scalar) const;
    // Whether the texts of a scalar's entries match their checksums.
    bool intact(char32_t scalar) const;

private:
    std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator> range(char32_t scalar) const;
};

// Keys of the annotation table: one to eight hexadecimal digits of a valid scalar.
std::optional<char32_t> annotationScalar(std::string_view key);

// One entry's annotation; none with the reason in `problem`.
std::optional<UnifiedSymbolAnnotation> decodeAnnotationEntry(std::string_view text, std::string &problem);

} // namespace TessaryShared
