/*
 * Indexes a JSON table of symbol annotations by Unicode scalar and decodes an annotation only when
 * it is asked for. index keeps the raw text of each usable member and sorts the entries, and range
 * finds a scalar's entries by binary search for intact and annotation. Different keys can spell
 * the same scalar, such as "E001" and "00E001", so a range may hold several entries.
 */
#include "TessaryShared/catalogue/AnnotationEntries.h"

#include "TessaryShared/annotation/UnifiedAnnotationCoding.h"
#include "TessaryShared/catalogue/CatalogueFiles.h"
#include "platform/support/JsonNesting.h"
#include "platform/support/JsonScan.h"
#include "platform/support/Log.h"
#include "platform/support/Text.h"

#include <algorithm>
#include <cstdio>

namespace TessaryShared {

std::optional<char32_t> annotationScalar(std::string_view key)
{
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow. "1F" gives 1, then
    // 1 * 16 + 15 = 31.
    if (key.empty() || key.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : key) {
        const int digit = Platform::hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Surrogates and values above 0x10FFFF are not Unicode scalars.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<UnifiedSymbolAnnotation> decodeAnnotationEntry(std::string_view text, std::string &problem)
{
    // Checked first, so text nested too deeply never reaches the parser.
    if (Platform::jsonNestingExcess(text)) {
        problem = Platform::jsonNestingMessage();
        return std::nullopt;
    }
    // The final false turns off exceptions: bad text gives a discarded value instead.
    const RenderingInfoJson json = RenderingInfoJson::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    try {
        return UnifiedSymbolAnnotation::decode(json);
    } catch (const std::exception &error) {
        // Coding errors, and the JSON library's own on values it cannot convert.
        problem = error.what();
        return std::nullopt;
    }
}

AnnotationEntries AnnotationEntries::index(std::string_view table)
{
    AnnotationEntries result;
    const std::optional<Platform::JsonScan::Value> root = Platform::JsonScan::parse(table);
    if (!root || !root->isObject())
        return result;
    // Set even if no key proves usable, which tells an empty table from one that is not an object.
    result.isObject = true;
    for (const Platform::JsonScan::Member &member : Platform::JsonScan::uniqueMembers(*root)) {
        if (const std::optional<char32_t> scalar = annotationScalar(member.key))
            result.entries.push_back({*scalar, member.value.text(), std::nullopt});
    }
    // The sort must be stable: annotation gives the last entry of a scalar precedence, so equal
    // scalars have to keep their table order.
    std::stable_sort(result.entries.begin(), result.entries.end(),
                     [](const Entry &a, const Entry &b) { return a.scalar < b.scalar; });
    return result;
}

std::pair<std::vector<AnnotationEntries::Entry>::const_iterator, std::vector<AnnotationEntries::Entry>::const_iterator>
AnnotationEntries::range(char32_t scalar) const
{
    const auto byScalar = [](const Entry &entry, char32_t value) { return entry.scalar < value; };
    // Needs the entries sorted. For 41, 42, 42, 50, scalar 42 gives positions 1 up to 3, and 45
    // gives an empty range.
    const auto first = std::lower_bound(entries.begin(), entries.end(), scalar, byScalar);
    auto last = first;
    while (last != entries.end() && last->scalar == scalar)
        ++last;
    return {first, last};
}

bool AnnotationEntries::intact(char32_t scalar) const
{
    const auto [first, last] = range(scalar);
    // Entries without a checksum pass, and so does a scalar with no entries.
    return std::all_of(first, last, [](const Entry &entry) {
        return !entry.checksum || CatalogueFiles::checksum(entry.text) == *entry.checksum;
    });
}

std::optional<UnifiedSymbolAnnotation> AnnotationEntries::annotation(char32_t scalar) const
{
    auto [first, last] = range(scalar);
    // The last entry that decodes counts, as when the whole table is read.
    while (last != first) {
        // last points one past the candidate, so it steps back before it is read.
        --last;
        std::string problem;
        if (std::optional<UnifiedSymbolAnnotation> annotation = decodeAnnotationEntry(last->text, problem))
            return annotation;
        char key[16];
        std::snprintf(key, sizeof key, "%06X", static_cast<unsigned>(scalar));
        CatalogueFiles::logger().error("Symbol font: annotation %s skipped: %s", key, problem.c_str());
    }
    return std::nullopt;
}

} // namespace TessaryShared
