/*
 * Checks how versions are parsed, printed and ordered, and how a release year is turned into the
 * earliest release of each platform. Versions come first, because the availability tests compare
 * and print them. Those tests share one small release table, handed by value to each Availability,
 * so no test can disturb another. The larger tests walk a table of cases, and a new rule is
 * covered by adding a row.
 */
#include "TessaryShared/catalogue/Availability.h"

#include <gtest/gtest.h>

using namespace TessaryShared;
using Platform = Availability::Platform;

// One to three numeric parts are accepted and the parts left out are zero, so "16" equals 16.0.0.
// Blanks are dropped around the text but refused inside it. An empty part, a sign, a letter or a
// fourth part refuses the whole text instead of giving a partial version, and so does a number too
// large for 32 bits.
TEST(Version, ParsingTable)
{
    struct Case {
        const char *text;
        std::optional<Version> expected;
    };
    const Case cases[] = {
        {"16", Version{16, 0, 0}},
        {"16.4", Version{16, 4, 0}},
        {"10.15.7", Version{10, 15, 7}},
        {"  26.0 \t\n", Version{26, 0, 0}},
        {"2019.4", Version{2019, 4, 0}},
        {"007.01", Version{7, 1, 0}},
        {"1.2.3.4", std::nullopt},
        {"16.x", std::nullopt},
        {"16.", std::nullopt},
        {".5", std::nullopt},
        {"1..2", std::nullopt},
        {"1. 2", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"99999999999", std::nullopt},
        {"Corvane16", std::nullopt},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message; EXPECT_EQ then lets the remaining rows run.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Version::fromString(c.text), c.expected);
    }
}

TEST(Version, DescriptionAndOrder)
{
    // A zero patch is left out, but a zero minor is printed.
    EXPECT_EQ((Version{16, 0, 0}).description(), "16.0");
    EXPECT_EQ((Version{10, 15, 0}).description(), "10.15");
    EXPECT_EQ((Version{1, 2, 3}).description(), "1.2.3");
    EXPECT_EQ((Version{0, 0, 0}).description(), "0.0");
    EXPECT_LT((Version{10, 15, 7}), (Version{11, 0, 0}));
    EXPECT_LT((Version{16, 4, 0}), (Version{16, 10, 0})); // numeric, not textual
    EXPECT_EQ(Version::fromString(Version{3, 1, 4}.description()), (Version{3, 1, 4}));
}

namespace {

// The gaps matter: horalis is listed for 2021 alone and spectrel for 2023 alone, while tessary and
// ferrowind have no entry, so their answers must be derived. Filling a gap changes what the tests
// below expect.
Availability::PlatformLookup releases()
{
    return {
        {Version{2019, 0, 0},
         {{Platform::corvane, {13, 0, 0}}, {Platform::brintel, {10, 15, 0}}, {Platform::lumetra, {6, 0, 0}}}},
        {Version{2021, 0, 0},
         {{Platform::corvane, {15, 0, 0}}, {Platform::brintel, {12, 0, 0}}, {Platform::horalis, {8, 0, 0}}}},
        {Version{2023, 0, 0},
         {{Platform::corvane, {17, 0, 0}}, {Platform::brintel, {14, 0, 0}}, {Platform::spectrel, {1, 0, 0}}}},
    };
}

} // namespace

TEST(Availability, EarliestSupportedReleaseRules)
{
    struct Case {
        const char *name;
        Version year;
        Platform platform;
        std::optional<Version> expected;
    };
    const Case cases[] = {
        {"tessary is year minus 2018", {2021, 0, 0}, Platform::tessary, Version{3, 0, 0}},
        {"tessary keeps the minor", {2019, 4, 0}, Platform::tessary, Version{1, 4, 0}},
        {"tessary ignores the patch", {2023, 2, 9}, Platform::tessary, Version{5, 2, 0}},
        {"tessary needs no release table", {2030, 0, 0}, Platform::tessary, Version{12, 0, 0}},
        {"ferrowind answers as corvane", {2021, 0, 0}, Platform::ferrowind, Version{15, 0, 0}},
        {"brintel below 11 is raised", {2019, 0, 0}, Platform::brintel, Version{11, 0, 0}},
        {"brintel from 11 is kept", {2021, 0, 0}, Platform::brintel, Version{12, 0, 0}},
        {"plain lookup", {2023, 0, 0}, Platform::spectrel, Version{1, 0, 0}},
        {"platform missing in the year", {2019, 0, 0}, Platform::horalis, std::nullopt},
        {"year missing from the table", {2020, 0, 0}, Platform::corvane, std::nullopt},
        {"a minor year is its own key", {2019, 4, 0}, Platform::corvane, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Availability availability(c.year, releases());
        EXPECT_EQ(availability.earliestSupportedRelease(c.platform), c.expected);
    }
}

TEST(Availability, StringsInDisplayOrderWithoutUnknownPlatforms)
{
    Availability a2019({2019, 0, 0}, releases());
    // The display order is not that of allPlatforms. Brintel shows the raised 11.0, not the
    // table's 10.15, and Ferrowind repeats Corvane's release.
    EXPECT_EQ(a2019.availabilityStrings(),
              (std::vector<std::string>{"Corvane 13.0+", "Brintel 11.0+", "Ferrowind 13.0+", "Lumetra 6.0+"}));
    Availability a2023({2023, 0, 0}, releases());
    EXPECT_EQ(a2023.availabilityStrings(),
              (std::vector<std::string>{"Corvane 17.0+", "Brintel 14.0+", "Ferrowind 17.0+", "Spectrel 1.0+"}));
    // A year without a table entry gives no strings at all, not even one for Tessary, whose
    // release needs no table.
    EXPECT_TRUE(Availability({2040, 0, 0}, releases()).availabilityStrings().empty());

    EXPECT_TRUE(a2019 < a2023);
    EXPECT_FALSE(a2023 < a2019);
}

TEST(Availability, PlatformRawValuesInOrder)
{
    std::vector<std::string> raw;
    for (Platform platform : Availability::allPlatforms)
        raw.emplace_back(Availability::rawValue(platform));
    EXPECT_EQ(raw, (std::vector<std::string>{"Tessary", "Brintel", "Ferrowind", "Corvane", "Horalis", "Lumetra",
                                             "Spectrel"}));
    EXPECT_EQ(Availability::platformFromRawValue("Horalis"), Platform::horalis);
    // Raw values match by exact case.
    EXPECT_EQ(Availability::platformFromRawValue("horalis"), std::nullopt);
}
