/*
 * Turns symbol identifiers into text and back, orders and hashes them, and carries them over the
 * pasteboard. Text is split in one place, at the "custom:" prefix; JSON decoding and pasteboard
 * decoding both end there, so all of them accept the same strings. Sorting goes through a
 * case-folding, number-aware comparison of names, while equality and hashing use the exact
 * payload. The pasteboard functions go through nlohmann's JSON conversion, whose exceptions report
 * names that cannot be encoded and data that is no JSON string.
 */
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "platform/support/JsonNesting.h"

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <QMimeData>

namespace Tessary {

namespace {

constexpr std::string_view customPrefix = "custom:";

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The code point at `at` case-folded, and the position after it. A byte that
// is no UTF-8 counts as a character above every code point.
std::uint32_t foldedCharacter(std::string_view text, std::size_t &at)
{
    // The caller guarantees that `at` is inside the text. ASCII, the usual case, is folded here
    // without calling ICU.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        ++at;
        return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    }
    std::int32_t offset = static_cast<std::int32_t>(at);
    UChar32 c;
    U8_NEXT(text.data(), offset, static_cast<std::int32_t>(text.size()), c);
    // U8_NEXT yields a negative value for ill-formed UTF-8. Only one byte is consumed then, so
    // decoding resumes at the very next byte; 0xFF becomes 0x1100FF, above the last code point
    // 0x10FFFF, and distinct bad bytes stay distinct.
    if (c < 0) {
        ++at;
        return 0x110000u + byte;
    }
    at = static_cast<std::size_t>(offset);
    return static_cast<std::uint32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
}

// The run of ASCII digits at `at` without its leading zeros, and the
// position after it.
std::string_view digitRun(std::string_view text, std::size_t &at)
{
    const std::size_t start = at;
    while (at < text.size() && isDigit(static_cast<unsigned char>(text[at])))
        ++at;
    // A run of zeros only gives an empty view, which stands for the value 0; "007" gives "7".
    std::size_t first = start;
    while (first < at && text[first] == '0')
        ++first;
    return text.substr(first, at - first);
}

// Negative, zero or positive as a sorts before, with or after b: character
// by character case-folded, a run of digits as one number.
int compareNames(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Equal digits must not be skipped singly: for "100" and "12", dropping the shared 1 would
        // leave "00" against "2" and put 100 before 12.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        // Equal ASCII letters and signs need no folding.
        if (x == y && x < 0x80 && !isDigit(x)) {
            ++i, ++j;
            continue;
        }
        if (isDigit(x) && isDigit(y)) {
            const std::string_view left = digitRun(a, i), right = digitRun(b, j);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // order as their bytes do. Nothing is converted to an integer, so long runs cannot
            // overflow. "x01" and "x1" tie here.
            if (left.size() != right.size())
                return left.size() < right.size() ? -1 : 1;
            if (const int c = left.compare(right); c != 0)
                return c;
            continue;
        }
        const std::uint32_t foldedX = foldedCharacter(a, i), foldedY = foldedCharacter(b, j);
        if (foldedX != foldedY)
            return foldedX < foldedY ? -1 : 1;
    }
    // A name that is the beginning of the other sorts first: "arrow" before "arrow.up".
    if (i >= a.size() && j >= b.size())
        return 0;
    return i >= a.size() ? -1 : 1;
}

} // namespace

TskSymbol::Identifier::DecodingError::DecodingError(std::string string)
    : Tessary::Error("The string is no symbol identifier."), string_(std::move(string))
{
}

std::optional<TskSymbol::Identifier> TskSymbol::Identifier::fromString(std::string_view string)
{
    // substr() shortens its count to the text, so a string shorter than the prefix simply fails to
    // match.
    if (string.substr(0, customPrefix.size()) == customPrefix) {
        if (const auto uuid = Platform::Uuid::fromString(string.substr(customPrefix.size())))
            return customUUID(*uuid);
        return std::nullopt;
    }
    return systemName(std::string(string));
}

TskSymbol::Identifier TskSymbol::Identifier::decoded(std::string string)
{
    // fromString() only views the string and copies what it keeps, so the string is still whole
    // for the error below.
    if (auto identifier = fromString(string))
        return std::move(*identifier);
    throw DecodingError(std::move(string));
}

std::string TskSymbol::Identifier::string() const
{
    if (const auto *name = std::get_if<std::string>(&value_))
        return *name;
    return std::string(customPrefix) + std::get<Platform::Uuid>(value_).uuidString();
}

std::optional<std::string> TskSymbol::Identifier::systemName() const
{
    if (const auto *name = std::get_if<std::string>(&value_))
        return *name;
    return std::nullopt;
}

std::optional<Platform::Uuid> TskSymbol::Identifier::customUUID() const
{
    if (const auto *uuid = std::get_if<Platform::Uuid>(&value_))
        return *uuid;
    return std::nullopt;
}

bool operator<(const TskSymbol::Identifier &a, const TskSymbol::Identifier &b)
{
    const auto *x = std::get_if<std::string>(&a.value_);
    const auto *y = std::get_if<std::string>(&b.value_);
    if (x && y)
        return compareNames(*x, *y) < 0;
    if (x || y)
        return x != nullptr; // names before UUIDs
    // Upper-case hexadecimal texts order as the bytes they spell.
    return std::get<Platform::Uuid>(a.value_) < std::get<Platform::Uuid>(b.value_);
}

std::size_t TskSymbol::Identifier::hashValue() const
{
    // Hashes the exact bytes of a name, in step with ==; names that differ only in case are
    // separate keys although neither sorts before the other.
    std::size_t seed = value_.index();
    TessaryShared::MetricsHashing::combine(seed, value_.index() == 0
                                                     ? std::hash<std::string>()(std::get<std::string>(value_))
                                                     : std::hash<Platform::Uuid>()(std::get<Platform::Uuid>(value_)));
    return seed;
}

// --- Pasteboard ---------------------------------------------------------------

const TessaryShared::ContentType &symbolIdentifierPasteboardType()
{
    static const TessaryShared::ContentType type{std::string(applicationIdentifier) + ".symbol-identifier",
                                                 {"public.data"}};
    return type;
}

const TessaryShared::ContentType &systemSymbolNamePasteboardType()
{
    static const TessaryShared::ContentType type{"com.forgebench.system-symbol-name", {"public.utf8-plain-text"}};
    return type;
}

QByteArray pasteboardData(const TskSymbol::Identifier &identifier)
{
    const nlohmann::json json = identifier;
    return QByteArray::fromStdString(json.dump());
}

TskSymbol::Identifier identifierFromPasteboardData(const QByteArray &data)
{
    // The view carries its size, so the data needs no terminating zero.
    return Platform::parseJson(std::string_view(data.constData(), std::size_t(data.size()))).get<TskSymbol::Identifier>();
}

bool addToPasteboardItem(QMimeData &item, const TskSymbol::Identifier &identifier)
{
    // Encoding comes before the first setData(), which is what leaves the item untouched on
    // failure.
    QByteArray data;
    try {
        data = pasteboardData(identifier);
    } catch (const nlohmann::json::exception &) {
        return false;
    }
    item.setData(symbolIdentifierPasteboardType().mimeType(), data);
    // The name goes out bare, without JSON quotes. A custom identifier has no system name and gets
    // only the first type.
    if (const auto name = identifier.systemName())
        item.setData(systemSymbolNamePasteboardType().mimeType(), QByteArray::fromStdString(*name));
    return true;
}

} // namespace Tessary
