/*
 * Checks how colour names convert to and from raw text, hex text, integer values and JSON, and how
 * the five hierarchical levels map to words and greys. A colour is of one of three kinds, named,
 * hex or custom, and the kind decides what each conversion returns. Reading a name is lenient,
 * since unknown text becomes a custom colour, while reading an RGB value is strict and throws.
 */
#include "VexillaLib/layers/Colors.h"

#include <gtest/gtest.h>

using namespace VexillaLib;

TEST(ColorName, RawValueChoosesNamedHexOrCustom)
{
    struct Case {
        const char *text;
        int kind; // 0 named, 1 hex, 2 custom
        const char *raw;
    };
    // A system name must match in its exact case, and hex needs "#" plus six hex digits; the other
    // texts become custom and stay unchanged. Valid hex is normalised to capitals, so "#ff3b30"
    // reads back as "#FF3B30".
    const Case cases[] = {
        {"systemRedColor", 0, "systemRedColor"},
        {"SystemRedColor", 2, "SystemRedColor"},
        {"#ff3b30", 1, "#FF3B30"},
        {"#12AB34", 1, "#12AB34"},
        {"#12345", 2, "#12345"},
        {"#1234567", 2, "#1234567"},
        {"123456", 2, "123456"},
        {"#12345g", 2, "#12345g"},
        {"", 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ColorName color = ColorName::fromRawValue(c.text);
        EXPECT_EQ(int(color.value().index()), c.kind);
        EXPECT_EQ(color.rawValue(), c.raw);
    }
    EXPECT_FALSE(RGBHexRepresentable::isValidHex("#12345"));
    EXPECT_FALSE(RGBHexRepresentable::isValidHex("#1234567"));
    EXPECT_FALSE(RGBHexRepresentable::isValidHex("123456"));
    EXPECT_TRUE(RGBHexRepresentable::isValidHex("#aBcDeF"));
}

TEST(ColorName, HexColourIsNotItsSystemTwin)
{
    ColorName hex = ColorName::fromRawValue("#ff3b30");
    ASSERT_NE(hex.hexColor(), nullptr);
    // The text splits into pairs: ff is 255, 3b is 59 and 30 is 48.
    EXPECT_EQ(hex.hexColor()->r(), 255);
    EXPECT_EQ(hex.hexColor()->g(), 59);
    EXPECT_EQ(hex.hexColor()->b(), 48);
    EXPECT_EQ(hex.hexValue(), ColorName::systemRedColor.hexValue());
    // The hex values agree, but the raw texts "#FF3B30" and "systemRedColor" differ.
    EXPECT_FALSE(hex == ColorName::systemRedColor);
    // A hex and a custom value with the same text are equal: equality is by raw text.
    EXPECT_TRUE(ColorName::hex(RGBValue(1, 2, 3)) == ColorName::custom("#010203"));
}

TEST(ColorName, DerivedTexts)
{
    // A custom name has no known colour: its hex value falls back to black, and the missing fill
    // value is what tells it from real black.
    EXPECT_EQ(ColorName::custom("brand").hexValue(), "#000000");
    EXPECT_EQ(ColorName::custom("brand").nameValue(), "brand");
    EXPECT_FALSE(ColorName::custom("brand").fillValue());
    // Not a hex text, so code that parses hexValue() must expect "none".
    EXPECT_EQ(ColorName::knockout.hexValue(), "none");
    EXPECT_FALSE(ColorName::knockout.fillValue());
    EXPECT_EQ(ColorName::tintColor.hexValue(), "#007AFF");
    EXPECT_EQ(ColorName::systemBlueColor.hexValue(), "#007AFF");
    ColorName hex = ColorName::hex(RGBValue(18, 171, 52));
    // The name of a hex colour is the fixed word "custom"; the colour itself travels in the fill
    // value. fromNameAndFill puts such a pair together again.
    EXPECT_EQ(hex.nameValue(), "custom");
    EXPECT_EQ(hex.fillValue(), "#12AB34");
}

TEST(ColorName, StaticTableMatchesHexValues)
{
    // The position is the integer value, so reordering the names would change these numbers.
    // "#007AFF" stands at both 7 and 20, so a hex value does not identify a name.
    const char *expected[22] = {"#000000", "#989898", "none",    "#212121", "#8A8A8E", "#BDBDBD",
                                "#E6E6E6", "#007AFF", "#A2845E", "#55BEF0", "#8E8E93", "#28CD41",
                                "#5856D6", "#00C7BE", "#FF9500", "#FF2D55", "#AF52DE", "#FF3B30",
                                "#5AC8FA", "#FFCC00", "#007AFF", "#FFFFFF"};
    for (int i = 0; i < 22; ++i) {
        auto color = ColorName::fromIntValue(i);
        ASSERT_TRUE(color);
        EXPECT_EQ(color->hexValue(), expected[i]) << i;
        EXPECT_EQ(color->intValue(), i);
        // Every system name reads back from its own raw value.
        EXPECT_EQ(ColorName::fromRawValue(color->rawValue()), *color);
    }
    EXPECT_EQ(ColorName::fromIntValue(0), ColorName::black);
    EXPECT_EQ(ColorName::fromIntValue(21), ColorName::white);
    EXPECT_FALSE(ColorName::fromIntValue(22));
    EXPECT_FALSE(ColorName::fromIntValue(-1));
    // Only system names have an integer value; a hex colour has none even when it equals black's
    // hex.
    EXPECT_FALSE(ColorName::hex(RGBValue(0, 0, 0)).intValue());
    EXPECT_FALSE(ColorName::custom("black2").intValue());
}

TEST(ColorName, FromNameAndFill)
{
    // A system name wins and the fill beside it is ignored: the result is labelColor, not white.
    EXPECT_EQ(ColorName::fromNameAndFill("labelColor", "#FFFFFF"), ColorName::labelColor);
    auto hex = ColorName::fromNameAndFill("custom", "#12ab34");
    ASSERT_TRUE(hex);
    ASSERT_NE(hex->hexColor(), nullptr);
    EXPECT_EQ(*hex->hexColor(), RGBValue(18, 171, 52));
    // An unreadable fill gives no colour at all, whereas a missing fill keeps the name as a custom
    // colour.
    EXPECT_FALSE(ColorName::fromNameAndFill("custom", "red"));
    EXPECT_EQ(ColorName::fromNameAndFill("brand", std::nullopt), ColorName::custom("brand"));
}

TEST(ColorName, JSON)
{
    EXPECT_EQ(ColorName::fromJSON("red"), ColorName::custom("red"));
    EXPECT_EQ(ColorName::systemRedColor.toJSON(), LayerJson("systemRedColor"));
    EXPECT_THROW(ColorName::fromJSON(3), LayerDecodingError);
    // Caught by hand because EXPECT_THROW alone cannot check the description and the kind.
    try {
        RGBValue::fromJSON("red");
        FAIL();
    } catch (const LayerDecodingError &e) {
        EXPECT_EQ(e.description(), "Invalid hex value");
        EXPECT_EQ(e.kind(), LayerDecodingError::Kind::dataCorrupted);
    }
    EXPECT_EQ(RGBValue::fromJSON("#a0b0c0").toJSON(), LayerJson("#A0B0C0"));
}

TEST(RGBHex, InterpolationTruncates)
{
    using H = RGBHexRepresentable;
    // Half of 255 is 127.5, cut to 127, which is 7F in the hex form.
    EXPECT_EQ(H::interpolateRGB(H::RGB{0, 0, 0}, H::RGB{255, 255, 255}, 0.5), (H::RGB{127, 127, 127}));
    EXPECT_EQ(H::interpolateHex("#000000", "#FFFFFF", 0.5), "#7F7F7F");
    EXPECT_EQ(H::interpolateHex("#FF3B30", "#007AFF", 0.0), "#FF3B30");
    EXPECT_EQ(H::interpolateHex("#FF3B30", "#007AFF", 1.0), "#007AFF");
    // Green goes from 59 to 255, midway 157 or 9D; blue goes from 48 to 255, midway 151.5, cut to
    // 151 or 97.
    EXPECT_EQ(H::interpolateHex("#ff3b30", "#ffffff", 0.5), "#FF9D97");
    EXPECT_EQ(H::rgb2hex({10, 0, 255}), "#0A00FF");
    EXPECT_EQ(H::hex2rgb("#0a00ff"), (H::RGB{10, 0, 255}));
}

TEST(HierarchicalGroup, Table)
{
    // Row i of both arrays belongs to the level with raw value i, so the order here must follow
    // the raw values.
    const char *words[] = {"primary", "secondary", "tertiary", "quaternary", "quinary"};
    const char *hexes[] = {"#212121", "#4D4D4D", "#8E8E8E", "#BABABA", "#E6E6E6"};
    for (int i = 0; i < 5; ++i) {
        auto group = HierarchicalGroups::fromRawValue(i);
        ASSERT_TRUE(group);
        EXPECT_EQ(HierarchicalGroups::stringValue(*group), words[i]);
        EXPECT_EQ(HierarchicalGroups::hexValue(*group), hexes[i]);
        EXPECT_EQ(HierarchicalGroups::fromStringValue(words[i]), group);
    }
    EXPECT_EQ(HierarchicalGroups::cssValue(HierarchicalGroup::quinary), "hierarchical-quinary");
    EXPECT_FALSE(HierarchicalGroups::fromStringValue("Primary"));
    EXPECT_FALSE(HierarchicalGroups::fromRawValue(5));
    EXPECT_FALSE(HierarchicalGroups::fromRawValue(-1));
}
