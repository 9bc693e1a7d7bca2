#include "StrokeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace StrokeFixtures;
using Platform::GkMutablePathPtr;
using Platform::GkPathPtr;

namespace {

struct Joined {
    GkPathPtr path;
    std::vector<Keyframe> keys;
};

Joined join(GkPathRef path, std::vector<Keyframe> keys, int32_t cap = 0)
{
    uint64_t count = keys.size();
    GkPathRef out = GkPathCreateJoinedStrokePath(path, keys.data(), &count, cap, 0);
    keys.resize(count);
    return {GkPathPtr::adopt(out), keys};
}

struct Map {
    std::vector<GkPathClipStrokeMapping> records;
    bool block = false;
};

Map map(GkPathRef path, const std::vector<Keyframe> &keys, std::vector<float> values, double lo, double hi)
{
    uint64_t count = 12345;
    GkPathClipStrokeMapping *block = GkPathCreateClipStrokeMap(path, keys.data(), keys.size(), 1, values.data(),
                                                               values.size(), lo, hi, &count);
    Map m;
    m.block = block != nullptr;
    if (block)
        m.records.assign(block, block + count);
    else
        EXPECT_EQ(count, 0u);
    std::free(block);
    return m;
}

} // namespace

TEST(JoinStroke, RingJoinsIntoOneOutline)
{
    GkMutablePathPtr path = ring();
    Joined j = join(path, ringKeyframes());
    EXPECT_EQ(closeCount(j.path.get()), 1);
    ASSERT_EQ(j.keys.size(), 9u);
    for (const Keyframe &k : j.keys) {
        EXPECT_GE(k.distance0, 0);
        EXPECT_LT(k.distance0, 1);
        EXPECT_GE(k.distance1, 0);
        EXPECT_LT(k.distance1, 1);
    }
    // Outer loop, a bridge of 10, inner loop, a bridge of 10 back.
    double outer = 6400 * std::sin(M_PI / 64), inner = 5120 * std::sin(M_PI / 64);
    double merged = outer + 10 + inner + 10;
    // The start tie spans the closing bridge: its ends at the start and the end of the inner loop.
    EXPECT_EQ(j.keys[0].distance0, 0);
    EXPECT_NEAR(j.keys[0].distance1, (merged - 10) / merged, 0.002);
    // The end tie spans the middle bridge.
    EXPECT_NEAR(j.keys[8].distance0, outer / merged, 0.002);
    EXPECT_NEAR(j.keys[8].distance1, (outer + 10) / merged, 0.002);
    // The merged outline fills the ring.
    double ringArea = M_PI * (50 * 50 - 40 * 40);
    EXPECT_NEAR(filledArea(j.path.get(), -60, -60, 120, 120), ringArea, ringArea * 0.02);
}

TEST(JoinStroke, JoinedRingDrawsOnAroundTheCircle)
{
    GkMutablePathPtr path = ring();
    Joined j = join(path, ringKeyframes());
    double whole = filledArea(path, -60, -60, 120, 120);
    double previous = 0;
    for (int i = 1; i <= 16; ++i) {
        double p = i / 16.0;
        GkMutablePathRef out = GkPathCreateClippedStrokePath(j.path.get(), j.keys.data(), j.keys.size(), 0, 0, p);
        double area = filledArea(out, -60, -60, 120, 120);
        if (i < 16) {
            EXPECT_NEAR(area, whole * p, whole * 0.02) << p;
        }
        EXPECT_GE(area, previous - 2) << p;
        EXPECT_LE(pixelsOutside(out, path, -60, -60, 120, 120), 80) << p;
        previous = area;
        GkPathRelease(out);
    }
    EXPECT_NEAR(previous, whole, whole * 0.01);
}

TEST(JoinStroke, OnlyAdjacentSubpathsAndEachOnlyOnce)
{
    // Three rings' worth of contours: ties 0-1, 1-2 (subpath 1 is taken already), then simple ties on 2.
    GkMutablePathPtr path = ring();
    path.moveTo(200, 0);
    path.lineTo(210, 0);
    path.lineTo(210, 10);
    path.close();
    std::vector<Keyframe> keys = ringKeyframes();
    keys.push_back({0, 0.5f, 1.25f, 2.5f});
    keys.push_back({0, 0.2f, 2.25f, 2.75f});
    Joined j = join(path, keys);
    EXPECT_EQ(closeCount(j.path.get()), 2);
    // The 1-2 tie is taken with subpath 1's run and rewritten on the merged outline; the simple
    // tie on subpath 2 moves to output subpath 1.
    ASSERT_EQ(j.keys.size(), 11u);
    EXPECT_FLOAT_EQ(j.keys[10].distance0, 1.25f);
    EXPECT_FLOAT_EQ(j.keys[10].distance1, 1.75f);
}

TEST(JoinStroke, NothingToJoinReturnsTheSamePath)
{
    GkMutablePathPtr path = bar();
    struct Case {
        const char *name;
        std::vector<Keyframe> keys;
    };
    const Case cases[] = {
        {"simple", barKeyframes()},
        {"not adjacent", {{0, 0.0f, 0.1f, 2.1f}, {0, 1.0f, 0.5f, 2.5f}}},
        {"none", {}},
    };
    for (const Case &c : cases) {
        long refs = GkPathGetRetainCount(path);
        std::vector<Keyframe> keys = c.keys;
        uint64_t count = keys.size();
        GkPathRef out = GkPathCreateJoinedStrokePath(path, keys.data(), &count, 0, 0);
        EXPECT_EQ(out, static_cast<GkPathRef>(path)) << c.name;
        EXPECT_EQ(GkPathGetRetainCount(path), refs + 1) << c.name;
        EXPECT_EQ(count, c.keys.size()) << c.name;
        GkPathRelease(out);
    }
    uint64_t count = 0;
    EXPECT_EQ(GkPathCreateJoinedStrokePath(nullptr, nullptr, &count, 0, 0), nullptr);
}

TEST(JoinStroke, InvertJoinedSwapsTheEnds)
{
    GkMutablePathPtr path = ring();
    Joined plain = join(path, ringKeyframes());
    Joined inverted = join(path, ringKeyframes(kGkPathClipStrokeKeyframeInvertJoined));
    // The start tie now spans the middle bridge and the end tie the closing one.
    EXPECT_FLOAT_EQ(inverted.keys[0].distance0, plain.keys[8].distance0);
    EXPECT_FLOAT_EQ(inverted.keys[0].distance1, plain.keys[8].distance1);
    EXPECT_FLOAT_EQ(inverted.keys[8].distance0, plain.keys[0].distance0);
    EXPECT_FLOAT_EQ(inverted.keys[8].distance1, plain.keys[0].distance1);
}

TEST(JoinStroke, ContoursCutAtTheirStartAreCutJustAfterIt)
{
    // Join tie at fraction 0 on both contours: the outline opens 0.001 units along the outer contour.
    Joined j = join(ring(), ringKeyframes());
    GkPoint start = elements(j.path.get()).front().points[0];
    EXPECT_NEAR(start.x, 50, 1e-3);
    EXPECT_NEAR(start.y, 0.001, 1e-4);
}

TEST(MapStroke, FullRangeGivesIdentityAtTheCentre)
{
    Map m = map(bar(), {{0, 0.0f, 0.0f, 210.0f / 220}, {0, 1.0f, 100.0f / 220, 110.0f / 220}}, {0.25f, 0.5f}, 0, 1);
    ASSERT_EQ(m.records.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const GkPathClipStrokeMapping &r = m.records[i];
        EXPECT_EQ(r.subpath_index, 0);
        EXPECT_FLOAT_EQ(r.value, i == 0 ? 0.25f : 0.5f);
        EXPECT_NEAR(r.center.x, i == 0 ? 25 : 50, 1e-4);
        EXPECT_NEAR(r.center.y, 5, 1e-9);
        EXPECT_TRUE(GkAffineTransformIsIdentity(r.transform));
    }
}

TEST(MapStroke, NarrowRangeCarriesTheCrossSectionBack)
{
    // Range (0, 0.5): the value 0.5 sits at x = 50 and maps to the cross-section at 0.25, x = 25.
    Map m = map(bar(), {{0, 0.0f, 0.0f, 210.0f / 220}, {0, 1.0f, 100.0f / 220, 110.0f / 220}}, {0.5f, 1.0f}, 0, 0.5);
    ASSERT_EQ(m.records.size(), 2u);
    const GkPathClipStrokeMapping &r = m.records[0];
    EXPECT_NEAR(r.center.x, 50, 1e-4);
    GkPoint moved = GkPointApplyAffineTransform(r.center, r.transform);
    EXPECT_NEAR(moved.x, 25, 1e-4);
    EXPECT_NEAR(moved.y, 5, 1e-6);
    EXPECT_NEAR(r.transform.a, 1, 1e-5);
    EXPECT_NEAR(r.transform.b, 0, 1e-5);
    EXPECT_NEAR(m.records[1].center.x, 100, 1e-4);
}

TEST(MapStroke, WhatGivesNoRecords)
{
    std::vector<Keyframe> two = {{0, 0.0f, 0.0f, 210.0f / 220}, {0, 1.0f, 100.0f / 220, 110.0f / 220}};
    // One keyframe: no block and the count untouched.
    uint64_t count = 7;
    float value = 0.5f;
    EXPECT_EQ(GkPathCreateClipStrokeMap(bar(), two.data(), 1, 0, &value, 1, 0, 1, &count), nullptr);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(GkPathCreateClipStrokeMap(bar(), nullptr, 2, 0, &value, 1, 0, 1, &count), nullptr);
    EXPECT_EQ(count, 7u);

    struct Case {
        const char *name;
        std::vector<float> values;
        double lo, hi;
    };
    const Case cases[] = {
        {"no values", {}, 0, 1},
        {"degenerate range", {0.5f}, 0.5, 0.5},
        {"beyond the last keyframe", {0.5f}, 0.8, 1.8},
    };
    for (const Case &c : cases) {
        Map m = map(bar(), two, c.values, c.lo, c.hi);
        EXPECT_FALSE(m.block) << c.name; // no zero-size block to leak
        EXPECT_TRUE(m.records.empty()) << c.name;
    }

    // A subpath left open is neither numbered nor mapped.
    GkMutablePathPtr open;
    open.moveTo(0, 0);
    open.lineTo(100, 0);
    open.lineTo(100, 10);
    open.lineTo(0, 10);
    EXPECT_TRUE(map(open, two, {0.5f}, 0, 1).records.empty());
}

TEST(MapStroke, CornerKeyframesAreRefused)
{
    std::vector<Keyframe> keys = {{kGkPathClipStrokeKeyframeCorner, 0.0f, 0.0f, 210.0f / 220},
                                  {0, 1.0f, 100.0f / 220, 110.0f / 220}};
#ifdef NDEBUG
    Map m = map(bar(), keys, {0.5f}, 0, 1);
    EXPECT_FALSE(m.block);
#else
    EXPECT_DEATH(map(bar(), keys, {0.5f}, 0, 1), "KeyframeFlagsCorner");
#endif
}

TEST(JoinStroke, BrokenOrderingLeavesPathAndKeyframesAlone)
{
    // A ring and a square; the square's tie comes before the ring's, so the ring's are
    // met only after their subpaths have gone by.
    GkMutablePathPtr path = ring();
    path.moveTo(200, 0);
    path.lineTo(210, 0);
    path.lineTo(210, 10);
    path.close();
    std::vector<Keyframe> keys = ringKeyframes();
    keys.insert(keys.begin(), Keyframe{0, 0.3f, 2.5f, 2.7f});
#ifdef NDEBUG
    std::vector<Keyframe> before = keys;
    uint64_t count = keys.size();
    GkPathRef out = GkPathCreateJoinedStrokePath(path, keys.data(), &count, 0, 0);
    EXPECT_EQ(out, static_cast<GkPathRef>(path));
    EXPECT_EQ(count, before.size());
    EXPECT_EQ(std::memcmp(keys.data(), before.data(), keys.size() * sizeof(Keyframe)), 0);
    GkPathRelease(out);
#else
    EXPECT_DEATH(join(path, keys), "Assertion failed");
#endif
}
