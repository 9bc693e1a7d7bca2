/*
 * Pins down the value types that describe how a symbol is rendered: weight, scale, the metrics
 * that combine them with a size, and the per-master maps. Values are followed through their order
 * or raw text, their conversion to and from the core library's enums, and their JSON form.
 * Decoding failures are exceptions whose kind is compared, so callers can tell a wrong JSON type
 * from an unknown value or an absent key. MainWeightMap holds a value for each of the three
 * masters, while OverridableMainWeightMap stores regular and lets the other two fall back on it.
 */
#include "TessaryShared/geometry/SymbolMetrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace TessaryShared;
using Json = nlohmann::ordered_json;

TEST(HaldenWeight, RawValuesAreExactAndCaseSensitive)
{
    struct Case {
        const char *text;
        std::optional<HaldenWeight> expected;
    };
    // Matching is exact: a capital letter, a trailing space or an empty string gives no value
    // instead of a nearest match.
    const std::vector<Case> cases{
        {"ultralight", HaldenWeight::ultralight}, {"semibold", HaldenWeight::semibold}, {"black", HaldenWeight::black},
        {"regular", HaldenWeight::regular},       {"Regular", std::nullopt},            {"", std::nullopt},
        {"regular ", std::nullopt},               {"ultraLight", std::nullopt},
    };
    for (const Case &c : cases) {
        auto weight = HaldenWeight::fromRawValue(c.text);
        ASSERT_EQ(weight.has_value(), c.expected.has_value()) << c.text;
        if (weight) {
            EXPECT_EQ(*weight, *c.expected) << c.text;
        }
    }
    for (HaldenWeight w : HaldenWeight::allCases())
        EXPECT_EQ(HaldenWeight::fromRawValue(w.rawValue()), w);
}

TEST(HaldenWeight, OrderFollowsTheCasesAndCrossesIntoTheCoreByPosition)
{
    auto all = HaldenWeight::allCases();
    ASSERT_EQ(all.size(), 9u);
    EXPECT_LT(HaldenWeight(HaldenWeight::ultralight), HaldenWeight(HaldenWeight::thin));
    EXPECT_LT(HaldenWeight(HaldenWeight::heavy), HaldenWeight(HaldenWeight::black));
    // Comparing neighbours, eight pairs for nine weights, is enough to show that both orders rise
    // throughout.
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LT(all[i - 1], all[i]);
        // The numeric weights rise with the order (ultralight is lighter than thin).
        EXPECT_LT(all[i - 1].weightFloat(), all[i].weightFloat());
    }
    for (HaldenWeight w : all) {
        EXPECT_LE(w, HaldenWeight(HaldenWeight::black));
        EXPECT_EQ(tssWeight(w.vxlWeight()), w);
    }
    // A round trip would also succeed if both conversions were shifted by the same amount, so one
    // pair is checked by name.
    EXPECT_EQ(HaldenWeight(HaldenWeight::semibold).vxlWeight(), VexillaLib::Symbol::Weight::semibold);
    EXPECT_EQ(HaldenWeight(HaldenWeight::regular).displayName(), "Regular");
    EXPECT_EQ(HaldenWeight(HaldenWeight::ultralight).displayName(), "Ultralight");
}

TEST(HaldenWeight, DecodesOnlyItsRawValueString)
{
    EXPECT_EQ(HaldenWeight::decode(Json("heavy")), HaldenWeight::heavy);
    EXPECT_EQ(HaldenWeight(HaldenWeight::heavy).encode(), Json("heavy"));
    struct Bad {
        Json json;
        MetricsDecodingError::Kind kind;
    };
    // A string that is no raw value is corrupted data, while a number or an object is the wrong
    // type. The object form {"bold":{}} is refused here, although HaldenScale accepts that shape.
    for (const Bad &b : std::vector<Bad>{{Json("Bold"), MetricsDecodingError::Kind::dataCorrupted},
                                         {Json(3), MetricsDecodingError::Kind::typeMismatch},
                                         {Json::object({{"bold", Json::object()}}),
                                          MetricsDecodingError::Kind::typeMismatch}}) {
        // Reaching ADD_FAILURE means that nothing was thrown; it records the failure and lets the
        // remaining cases run.
        try {
            HaldenWeight::decode(b.json);
            ADD_FAILURE() << b.json.dump();
        } catch (const MetricsDecodingError &e) {
            EXPECT_EQ(e.kind(), b.kind) << b.json.dump();
        }
    }
}

TEST(HaldenScale, TableValuesAndCoreConversions)
{
    EXPECT_EQ(HaldenScale(HaldenScale::small).featureTag(), "ss15");
    EXPECT_EQ(HaldenScale(HaldenScale::medium).featureTag(), std::nullopt);
    EXPECT_EQ(HaldenScale(HaldenScale::large).featureTag(), "ss16");
    EXPECT_EQ(HaldenScale(HaldenScale::large).displayName(), "Large");
    EXPECT_EQ(HaldenScale::fromRawValue("Medium"), std::nullopt);
    for (HaldenScale s : HaldenScale::allCases()) {
        EXPECT_EQ(HaldenScale::fromRawValue(s.rawValue()), s);
        EXPECT_EQ(tssScale(s.vxlScale()), s);
        EXPECT_EQ(HaldenScale::decode(s.encode()), s);
    }
    // The core has a scale with no counterpart here, which is why this conversion returns an
    // optional.
    EXPECT_EQ(tssScale(VexillaLib::Symbol::Scale::mini), std::nullopt);
}

// The current form (a string) and the older form (an object with the case name as its only key).
TEST(HaldenScale, DecodesBothStoredForms)
{
    struct Case {
        const char *json;
        std::optional<HaldenScale> expected;
        bool scaleError;                  // HaldenScale::DecodingError, else MetricsDecodingError
        std::optional<std::string> carried; // the text an unknownRawValue carries
    };
    // In the object form the key alone decides the scale: {"1":2,"-3":4} has to be made of
    // integers, but its content is dropped. An object with well-formed values and an unusable key
    // is a scale error, which carries the key if there is exactly one. Json is an ordered_json and
    // keeps keys as written, so the two orders of small and large are distinct inputs.
    const std::vector<Case> cases{
        {R"("medium")", HaldenScale::medium, false, {}},
        {R"({"medium":{}})", HaldenScale::medium, false, {}},
        {R"({"large":{"1":2,"-3":4}})", HaldenScale::large, false, {}},
        {R"("Medium")", std::nullopt, true, "Medium"},
        {R"({"huge":{}})", std::nullopt, true, "huge"},
        {R"({})", std::nullopt, true, std::nullopt},
        // Several keys have no reliable first key: refused whatever the order.
        {R"({"small":{},"large":{}})", std::nullopt, true, std::nullopt},
        {R"({"large":{},"small":{}})", std::nullopt, true, std::nullopt},
        // Not a dictionary of integers: the string decoding's own error.
        {R"({"large":3})", std::nullopt, false, {}},
        {R"({"large":{"x":1}})", std::nullopt, false, {}},
        {R"({"large":{"1":1.5}})", std::nullopt, false, {}},
        {R"(2)", std::nullopt, false, {}},
        {R"(null)", std::nullopt, false, {}},
    };
    for (const Case &c : cases) {
        Json json = Json::parse(c.json);
        if (c.expected) {
            EXPECT_EQ(HaldenScale::decode(json), *c.expected) << c.json;
            continue;
        }
        // Which handler runs is itself under test: scaleError tells which of the two exception
        // types the case must raise.
        try {
            HaldenScale::decode(json);
            ADD_FAILURE() << "decoded " << c.json;
        } catch (const HaldenScale::DecodingError &e) {
            EXPECT_TRUE(c.scaleError) << c.json;
            EXPECT_EQ(e.kind(), HaldenScale::DecodingError::Kind::unknownRawValue);
            EXPECT_EQ(e.rawValue(), c.carried) << c.json;
        } catch (const MetricsDecodingError &e) {
            EXPECT_FALSE(c.scaleError) << c.json;
            EXPECT_EQ(e.kind(), MetricsDecodingError::Kind::typeMismatch) << c.json;
        }
    }
    EXPECT_EQ(HaldenScale(HaldenScale::large).encode(), Json("large"));
}

TEST(MainWeight, MastersOfMetrics)
{
    struct Case {
        SymbolRenderingMetrics metrics;
        std::optional<MainWeight> expected;
    };
    // A master is recognised by its weight and the small scale; the size is ignored. Black at 1000
    // is a master, black at 100 in the large scale is not, and neither is bold, which is no
    // template weight.
    const std::vector<Case> cases{
        {{HaldenWeight::black, 1000, HaldenScale::small}, MainWeight::black},
        {{HaldenWeight::ultralight, 12, HaldenScale::small}, MainWeight::ultralight},
        {{HaldenWeight::regular, 100, HaldenScale::small}, MainWeight::regular},
        {{HaldenWeight::black, 100, HaldenScale::large}, std::nullopt},
        {{HaldenWeight::regular, 100, HaldenScale::medium}, std::nullopt},
        {{HaldenWeight::bold, 100, HaldenScale::small}, std::nullopt},
    };
    for (const Case &c : cases) {
        auto master = MainWeight::fromMetrics(c.metrics);
        ASSERT_EQ(master.has_value(), c.expected.has_value()) << c.metrics.weight.rawValue();
        if (master) {
            EXPECT_EQ(*master, *c.expected);
        }
    }
    // Each true adds 1. A count of 3, together with the loop over the main weights, shows that the
    // template weights are exactly the three masters.
    int templateWeights = 0;
    for (HaldenWeight w : HaldenWeight::allCases())
        templateWeights += MetricsConfig::isTemplateWeight(w);
    EXPECT_EQ(templateWeights, 3);
    for (MainWeight m : MainWeight::allCases())
        EXPECT_TRUE(MetricsConfig::isTemplateWeight(m.haldenWeight()));
}

TEST(SymbolRenderingMetrics, ConstantsAndMasterConfigurations)
{
    using M = SymbolRenderingMetrics;
    EXPECT_EQ(M::defaultValue, M(HaldenWeight::regular, 100, HaldenScale::small));
    EXPECT_EQ(M::templateDefault(MainWeight::regular), M::defaultValue);
    EXPECT_EQ(M::drawConfig(MainWeight::regular), M::drawRegularConfig);
    EXPECT_EQ(M::drawConfig(MainWeight::ultralight), M(HaldenWeight::ultralight, 1000, HaldenScale::small));
    EXPECT_EQ(M::drawBlackConfig, M(HaldenWeight::black, 1000, HaldenScale::small));
    ASSERT_EQ(M::templateDefaults.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(M::templateDefaults[i], M::templateDefault(MainWeight::allCases()[i]));
    EXPECT_EQ(MetricsConfig::canvasFontScale, HaldenScale::small);
}

TEST(SymbolRenderingMetrics, EqualityAndHashTreatZerosAlike)
{
    // 0.0 == -0.0 holds although their sign bits differ. Equal metrics must hash alike for
    // unordered containers to find them, so hashing the raw bits of the size would break this.
    SymbolRenderingMetrics plus{HaldenWeight::bold, 0.0, HaldenScale::large};
    SymbolRenderingMetrics minus{HaldenWeight::bold, -0.0, HaldenScale::large};
    EXPECT_EQ(plus, minus);
    EXPECT_EQ(std::hash<SymbolRenderingMetrics>{}(plus), std::hash<SymbolRenderingMetrics>{}(minus));
    EXPECT_NE(plus, (SymbolRenderingMetrics{HaldenWeight::bold, 0.0, HaldenScale::medium}));
    EXPECT_NE(plus, (SymbolRenderingMetrics{HaldenWeight::heavy, 0.0, HaldenScale::large}));
}

TEST(MainWeightMap, BuildsInMasterOrderAndStopsAtTheFirstThrow)
{
    std::vector<MainWeight> calls;
    // The throw at the second master must pass through make() and keep the body from being called
    // for black, hence two recorded calls.
    auto body = [&](MainWeight m) {
        calls.push_back(m);
        if (m == MainWeight::regular)
            throw std::runtime_error("no regular");
        return 1;
    };
    EXPECT_THROW(MainWeightMap<int>::make(body), std::runtime_error);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], MainWeight::ultralight);
    EXPECT_EQ(calls[1], MainWeight::regular);

    auto map = MainWeightMap<int>::make([](MainWeight m) { return int(m) * 10; });
    EXPECT_EQ(map, MainWeightMap<int>(0, 10, 20));
    map[MainWeight::black] = 7;
    EXPECT_EQ(map.black, 7);
    EXPECT_EQ(MainWeightMap<int>::singleValue(4), MainWeightMap<int>(4, 4, 4));
}

TEST(MainWeightMap, KeyedFormNeedsEveryKey)
{
    // The whole number 2 is written as 2.0 since the values are doubles, and the keys come out in
    // master order.
    MainWeightMap<double> map(1.5, 2, -3);
    Json json = map.encode();
    EXPECT_EQ(json.dump(), R"({"ultralight":1.5,"regular":2.0,"black":-3.0})");
    EXPECT_EQ(MainWeightMap<double>::decode(json), map);

    struct Bad {
        const char *json;
        MetricsDecodingError::Kind kind;
    };
    // A null counts as an absent key, and a number in quotes is not converted. There is no
    // fallback to regular here, unlike in OverridableMainWeightMap.
    for (const Bad &b : std::vector<Bad>{
             {R"({"ultralight":1,"regular":2})", MetricsDecodingError::Kind::keyNotFound},
             {R"({"ultralight":1,"regular":null,"black":3})", MetricsDecodingError::Kind::keyNotFound},
             {R"({"ultralight":"1","regular":2,"black":3})", MetricsDecodingError::Kind::typeMismatch},
             {R"([1,2,3])", MetricsDecodingError::Kind::typeMismatch},
         }) {
        try {
            MainWeightMap<double>::decode(Json::parse(b.json));
            ADD_FAILURE() << b.json;
        } catch (const MetricsDecodingError &e) {
            EXPECT_EQ(e.kind(), b.kind) << b.json;
        }
    }
}

TEST(OverridableMainWeightMap, OverridesAreStoredAndCodedOnlyWhenPresent)
{
    OverridableMainWeightMap<int> map(5);
    EXPECT_EQ(map.encode().dump(), R"({"regular":5})");
    EXPECT_EQ(map.mainWeightMap(), MainWeightMap<int>(5, 5, 5));

    // Turning an override on stores the value resolved at that moment, here 5 from regular.
    // Turning it on again must not refresh it: regular is 6 by then and black stays 5, while
    // ultralight, without an override, follows to 6.
    map.setBlackOverridden(true);
    EXPECT_EQ(map.encode().dump(), R"({"regular":5,"black":5})");
    map.regular = 6;
    map.setBlackOverridden(true); // already overridden: unchanged
    EXPECT_EQ(map.forcing(MainWeight::black), 5);
    EXPECT_EQ(map.forcing(MainWeight::ultralight), 6);

    // An override equal to regular is still stored, so ultralight keeps 6 when regular moves to 9.
    // Switching black off discards its 5, and it then resolves to 9.
    map.setForcing(MainWeight::ultralight, 6);
    EXPECT_TRUE(map.isUltralightOverridden());
    map.setForcing(MainWeight::regular, 9);
    EXPECT_EQ(map.mainWeightMap(), MainWeightMap<int>(6, 9, 5));
    map.setBlackOverridden(false);
    EXPECT_EQ(map.forcing(MainWeight::black), 9);
    EXPECT_EQ(map.encode().dump(), R"({"ultralight":6,"regular":9})");
}

TEST(OverridableMainWeightMap, EqualityComparesStoredFieldsNotTheResolvedMap)
{
    OverridableMainWeightMap<int> plain(5);
    // The arguments run ultralight, regular, black. The first 5 is a stored override that happens
    // to match regular; the two maps resolve alike now but would part once regular changed.
    OverridableMainWeightMap<int> overridden(5, 5, std::nullopt);
    EXPECT_EQ(plain.mainWeightMap(), overridden.mainWeightMap());
    EXPECT_NE(plain, overridden);
    EXPECT_EQ(overridden, (OverridableMainWeightMap<int>(5, 5, std::nullopt)));
}

TEST(OverridableMainWeightMap, DecodingTakesMissingOrNullOverridesAsAbsent)
{
    // A null override is read as absent, where MainWeightMap reports keyNotFound. Regular has
    // nothing to fall back on, so leaving it out is an error.
    auto map = OverridableMainWeightMap<int>::decode(Json::parse(R"({"black":null,"regular":3,"ultralight":1})"));
    EXPECT_EQ(map, (OverridableMainWeightMap<int>(1, 3, std::nullopt)));
    EXPECT_EQ(OverridableMainWeightMap<int>::decode(map.encode()), map);
    try {
        OverridableMainWeightMap<int>::decode(Json::parse(R"({"ultralight":1,"black":2})"));
        ADD_FAILURE();
    } catch (const MetricsDecodingError &e) {
        EXPECT_EQ(e.kind(), MetricsDecodingError::Kind::keyNotFound);
    }
}
