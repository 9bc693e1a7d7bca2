/*
 * Pins down the axes a symbol varies along, weight and scale, each with a discrete named form and
 * a continuous numeric one, and the configurations that pair them. Discrete values convert to
 * fixed doubles, and the way back succeeds only on an exact match. Tests go from single axis
 * values through scale sets, configurations and their ordering to JSON coding, and end with
 * rendering modes. Lookups that find nothing mostly return nullopt, while requests with no valid
 * answer, such as a continuous point for the mini scale, stop the process and are covered by death
 * tests.
 */
#include "VexillaLib/symbols/RenderingMode.h"
#include "VexillaLib/symbols/Symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

using namespace VexillaLib;
using Weight = Symbol::Weight;
using Scale = Symbol::Scale;
using Configuration = Symbol::Configuration;
using ContinuousWeight = Symbol::ContinuousWeight;
using ContinuousScale = Symbol::ContinuousScale;
using ContinuousConfiguration = Symbol::ContinuousConfiguration;
using Json = Coding::Json;

TEST(SymbolWeight, TableOfAllNine)
{
    struct Row { Weight weight; int raw; const char *description; const char *name; double continuous; };
    // The row index doubles as the raw value, so the order matters. The continuous values are
    // unevenly spaced: light to regular is 0.4, medium to semibold only 0.07.
    const Row rows[] = {
        {Weight::ultralight, 0, "Ultralight", "ultralight", -0.8}, {Weight::thin, 1, "Thin", "thin", -0.6},
        {Weight::light, 2, "Light", "light", -0.4},                {Weight::regular, 3, "Regular", "regular", 0},
        {Weight::medium, 4, "Medium", "medium", 0.23},             {Weight::semibold, 5, "Semibold", "semibold", 0.3},
        {Weight::bold, 6, "Bold", "bold", 0.4},                    {Weight::heavy, 7, "Heavy", "heavy", 0.56},
        {Weight::black, 8, "Black", "black", 0.62},
    };
    ASSERT_EQ(Weight::allCases().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const Row &r = rows[i];
        EXPECT_EQ(Weight::allCases()[i], r.weight);
        EXPECT_EQ(r.weight.rawValue(), r.raw);
        EXPECT_EQ(r.weight.description(), r.description);
        EXPECT_EQ(r.weight.continuous(), r.continuous);
        EXPECT_EQ(Weight::fromRawValue(r.raw), r.weight);
        EXPECT_EQ(Weight::fromStringLiteral(r.name), r.weight);
        // The continuous list runs parallel to the discrete one, so entry i of both means the same
        // weight.
        EXPECT_EQ(ContinuousWeight::allCases()[i].rawValue, r.continuous);
        // The way back compares doubles exactly, which works because the named value is the very
        // same constant.
        EXPECT_EQ(ContinuousWeight(r.continuous).discrete(), r.weight);
        EXPECT_EQ(ContinuousWeight(r.continuous).description(), r.description);
    }
    // 8 is the highest raw value, so 9 is the first one refused.
    EXPECT_EQ(Weight::fromRawValue(9), std::nullopt);
    EXPECT_EQ(Weight::min(), Weight::ultralight);
    EXPECT_EQ(Weight::max(), Weight::black);
    EXPECT_LT(Weight(Weight::light), Weight(Weight::bold));
}

TEST(SymbolWeight, NamesAreWholeTextInAnyLetterCase)
{
    EXPECT_EQ(Weight::fromStringLiteral("SemiBold"), Weight::semibold);
    EXPECT_EQ(Weight::fromStringLiteral("BLACK"), Weight::black);
    // Inner, leading and trailing blanks, a mere prefix and empty text are refused: only letter
    // case is forgiven.
    for (const char *text : {"semi bold", " bold", "bold ", "reg", "", "ultra light"})
        EXPECT_EQ(Weight::fromStringLiteral(text), std::nullopt) << text;
    EXPECT_EQ(ContinuousWeight::fromStringLiteral("Heavy"), ContinuousWeight::heavy);
    EXPECT_EQ(ContinuousWeight::fromStringLiteral("heavyish"), std::nullopt);
}

TEST(SymbolWeight, Neighbours)
{
    // The ends return nullopt and do not wrap round to the other side.
    EXPECT_EQ(Weight(Weight::ultralight).nextBelow(), std::nullopt);
    EXPECT_EQ(Weight(Weight::black).nextAbove(), std::nullopt);
    EXPECT_EQ(Weight(Weight::regular).nextAbove(), Weight::medium);
    EXPECT_EQ(Weight(Weight::regular).nextBelow(), Weight::light);
}

TEST(SymbolWeight, ContinuousValuesBetweenNamedOnesHaveNoDiscreteWeight)
{
    EXPECT_EQ(ContinuousWeight(0.3).discrete(), Weight::semibold);
    // Being close is not enough: 0.31 is not rounded to semibold at 0.3, and its description falls
    // back to the number.
    EXPECT_EQ(ContinuousWeight(0.31).discrete(), std::nullopt);
    EXPECT_EQ(ContinuousWeight(0.5).discrete(), std::nullopt);
    EXPECT_EQ(ContinuousWeight(0.31).description(), "0.31");
    EXPECT_EQ(ContinuousWeight(-0.5).description(), "-0.5");
    EXPECT_EQ(ContinuousWeight(0.4).description(), "Bold");
    EXPECT_EQ(ContinuousWeight(-0.0), ContinuousWeight(0.0));
    EXPECT_EQ(ContinuousWeight(-0.0).discrete(), Weight::regular);
    // Values that compare equal must hash equal. The two zeros differ in their sign bit, so
    // hashing the raw bits would break the set and leave two entries.
    std::unordered_set<ContinuousWeight> set{ContinuousWeight(0.0), ContinuousWeight(-0.0)};
    EXPECT_EQ(set.size(), 1u);
}

TEST(SymbolWeight, Adjustment)
{
    struct Case { Weight weight; double adjustment; bool extrapolate; double expected; };
    const Case cases[] = {
        {Weight::regular, 0.5, false, 0.115},
        {Weight::bold, 0.25, false, 0.44},
        {Weight::regular, -0.5, false, 0},
        {Weight::regular, 3, false, 0.23},
        {Weight::regular, NAN, false, 0},
        {Weight::regular, INFINITY, false, 0.23},
        {Weight::ultralight, 0.5, false, -0.7},
        {Weight::ultralight, 0.5, true, -0.7},
        {Weight::black, 0.5, false, 0.59},
        {Weight::black, 0.5, true, 0.65},
        {Weight::black, 1, true, 0.68},
        {Weight::black, 7, true, 0.68},
        {Weight::heavy, 0, true, 0.56},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(ContinuousWeight(c.weight, c.adjustment, c.extrapolate).rawValue, c.expected, 1e-12)
            << c.weight.description() << " " << c.adjustment;
    // Repeats one case without a tolerance, as the result must equal the literal 0.115 that other
    // tests look up.
    EXPECT_EQ(ContinuousWeight(Weight::regular, 0.5, false).rawValue, 0.115);
}

TEST(SymbolScale, TableAndNames)
{
    EXPECT_EQ(Scale::allCases().size(), 4u);
    EXPECT_EQ(Scale::publicCases().size(), 3u);
    // The public list starts at small, so its positions are one below the raw values of allCases,
    // where mini is 0.
    EXPECT_EQ(Scale::publicCases()[0], Scale::small);
    struct Row { Scale scale; const char *description; double continuous; };
    // Mini and small share the continuous value 1.0, so the number alone cannot lead back to mini.
    const Row rows[] = {{Scale::mini, "mini", 1.0}, {Scale::small, "small", 1.0},
                        {Scale::medium, "medium", 1.276}, {Scale::large, "large", 1.647}};
    for (const Row &r : rows) {
        EXPECT_EQ(r.scale.description(), r.description);
        EXPECT_EQ(r.scale.continuous(), r.continuous);
        EXPECT_EQ(Scale::fromStringLiteral(r.description), r.scale);
        EXPECT_EQ(Scale::fromRawValue(r.scale.rawValue()), r.scale);
    }
    EXPECT_EQ(Scale::fromStringLiteral("Large"), Scale::large);
    // Only full names are parsed. The short tag L is an output and is not read back.
    EXPECT_EQ(Scale::fromStringLiteral("L"), std::nullopt);
    EXPECT_EQ(Scale::fromRawValue(4), std::nullopt);
    EXPECT_EQ(Scale(Scale::small).shortTag(), "S");
    EXPECT_EQ(Scale(Scale::medium).shortTag(), "M");
    EXPECT_EQ(Scale(Scale::large).shortTag(), "L");
    // Only small and large have a feature tag. Asking for another scale's tag ends the process, so
    // callers must check the scale first.
    EXPECT_EQ(Scale(Scale::small).featureTag(), "ss15");
    EXPECT_EQ(Scale(Scale::large).featureTag(), "ss16");
}

TEST(SymbolScaleDeathTest, TagsThatDoNotExistStopTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Scale(Scale::medium).featureTag(), "no known feature for medium");
    EXPECT_DEATH(Scale(Scale::mini).featureTag(), "no known feature for mini");
    EXPECT_DEATH(Scale(Scale::mini).shortTag(), "");
}

TEST(SymbolScale, ContinuousScaleDiscreteOnlyAtTheThreePublicValues)
{
    EXPECT_EQ(ContinuousScale(1.0).discrete(), Scale::small);
    EXPECT_EQ(ContinuousScale(1.276).discrete(), Scale::medium);
    EXPECT_EQ(ContinuousScale(1.647).discrete(), Scale::large);
    // 0.2, 0.5 and 2.0 are scale keys of the computed scalar table, yet no named scale sits there.
    // The last value shows that no tolerance is applied round 1.276.
    for (double v : {0.2, 0.5, 2.0, 1.2760000001})
        EXPECT_EQ(ContinuousScale(v).discrete(), std::nullopt) << v;
    ASSERT_EQ(ContinuousScale::allCases().size(), 6u);
    EXPECT_EQ(ContinuousScale::allCases().front(), ContinuousScale::minScale);
    EXPECT_EQ(ContinuousScale::allCases().back(), ContinuousScale::maxScale);
}

TEST(SymbolScale, SetAlgebra)
{
    using Set = Scale::Set;
    EXPECT_EQ(Set(Scale(Scale::medium)), Set::medium);
    // Each scale is one bit, 1 shifted by its raw value: mini 1, small 2, medium 4, large 8. The
    // public scales are 2 + 4 + 8 = 14, and mini brings the total to 15.
    EXPECT_EQ(Set::publicScales.rawValue(), 14);
    EXPECT_EQ(Set::internal.rawValue(), 15);
    EXPECT_EQ((Set{Set::small, Set::large}).rawValue(), 10);
    EXPECT_TRUE(Set::publicScales.contains(Scale::small));
    EXPECT_FALSE(Set::publicScales.contains(Scale::mini));
    EXPECT_TRUE(Set::publicScales.isSubsetOf(Set::internal));
    EXPECT_TRUE(Set::mini.isDisjointWith(Set::publicScales));
    EXPECT_EQ(Set::internal.subtracting(Set::mini), Set::publicScales);
    // 2 xor 14 leaves 12, medium and large.
    EXPECT_EQ(Set::small.symmetricDifference(Set::publicScales).rawValue(), 12);
    EXPECT_TRUE(Set().isEmpty());

    // The calls build on each other. insert reports whether something was added. remove returns
    // the part that was present, so asking for medium and large yields medium alone. update
    // returns the part that was already there before adding the rest. Absent parts give nullopt.
    // The raw value goes 2, 6, 6, 2, 2, 10, 11, which is 15 without medium's 4.
    Set s = Set::small;
    EXPECT_TRUE(s.insert(Set::medium));
    EXPECT_FALSE(s.insert(Set::small));
    EXPECT_EQ(s.remove(Set{Set::medium, Set::large}), Set::medium);
    EXPECT_EQ(s.remove(Set::large), std::nullopt);
    EXPECT_EQ(s.update(Set{Set::small, Set::large}), Set::small);
    EXPECT_EQ(s.update(Set::mini), std::nullopt);
    EXPECT_EQ(s, Set::internal.subtracting(Set::medium));
}

TEST(SymbolConfiguration, DescriptionAndContinuousPoint)
{
    EXPECT_EQ(Configuration(Scale::small, Weight::regular).description(), "Regular-S");
    EXPECT_EQ(Configuration(Scale::small, Weight::ultralight).description(), "Ultralight-S");
    EXPECT_EQ(Configuration(Scale::large, Weight::black).description(), "Black-L");
    // Mini is labelled M just like medium, so a description does not identify a configuration
    // uniquely.
    EXPECT_EQ(Configuration(Scale::mini, Weight::bold).description(), "Bold-M");

    EXPECT_EQ(Configuration(Scale::medium, Weight::bold).continuous(),
              ContinuousConfiguration(ContinuousScale(1.276), ContinuousWeight(0.4)));
    const Configuration regularS(Scale::small, Weight::regular);
    // The second argument multiplies the scale, the third is the weight adjustment. 1 and 0 leave
    // the named point unchanged.
    EXPECT_EQ(ContinuousConfiguration(regularS, 1, 0), ContinuousConfiguration(ContinuousScale(1.0), ContinuousWeight(0)));
    EXPECT_EQ(ContinuousConfiguration(regularS, 0.5, 0), ContinuousConfiguration(ContinuousScale(0.5), ContinuousWeight(0)));
    EXPECT_EQ(ContinuousConfiguration(Configuration(Scale::medium, Weight::regular), 0.5, 0).scale.rawValue, 0.638);
    // 1.647 * 2 is kept as 3.294, although the scalar table ends at 2.0. Limiting the range is
    // left to the table lookup.
    EXPECT_EQ(ContinuousConfiguration(Configuration(Scale::large, Weight::regular), 2, 0).scale.rawValue, 3.294);
    // The adjustment extrapolates past black.
    EXPECT_NEAR(ContinuousConfiguration(Configuration(Scale::small, Weight::black), 1, 1).weight.rawValue, 0.68, 1e-12);

    EXPECT_EQ(ContinuousConfiguration(ContinuousScale(1.647), ContinuousWeight(0.23)).discrete(),
              Configuration(Scale::large, Weight::medium));
    // Both axes have to match a named value. Here the scale fails, and in the next check the
    // weight does.
    EXPECT_EQ(ContinuousConfiguration(ContinuousScale(1.5), ContinuousWeight(0.23)).discrete(), std::nullopt);
    EXPECT_EQ(ContinuousConfiguration(ContinuousScale(1.0), ContinuousWeight(0.1)).discrete(), std::nullopt);
}

TEST(SymbolConfigurationDeathTest, MiniHasNoContinuousPoint)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Configuration mini(Scale::mini, Weight::regular);
    // Scale::mini has a continuous value of its own, 1.0, but a configuration with mini refuses
    // the conversion, with or without a scale factor.
    EXPECT_DEATH(mini.continuous(), "Mini scale not supported");
    EXPECT_DEATH(ContinuousConfiguration(mini, 2, 0), "Mini scale not supported");
}

// One configuration is less than another only if both its scale and its weight are less. Regular-S
// and Regular-M tie on weight, so neither is less, and a std::set using this order would treat
// them as duplicates.
TEST(SymbolConfiguration, ComponentwiseOrder)
{
    const Configuration regularS(Scale::small, Weight::regular), regularM(Scale::medium, Weight::regular),
        boldS(Scale::small, Weight::bold), boldM(Scale::medium, Weight::bold), blackL(Scale::large, Weight::black);
    // Same weight, or opposite directions: unordered.
    EXPECT_FALSE(regularS < regularM);
    EXPECT_FALSE(regularM < regularS);
    EXPECT_FALSE(boldS < regularM);
    EXPECT_FALSE(regularM < boldS);
    // <= means "not greater", so it holds in both directions for an unordered pair. That both hold
    // is no proof of equality.
    EXPECT_TRUE(regularS <= regularM);
    EXPECT_TRUE(regularM <= regularS);
    // Less on both axes, so this pair is ordered.
    EXPECT_TRUE(regularS < boldM);
    EXPECT_TRUE(regularS < blackL);
    EXPECT_TRUE(blackL > regularS);
    EXPECT_FALSE(blackL <= regularS);
    EXPECT_TRUE(blackL >= boldM);
}

TEST(SymbolConfiguration, PublicConfigurations)
{
    const auto &all = Configuration::publicConfigurations();
    // Three public scales times nine weights, mini left out. Scale is the outer loop, so index 9
    // starts medium.
    ASSERT_EQ(all.size(), 27u);
    EXPECT_EQ(all.front(), Configuration(Scale::small, Weight::ultralight));
    EXPECT_EQ(all[9], Configuration(Scale::medium, Weight::ultralight));
    EXPECT_EQ(all.back(), Configuration(Scale::large, Weight::black));
    // Needs hashing and equality to agree. A repeated configuration would shrink the set below 27.
    std::unordered_set<Configuration> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), 27u);
}

TEST(SymbolCoding, AxisValuesRoundTrip)
{
    const Configuration regularS(Scale::small, Weight::regular);
    // Discrete axes are stored as their bare raw numbers, small as 1 and regular as 3, so
    // renumbering a case would change the meaning of stored data.
    EXPECT_EQ(regularS.encode().dump(), R"({"scale":1,"weight":3})");
    EXPECT_EQ(Configuration::decode(Json::parse(R"({"weight":8,"scale":3})")), Configuration(Scale::large, Weight::black));
    EXPECT_EQ(Weight(Weight::heavy).encode().dump(), "7");
    EXPECT_EQ(Weight::decode(Json(7)), Weight::heavy);
    // A continuous weight is wrapped in an object with a rawValue key, so the two forms cannot be
    // mistaken for each other in JSON.
    EXPECT_EQ(ContinuousWeight(0.5).encode().dump(), R"({"rawValue":0.5})");
    EXPECT_EQ(ContinuousWeight::decode(Json::parse(R"({"rawValue":-0.25})")), ContinuousWeight(-0.25));
}

// The error kind tells causes apart: an absent key, a number that names no usable case (too large,
// negative or fractional), or JSON of the wrong type, such as a string or an array.
TEST(SymbolCoding, BadAxisValuesAreRefused)
{
    using Kind = SymbolDecodingError::Kind;
    struct Case { const char *json; Kind kind; };
    const Case configurations[] = {
        {R"({"weight":3})", Kind::keyNotFound},
        {R"({"scale":1})", Kind::keyNotFound},
        {R"({"scale":4,"weight":3})", Kind::dataCorrupted},
        {R"({"scale":0,"weight":3})", Kind::dataCorrupted}, // mini would stop the process later
        {R"({"scale":1,"weight":9})", Kind::dataCorrupted},
        {R"({"scale":-1,"weight":3})", Kind::dataCorrupted},
        {R"({"scale":1.5,"weight":3})", Kind::dataCorrupted},
        {R"({"scale":"1","weight":3})", Kind::typeMismatch},
        {R"([1,3])", Kind::typeMismatch},
    };
    for (const Case &c : configurations) {
        // EXPECT_THROW would check only the exception's type. Catching it by hand lets the kind be
        // compared, and a decode that succeeds is reported without ending the loop.
        try {
            Configuration::decode(Json::parse(c.json));
            ADD_FAILURE() << c.json << " decoded";
        } catch (const SymbolDecodingError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.json << ": " << e.what();
        }
    }
    // A missing rawValue and a numeric string both throw: text is not converted to a number.
    EXPECT_THROW(ContinuousWeight::decode(Json::parse("{}")), SymbolDecodingError);
    EXPECT_THROW(ContinuousWeight::decode(Json::parse(R"({"rawValue":"0.5"})")), SymbolDecodingError);
}

TEST(RenderingModes, RawValuesAndKeys)
{
    struct Row { RenderingMode mode; const char *raw; const char *key; };
    // Raw value and key are the same text except for monochrome, whose key is "template". Code
    // that needs the key must not use the raw value in its place.
    const Row rows[] = {{RenderingMode::monochrome, "monochrome", "template"},
                        {RenderingMode::multicolor, "multicolor", "multicolor"},
                        {RenderingMode::hierarchical, "hierarchical", "hierarchical"},
                        {RenderingMode::palette, "palette", "palette"}};
    ASSERT_EQ(RenderingMode::allCases().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(RenderingMode::allCases()[i], rows[i].mode);
        EXPECT_EQ(rows[i].mode.rawValue(), rows[i].raw);
        EXPECT_EQ(rows[i].mode.key(), rows[i].key);
        EXPECT_EQ(RenderingMode::fromRawValue(rows[i].raw), rows[i].mode);
    }
    // fromRawValue matches case exactly, while fromStringLiteral ignores case. The key "template"
    // is not accepted as a raw value either.
    EXPECT_EQ(RenderingMode::fromRawValue("Monochrome"), std::nullopt);
    EXPECT_EQ(RenderingMode::fromStringLiteral("Monochrome"), RenderingMode::monochrome);
    EXPECT_EQ(RenderingMode::fromRawValue("template"), std::nullopt);
}

TEST(RenderingModesDeathTest, UnknownLiteralStopsWithTheTextAsGiven)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Unlike the weight and scale parsers, which return nullopt, this one ends the process on
    // unknown text. The message keeps the caller's capital S, so it has to be built from the
    // original text, not from a lowercased copy.
    EXPECT_DEATH(RenderingMode::fromStringLiteral("Sepia"), "Unrecognized rendering mode: Sepia");
}
