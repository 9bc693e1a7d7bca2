/*
 * Pins down the keyframe value types. A distance packs a subpath index and a fraction into one
 * float, and a keyframe pairs two distances with a progress and flag bits. The tests start at the
 * packed number and build up through the rules across both ends, flag sets and hashing to the
 * record array handed to the engine and the JSON form. Decoding is stricter than construction: a
 * keyframe can be built from odd floats and then reports itself invalid, while reading one from
 * JSON throws.
 */
#include "VexillaLib/paths/Path.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <unordered_set>

using namespace VexillaLib;
using Flags = Path::RawClipStrokeKeyframeFlags;
using Distance = Path::KeyframeDistance;
using Keyframe = Path::RawClipStrokeKeyframe;

namespace {
Keyframe kf(double d0, double d1, float progress = 0.5f, uint32_t flags = 0)
{
    return {Flags::make(flags), progress, Distance(d0), Distance(d1)};
}
} // namespace

TEST(KeyframeDistance, BuiltFromIndexAndFraction)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A fraction outside [0, 1), or NaN, counts as 0 and is not clamped to the nearer end, so 2
    // with 1.0 stays 2.0 and does not spill into subpath 3.
    EXPECT_EQ(Distance(2, 1.0).rawValue, 2.0f);
    EXPECT_EQ(Distance(2, -0.25).rawValue, 2.0f);
    EXPECT_EQ(Distance(2, nan).rawValue, 2.0f);
    EXPECT_EQ(Distance(2, 0.5f).rawValue, 2.5f);

    Distance d(3.75);
    EXPECT_EQ(d.subpathIndex(), 3);
    EXPECT_EQ(d.distanceFraction(), 0.75f);
    // Each setter replaces one half of the number and keeps the other: 3.75 with index 5 becomes
    // 5.75.
    d.setSubpathIndex(5);
    EXPECT_EQ(d.rawValue, 5.75f);
    Distance e(3.75);
    e.setDistanceFraction(1.5f);
    EXPECT_EQ(e.rawValue, 3.0f);
    e.setDistanceFraction(0.25f);
    EXPECT_EQ(e.rawValue, 3.25f);

    // The index is the floor, not a truncation: -0.25 gives -1, and the fraction is -0.25 - (-1) =
    // 0.75, so it stays in [0, 1) below zero too.
    Distance negative(-0.25);
    EXPECT_EQ(negative.subpathIndex(), -1);
    EXPECT_EQ(negative.distanceFraction(), 0.75f);
}

TEST(KeyframeDistance, ValuesWithoutSubpathIndexAreSafe)
{
    // None of these has a floor that fits int64_t, and casting such a float to an integer is
    // undefined in C++. The index therefore falls back to a sentinel, and one such end spoils the
    // whole keyframe although the other, 1.5, is fine.
    for (double raw : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e30, -1e30}) {
        Distance d(raw);
        EXPECT_FALSE(d.hasSubpathIndex()) << raw;
        EXPECT_EQ(d.subpathIndex(), Distance::noSubpathIndex) << raw;
        Keyframe k{Flags(), 0, d, Distance(1.5)};
        EXPECT_FALSE(k.isValid());
        EXPECT_FALSE(k.isWellFormed());
    }
    // 9e18 is still below 2^63, about 9.22e18.
    EXPECT_TRUE(Distance(9e18).hasSubpathIndex());
}

TEST(Keyframe, CompoundValidAscending)
{
    // A keyframe is compound when its ends have different indices, and valid while these are at
    // most one apart: 1.5 and 2.25 touch subpaths 1 and 2, but 1.5 and 3.25 skip one. The order of
    // the ends does not matter.
    struct Case { double d0, d1; bool compound, valid; };
    const Case cases[] = {
        {1.5, 2.25, true, true},
        {1.5, 3.25, true, false},
        {2.5, 1.2, true, true},
        {4.1, 4.9, false, true},
    };
    for (const Case &c : cases) {
        Keyframe k = kf(c.d0, c.d1);
        EXPECT_EQ(k.isCompound(), c.compound) << c.d0 << " " << c.d1;
        EXPECT_EQ(k.isValid(), c.valid) << c.d0 << " " << c.d1;
    }
    EXPECT_FALSE(kf(2.9, 1.1).isAscending());
    EXPECT_TRUE(kf(1.1, 1.9).isAscending());
    EXPECT_EQ(kf(3.2, 2.8).minSubpathIndex(), 2);
    EXPECT_EQ(kf(3.2, 2.8).subpathBounds(), (std::pair<int64_t, int64_t>(2, 3)));
}

TEST(Keyframe, FlagsBehaveAsBitSets)
{
    // corner is bit 1 and bisectionPoint bit 8, which makes 9.
    Flags f{Flags::corner, Flags::bisectionPoint};
    EXPECT_EQ(f.rawValue, 9u);
    EXPECT_TRUE(f.contains(Flags::corner));
    EXPECT_FALSE(f.contains(Flags::lineCap));
    EXPECT_EQ(Flags{}.rawValue, 0u);
    // Unnamed bits stay and take part.
    Flags odd = Flags::make(0x100 | 4);
    EXPECT_EQ(odd.subtracting(Flags::invertJoined).rawValue, 0x100u);
    EXPECT_EQ((odd ^ Flags::make(0x104)).rawValue, 0u);
    EXPECT_TRUE(Flags::corner.isSubset(f));
    EXPECT_TRUE(f.isSuperset(Flags::bisectionPoint));
    EXPECT_TRUE(f.isDisjoint(Flags::lineCap));
    // Taking corner out of 9 leaves 8, and lineCap adds 2.
    f.remove(Flags::corner);
    f.insert(Flags::lineCap);
    EXPECT_EQ(f.rawValue, 10u);
    EXPECT_EQ(Path::RawClipStrokeFlags::removeOtherSubpaths.rawValue, 16u);
}

TEST(Keyframe, EqualityAndHashing)
{
    EXPECT_EQ(kf(1.25, 1.75), kf(1.25, 1.75));
    EXPECT_NE(kf(1.25, 1.75), kf(1.25, 1.75, 0.25f));
    EXPECT_NE(kf(1.25, 1.75), kf(1.25, 1.75, 0.5f, 2));
    // 0.0 and -0.0 compare equal, so they must hash alike; a hash over the raw bits would keep
    // both.
    std::unordered_set<Distance> distances{Distance(0.0), Distance(-0.0)};
    EXPECT_EQ(distances.size(), 1u);
    std::unordered_set<Keyframe> keyframes{kf(1.25, 1.75), kf(1.25, 1.75), kf(0.5, 0.75)};
    EXPECT_EQ(keyframes.size(), 2u);

    // The element index decides first and the fraction only breaks ties, so 0.9 on element 2 comes
    // before 0.1 on element 3.
    Path::ElementDistance a{2, 0.9}, b{3, 0.1}, c{3, 0.2};
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_GE(c, b);
    EXPECT_EQ(b, (Path::ElementDistance{3, 0.1}));
}

TEST(Keyframe, EngineRecordLayout)
{
    Keyframe records[2] = {kf(0.25, 0.75, 0.5f, 2), kf(1.5, 1.0, 1.0f, 8)};
    const GkPathClipStrokeKeyframe *engine = PathTypes::engineRecords(records);
    // Reading the second record also tests the stride: a size mismatch would leave index 0 right
    // and shift this one.
    EXPECT_EQ(engine[1].flags, 8u);
    EXPECT_EQ(engine[1].progress, 1.0f);
    EXPECT_EQ(engine[1].distance0, 1.5f);
    EXPECT_EQ(engine[1].distance1, 1.0f);
}

TEST(KeyframeCoding, RoundTripAndShape)
{
    Keyframe k = kf(1.25, 0.1, 0.3f, 3);
    nlohmann::ordered_json j = k;
    // The ordered type keeps insertion order, so this fixes the key order as well. It also fixes
    // the short number form: 0.3f merely widened to double would print as 0.30000001192092896.
    EXPECT_EQ(j.dump(), R"({"flags":3,"progress":0.3,"distance0":{"rawValue":1.25},"distance1":{"rawValue":0.1}})");
    EXPECT_EQ(j.get<Keyframe>(), k);
    // This type sorts its keys, so decoding has to find fields by name and not by position.
    nlohmann::json unordered = k;
    EXPECT_EQ(unordered.get<Keyframe>(), k);
}

TEST(KeyframeCoding, RefusesBadValues)
{
    // Each text is well-formed JSON, so parsing succeeds and the error has to come from the
    // conversion. 4294967296 is 2^32, one more than 32 flag bits can hold.
    const char *bad[] = {
        R"({"progress":0.5,"distance0":{"rawValue":1},"distance1":{"rawValue":1}})",               // no flags
        R"({"flags":-1,"progress":0.5,"distance0":{"rawValue":1},"distance1":{"rawValue":1}})",     // signed flags
        R"({"flags":4294967296,"progress":0.5,"distance0":{"rawValue":1},"distance1":{"rawValue":1}})",
        R"({"flags":1.5,"progress":0.5,"distance0":{"rawValue":1},"distance1":{"rawValue":1}})",
        R"({"flags":0,"progress":"0.5","distance0":{"rawValue":1},"distance1":{"rawValue":1}})",
        R"({"flags":0,"progress":-0.5,"distance0":{"rawValue":1},"distance1":{"rawValue":1}})",
        R"({"flags":0,"progress":0.5,"distance0":{"rawValue":-3.5},"distance1":{"rawValue":1}})",
        R"({"flags":0,"progress":0.5,"distance0":{"rawValue":1e39},"distance1":{"rawValue":1}})",  // inf as float
        R"({"flags":0,"progress":1e39,"distance0":{"rawValue":1},"distance1":{"rawValue":1}})",
        R"({"flags":0,"progress":0.5,"distance0":1,"distance1":{"rawValue":1}})",
        R"({"flags":0,"progress":0.5,"distance0":{"value":1},"distance1":{"rawValue":1}})",
        R"([0, 0.5, 1, 1])",
    };
    for (const char *text : bad)
        EXPECT_THROW(nlohmann::json::parse(text).get<Keyframe>(), PathCodingError) << text;
}
