#include "VexillaLib/paths/KeyframeSource.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace VexillaLib;

namespace {

using Keyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;

Keyframe key(float d0, float d1, float progress = 0.5f, uint32_t flags = 0)
{
    return {Path::RawClipStrokeKeyframeFlags::make(flags), progress, Path::KeyframeDistance(d0),
            Path::KeyframeDistance(d1)};
}

std::vector<Keyframe> list(std::initializer_list<Keyframe> keys) { return keys; }

} // namespace

TEST(ClipStrokeKeyframeSource, Emptiness)
{
    EXPECT_TRUE(ClipStrokeKeyframeSource::empty().isEmpty());
    ClipStrokeKeyframeSource source = ClipStrokeKeyframeSource::empty();
    source.regular = Store({{}, {key(0.1f, 0.6f)}});
    EXPECT_FALSE(source.isEmpty());
    source.regular = Store({{}, {}});
    EXPECT_TRUE(source.isEmpty());
}

TEST(ClipStrokeKeyframeSource, CodedAsNestedArrays)
{
    ClipStrokeKeyframeSource source{Store({{key(0.25f, 0.75f, 0.5f, 2)}}), Store({{key(1.5f, 2.5f)}, {}}),
                                    Store(std::vector<Store::Set>{})};
    nlohmann::json j = source;
    EXPECT_EQ(j, nlohmann::json::parse("[[[[2, 0.5, 0.25, 0.75]]], [[[0, 0.5, 1.5, 2.5]], []], []]"));
    EXPECT_EQ(j.get<ClipStrokeKeyframeSource>(), source);
    // Sets are normalised on reading; values past the fourth are not read.
    auto read = nlohmann::json::parse("[[[[0, 0, 0, 0, 99], [0, 0.5, 0, 1]]], [], []]").get<ClipStrokeKeyframeSource>();
    ASSERT_EQ(read.ultralight.count(), 1u);
    EXPECT_EQ(read.ultralight[0].size(), 1u);
}

TEST(ClipStrokeKeyframeSource, MalformedCodesAreRefused)
{
    const char *texts[] = {
        "[[], []]",                       // two stores
        "[[[[0, 0.5, -0.25, 0.5]]], [], []]", // negative distance
        "[[[[0, -1, 0.25, 0.5]]], [], []]",   // negative progress
        "[[[[0, 0.5, 0.25]]], [], []]",       // three values
        "[[[[0, 0.5, 1e30, 0.5]]], [], []]",  // names no subpath
        "[[[[-1, 0.5, 0.25, 0.5]]], [], []]", // flags
        "[[[{}]], [], []]",
        "{}",
    };
    for (const char *text : texts)
        EXPECT_THROW(nlohmann::json::parse(text).get<ClipStrokeKeyframeSource>(), PathCodingError) << text;
}

TEST(ClipStrokeKeyframeSourceBuilder, LayersMergeIntoGlobalNumbers)
{
    ClipStrokeKeyframeSourceBuilder builder;
    // Local subpaths 0 and 1 are global 4 and 7; one keyframe on local 1.
    const int64_t first[] = {4, 7};
    auto keys = list({key(1.25f, 1.75f)});
    EXPECT_FALSE(builder.merge(keys, keys, keys, first));
    for (const Store *store : {&builder.source().ultralight, &builder.source().regular, &builder.source().black}) {
        ASSERT_EQ(store->count(), 1u);
        ASSERT_EQ(store->operator[](0).size(), 1u);
        EXPECT_FLOAT_EQ(store->operator[](0)[0].distance0.rawValue, 7.25f);
        EXPECT_FLOAT_EQ(store->operator[](0)[0].distance1.rawValue, 7.75f);
    }
    EXPECT_EQ(builder.subpathMapping(), (std::map<int64_t, int64_t>{{7, 1}}));

    // A second layer holding global 7 again puts its keyframe into set 1.
    const int64_t second[] = {3, 7};
    auto more = list({key(1.5f, 1.9f)});
    auto sets = builder.merge(more, more, more, second);
    ASSERT_TRUE(sets);
    EXPECT_EQ(*sets, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(builder.source().regular.count(), 2u);
    EXPECT_FLOAT_EQ(builder.source().regular[1][0].distance0.rawValue, 7.5f);
}

TEST(ClipStrokeKeyframeSourceBuilder, WhatIsDroppedOrRefused)
{
    ClipStrokeKeyframeSourceBuilder builder;
    const int64_t globals[] = {0, 1};
    builder.merge(list({key(1.2f, 1.8f)}), list({key(1.2f, 1.8f)}), list({key(1.2f, 1.8f)}), globals);
    // A compound keyframe between subpaths now at different set counters is dropped in all masters.
    auto compound = list({key(0.5f, 1.5f)});
    builder.merge(compound, compound, compound, globals);
    EXPECT_EQ(builder.source().regular.flattenedKeyframes().size(), 1u);

    ClipStrokeKeyframeSource before = builder.source();
    auto mapping = builder.subpathMapping();
    // Lists of different lengths, and distances naming a subpath the layer lacks: nothing changes.
    EXPECT_FALSE(builder.merge(compound, {}, compound, globals));
    EXPECT_FALSE(builder.merge(list({key(5.5f, 5.6f)}), list({key(0.5f, 0.6f)}), list({key(0.5f, 0.6f)}), globals));
    EXPECT_FALSE(builder.merge(list({key(-0.5f, 0.6f)}), list({key(-0.5f, 0.6f)}), list({key(0.5f, 0.6f)}), globals));
    EXPECT_EQ(builder.source(), before);
    EXPECT_EQ(builder.subpathMapping(), mapping);
}

TEST(ClipStrokeKeyframeSourceReader, KeyframesOfChosenSubpaths)
{
    // Subpath 2 has keyframes in every master, subpath 5 only in regular and black.
    Store ultralight({{key(2.25f, 2.75f, 0.1f)}});
    Store regular({{key(2.25f, 2.75f, 0.2f), key(5.5f, 5.6f)}});
    Store black({{key(2.3f, 2.7f, 0.3f), key(5.5f, 5.6f)}});
    ClipStrokeKeyframeSourceReader reader(ultralight, regular, black);
    const int64_t subpaths[] = {2, 5};
    MasterKeyframes global = reader.keyframes(subpaths, {}, true);
    for (int m = 0; m < 3; ++m) {
        ASSERT_EQ(global[m].size(), 1u) << m;
        EXPECT_EQ(global[m][0].distance0.subpathIndex(), 2);
    }
    EXPECT_FLOAT_EQ(global[1][0].progress, 0.2f);
    MasterKeyframes local = reader.keyframes(subpaths, {}, false);
    EXPECT_FLOAT_EQ(local[0][0].distance0.rawValue, 0.25f);

    // A set index one master lacks, or a set-index list of the wrong length: nothing.
    const int64_t setOne[] = {1, 0};
    EXPECT_TRUE(reader.keyframes(subpaths, setOne, true)[1].empty());
    const int64_t tooShort[] = {0};
    EXPECT_TRUE(reader.keyframes(subpaths, tooShort, true)[1].empty());
}
