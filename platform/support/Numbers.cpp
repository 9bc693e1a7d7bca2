/*
 * Converts numbers to text and back without regard to the program's locale. Both parsers of
 * floating-point text go through parseWhole(), the integer ones through std::from_chars, and they
 * all yield a value only when the whole text is one number.
 */
#include "platform/support/Numbers.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace Platform {

namespace {

// Created once and kept for the life of the program. With it the decimal point stays a point, even
// after setlocale() has chosen a comma.
locale_t cLocale()
{
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

template <class T>
std::string shortest(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T, class Parse>
std::optional<T> parseWhole(std::string_view text, Parse parse)
{
    if (text.empty() || text.size() > 512)
        return std::nullopt;
    // strto* skip leading blanks; the text must be the number alone.
    if (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'
        || text.front() == '\f' || text.front() == '\v')
        return std::nullopt;
    // The strto functions need a terminated string, which a view does not promise.
    std::string copy(text);
    char *end = nullptr;
    // They set errno only on failure, so an older value must be cleared first.
    errno = 0;
    T value = parse(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    // Overflow such as 1e999 is refused; 1e-999 also sets ERANGE but passes, as a value at or near
    // zero.
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string formatDouble(double value) { return shortest(value); }
std::string formatFloat(float value) { return shortest(value); }

std::optional<double> parseDouble(std::string_view text)
{
    return parseWhole<double>(text, [](const char *s, char **e) { return strtod_l(s, e, cLocale()); });
}

std::optional<float> parseFloat(std::string_view text)
{
    return parseWhole<float>(text, [](const char *s, char **e) { return strtof_l(s, e, cLocale()); });
}

std::optional<long long> parseInteger(std::string_view text)
{
    // from_chars accepts no plus sign. A lone "+" becomes empty here and is refused below.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<unsigned long long> parseUnsigned(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    unsigned long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the a and is refused, as is "-1", since from_chars takes no minus for
    // unsigned types.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace Platform
