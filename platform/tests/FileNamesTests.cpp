#include "platform/support/FileNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform;

// Text that is no UTF-8 gives U+FFFD for each byte that begins no character
// (the rest of the name kept); a long name is cut before the character that
// would pass the limit, never inside it.
TEST(FileNames, BytesThatAreNoCharacterAndLongNames)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        const char *what;
        std::string name;
        std::string file;
    } cases[] = {
        {"a stray continuation byte", "a\x9b" "b", "a" + replacement + "b"},
        {"a cut sequence at the end", "a\xE2\x80", "a" + replacement + replacement},
        {"an overlong slash", "a\xC0\xAF" "b", "a" + replacement + replacement + "b"},
        {"a surrogate", "a\xED\xA0\x80", "a" + replacement + replacement + replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        {"four bytes kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a long name", std::string(300, 'x'), std::string(maximumFileNameBytes, 'x')},
        {"cut before a character of two bytes", std::string(maximumFileNameBytes - 1, 'x') + "é",
         std::string(maximumFileNameBytes - 1, 'x')},
        {"only dots", "...", "___"},
        {"dots after the start", "a..b", "a..b"},
        {"nothing", "", "symbol"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sanitizedFileName(c.name), c.file) << c.what;
}
