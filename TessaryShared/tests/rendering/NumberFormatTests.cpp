/*
 * Turns numbers into text with the degree and second patterns and reads typed text back, comparing
 * exact strings in English and German. The last test takes the shared formatters instead and looks
 * only for the digits of 45 in their text.
 */
#include "TessaryShared/rendering/NumberFormats.h"

#include <gtest/gtest.h>

using namespace TessaryShared;

TEST(NumberFormats, DegreesAndSecondsInEnglish)
{
    NumberFormatter degrees(degreesPattern, "en_US");
    NumberFormatter seconds(secondsPattern, "en_US");
    // Degrees have no decimals and no grouping, and a tie goes to the even neighbour: 44.5 gives
    // 44 and 45.5 gives 46.
    const std::pair<double, const char *> degreeCases[] = {
        {45, "45°"}, {0, "0°"}, {90, "90°"}, {44.5, "44°"}, {45.5, "46°"}, {-30, "-30°"}, {12345, "12345°"},
    };
    for (auto [value, text] : degreeCases)
        EXPECT_EQ(degrees.string(value), text) << value;
    // At most one decimal is kept, without a trailing zero. 1.25 and 0.25 are exact ties in binary
    // and go to the even digit.
    const std::pair<double, const char *> secondCases[] = {
        {2, "2 s"}, {0.5, "0.5 s"}, {60, "60 s"}, {1.25, "1.2 s"}, {0.25, "0.2 s"}, {0, "0 s"}, {1.35, "1.4 s"},
    };
    for (auto [value, text] : secondCases)
        EXPECT_EQ(seconds.string(value), text) << value;
}

TEST(NumberFormats, LocaleDecimalSeparator)
{
    EXPECT_EQ(NumberFormatter(secondsPattern, "de_DE").string(1.5), "1,5 s");
    EXPECT_EQ(NumberFormatter(degreesPattern, "de_DE").string(1234), "1234°");
}

TEST(NumberFormats, ReadingTypedText)
{
    NumberFormatter degrees(degreesPattern, "en_US");
    NumberFormatter seconds(secondsPattern, "en_US");
    EXPECT_EQ(degrees.number("45°"), 45);
    EXPECT_EQ(degrees.number(" 45 "), 45);
    EXPECT_EQ(degrees.number("-12°"), -12);
    EXPECT_EQ(seconds.number("1.5 s"), 1.5);
    EXPECT_EQ(seconds.number("1.5"), 1.5);
    // Leaving out the unit is fine, but other text after the number rejects the whole input, as
    // does empty text.
    for (const char *bad : {"", "abc", "45 degrees", "1.5 s x"}) {
        EXPECT_FALSE(degrees.number(bad)) << bad;
        EXPECT_FALSE(seconds.number(bad)) << bad;
    }
    EXPECT_EQ(NumberFormatter(secondsPattern, "de_DE").number("1,5 s"), 1.5);
}

TEST(NumberFormats, SharedFormattersAreMadeOnce)
{
    // Addresses are compared, so two equal but separate formatters would fail.
    EXPECT_EQ(&degreesFormatter(), &degreesFormatter());
    EXPECT_EQ(&secondsFormatter(), &secondsFormatter());
    EXPECT_NE(degreesFormatter().string(45).find("45"), std::string::npos);
}
