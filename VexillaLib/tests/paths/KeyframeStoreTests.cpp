/*
 * Exercises ClipStrokeKeyframeStore, a list of keyframe sets, in memory, as attribute text and as
 * JSON. Each keyframe ties two distances, and the whole part of a distance is its subpath index,
 * so the ties decide which keyframes can share a set. Building a store or inserting into it
 * normalises the sets, dropping conflicting ties, while reading text or JSON keeps them as given.
 * The helpers build keyframes from plain numbers and reduce sets to their subpath pairs.
 */
#include "VexillaLib/paths/Path.h"
#include "platform/tests/DecimalCommaLocale.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace VexillaLib;
using Flags = Path::RawClipStrokeKeyframeFlags;
using Distance = Path::KeyframeDistance;
using Keyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;
using Set = Store::Set;

namespace {

// The whole part of a distance picks the subpath: kf(1.25, 2.5) ties subpath 1 to subpath 2.
// Progress and flags come last here so that they can be omitted, while the struct itself starts
// with them.
Keyframe kf(double d0, double d1, float progress = 0.5f, uint32_t flags = 0)
{
    return {Flags::make(flags), progress, Distance(d0), Distance(d1)};
}

// Leaves out fractions, progress and flags, so the normalisation table can state its results as
// index pairs.
std::vector<std::pair<int64_t, int64_t>> subpathPairs(const Set &set)
{
    std::vector<std::pair<int64_t, int64_t>> pairs;
    for (const Keyframe &k : set)
        pairs.emplace_back(k.distance0.subpathIndex(), k.distance1.subpathIndex());
    return pairs;
}

// The added 0.25 and 0.5 keep each distance inside its subpath. Progress grows by 0.125 per pair,
// so repeated pairs such as (3, 3) are still distinct keyframes.
Set setOfPairs(std::initializer_list<std::pair<int, int>> pairs)
{
    Set set;
    float progress = 0;
    for (auto [a, b] : pairs)
        set.push_back(kf(a + 0.25, b + 0.5, progress += 0.125f));
    return set;
}

} // namespace

TEST(KeyframeStore, NormalisationTable)
{
    using Pairs = std::vector<std::pair<int64_t, int64_t>>;
    struct Case {
        std::initializer_list<std::pair<int, int>> input;
        Pairs kept;
    };
    // Keyframes are taken in order and earlier ties win. A tie has no direction, so (0, 1) and (1,
    // 0) agree, and the same pair may repeat. In the fifth row (1, 0) claims subpath 0, so (0, 2)
    // is dropped.
    const Case cases[] = {
        {{{0, 0}, {0, 1}}, {{0, 0}}},                 // subpath 0 already tied to itself
        {{{0, 1}, {1, 0}, {1, 1}}, {{0, 1}, {1, 0}}}, // 0 and 1 tied to each other
        {{{0, 1}, {1, 2}, {2, 2}}, {{0, 1}}},         // the dropped (1, 2) still ties 2 to 1
        {{{3, 3}, {3, 3}, {4, 4}}, {{3, 3}, {3, 3}, {4, 4}}},
        {{{1, 0}, {0, 2}}, {{1, 0}}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        Set normalized = Store::normalizedSet(setOfPairs(c.input));
        EXPECT_EQ(subpathPairs(normalized), c.kept);
        // Normalising twice changes nothing.
        EXPECT_EQ(Store::normalizedSet(normalized), normalized);
    }
    // Construction normalises every set; decoding and reading do not.
    Store built{setOfPairs({{0, 0}, {0, 1}}), setOfPairs({{2, 2}})};
    // The first set loses (0, 1); the second is normalised on its own.
    EXPECT_EQ(built.counts(), (std::vector<size_t>{1, 1}));
}

TEST(KeyframeStore, EmptinessAndAccess)
{
    EXPECT_TRUE(Store().isEmpty());
    // Emptiness is about keyframes, not sets, so a store with one empty set is empty as well and
    // has no attribute text.
    EXPECT_TRUE(Store{Set{}}.isEmpty());
    EXPECT_FALSE(Store().attributeString());
    EXPECT_FALSE(Store{Set{}}.attributeString());
    Store s{{kf(0.25, 0.5)}, {kf(1.25, 1.5), kf(2.25, 2.5)}};
    EXPECT_EQ(s.count(), 2u);
    EXPECT_EQ(s.flattenedKeyframes().size(), 3u);
    EXPECT_EQ(s[1][1], kf(2.25, 2.5));
    EXPECT_TRUE(s[7].empty()); // outside: no keyframes
}

TEST(KeyframeStore, InsertAppendAndOffset)
{
    Store s{{kf(0.25, 0.5)}};
    // Inserting past the end fills the gap with empty sets: index 3 in a store of one set adds
    // sets 1 and 2 as well.
    s.insert(kf(1.25, 1.5), 3);
    EXPECT_EQ(s.counts(), (std::vector<size_t>{1, 0, 0, 1}));
    // A negative index is ignored.
    s.insert(kf(2.25, 2.5), -1);
    EXPECT_EQ(s.counts(), (std::vector<size_t>{1, 0, 0, 1}));
    // A conflicting keyframe is dropped by the normalisation of its set.
    s.insert(kf(0.75, 1.5), 0);
    EXPECT_EQ(s[0], (Set{kf(0.25, 0.5)}));

    Store other{{kf(0.5, 1.25)}, {kf(0.75, 0.75)}};
    Store shifted{{kf(0.25, 0.5)}};
    // Sets are merged index by index and the offset is added to both distances: 0.5 and 1.25
    // become 2.5 and 3.25. The store grows to hold the second set.
    shifted.append(other, 2);
    EXPECT_EQ(shifted[0], (Set{kf(0.25, 0.5), kf(2.5, 3.25)}));
    EXPECT_EQ(shifted[1], (Set{kf(2.75, 2.75)}));
    Store unshifted;
    // A negative offset leaves the distances as they are.
    unshifted.append(other, -1);
    EXPECT_EQ(unshifted, other);
    // Appending a store to itself doubles it.
    Store twice = other;
    // Source and target are one object, so sets that grow while being read must not feed the loop.
    twice.append(twice, 0);
    EXPECT_EQ(twice.counts(), (std::vector<size_t>{2, 2}));
}

TEST(KeyframeStore, FilterRegroupValidate)
{
    Store s{{kf(1.5, 2.5), kf(3.5, 4.5)}};
    // Filtering returns the distances unshifted, unlike subpathStores below.
    EXPECT_EQ(s.keyframes(0, 2)[0], (Set{kf(1.5, 2.5)}));
    EXPECT_EQ(s.keyframes(0, 2).count(), 1u);
    EXPECT_EQ(s.keyframes(5, 9)[0], Set{});

    // A compound keyframe is filed once, under the lower of its subpaths, and both distances are
    // rebased by it: 3.75 - 2 = 1.75 and 2.25 - 2 = 0.25.
    Store compound{{kf(3.75, 2.25)}};
    auto stores = compound.subpathStores();
    ASSERT_EQ(stores.size(), 1u);
    ASSERT_TRUE(stores.count(2));
    EXPECT_EQ(stores.at(2)[0], (Set{kf(1.75, 0.25)}));

    // Set indexes survive the regrouping. Subpath 1 occurs only in the second set, so its store
    // begins with an empty one.
    Store mixed{{kf(0.25, 0.5)}, {kf(1.25, 1.5), kf(0.75, 0.75)}};
    auto perSubpath = mixed.subpathStores();
    ASSERT_EQ(perSubpath.size(), 2u);
    EXPECT_EQ(perSubpath.at(0).counts(), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(perSubpath.at(1).counts(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(perSubpath.at(1)[1], (Set{kf(0.25, 0.5)}));

    // Here subpath 0 is tied to itself and 1 to 2; a candidate is valid if it agrees with those
    // ties, in either order of its distances.
    Store v{{kf(0.25, 0.5), kf(1.25, 2.5)}};
    EXPECT_TRUE(v.validate(kf(0.1, 0.9), 0));  // agrees: simple on 0
    EXPECT_FALSE(v.validate(kf(0.1, 1.9), 0)); // compound where 0 is simple
    EXPECT_FALSE(v.validate(kf(1.1, 1.5), 0)); // simple would meet the compound on 1
    EXPECT_TRUE(v.validate(kf(2.1, 1.5), 0));  // compound meets the compound
    EXPECT_TRUE(v.validate(kf(5.1, 5.5), 0));  // untouched subpath
    EXPECT_FALSE(v.validate(kf(5.1, 5.5), 4)); // no such set
}

TEST(KeyframeStore, Compatibility)
{
    Store a{{kf(0.25, 0.5, 0.1f, 1), kf(2.25, 3.5)}};
    // Progress and the fractions of the distances may differ; flags, subpath indexes and the
    // number of keyframes may not.
    Store fractions{{kf(0.75, 0.125, 0.9f, 1), kf(2.5, 3.25, 0.2f)}};
    Store otherSubpath{{kf(0.25, 0.5, 0.1f, 1), kf(2.25, 2.5)}};
    Store otherFlags{{kf(0.25, 0.5, 0.1f, 2), kf(2.25, 3.5)}};
    // An empty list is not compatible, though a list of one store is.
    EXPECT_FALSE(Store::areCompatible({}));
    EXPECT_TRUE(Store::areCompatible(std::vector<Store>{a}));
    EXPECT_TRUE(Store::areCompatible(std::vector<Store>{a, fractions, a}));
    EXPECT_FALSE(Store::areCompatible(std::vector<Store>{a, otherSubpath}));
    EXPECT_FALSE(Store::areCompatible(std::vector<Store>{a, otherFlags}));
    EXPECT_FALSE(Store::areCompatible(std::vector<Store>{a, Store{{kf(0.25, 0.5, 0.1f, 1)}}}));
}

TEST(KeyframeText, WrittenForms)
{
    // Form 0 is for a single set: after the leading 0 come flags, progress and the two distances
    // of each keyframe.
    EXPECT_EQ(Store{{kf(1.25, 1.75, 0.5f, 2)}}.attributeString(), "0 2 0.5 1.25 1.75");
    Store two{{kf(1.25, 1.75, 0.5f, 2)}, {}};
    // Form 1 gives the number of sets, then the token index at which each set starts. The header
    // takes 4 tokens, so set 0 runs from 4 to 8, and set 1 starts at 8, the end of the text, and
    // is empty.
    EXPECT_EQ(two.attributeString(), "1 2 4 8 2 0.5 1.25 1.75");
    Store three{{}, {kf(0.25, 0.5, 0, 0)}, {kf(2, 3.5, 1, 8), kf(2.5, 3.25, 1, 8)}};
    // The header is 5 tokens long. Set 0 is empty (5 to 5), set 1 has one keyframe (5 to 9) and
    // set 2 has two (9 to 17).
    EXPECT_EQ(three.attributeString(), "1 3 5 5 9 0 0 0.25 0.5 8 1 2 3.5 8 1 2.5 3.25");
}

TEST(KeyframeText, NearIntegersKeepTheirSubpath)
{
    // One float step below 2: the integer form "2" would read back on subpath 2.
    const float below = std::nextafter(2.0f, 0.0f);
    // Progress also sits one float step below a whole number, so both values need their full
    // digits.
    Store s{{Keyframe{Flags(), std::nextafter(1.0f, 0.0f), Distance(1.5), Distance(below)}}};
    auto text = s.attributeString();
    ASSERT_TRUE(text);
    auto back = Store::fromAttributeString(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_EQ((*back)[0][0].distance1.subpathIndex(), 1);
    // Tiny values are written exactly too.
    EXPECT_EQ(Store{{kf(1e-8, 0.5, 0)}}.attributeString(), "0 0 0 1e-08 0.5");
}

TEST(KeyframeText, RoundTrips)
{
    // Covers decimals with no exact float form, empty outer sets, a distance exactly on an integer
    // and the largest 32-bit flags.
    const Store stores[] = {
        Store{{kf(0.25, 0.75)}},
        Store{{kf(0.25, 0.75, 0.1f), kf(0.5, 0.5, 0.2f, 3), kf(1.3, 2.6, 0.3f, 4), kf(2.1, 1.9, 0.4f, 7), kf(3.0, 3.1, 1)}},
        Store{{}, {kf(0.1, 0.2)}, {}},
        Store{{kf(12.0625, 13.5, 0.333333f, 4294967295u)}, {kf(0, 0.999f, 0)}},
    };
    for (const Store &s : stores) {
        auto text = s.attributeString();
        ASSERT_TRUE(text);
        auto back = Store::fromAttributeString(*text);
        ASSERT_TRUE(back) << *text;
        EXPECT_EQ(*back, s) << *text;
    }
}

TEST(KeyframeText, Reading)
{
    // Read as written, not normalised; runs of spaces are one separator.
    auto read = Store::fromAttributeString("0  0 0.5 0.25 0.25   0 0.6 0.5 1.5 ");
    ASSERT_TRUE(read);
    // The second keyframe ties 0 to 1 against the first and would be dropped by normalising; both
    // remain.
    EXPECT_EQ(read->counts(), (std::vector<size_t>{2}));

    auto emptySets = Store::fromAttributeString("1 2 4 4");
    ASSERT_TRUE(emptySets);
    EXPECT_EQ(emptySets->counts(), (std::vector<size_t>{0, 0}));

    // Signs, exponents, hexadecimal floats.
    auto notations = Store::fromAttributeString("0 +3 5e-1 0x1p-2 -0");
    ASSERT_TRUE(notations);
    // The distance 0x1p-2 is 0.25, and the negative zero compares equal to 0.
    EXPECT_EQ((*notations)[0][0], kf(0.25, 0, 0.5f, 3));
}

TEST(KeyframeText, MalformedTextsReadAsNothing)
{
    // The two huge set counts are the top of the signed 64-bit range; adding the two leading
    // tokens to either would overflow. The flags value 4294967296 is one above the largest that
    // round-trips.
    const char *bad[] = {
        "",
        "   ",
        "0",
        "0 2 0.5 1.25",                 // four tokens
        "2 0 0.5 1.25 1.75",            // unknown form
        "1 0",                          // no sets
        "1 3 5 5",                      // header longer than the text
        "0 2\t0.5 1.25 1.75",           // a tab is no separator
        "0 2 0.5 1.25 1.75x",
        "0 -2 0.5 1.25 1.75",           // minus only with zero
        "0 4294967296 0.5 1.25 1.75",   // flags beyond 32 bits
        "1 9223372036854775807 4 0 0 0 0",
        "1 9223372036854775806 4 0 0 0 0",
        "1 -1 3 0 0 0 0",
        "1 1 2 0 0 0 0",                // set range not a multiple of four
        "1 2 4 3 0 0 0 0",              // start after end
        "1 1 -4 0 0 0 0",
        "1 1 99999999999999999999 0 0 0 0",
        // Values the engine cannot work with.
        "0 0 nan 0.5 0.5",
        "0 0 0.5 nan 0.5",
        "0 0 0.5 0.5 inf",
        "0 0 0.5 0.5 -infinity",
        "0 0 -0.5 0.5 0.5",
        "0 0 0.5 -3.5 0.5",
        "0 0 0.5 0.25 1e30",            // no subpath index
        "0 0 0.5 0.25 1e39",            // out of float range
    };
    for (const char *text : bad)
        EXPECT_FALSE(Store::fromAttributeString(text)) << '"' << text << '"';
}

TEST(KeyframeStoreCoding, RoundTripWithoutNormalising)
{
    // Not normalised: the second keyframe would be dropped by normalising.
    Store raw = Store::unnormalized({{kf(0.25, 0.5), kf(0.25, 1.5)}, {}});
    nlohmann::ordered_json j = raw;
    // The JSON is an array with one element, the list of sets, so the sizes are 1 outside and 2
    // inside.
    EXPECT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].size(), 2u);
    EXPECT_EQ(j.get<Store>(), raw);

    // Further elements are ignored; a missing or malformed one fails.
    nlohmann::json extra = nlohmann::json::parse(R"([[[]], "ignored"])");
    EXPECT_EQ(extra.get<Store>().count(), 1u);
    // In turn: no first element, no array, an object as a keyframe, a number inside a keyframe,
    // and a number as the list of sets.
    for (const char *text : {"[]", "{}", "[[{}]]", "[[[1]]]", "[5]"})
        EXPECT_THROW(nlohmann::json::parse(text).get<Store>(), PathCodingError) << text;
}

TEST(KeyframeText, IgnoresTheProcessLocale)
{
    TestSupport::DecimalCommaLocale comma;
    if (!comma.unavailable().empty())
        GTEST_SKIP() << comma.unavailable();
    Store s{{kf(1.25, 1.75, 0.5f, 2)}};
    EXPECT_EQ(s.attributeString(), "0 2 0.5 1.25 1.75");
    auto back = Store::fromAttributeString("0 2 0.5 1.25 1.75");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    // This has the right number of tokens, so it is the commas that get it refused.
    EXPECT_FALSE(Store::fromAttributeString("0 2 0,5 1,25 1,75"));
}
