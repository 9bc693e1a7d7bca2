// Locale-independent number text. Files always use "0.5", whatever locale the
// application runs under.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Shortest text that reads back to the same value ("0.5", "1e-08", "3").
std::string formatDouble(double value);
std::string formatFloat(float value);

// C-locale strtod/strtof over the whole text: decimal, exponent, hexadecimal
// ("0x1p-3"), "inf"/"infinity" and "nan" are accepted, with an optional sign.
// Leading or trailing junk, an empty text or an out-of-range value gives nullopt.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

// Decimal integer over the whole text, optional sign; nullopt on junk or overflow.
std::optional<long long> parseInteger(std::string_view text);
std::optional<unsigned long long> parseUnsigned(std::string_view text);

} // namespace Platform
