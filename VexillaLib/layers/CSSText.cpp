#include "VexillaLib/layers/CSSText.h"
#include "platform/support/Text.h"

#include <cstdio>

namespace VexillaLib {

namespace {

bool mustEscape(unsigned char c)
{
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

void appendUTF8(std::string &out, unsigned long cp)
{
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string cssEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (mustEscape(byte)) {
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
        if (digits < 6 && j < text.size() && isBlank(text[j]))
            ++j;
        appendUTF8(out, cp);
        i = j - 1;
    }
    return out;
}

} // namespace VexillaLib
