// Draw guides of exported layers: ties become the clip-stroke keyframes of the
// three masters, attachments their records and metadata.
#include "TessaryShared/annotation/AnnotationToCore.h"

#include "TessaryShared/tests/drawguides/MasterFixtures.h"
#include "UnifiedTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::MasterFixtures;
using Info = UnifiedLayerInfo;
using Tree = LayerTree<Info>;
using Keyframe = VexillaLib::PathTypes::RawClipStrokeKeyframe;
using Flags = VexillaLib::PathTypes::RawClipStrokeKeyframeFlags;
using UnifiedTreeTesting::drawing;
using UnifiedTreeTesting::TreeBuilder;

Platform::GkPathPtr joined(std::initializer_list<Platform::GkPathPtr> parts)
{
    Platform::GkMutablePathPtr path;
    for (const auto &part : parts)
        GkPathAddPath(path.get(), nullptr, part.get());
    return path.snapshot();
}

// Subpath 0 the bar, 1 and 2 the ring's outer and inner outline.
Platform::GkPathPtr barAndRing(double width) { return joined({bar(width), ring(width)}); }

MasterPaths masterPaths(const Outline &outline)
{
    const SymbolPathStore store = masters(outline);
    return MasterPaths(store.ultralight, store.regular, store.black);
}

// The draw data of the export context: each layer's ties and subpaths per
// master, keyed by layer position.
MasterDrawData drawData(const std::vector<std::pair<RailRoadTieStore, SubpathIndexSet>> &layers)
{
    return MasterDrawData::make([&](MainWeight m) {
        LayerDrawDataMap map;
        for (std::size_t i = 0; i < layers.size(); ++i)
            map[static_cast<std::int64_t>(i)] = ContextDrawData{layers[i].first[m].ties, layers[i].second};
        return map;
    });
}

Info withTies(const RailRoadTieStore &store)
{
    Info info = drawing();
    info.drawRailRoadTies = store;
    info.enableVariableDraw = true;
    return info;
}

struct Exported {
    ExportableLayerTree result;
    std::vector<CoreLayerTreeExport::ClipStrokeExport> layers;
};

// Runs the per-layer step over the layers in order, as the conversion does.
Exported exportLayers(const Outline &outline, const std::vector<std::pair<RailRoadTieStore, SubpathIndexSet>> &layers)
{
    TreeBuilder b;
    for (const auto &[store, subpaths] : layers)
        b.layer(Tree::rootIdentifier, withTies(store), subpaths);
    const MasterPaths paths = masterPaths(outline);
    const MasterDrawData data = drawData(layers);
    CoreLayerTreeExport::TraversalContext context(b.tree, paths, data);
    Exported exported;
    for (const auto &[store, subpaths] : layers)
        exported.layers.push_back(
            context.clipStrokeExport(withTies(store), std::vector<SubpathIndex>(subpaths.begin(), subpaths.end())));
    exported.result = makeExportableLayerTree(b.annotation(), paths, data);
    return exported;
}

float fraction(float distance) { return distance - std::floor(distance); }

TEST(ClipStrokeExport, TiesOfEveryMasterBecomeKeyframesInGlobalSubpaths)
{
    RailRoadTieStore bars = store(barAndRing, across({200, 500, 800}));
    RailRoadTieStore rings = store(barAndRing, radial({180, 270, 0}));
    for (MainWeight m : MainWeight::allCases()) {
        RailRoadTie &first = rings[m].ties[0];
        first.pairedPathsInverted = first.useSmartEndCap = true;
        first.style = RailRoadTieStyle::corner;
    }
    const Exported exported = exportLayers(barAndRing, {{bars, {0}}, {rings, {1, 2}}});
    // Each subpath is met once, so every keyframe goes to set 0.
    EXPECT_FALSE(exported.layers[0].globalIndices);
    EXPECT_FALSE(exported.layers[1].globalIndices);

    const auto &source = exported.result.clipStrokeKeyframes;
    for (const auto *store : {&source.ultralight, &source.regular, &source.black}) {
        const auto &set = (*store)[0];
        ASSERT_EQ(set.size(), 6u);
        // The bar from its start tie to its end tie.
        EXPECT_EQ(set[0].progress, 0.0f);
        EXPECT_NEAR(set[1].progress, 0.5f, 0.01f);
        EXPECT_EQ(set[2].progress, 1.0f);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(set[k].distance0.subpathIndex(), 0);
        // The ring, on the outer (1) and inner (2) outline; its start tie carries all three flags.
        EXPECT_EQ(set[3].flags.rawValue, 7u);
        EXPECT_EQ(set[4].flags.rawValue, 0u);
        for (int k = 3; k < 6; ++k) {
            EXPECT_EQ(set[k].distance0.subpathIndex(), 1);
            EXPECT_EQ(set[k].distance1.subpathIndex(), 2);
        }
        EXPECT_NEAR(fraction(set[3].distance0.rawValue), 0.5f, 1e-3); // 180 degrees round the outer outline
    }
    EXPECT_TRUE(exported.result.drawAttachmentData.empty());

    // A subpath met again in a later layer takes that layer's keyframes in the next set.
    const Exported twice = exportLayers(barAndRing, {{bars, {0}}, {bars, {0}}});
    ASSERT_TRUE(twice.layers[1].globalIndices);
    EXPECT_EQ(*twice.layers[1].globalIndices, std::vector<std::int64_t>{1});
    EXPECT_EQ(twice.result.clipStrokeKeyframes.regular[1].size(), 3u);
}

TEST(ClipStrokeExport, MastersThatDoNotMatchExportNothing)
{
    RailRoadTieStore bars = store(barAndRing, across({200, 500, 800}));
    bars.regular.attachments.push_back(DrawAttachment{});
    struct Case {
        const char *what;
        std::function<void(RailRoadTieStore &)> change;
    };
    const Case cases[] = {
        {"one tie fewer on ultralight", [](RailRoadTieStore &s) { s.ultralight.ties.pop_back(); }},
        {"a black tie linked to no regular tie",
         [](RailRoadTieStore &s) { s.black.ties[0].linkedID = Platform::Uuid::random(); }},
        {"no ties at all",
         [](RailRoadTieStore &s) {
             for (MainWeight m : MainWeight::allCases())
                 s[m].ties.clear();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RailRoadTieStore changed = bars;
        c.change(changed);
        const Exported exported = exportLayers(barAndRing, {{changed, {0}}});
        EXPECT_FALSE(exported.layers[0].globalIndices);
        EXPECT_TRUE(exported.layers[0].drawAttachments.empty());
        EXPECT_TRUE(exported.result.clipStrokeKeyframes.isEmpty());
        EXPECT_TRUE(exported.result.drawAttachmentData.empty());
    }
}

RailRoadTie placedAcross(double x, double y = -350, double width = regularWidth)
{
    return RailRoadTie({x, y - width / 2}, {x, y + width / 2});
}

TEST(ClipStrokeExport, StartKeyframesOfASubpathDrawnBothWaysAreBisectionPoints)
{
    // Bar 0 drawn one way from its left end, bar 1 from its middle towards both ends.
    const auto bars =
        joined({bar(regularWidth), DrawGuideFixtures::rectangle(100, -150 - regularWidth / 2, 800, regularWidth)});
    const std::vector<RailRoadTie> ties{placedAcross(150), placedAcross(500), placedAcross(850),
                                        placedAcross(500, -150), placedAcross(150, -150), placedAcross(850, -150)};
    const auto keyframes = CoreLayerTreeExport::masterKeyframes(ties, std::nullopt, bars.get(), {0, 1}).keyframes;
    ASSERT_EQ(keyframes.size(), 6u);
    EXPECT_EQ(keyframes[0].progress, 0.0f);
    EXPECT_FALSE(keyframes[0].flags.contains(Flags::bisectionPoint));
    EXPECT_EQ(keyframes[3].progress, 0.0f);
    EXPECT_TRUE(keyframes[3].flags.contains(Flags::bisectionPoint));
    for (std::size_t k : {1, 2, 4, 5})
        EXPECT_FALSE(keyframes[k].flags.contains(Flags::bisectionPoint)) << k;
}

TEST(ClipStrokeExport, AnArtificialEndTieClosesItsOwnSubpath)
{
    // Two rings (subpaths 0-1 and 2-3, the second at half size); the second
    // is closed by an artificial end tie placed a little before its start tie.
    auto twoRings = [](double width) {
        Platform::GkMutablePathPtr path;
        GkPathAddPath(path.get(), nullptr, ring(width).get());
        const GkAffineTransform half = GkAffineTransformMakeScale(0.5, 0.5);
        GkPathAddPath(path.get(), &half, ring(width).get());
        return path.snapshot();
    };
    auto half = [](GkPoint p) { return GkPoint{p.x / 2, p.y / 2}; };
    RailRoadTie closing(half(onCircle(290, 80)), half(onCircle(210, 80)));
    closing.isArtificialEndTie = true;
    const std::vector<RailRoadTie> ties{RailRoadTie(onCircle(290, 0), onCircle(210, 0)),
                                        RailRoadTie(onCircle(290, 180), onCircle(210, 180)),
                                        RailRoadTie(half(onCircle(290, 90)), half(onCircle(210, 90))),
                                        RailRoadTie(half(onCircle(290, 270)), half(onCircle(210, 270))), closing};
    const auto keyframes =
        CoreLayerTreeExport::masterKeyframes(ties, std::nullopt, twoRings(regularWidth).get(), {0, 1, 2, 3}).keyframes;
    ASSERT_EQ(keyframes.size(), 5u);
    const Keyframe &start = keyframes[2], &end = keyframes[4];
    EXPECT_EQ(start.progress, 0.0f);
    EXPECT_EQ(end.progress, 1.0f);
    EXPECT_EQ(end.distance0.rawValue, start.distance0.rawValue);
    EXPECT_EQ(end.distance1.rawValue, start.distance1.rawValue);
    EXPECT_EQ(end.distance0.subpathIndex(), 2);
    EXPECT_NEAR(fraction(end.distance0.rawValue), 0.25f, 1e-3);
}

DrawAttachment attachment(std::int64_t layer, const Platform::Uuid &attachingTie, const Platform::Uuid &anchorTie)
{
    DrawAttachment a;
    a.id = Platform::Uuid::random();
    a.attachingLayerIndex = layer;
    a.attachingSubpathIndex = 0;
    a.localAttachingSubpathIndex = 0;
    a.attachingTieId = attachingTie;
    a.anchorTieID = anchorTie;
    a.subpathIndices = {1};
    a.localSubpathIndices = {0};
    return a;
}

// An attachment on every master of the store, riding on tie `attaching` of
// the given ties and anchored at tie `anchor`.
void attach(RailRoadTieStore &to, const RailRoadTieStore &tiesOf, std::int64_t layer, std::size_t attaching,
            std::size_t anchor)
{
    for (MainWeight m : MainWeight::allCases())
        to[m].attachments.push_back(attachment(layer, tiesOf[m].ties[attaching].id, tiesOf[m].ties[anchor].id));
}

TEST(ClipStrokeExport, AttachmentsGetMetadataFromTheirOwnOrTheAttachingLayer)
{
    RailRoadTieStore bars = store(barAndRing, across({200, 500, 800}));
    RailRoadTieStore rings = store(barAndRing, radial({180, 270, 0}));
    // The bar carries a shape along its own middle tie, anchored at its last.
    attach(bars, bars, 0, 1, 2);
    // The ring's shape rides on the bar (layer 0): anchor and progress come from there.
    attach(rings, bars, 0, 1, 0);
    // And one whose anchor tie exists nowhere.
    attach(rings, rings, 0, 0, 0);
    for (MainWeight m : MainWeight::allCases())
        rings[m].attachments.back().anchorTieID = Platform::Uuid::random();

    const Exported exported = exportLayers(barAndRing, {{bars, {0}}, {rings, {1, 2}}});
    const auto &data = exported.result.drawAttachmentData;
    ASSERT_EQ(data.size(), 2u);
    for (const auto &metadata : data) {
        EXPECT_EQ(metadata.progress.ultralight, 1.0f);
        EXPECT_EQ(metadata.progress.black, 1.0f);
        EXPECT_NEAR(metadata.startProgress.regular, 0.5f, 0.01f); // the bar's middle tie
        EXPECT_NEAR(metadata.startProgress.black, 0.5f, 0.01f);
    }
    // Anchors: the midpoints of the stored anchor ties.
    EXPECT_NEAR(data[0].anchor.regular.x(), 0.8, 1e-9);
    EXPECT_NEAR(data[1].anchor.regular.x(), 0.2, 1e-9);
    EXPECT_NEAR(data[1].anchor.black.y(), bars.black.ties[0].start.y / 2 + bars.black.ties[0].end.y / 2, 1e-9);

    // Records point at their layer's entry in the symbol's list; one without
    // metadata names none.
    ASSERT_EQ(exported.layers[0].drawAttachments.size(), 1u);
    ASSERT_EQ(exported.layers[1].drawAttachments.size(), 2u);
    EXPECT_EQ(exported.layers[0].drawAttachments[0].metadataIndex, 0);
    EXPECT_EQ(exported.layers[1].drawAttachments[0].metadataIndex, 1);
    EXPECT_EQ(exported.layers[1].drawAttachments[1].metadataIndex, -1);
    const auto &record = exported.layers[1].drawAttachments[0];
    EXPECT_TRUE(record.flags.contains(VexillaLib::PathTypes::ClipStrokeAttachmentFlags::hasStartProgress));
    EXPECT_EQ(record.attachingLayerIndex, 0);
    EXPECT_EQ(record.attachingIndex, 0);
    EXPECT_EQ(record.subpathIndices, std::vector<std::int64_t>{0});

    // The conversion puts the records on the layers' infos.
    const auto layers = exported.result.tree.flatLayers();
    EXPECT_EQ(layers[1].monochrome->baseInfo.drawAttachments, exported.layers[1].drawAttachments);
}

} // namespace
