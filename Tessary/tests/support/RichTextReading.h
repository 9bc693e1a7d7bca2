// What a plain RTF reader takes from a document, for tests of the rich text
// the clipboard carries.
#pragma once

#include <cstdint>
#include <string>

namespace AppTestSupport {

// What a plain RTF reader takes from a document: the text as UTF-16 units
// (\uN with its fallback skipped), the first font's name and the font size.
struct ReadRTF {
    std::u16string text;
    std::u16string font;
    // From \fs, which counts half points: \fs24 means 12 points. The last \fs read wins, and 0
    // means there was none.
    int halfPoints = 0;
};

// Reads in one pass. Control words without a branch below are dropped, while the plain characters
// around them still count as text.
inline ReadRTF readRTF(const std::string &rtf)
{
    ReadRTF read;
    int depth = 0, fontTableDepth = -1, fallback = 1, skip = 0;
    auto append = [&](char16_t unit) {
        if (fontTableDepth >= 0 && depth >= fontTableDepth) {
            if (unit != u';')
                read.font += unit;
        } else {
            read.text += unit;
        }
    };
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            // In {\rtf1{\fonttbl{\f0 Arial;}}} the table starts at depth 2. Closing the font's own
            // group returns to 2 and stays inside; the next brace drops to 1 and ends it.
            if (fontTableDepth >= 0 && depth < fontTableDepth)
                fontTableDepth = -1;
            continue;
        }
        if (c == '\\') {
            // at() throws std::out_of_range when the document ends in a lone backslash.
            const char next = rtf.at(i + 1);
            if (next == '\\' || next == '{' || next == '}') {
                append(static_cast<char16_t>(next));
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string word = rtf.substr(i + 1, end - i - 1);
            std::size_t numberEnd = end;
            if (numberEnd < rtf.size() && rtf[numberEnd] == '-')
                ++numberEnd;
            while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd])))
                ++numberEnd;
            const int number = numberEnd > end ? std::stoi(rtf.substr(end, numberEnd - end)) : 0;
            // One space after a control word belongs to it and is not text.
            i = numberEnd < rtf.size() && rtf[numberEnd] == ' ' ? numberEnd : numberEnd - 1;
            if (word == "u") {
                append(static_cast<char16_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(number))));
                skip = fallback;
            } else if (word == "uc") {
                fallback = number;
            } else if (word == "fonttbl") {
                fontTableDepth = depth;
            } else if (word == "fs") {
                read.halfPoints = number;
            } else if (word == "par") {
                append(u'\n');
            }
            continue;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        // Without the unsigned step, a byte such as 0xE9 could sign-extend to 0xFFE9.
        append(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return read;
}

} // namespace AppTestSupport
