/*
 * Formats and parses numbers through ICU with a pattern and a locale. The constructor prepares two
 * formats, the full pattern and one without its literal text. Formatting uses the first, while
 * parsing tries the first and then the second, so a typed number is accepted with or without its
 * unit. ICU failures surface as a null format, an empty string or nullopt, not as exceptions.
 */
#include "TessaryShared/rendering/NumberFormats.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/unistr.h>

#include <cmath>

namespace TessaryShared {

struct NumberFormatter::Impl {
    // Either pointer may be null if ICU could not build the format, so both are tested before use.
    std::unique_ptr<icu::DecimalFormat> format;
    std::unique_ptr<icu::DecimalFormat> bare; // the pattern without its literal affixes, for parsing
};

namespace {

// Starts from the locale's own format and then applies the pattern, which keeps the locale's
// symbols: with "#0.#' s'" the value 1.5 reads "1,5 s" in de_DE.
std::unique_ptr<icu::DecimalFormat> makeFormat(const icu::UnicodeString &pattern, const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DecimalFormat> format(
        dynamic_cast<icu::DecimalFormat *>(icu::NumberFormat::createInstance(locale, status)));
    if (U_FAILURE(status) || !format)
        return nullptr;
    format->applyPattern(pattern, status);
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

// The digits part of a pattern: everything outside quotes that is a digit,
// '#', '.', ',' or a sign.
icu::UnicodeString barePattern(const icu::UnicodeString &pattern)
{
    // Quotes toggle the state and are dropped along with the text between them, so "#0.#' s'"
    // becomes "#0.#". A pattern that leaves nothing gets a general number pattern.
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        char16_t c = pattern.charAt(i);
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && ((c >= u'0' && c <= u'9') || c == u'#' || c == u'.' || c == u','))
            out.append(c);
    }
    return out.isEmpty() ? icu::UnicodeString(u"#0.###") : out;
}

std::optional<double> parseWhole(const icu::DecimalFormat &format, const icu::UnicodeString &text)
{
    icu::Formattable result;
    icu::ParsePosition position(0);
    format.parse(text, result, position);
    // ICU stops at the first character it cannot use and still reports a number, so the end
    // position must be checked: "12abc" would otherwise pass as 12.
    if (position.getIndex() != text.length() || position.getErrorIndex() >= 0)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    double value = result.getDouble(status);
    // Infinity and NaN can be parsed as numbers but are rejected here.
    if (U_FAILURE(status) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

NumberFormatter::NumberFormatter(std::string_view pattern, std::string_view localeName) : impl_(std::make_unique<Impl>())
{
    icu::Locale locale = localeName.empty() ? icu::Locale::getDefault()
                                            : icu::Locale::createFromName(std::string(localeName).c_str());
    // StringPiece takes an explicit length because a string_view need not end in a null character.
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
    impl_->format = makeFormat(text, locale);
    if (!impl_->format)
        impl_->format = makeFormat(u"#0.###", locale);
    impl_->bare = makeFormat(barePattern(text), locale);
}

// Defined here because unique_ptr needs the complete Impl type to delete it.
NumberFormatter::~NumberFormatter() = default;

std::string NumberFormatter::string(double value) const
{
    std::string out;
    if (!impl_->format)
        return out;
    icu::UnicodeString text;
    impl_->format->format(value, text);
    text.toUTF8String(out);
    return out;
}

std::optional<double> NumberFormatter::number(std::string_view text) const
{
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.trim();
    if (unicode.isEmpty())
        return std::nullopt;
    // The full pattern goes first since the bare one stops at a unit suffix and would reject "1.5
    // s".
    if (impl_->format) {
        if (auto value = parseWhole(*impl_->format, unicode))
            return value;
    }
    if (impl_->bare)
        return parseWhole(*impl_->bare, unicode);
    return std::nullopt;
}

const NumberFormatter &degreesFormatter()
{
    // The locale is fixed at the first call; a later change of the default locale has no effect on
    // this formatter.
    static const NumberFormatter formatter(degreesPattern);
    return formatter;
}

const NumberFormatter &secondsFormatter()
{
    static const NumberFormatter formatter(secondsPattern);
    return formatter;
}

} // namespace TessaryShared
