// Small text helpers shared by the readers of our own text formats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Value of one hexadecimal digit (either case), or -1.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The words of text split at blanks (' ' only); runs of blanks give no empty words.
inline std::vector<std::string_view> splitAtSpaces(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// The parts of text between every separator, empty parts kept: "a..b" gives
// "a", "", "b"; the empty text gives one empty part.
inline std::vector<std::string> splitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, at)) {
        parts.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    parts.emplace_back(text.substr(at));
    return parts;
}

// ASCII letters lowered, every other byte kept: the same in every locale.
inline std::string asciiLowercased(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The text without the given blanks at either end.
inline std::string_view trimmed(std::string_view text, std::string_view blanks = " \t")
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Appends the scalar as UTF-8; a surrogate or a value beyond U+10FFFF
// appends U+FFFD, so the text stays valid UTF-8.
inline void appendUTF8(std::string &out, char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace Platform
