/*
 * Escapes text byte by byte into six-digit CSS escapes and reads these and shorter ones back, so
 * that unescaping an escaped text restores it unless it holds NUL bytes.
 */
#include "VexillaLib/layers/CSSText.h"

#include "platform/support/Text.h"

#include <cstdio>

namespace VexillaLib {

namespace {

bool mustEscape(unsigned char c)
{
    // Needs the unsigned type: as negative chars, the bytes of UTF-8 sequences would fall under
    // 0x20 and be escaped one by one.
    if (c <= 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case '\\': case ';': case ':': case '{': case '}': case ',': case '"': case '\'': case '/': case '*':
    case '(': case ')':
        return true;
    default:
        return false;
    }
}


bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

} // namespace

std::string cssEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (mustEscape(byte)) {
            // Backslash, six digits and the closing NUL fill the eight bytes exactly; ";" becomes
            // "\00003B".
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%06X", static_cast<unsigned>(byte));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

std::string cssUnescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        std::size_t j = i + 1;
        unsigned long cp = 0;
        int digits = 0;
        // Stops after six digits, so "\00003Bad" gives ";ad" although "a" and "d" are hex digits
        // too.
        while (j < text.size() && digits < 6 && Platform::hexDigitValue(text[j]) >= 0) {
            cp = cp * 16 + static_cast<unsigned long>(Platform::hexDigitValue(text[j]));
            ++j;
            ++digits;
        }
        if (digits == 0) {
            out += text[j]; // the escaped character stands for itself
            i = j;
            continue;
        }
        // The blank ends a short escape and is dropped, so "\41 B" gives "AB"; after six digits a
        // blank is text.
        if (digits < 6 && j < text.size() && isBlank(text[j]))
            ++j;
        // NUL is replaced as well: no string may carry it.
        Platform::appendUTF8(out, cp == 0 || cp > 0x10FFFF ? char32_t(0xFFFD) : char32_t(cp));
        // The loop's ++i then lands on j, the first character not yet read.
        i = j - 1;
    }
    return out;
}

} // namespace VexillaLib
