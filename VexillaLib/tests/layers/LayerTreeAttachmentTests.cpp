/*
 * Checks how layers attach to the partly drawn stroke of another layer. clipReferenceMap first
 * collects, for each layer, the progress values at which others attach to it;
 * resolvePathAttachments then combines contours, progress and timing into a list of placed
 * attachments per layer. These inputs are matched to layers by index, and lists of the wrong
 * length or references to missing data give empty results instead of an error.
 */
#include "VexillaLib/layers/LayerTreeAttachments.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

namespace {

// The first index names the layer ridden on, the second an element of the metadata list. The part
// that moves is always subpath 1.
ClipStrokeAttachment attachTo(std::int64_t layer, std::int64_t metadata)
{
    ClipStrokeAttachment a;
    a.attachingLayerIndex = layer;
    a.metadataIndex = metadata;
    a.subpathIndices = {1};
    return a;
}

// Attachments are set on the monochrome info alone, so other rendering modes find none.
Layer withAttachments(Backing backing, std::vector<ClipStrokeAttachment> attachments)
{
    return Layer({}, std::move(backing), {}, MonochromeInfo(FillAction::add, false, BaseInfo{.drawAttachments = attachments}));
}

Path square(double x)
{
    Path p;
    p.move({x, 0});
    p.addLine({x + 10, 0});
    p.addLine({x + 10, 10});
    p.addLine({x, 10});
    p.closeSubpath();
    return p;
}

// Passes the progress through unchanged and ignores its first argument.
const TimedAttachment::Converter identity = [](std::int64_t, double p) { return p; };

} // namespace

TEST(LayerTreeAttachments, ReferenceMap)
{
    std::vector<AttachmentMetadata> data = {{0.25f, 0, {}}, {0.75f, 0, {}}};
    EXPECT_TRUE(clipReferenceMap(LayerTree(), SVGRenderingMode::monochrome, data).empty());

    // Layer 0 attaches to layer 1 at metadata 0, progress 0.25. Layer 1 attaches to layer 0 at
    // metadata 1, progress 0.75, to itself at 0.25, and once more with index 7, which is outside
    // the two-element list and is skipped. The values are exact in float, so they compare equal as
    // doubles.
    LayerTree tree(std::vector<Layer>{withAttachments(Backing::subpaths({0}), {attachTo(1, 0)}),
                                      withAttachments(Backing::subpaths({1}), {attachTo(0, 1), attachTo(1, 0), attachTo(0, 7)})});
    auto map = clipReferenceMap(tree, SVGRenderingMode::monochrome, data);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0], (std::set<double>{0.75}));
    EXPECT_EQ(map[1], (std::set<double>{0.25}));
    // Without attachments in this mode the map still has one set per layer, so indexing by layer
    // stays valid.
    EXPECT_EQ(clipReferenceMap(tree, SVGRenderingMode::multicolor, data), (std::vector<std::set<double>>(2)));
}

TEST(LayerTreeAttachments, MismatchedLengthsResolveNothing)
{
    std::vector<Path> contours = {square(0), square(20), square(40)};
    LayerTree three(std::vector<Layer>{withAttachments(Backing::subpaths({0}), {}),
                                       withAttachments(Backing::subpaths({1}), {}),
                                       withAttachments(Backing::subpaths({2}), {})});
    // Two progress values for three layers: nothing can be matched by index, so the whole result
    // is empty.
    std::vector<double> two = {0.5, 0.5};
    EXPECT_TRUE(resolvePathAttachments(three, contours, {}, SVGRenderingMode::monochrome, two, {}, {}, identity).empty());
    EXPECT_TRUE(resolvePathAttachments(LayerTree(), contours, {}, SVGRenderingMode::monochrome, {}, {}, {}, identity).empty());

    std::vector<double> all = {0.5, 0.5, 0.5};
    // A reference map that is too short, two sets for three layers, gives a different outcome: one
    // list per layer, each empty.
    auto shortMap = resolvePathAttachments(three, contours, {}, SVGRenderingMode::monochrome, all, {}, {}, identity,
                                           std::vector<std::set<double>>(2));
    EXPECT_EQ(shortMap.size(), 3u);
    for (const auto &list : shortMap)
        EXPECT_TRUE(list.empty());
}

TEST(LayerTreeAttachments, BrokenPreconditionsAreSkipped)
{
    // Missing data entries and timings, and a shapes layer before: nothing fails.
    std::vector<Path> contours = {square(0), square(20)};
    LayerTree tree(std::vector<Layer>{
        withAttachments(Backing::shapes({LayerTree::Shape{FillAction::add, Backing::subpaths({0})}}), {attachTo(0, 0)}),
        withAttachments(Backing::subpaths({1}), {attachTo(1, 5), attachTo(1, 0)})});
    std::vector<AttachmentMetadata> data = {{1.0f, 0.0f, {}}};
    // 2.0 lies beyond a fully drawn stroke, which is at 1.
    std::vector<double> progress = {0.5, 2.0};
    auto result = resolvePathAttachments(tree, contours, data, SVGRenderingMode::monochrome, progress, {}, {}, identity);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_TRUE(result[0].empty());
    EXPECT_TRUE(result[1].empty());
}

// A dot riding on a bar drawn on halfway: it gets a transform from the bar's tip.
TEST(LayerTreeAttachments, ResolvesOnTheAttachingLayersStroke)
{
    using Keyframe = Path::RawClipStrokeKeyframe;
    // Builds a keyframe that ties a progress to two distances along the outline, given as
    // fractions of its length.
    auto tie = [](float progress, float d0, float d1) {
        return Keyframe{Path::RawClipStrokeKeyframeFlags::make(0), progress, Path::KeyframeDistance(double(d0)),
                        Path::KeyframeDistance(double(d1))};
    };
    // The outline is 100 + 10 + 100 + 10 = 220 long, the divisor used below. Changing a point or
    // the order of the lines would invalidate the keyframes.
    Path bar;
    bar.move({0, 0});
    bar.addLine({100, 0});
    bar.addLine({100, 10});
    bar.addLine({0, 10});
    bar.closeSubpath();
    // At progress 0.5 the distances 50 and 160 are the points (50, 0) and (50, 10), so the drawn
    // front crosses the bar halfway. At 0 they are the corners of the left end, and at 1 those of
    // the right end.
    bar.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore(
        {{tie(0, 0, 210.0f / 220), tie(0.5f, 50.0f / 220, 160.0f / 220), tie(1, 100.0f / 220, 110.0f / 220)}}));
    std::vector<Path> contours = {bar, square(200)};

    LayerTree tree(std::vector<Layer>{withAttachments(Backing::subpaths({0}), {}),
                                      withAttachments(Backing::subpaths({1}), {attachTo(0, 0)})});
    std::vector<AttachmentMetadata> data = {{0.5f, 0.0f, {}}};
    EXPECT_EQ(clipReferenceMap(tree, SVGRenderingMode::monochrome, data)[0], (std::set<double>{0.5}));

    std::vector<double> progress = {0.5, 0.5};
    // The outer list runs by layer and the inner one by attachment: none for the bar, one for the
    // square that rides on it.
    std::vector<std::vector<AttachmentTiming>> timing = {{}, {AttachmentTiming{}}};
    auto result = resolvePathAttachments(tree, contours, data, SVGRenderingMode::monochrome, progress, timing,
                                         DrawAnimationType{}, identity);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_TRUE(result[0].empty());
    ASSERT_EQ(result[1].size(), 1u);
    // Index 1 is the square in contours, the part to which the transform belongs.
    EXPECT_EQ(result[1][0].subpathIndices, (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(result[1][0].transform.has_value());
}
