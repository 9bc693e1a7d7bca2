/*
 * Checks that number text is written in its shortest exact form, is read as a whole or not at all,
 * and stays the same under a decimal-comma locale.
 */
#include "platform/support/Numbers.h"
#include "platform/tests/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Platform;

TEST(Numbers, ShortestRoundTripText)
{
    EXPECT_EQ(formatDouble(0.5), "0.5");
    EXPECT_EQ(formatDouble(3.0), "3");
    // Shortest for a float: widened to double, the same value would print as 0.10000000149011612.
    EXPECT_EQ(formatFloat(0.1f), "0.1");
    // The sum is 0.30000000000000004, so cutting the digits short would read back as a different
    // double.
    EXPECT_EQ(*parseDouble(formatDouble(0.1 + 0.2)), 0.1 + 0.2);
}

TEST(Numbers, ParsesWholeTextOnly)
{
    struct Case { const char *text; std::optional<double> expected; };
    // Hexadecimal floats count as numbers: 0x1p-2 is 1 / 4. A value past the double range is
    // refused and not turned into infinity.
    const Case cases[] = {
        {"1.25", 1.25}, {"-2e3", -2000}, {"+4", 4}, {"0x1p-2", 0.25},
        {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseDouble(c.text), c.expected) << c.text;
    // Spelled-out infinity is accepted, unlike overflow. NaN equals nothing, itself included, so
    // it cannot be a table entry.
    EXPECT_TRUE(std::isinf(*parseDouble("inf")));
    EXPECT_TRUE(std::isnan(*parseFloat("nan")));
}

TEST(Numbers, IgnoresTheProcessLocale)
{
    // A decimal-comma locale must not change file text.
    TestSupport::DecimalCommaLocale comma;
    if (!comma.unavailable().empty())
        GTEST_SKIP() << comma.unavailable();
    // The locale is in force for both the C and the C++ library.
    ASSERT_EQ((std::ostringstream() << 0.5).str(), "0,5");
    EXPECT_EQ(formatDouble(0.5), "0.5");
    EXPECT_EQ(formatFloat(-1234.25f), "-1234.25");
    EXPECT_EQ(parseDouble("0.5"), 0.5);
    EXPECT_EQ(parseFloat("2.75"), 2.75f);
    EXPECT_EQ(parseDouble("0,5"), std::nullopt);
}

TEST(Numbers, Integers)
{
    EXPECT_EQ(parseInteger("-12"), -12);
    // The largest signed 64-bit value; one more must be refused and not wrap.
    EXPECT_EQ(parseInteger("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(parseInteger("9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseUnsigned("+7"), 7u);
    EXPECT_EQ(parseUnsigned("-7"), std::nullopt);
    EXPECT_EQ(parseInteger("1x"), std::nullopt);
}
