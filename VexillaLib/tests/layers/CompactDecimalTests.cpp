/*
 * Checks the compact text of floats and doubles: a value close enough to a whole number is written
 * as that integer, any other as a decimal text.
 */
#include "VexillaLib/paths/CompactDecimal.h"

#include "platform/support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using VexillaLib::compactDecimalString;

TEST(CompactDecimal, FloatTable)
{
    struct Case { float value; const char *text; };
    // For floats, close means strictly less than 2^-23, about 1.2e-7, from the nearest whole
    // number: 1e-8 becomes "0", while 1e-5 keeps its digits.
    const Case cases[] = {
        {2.0f, "2"},
        {-0.0f, "0"},
        {1e-8f, "0"},
        {0.5f, "0.5"},
        {3.25f, "3.25"},
        {-7.125f, "-7.125"},
        {0.1f, "0.1"},
        {2.5f, "2.5"},                            // a half is no integer
        {1.0f + 0x1p-23f, "1.0000001"},           // exactly 2^-23 away: not within
        {std::nextafter(1.0f, 0.0f), "1"},        // 2^-24 below 1
        {std::nextafter(3.0f, 0.0f), "2.9999998"}, // one step below 3 is 2^-22 away
        {1e-5f, "1e-05"},
        {16777216.0f, "16777216"},
        {1e20f, "1e+20"},                         // beyond the 64-bit range: decimal text
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compactDecimalString(c.value), c.text) << c.value;
}

TEST(CompactDecimal, DoubleTable)
{
    EXPECT_EQ(compactDecimalString(2.0), "2");
    EXPECT_EQ(compactDecimalString(0.1), "0.1");
    EXPECT_EQ(compactDecimalString(1e-20), "0");
    // The limit for doubles is finer: 2^-52 above 1 is still written out.
    EXPECT_EQ(compactDecimalString(1.0 + 0x1p-52), "1.0000000000000002");
    EXPECT_EQ(compactDecimalString(-123456789.0), "-123456789");
    // Whole, but above the signed 64-bit maximum of about 9.22e18.
    EXPECT_EQ(compactDecimalString(9.3e18), "9.3e+18");
}

TEST(CompactDecimal, ReadsBack)
{
    for (float v : {0.3f, 1.1f, 123.456f, 7e-7f, 0.99999994f, 65535.5f}) {
        auto back = Platform::parseFloat(compactDecimalString(v));
        ASSERT_TRUE(back) << v;
        // 0.99999994f lies 2^-24 below 1, so it is written as "1" and reads back as 1.
        float expected = std::fabs(v - std::round(v)) < 0x1p-23f ? std::round(v) : v;
        EXPECT_EQ(*back, expected) << v;
    }
}
