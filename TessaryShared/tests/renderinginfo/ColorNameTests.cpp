/*
 * Pins how colour text turns into RGB components plus a colour space, and how those turn back into
 * text, JSON and graphics colours. Custom hex names are driven by a table with one row per
 * spelling, and the building test closes the loop by parsing what it has just built. The
 * vocabulary test sends the system names through VexillaLib and back and compares the exact text.
 * The RGB tests cover the numeric side: rounding, clamping and conversion between colour spaces.
 * The tests share no mutable state, so their order does not matter.
 */
#include "TessaryShared/renderinginfo/ColorName.h"

#include "VexillaLib/layers/Colors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace TessaryShared;

namespace {

// When custom is false, components and space are not compared, so refused rows leave both as {}.
struct ParseCase {
    const char *name;
    bool custom;
    RGBComponents components;
    SymbolColorSpace space;
};

// Six characters must follow the #, read as three pairs. A pair may start with one sign: "+F" is
// 15 and "-0" is 0, while "-1" is negative and refuses the whole name. Extra colons before the #
// are skipped, but a doubled colon after the digits is not, so "#FF8000::display-p3" ends up as
// sRGB.
const ParseCase parseCases[] = {
    {"#ff8000", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000:display-p3", true, {255, 128, 0}, SymbolColorSpace::displayP3},
    {"#FF8000:extended-srgb", true, {255, 128, 0}, SymbolColorSpace::extendedSRGB},
    {"#FF8000:extended-linear-srgb", true, {255, 128, 0}, SymbolColorSpace::extendedLinearSRGB},
    // A space part that names no space (or in other case) is sRGB, not a failure.
    {"#FF8000:DISPLAY-P3", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000:cmyk", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000:display-p3:x", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000:", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000:srgb", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {"#FF8000::display-p3", true, {255, 128, 0}, SymbolColorSpace::sRGB},
    {":#FF8000:display-p3", true, {255, 128, 0}, SymbolColorSpace::displayP3},
    {"::#050a0f", true, {5, 10, 15}, SymbolColorSpace::sRGB},
    // Sign rule of the pair reader.
    {"#+F+F+F", true, {15, 15, 15}, SymbolColorSpace::sRGB},
    {"#-0-0-0", true, {0, 0, 0}, SymbolColorSpace::sRGB},
    {"#-1-0-0", false, {}, {}},
    {"#++F0F0", false, {}, {}},
    {"#+-0000", false, {}, {}},
    {"ff8000", false, {}, {}},
    {"#FF80", false, {}, {}},
    {"#FF8000FF", false, {}, {}},
    {"#FF80G0", false, {}, {}},
    {"# F8000", false, {}, {}},
    {"#0xF800", false, {}, {}},
    {":display-p3", false, {}, {}},
    {":::", false, {}, {}},
    {"", false, {}, {}},
    {"systemRedColor", false, {}, {}},
    {"knockout", false, {}, {}},
    {"_gradient.highlegibility", false, {}, {}},
};

} // namespace

TEST(ColorNameParsing, CustomNamesTable)
{
    for (const ParseCase &c : parseCases) {
        SCOPED_TRACE(c.name);
        ColorName name(c.name);
        EXPECT_EQ(name.isCustomRGB(), c.custom);
        if (c.custom) {
            // Stops the test when the name was not parsed, because the next check dereferences the
            // optional.
            ASSERT_TRUE(name.customRGBComponents());
            EXPECT_EQ(*name.customRGBComponents(), c.components);
            EXPECT_EQ(name.customColorSpace(), c.space);
        } else {
            EXPECT_FALSE(name.customRGBComponents());
            // A refused name has no space either; the sRGB fallback applies only once the digits
            // have been read.
            EXPECT_FALSE(name.customColorSpace());
        }
    }
}

TEST(ColorNameParsing, BuildingWritesUpperCaseAndLeavesOutSRGB)
{
    EXPECT_EQ(ColorName(RGBComponents(255, 128, 0), SymbolColorSpace::sRGB).rawValue, "#FF8000");
    EXPECT_EQ(ColorName(RGBComponents(5, 10, 15), SymbolColorSpace::displayP3).rawValue, "#050A0F:display-p3");
    // Lower-case input does not come back byte for byte.
    ColorName lower("#ff8000");
    // "#ff8000" parses to 255, 128, 0 in sRGB and is rebuilt as "#FF8000". Names compare by text,
    // so the two differ although they give the same components.
    EXPECT_NE(ColorName(*lower.customRGBComponents(), *lower.customColorSpace()), lower);

    for (SymbolColorSpace space : SymbolColorSpaces::allCases) {
        // 1, 171 and 254 are written as 01, AB and FE, which covers the leading zero and the
        // letter digits.
        for (RGBComponents c : {RGBComponents(0, 0, 0), RGBComponents(255, 255, 255), RGBComponents(1, 171, 254)}) {
            ColorName built(c, space);
            EXPECT_EQ(built.customRGBComponents(), c) << built.rawValue;
            EXPECT_EQ(built.customColorSpace(), space) << built.rawValue;
        }
    }
}

TEST(ColorNameParsing, ColorSpaceRawValuesAreExact)
{
    // Unlike the loop over allCases above, this table must be extended by hand when a space is
    // added.
    const std::pair<SymbolColorSpace, const char *> table[] = {
        {SymbolColorSpace::sRGB, "srgb"},
        {SymbolColorSpace::displayP3, "display-p3"},
        {SymbolColorSpace::extendedSRGB, "extended-srgb"},
        {SymbolColorSpace::extendedLinearSRGB, "extended-linear-srgb"},
    };
    for (auto [space, raw] : table) {
        EXPECT_EQ(SymbolColorSpaces::rawValue(space), raw);
        EXPECT_EQ(SymbolColorSpaces::fromRawValue(raw), space);
    }
    // The lookup itself has no fallback: a wrong case or a trailing blank finds nothing. Turning
    // such a miss into sRGB is left to the parsing of ColorName.
    EXPECT_FALSE(SymbolColorSpaces::fromRawValue("SRGB"));
    EXPECT_FALSE(SymbolColorSpaces::fromRawValue("srgb "));
}

TEST(ColorNameVocabulary, SystemNamesAreTheCoreLibrarysNames)
{
    const ColorName *systemNames[] = {
        &ColorName::white, &ColorName::black, &ColorName::systemRedColor, &ColorName::systemOrangeColor,
        &ColorName::systemYellowColor, &ColorName::systemGreenColor, &ColorName::systemTealColor,
        &ColorName::systemMintColor, &ColorName::systemCyanColor, &ColorName::systemBlueColor,
        &ColorName::systemIndigoColor, &ColorName::systemPurpleColor, &ColorName::systemPinkColor,
        &ColorName::systemBrownColor, &ColorName::systemGrayColor, &ColorName::labelColor,
        &ColorName::secondaryLabelColor, &ColorName::tertiaryLabelColor, &ColorName::quaternaryLabelColor,
        &ColorName::tintColor, &ColorName::controlAccentColor, &ColorName::knockout,
    };
    for (const ColorName *name : systemNames) {
        SCOPED_TRACE(name->rawValue);
        // The name has to be in the core library's fixed vocabulary; surviving the bridge as free
        // text would not be enough.
        EXPECT_TRUE(VexillaLib::StaticColorNames::fromRawValue(name->rawValue));
        EXPECT_EQ(name->coreColorName().rawValue(), name->rawValue);
        EXPECT_EQ(ColorName(name->coreColorName()), *name);
        EXPECT_FALSE(name->isCustomRGB());
    }
    EXPECT_EQ(ColorName::defaultColor, ColorName::tintColor);
    EXPECT_EQ(ColorName::sentira.rawValue, "_gradient.highlegibility");
    EXPECT_EQ(ColorName::unifiedErase.rawValue, "erase");
    // Equality is exact on the text.
    EXPECT_NE(ColorName("LabelColor"), ColorName::labelColor);
    // A core hex colour keeps its text across the bridge.
    EXPECT_EQ(ColorName(VexillaLib::ColorName::fromRawValue("#0A0B0C")).customRGBComponents(), RGBComponents(10, 11, 12));
}

TEST(ColorNameCoding, SingleStringValue)
{
    // ordered_json and json are separate types, so the conversion has to work for both: this one
    // writes and reads back, the plain one is used for the refusals below.
    nlohmann::ordered_json json = ColorName("#FF8000:display-p3");
    EXPECT_EQ(json, "#FF8000:display-p3");
    EXPECT_EQ(json.get<ColorName>(), ColorName("#FF8000:display-p3"));
    EXPECT_THROW(nlohmann::json(12).get<ColorName>(), nlohmann::json::type_error);
    EXPECT_THROW(nlohmann::json::object().get<ColorName>(), nlohmann::json::type_error);
}

TEST(RGBComponentsTest, FractionsRoundHalfAwayAndClamp)
{
    // 0.5 × 255 is 127.5, which rounds up to 128. NaN has no order to clamp by and is defined as
    // 0, while the infinities go to the nearest end of the range.
    const std::pair<double, int> table[] = {
        {0.5, 128}, {1.2, 255}, {-0.1, 0}, {0.0, 0}, {1.0, 255}, {127.0 / 255, 127},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 255},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (auto [ratio, expected] : table) {
        EXPECT_EQ(RGBComponents::componentFromRatio(ratio), expected) << ratio;
    }
    RGBComponents c = RGBComponents::fromRatios(0.5, 1.2, -0.1);
    EXPECT_EQ(c, RGBComponents(128, 255, 0));
    // 0.25 × 255 is 63.75, so green becomes 64. Ratios are not kept: red was set from 0.5 but
    // reads back as 128 / 255.
    c.setGreenRatio(0.25);
    EXPECT_EQ(c.green, 64);
    EXPECT_DOUBLE_EQ(c.redRatio(), 128 / 255.0);
}

TEST(RGBComponentsTest, GraphicsColoursInEachSpaceAndBack)
{
    RGBComponents c(255, 128, 0);
    GkColor s = c.gkColor(SymbolColorSpace::sRGB);
    EXPECT_EQ(s, c.sRGBColor());
    EXPECT_EQ(s.space, GkColorSpace::sRGB);
    EXPECT_EQ(s.alpha, 1);
    EXPECT_EQ(c.gkColor(SymbolColorSpace::displayP3).space, GkColorSpace::displayP3);
    // Choosing a space only relabels the same numbers; nothing is converted in this direction.
    EXPECT_EQ(c.gkColor(SymbolColorSpace::displayP3).components, s.components);

    // Every sRGB byte survives the round trip.
    for (int v = 0; v < 256; ++v) {
        RGBComponents gray(v, v, v);
        EXPECT_EQ(RGBComponents::fromGkColor(gray.sRGBColor()), gray);
        EXPECT_EQ(RGBComponents::fromGkColor(gray.gkColor(SymbolColorSpace::extendedSRGB)), gray);
    }
    // Display P3 red lies outside sRGB: clamped to sRGB red.
    EXPECT_EQ(RGBComponents::fromGkColor(RGBComponents(255, 0, 0).gkColor(SymbolColorSpace::displayP3)),
              RGBComponents(255, 0, 0));
    // P3 white and black are sRGB white and black; a P3 mid grey is the same grey.
    EXPECT_EQ(RGBComponents::fromGkColor(GkColor{GkColorSpace::displayP3, {1, 1, 1}, 1}), RGBComponents(255, 255, 255));
    // Display P3 and sRGB share their white point and transfer curve, so equal channels stay
    // equal. 0.5 gives 127.5 and then 128; a conversion ending slightly lower would give 127.
    EXPECT_EQ(RGBComponents::fromGkColor(GkColor{GkColorSpace::displayP3, {0.5, 0.5, 0.5}, 1}), RGBComponents(128, 128, 128));
    // Linear 0.5 is encoded sRGB 0.7354.
    EXPECT_EQ(RGBComponents::fromGkColor(GkColor{GkColorSpace::extendedLinearSRGB, {0.5, 0, 1}, 1}),
              RGBComponents(188, 0, 255));
    // A colour with a NaN channel yields no components at all, although componentFromRatio alone
    // would turn NaN into 0.
    EXPECT_FALSE(RGBComponents::fromGkColor(GkColor{GkColorSpace::sRGB, {NAN, 0, 0}, 1}));
}
