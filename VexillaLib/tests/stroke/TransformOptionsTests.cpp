// The clip's options that the exported entry leaves unused: per-subpath
// transforms and the recording of caps by identifier.
#include "StrokeFixtures.h"
#include "VexillaLib/paths/stroke/ClipStroke.h"

#include <gtest/gtest.h>

using namespace StrokeFixtures;
using namespace Qv::Path;
using Platform::GkMutablePathPtr;

namespace {

// The bar, then a 10 × 10 square without keyframes.
GkMutablePathPtr barAndSquare()
{
    GkMutablePathPtr p = bar();
    p.moveTo(0, 20);
    p.lineTo(10, 20);
    p.lineTo(10, 30);
    p.lineTo(0, 30);
    p.close();
    return p;
}

GkMutablePathPtr run(GkPathRef path, const std::vector<Keyframe> &keys, float lo, float hi,
                     std::span<const ClipStroke::SubpathTransform> transforms,
                     std::vector<ClipStroke::RecordedCap> *caps = nullptr)
{
    GkMutablePathPtr out;
    Accumulator accumulator(out.get());
    ClipStroke::Transform transform(accumulator, 0, lo, hi, LineCap::butt, keys, transforms, caps);
    apply_path(path, transform);
    transform.endpath();
    return out;
}

} // namespace

TEST(ClipStrokeTransform, SubpathTransformsMoveOrSkipSubpathsWithoutKeyframes)
{
    GkMutablePathPtr path = barAndSquare();
    const ClipStroke::SubpathTransform moved[] = {{1, GkAffineTransformMakeTranslation(100, 0), false}};
    GkMutablePathPtr out = run(path, barKeyframes(), 0, 0.5, moved);
    GkRect box = GkPathGetBoundingBox(out);
    EXPECT_NEAR(box.origin.x + box.size.width, 110, 1e-9);
    EXPECT_NEAR(filledArea(out, -10, -10, 140, 50), 500 + 100, 4);

    const ClipStroke::SubpathTransform skipped[] = {{1, GkAffineTransformIdentity, true}};
    EXPECT_EQ(closeCount(run(path, barKeyframes(), 0, 0.5, skipped)), 1);
    // A table disables the whole-path shortcuts: the full range still goes through the stages.
    GkMutablePathPtr full = run(path, barKeyframes(), 0, 1, skipped);
    EXPECT_EQ(closeCount(full), 1);
    EXPECT_NEAR(filledArea(full, -10, -10, 140, 50), 1000, 4);
}

TEST(ClipStrokeTransform, CapsAreRecordedByIdentifier)
{
    // The middle tie carries cap identifier 7; the cut at 0.25 passes it while hidden.
    auto keys = barKeyframes(0x80 | (7u << 8));
    std::vector<ClipStroke::RecordedCap> caps;
    run(bar(), keys, 0, 0.25, {}, &caps);
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0].id, 7u);
    EXPECT_NEAR(caps[0].start.x, 25, 1e-4);
    EXPECT_NEAR(caps[0].start.y, 0, 1e-9);
    EXPECT_NEAR(caps[0].end.x, 25, 1e-4);
    EXPECT_NEAR(caps[0].end.y, 10, 1e-9);
    // Cut where the tie is still visible: no identifier collected.
    caps.clear();
    run(bar(), keys, 0, 0.75, {}, &caps);
    EXPECT_TRUE(caps.empty());
}
