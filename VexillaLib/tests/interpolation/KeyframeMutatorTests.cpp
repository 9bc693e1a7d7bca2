#include "SymbolFixtures.h"

#include "VexillaLib/symbols/KeyframeMutator.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace SymbolFixtures;
using KeyframeMutator = SimpleSymbol::GlyphMutator::KeyframeMutator;
using Store = Path::ClipStrokeKeyframeStore;

namespace {

// A square of side 25: one closed subpath of length 100 starting at (0, 0).
Path square25(const Store &store) { return withKeyframes(rect(0, 0, 25, 25), store); }

} // namespace

// Origin end at 95, light end at 5: the way round is +10, so at L = 1 the end
// wraps past the start to 5.
TEST(KeyframeMutator, WrapsTheShorterWayRound)
{
    const auto m = KeyframeMutator::make(square25(Store({{keyframe(0.5f, 0.95f, 0.45f)}})),
                                         square25(Store({{keyframe(0.7f, 0.05f, 0.45f)}})),
                                         square25(Store({{keyframe(0.5f, 0.95f, 0.45f)}})));
    ASSERT_TRUE(m);
    const Store out = m->extractKeyframes(rect(0, 0, 25, 25).path(), {1, 0});
    ASSERT_EQ(out.count(), 1u);
    ASSERT_EQ(out[0].size(), 1u);
    EXPECT_NEAR(out[0][0].distance0.rawValue, 0.05f, 1e-6);
    EXPECT_NEAR(out[0][0].distance1.rawValue, 0.45f, 1e-6);
    EXPECT_EQ(out[0][0].progress, 0.7f);
}

// With both scalars 0 every keyframe keeps the origin's flags and progress, and
// its positions are re-measured on the target path.
TEST(KeyframeMutator, ZeroScalarsRemeasureOnTheTarget)
{
    const Store origin({{keyframe(0.25f, 0.95f, 0.3f, 2)}});
    const auto m = KeyframeMutator::make(square25(origin), square25(Store({{keyframe(0.9f, 0.5f, 0.1f, 2)}})),
                                         square25(Store({{keyframe(0.1f, 0.6f, 0.2f, 2)}})));
    ASSERT_TRUE(m);
    // 95 lies 0.8 along the closing edge (element 4); on a 50 x 25 rectangle
    // that edge starts at 125 of 150. 30 lies 0.2 along the second edge.
    const Store out = m->extractKeyframes(rect(0, 0, 50, 25).path(), {0, 0});
    ASSERT_EQ(out[0].size(), 1u);
    EXPECT_EQ(out[0][0].flags.rawValue, 2u);
    EXPECT_EQ(out[0][0].progress, 0.25f);
    EXPECT_NEAR(out[0][0].distance0.rawValue, 145.0 / 150, 1e-6);
    EXPECT_NEAR(out[0][0].distance1.rawValue, 55.0 / 150, 1e-6);
}

TEST(KeyframeMutator, EdgeCases)
{
    const Store store({{keyframe(0.5f, 0.25f, 0.75f)}});
    const auto m = KeyframeMutator::make(square25(store), square25(store), square25(store));
    ASSERT_TRUE(m);

    // A target subpath of length 0: the distance is the bare subpath index.
    Path point;
    point.move({1, 1});
    for (int i = 0; i < 3; ++i)
        point.addLine({1, 1});
    point.closeSubpath();
    const Store flat = m->extractKeyframes(point.path(), {0.3, 0.2});
    ASSERT_EQ(flat[0].size(), 1u);
    EXPECT_EQ(flat[0][0].distance0.rawValue, 0);
    EXPECT_EQ(flat[0][0].distance1.rawValue, 0);

    // A target without the elements the masters place keyframes on: no sets.
    Path shorter;
    shorter.move({0, 0});
    shorter.addLine({10, 0});
    shorter.closeSubpath();
    EXPECT_EQ(m->extractKeyframes(shorter.path(), {0, 0}).count(), 0u);

    // Masters without keyframes give none.
    const auto bare = KeyframeMutator::make(square25({}), square25({}), square25({}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->extractKeyframes(rect(0, 0, 25, 25).path(), {1, 1}).count(), 0u);

    // Stores that disagree give no mutator.
    EXPECT_FALSE(KeyframeMutator::make(square25(store), square25({}), square25(store)));
    EXPECT_FALSE(KeyframeMutator::make(square25(store), square25(Store({{keyframe(0.5f, 0.25f, 0.75f, 1)}})),
                                       square25(store)));
}

TEST(KeyframeMutator, MasterPointInterpolation)
{
    const Gk::Point u{10, 20}, r{30, 40}, k{70, 90};
    for (double ps : {100.0, 37.5})
        EXPECT_EQ(interpolate(u, r, k, regularS, ps), r);
    EXPECT_EQ(interpolate(u, r, k, ultralightS, 100), u);
    EXPECT_EQ(interpolate(u, r, k, blackS, 100), k);
    // At the large scale the line y = half the cap height stays put.
    const Gk::Point fixed{0, 0.352294921875 * 80};
    const Gk::Point moved = interpolate(fixed, fixed, fixed, regularL, 80);
    EXPECT_EQ(moved.x, 0);
    EXPECT_NEAR(moved.y, fixed.y, 1e-12);
    // Medium-S: regular + bold * (black - regular) with bold 0.18.
    const Gk::Point m = interpolate(u, r, k, mediumS, 100);
    EXPECT_NEAR(m.x, 30 + 0.18 * 40, 1e-12);
    EXPECT_NEAR(m.y, 40 + 0.18 * 50, 1e-12);

    EXPECT_EQ(addingProduct({1, 2}, {3, 4}, 0.5), Gk::Point(2.5, 4));
}

TEST(KeyframeMutator, HashablePoint)
{
    const HashablePoint a(0, 1), b(-0.0, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<HashablePoint>{}(a), std::hash<HashablePoint>{}(b));
    const std::unordered_set<HashablePoint> set{a, b, HashablePoint(1, 0)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(KeyframeMutatorDeathTest, MiniScaleStops)
{
    EXPECT_DEATH(interpolate({0, 0}, {0, 0}, {0, 0}, Config(Symbol::Scale::mini, Symbol::Weight::regular), 100),
                 "Mini scale not supported");
}
