/*
 * Checks how ties, attachments and the store of three weight sections pass through JSON, then the
 * path values and arc lengths that draw guides are measured on, and last the DrawCache memos.
 * Fixed ids and coordinates make the written JSON comparable key by key, and malformed input must
 * raise DrawGuideCodingError. Round trips compare values and in several tests hashes too, because
 * equal values must hash alike to be found as keys. The cache tests compare remembered answers
 * with fresh ones and check what survives invalidate.
 */
#include "TessaryShared/drawguides/DrawCache.h"
#include "TessaryShared/drawguides/RailRoadTieStore.h"
#include "TessaryShared/geometry/ConstructedPath.h"
#include "TessaryShared/geometry/SendablePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace TessaryShared;
using Json = DrawGuideJson;

const char *const uuidA = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
const char *const uuidB = "0B5A2C1D-0000-4000-8000-00000000000B";
const char *const uuidC = "C0000000-0000-4000-8000-00000000000C";

Platform::Uuid uuid(const char *text)
{
    // The parse result is dereferenced without a check, so the text passed in must be a
    // well-formed UUID.
    return *Platform::Uuid::fromString(text);
}

RailRoadTie fixedTie()
{
    // The coordinates are sums of powers of two, so they are exact as doubles and can be compared
    // with == after a trip through decimal text.
    return RailRoadTie::memberwise(uuid(uuidA), uuid(uuidB), GkPoint{0.25, 0.5}, GkPoint{0.75, -0.125}, false,
                                   std::nullopt, false, false, RailRoadTieStyle::automatic);
}

DrawAttachment fixedAttachment()
{
    DrawAttachment a;
    a.id = uuid(uuidC);
    // The index fields all hold different values, so a decoder that swapped two of them would
    // break the round trip.
    a.attachingLayerIndex = 1;
    a.attachingSubpathIndex = 4;
    a.subpathIndices = {5};
    a.attachingTieId = uuid(uuidA);
    a.anchorTieID = uuid(uuidB);
    a.localSubpathIndices = {0};
    a.localAttachingSubpathIndex = 2;
    return a;
}

std::vector<std::string> keysOf(const Json &json)
{
    std::vector<std::string> keys;
    // Keys are kept in the order the JSON object yields them. The tests compare whole lists, so
    // they pin the written order as well as the set of keys.
    for (const auto &[key, value] : json.items())
        keys.push_back(key);
    return keys;
}

// MARK: ties and attachments

TEST(RailRoadTie, DefaultsWriteOnlyTheAlwaysWrittenKeys)
{
    const Json json = fixedTie().encode();
    // These eight keys are written even at their default values. favoredSubpathIndex,
    // useSmartEndCap and articialLinkedStartTieId are left out until they hold something else.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "linkedID", "start", "end", "isOverridden",
                                                       "isArtificialEndTie", "pairedPathsInverted", "style"}));
    EXPECT_EQ(json["id"], uuidA);
    EXPECT_EQ(json["start"], Json::parse("[0.25,0.5]"));
    EXPECT_EQ(json["style"], "automatic");
    EXPECT_EQ(RailRoadTie::decode(json), fixedTie());
}

TEST(RailRoadTie, EveryFieldRoundTrips)
{
    RailRoadTie tie = RailRoadTie::memberwise(uuid(uuidA), uuid(uuidB), GkPoint{1, 2}, GkPoint{3, 4}, true, 3, true,
                                              true, RailRoadTieStyle::endPoint);
    // With these two fields set as well, all eleven keys are written, including the three that a
    // default tie leaves out.
    tie.isOverridden = true;
    tie.articialLinkedStartTieId = uuid(uuidC);
    const Json json = tie.encode();
    EXPECT_EQ(keysOf(json),
              (std::vector<std::string>{"id", "linkedID", "start", "end", "isOverridden", "isArtificialEndTie",
                                        "articialLinkedStartTieId", "pairedPathsInverted", "favoredSubpathIndex",
                                        "style", "useSmartEndCap"}));
    EXPECT_EQ(RailRoadTie::decode(json), tie);
    EXPECT_EQ(std::hash<RailRoadTie>{}(RailRoadTie::decode(json)), std::hash<RailRoadTie>{}(tie));
}

TEST(RailRoadTie, OptionalKeysDefaultAndNullCountsAsAbsent)
{
    // The lower case id must decode to the same value as the upper case uuidA. Some optional keys
    // are missing, three are null and one key is unknown, and the result still equals fixedTie.
    const Json json = Json::parse(R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f",
        "linkedID":"0B5A2C1D-0000-4000-8000-00000000000B","start":[0.25,0.5],"end":[0.75,-0.125],
        "isOverridden":false,"favoredSubpathIndex":null,"style":null,"useSmartEndCap":null,"extra":1})");
    EXPECT_EQ(RailRoadTie::decode(json), fixedTie());
}

TEST(RailRoadTie, RefusesMalformedObjects)
{
    const Json good = fixedTie().encode();
    // Each row spoils one key of a valid object. The null in the first row is a marker: the loop
    // erases that key instead of storing the null, since isOverridden has no default to fall back
    // on.
    const std::vector<std::pair<const char *, Json>> changes{
        {"isOverridden", nullptr},         {"id", "not-a-uuid"},    {"linkedID", 7},
        {"start", Json::parse("[1]")},     {"end", Json::parse(R"(["1",2])")},
        {"style", "fancy"},                {"style", 1},            {"favoredSubpathIndex", 1.5},
        {"isArtificialEndTie", "false"},   {"articialLinkedStartTieId", "x"},
    };
    for (const auto &[key, value] : changes) {
        Json bad = good;
        if (value.is_null() && std::string(key) == "isOverridden")
            bad.erase(key);
        else
            bad[key] = value;
        EXPECT_THROW(RailRoadTie::decode(bad), DrawGuideCodingError) << key << " " << value.dump();
    }
    EXPECT_THROW(RailRoadTie::decode(Json::array()), DrawGuideCodingError);

    // JSON text has no notation for infinity, so the value is put straight into the tree in memory
    // to reach the decoder.
    Json infinite = good;
    infinite["start"] = Json::array({std::numeric_limits<double>::infinity(), 0.0});
    EXPECT_THROW(RailRoadTie::decode(infinite), DrawGuideCodingError);
}

TEST(RailRoadTie, NonFinitePointsAreNeverWritten)
{
    RailRoadTie tie = fixedTie();
    // JSON cannot express NaN as a number, so encoding must throw rather than write a point that
    // could not be read back.
    tie.end.y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(tie.encode(), DrawGuideCodingError);
}

TEST(RailRoadTie, NewTiesGetTwoFreshIds)
{
    const RailRoadTie a(GkPoint{0, 0}, GkPoint{1, 1}), b(GkPoint{0, 0}, GkPoint{1, 1});
    EXPECT_NE(a.id, a.linkedID);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.style, RailRoadTieStyle::automatic);
    EXPECT_FALSE(a.isOverridden || a.isArtificialEndTie || a.pairedPathsInverted || a.useSmartEndCap);
}

TEST(RailRoadTie, HashTreatsSignedZerosAlike)
{
    RailRoadTie a = fixedTie(), b = fixedTie();
    // 0.0 == -0.0 holds although the bit patterns differ. A hash over the raw bits would give two
    // equal ties different hashes and break lookups in hashed containers.
    a.start = GkPoint{0.0, 0.0};
    b.start = GkPoint{-0.0, -0.0};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<RailRoadTie>{}(a), std::hash<RailRoadTie>{}(b));
}

TEST(DrawAttachment, WritesAllEightKeysAndRequiresThem)
{
    const Json json = fixedAttachment().encode();
    const std::vector<std::string> keys{"id", "attachingLayerIndex", "attachingSubpathIndex", "subpathIndices",
                                        "attachingTieId", "anchorTieID", "localSubpathIndices",
                                        "localAttachingSubpathIndex"};
    EXPECT_EQ(keysOf(json), keys);
    EXPECT_EQ(DrawAttachment::decode(json), fixedAttachment());
    // Unlike a tie, an attachment has no optional keys, so removing one key at a time must fail
    // for each of the eight.
    for (const auto &key : keys) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(DrawAttachment::decode(missing), DrawGuideCodingError) << key;
    }
    Json wrong = json;
    // One element of the wrong type is enough to refuse the whole attachment.
    wrong["subpathIndices"] = Json::parse("[1,\"2\"]");
    EXPECT_THROW(DrawAttachment::decode(wrong), DrawGuideCodingError);
}

// MARK: sections and store

TEST(RailRoadTieStore, EmptyStoreWritesThreeEmptySections)
{
    const RailRoadTieStore store;
    EXPECT_TRUE(store.isEmpty());
    const Json json = store.encode();
    // Sections are keyed by their index as text: 0 for ultralight, 1 for regular, 2 for black.
    // Both arrays are written even when they are empty.
    EXPECT_EQ(json.dump(), R"({"0":{"ties":[],"attachments":[]},"1":{"ties":[],"attachments":[]},)"
                           R"("2":{"ties":[],"attachments":[]}})");
    const RailRoadTieStore back = RailRoadTieStore::decode(json);
    EXPECT_EQ(back, store);
    EXPECT_TRUE(back.isEmpty());
}

TEST(RailRoadTieStore, FullStoreRoundTrips)
{
    RailRoadTieStore store;
    store.regular.ties.push_back(fixedTie());
    store.regular.attachments.push_back(fixedAttachment());
    store.black.ties.push_back(RailRoadTie(GkPoint{0.5, 0.5}, GkPoint{0.5, 0.75}, 1));
    EXPECT_FALSE(store.isEmpty());
    EXPECT_EQ(RailRoadTieStore::decode(store.encode()), store);
    EXPECT_EQ(std::hash<RailRoadTieStore>{}(RailRoadTieStore::decode(store.encode())),
              std::hash<RailRoadTieStore>{}(store));

    // An attachment without any tie is enough for the store to count as not empty.
    RailRoadTieStore onlyAttachment;
    onlyAttachment.ultralight.attachments.push_back(fixedAttachment());
    EXPECT_FALSE(onlyAttachment.isEmpty());
}

TEST(RailRoadTieStore, ReadsArrayAndSparseObjectForms)
{
    const std::string tie = fixedTie().encode().dump();
    // The attachments key is missing on purpose and must decode to an empty list. The ties key has
    // no such default.
    const std::string section = R"({"ties":[)" + tie + "]}";
    struct Case {
        std::string json;
        bool ultralight, regular, black;
    };
    // An array fills the sections by position, an object by its numeric keys. A single array
    // element therefore fills ultralight alone, and key 7 must be well formed but lands in no
    // section.
    const Case cases[] = {
        {"[" + section + "," + section + "," + section + "]", true, true, true},
        {"[" + section + "]", true, false, false},
        {"[{\"ties\":[]}," + section + "," + section + "," + section + "]", false, true, true}, // extra ignored
        {R"({"1":)" + section + R"(,"7":)" + section + "}", false, true, false},
        {R"({"2":)" + section + "}", false, false, true},
        {"{}", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto store = RailRoadTieStore::decode(Json::parse(c.json));
        EXPECT_EQ(!store.ultralight.ties.empty(), c.ultralight);
        EXPECT_EQ(!store.regular.ties.empty(), c.regular);
        EXPECT_EQ(!store.black.ties.empty(), c.black);
        EXPECT_TRUE(store.regular.attachments.empty());
    }
}

TEST(RailRoadTieStore, RefusesMalformedStores)
{
    // Object keys must be whole numbers, ties must be present and an array, attachments may be
    // missing but must be an array if given, and the root must be an object or an array.
    const char *cases[] = {
        R"({"one":{"ties":[]}})",
        R"({"1.5":{"ties":[]}})",
        R"({"1":{"attachments":[]}})",
        R"({"1":{"ties":{}}})",
        R"({"1":{"ties":[],"attachments":{}}})",
        R"({"1":[]})",
        R"({"9":{"ties":[1]}})", // unused weights must still be sections
        R"([{"ties":[{"id":"x"}]}])",
        R"("ties")",
        R"(3)",
    };
    for (const char *text : cases)
        EXPECT_THROW(RailRoadTieStore::decode(Json::parse(text)), DrawGuideCodingError) << text;
}

TEST(RailRoadTieStore, MetricsSelectAMasterSectionOnlyAtSmallScale)
{
    RailRoadTieStore store;
    // Each constructor call makes fresh ids, so the three sections differ although their points
    // are equal, and returning the wrong one would show.
    store.ultralight.ties.push_back(RailRoadTie(GkPoint{0, 0}, GkPoint{0, 1}));
    store.regular.ties.push_back(RailRoadTie(GkPoint{0, 0}, GkPoint{0, 1}));
    store.black.ties.push_back(RailRoadTie(GkPoint{0, 0}, GkPoint{0, 1}));

    struct Case {
        HaldenWeight weight;
        HaldenScale scale;
        const RailRoadSection *section;
    };
    // The section field points into store, or is null where the metrics select nothing. store must
    // stay unchanged while the cases run, which is why the loop writes to copies.
    const Case cases[] = {
        {HaldenWeight::ultralight, HaldenScale::small, &store.ultralight},
        {HaldenWeight::regular, HaldenScale::small, &store.regular},
        {HaldenWeight::black, HaldenScale::small, &store.black},
        {HaldenWeight::thin, HaldenScale::small, nullptr},
        {HaldenWeight::semibold, HaldenScale::small, nullptr},
        {HaldenWeight::regular, HaldenScale::medium, nullptr},
        {HaldenWeight::black, HaldenScale::large, nullptr},
    };
    for (const auto &c : cases) {
        // Point size must have no influence on the choice, so each case is repeated at three
        // sizes.
        for (const double pointSize : {1.0, 100.0, 1000.0}) {
            const SymbolRenderingMetrics metrics(c.weight, pointSize, c.scale);
            SCOPED_TRACE(std::string(c.weight.rawValue()) + " " + std::string(c.scale.rawValue()));
            const auto section = store.section(metrics);
            // The assertion also guards the dereference of c.section below, which would be null if
            // a section came back where none is expected.
            ASSERT_EQ(section.has_value(), c.section != nullptr);
            if (section) {
                EXPECT_EQ(*section, *c.section);
            }

            RailRoadTieStore written = store;
            // For regular at small scale the section becomes empty and the copy differs from
            // store. For thin nothing is selected, so the write has no effect and the copy stays
            // equal.
            written.setSection(metrics, RailRoadSection{});
            EXPECT_EQ(written.section(metrics), c.section ? std::optional(RailRoadSection{}) : std::nullopt);
            EXPECT_EQ(written == store, c.section == nullptr);

            RailRoadTieStore untouched = store;
            // Passing no section leaves the store as it was, even where the metrics do select one.
            untouched.setSection(metrics, std::nullopt);
            EXPECT_EQ(untouched, store);
        }
    }
    // Comparing addresses shows that indexing by weight gives the member itself and not a copy.
    EXPECT_EQ(&store[MainWeight::black], &store.black);
    EXPECT_EQ(store.sections()[1], store.regular);
}

TEST(RailRoadTieStyle, RawValuesAndTitles)
{
    for (const auto style : RailRoadTieStyles::allCases)
        EXPECT_EQ(RailRoadTieStyles::fromRawValue(RailRoadTieStyles::rawValue(style)), style);
    // Raw values are matched by exact spelling, and text that fits none gives an empty result
    // rather than a fallback style.
    EXPECT_EQ(RailRoadTieStyles::fromRawValue("EndPoint"), std::nullopt);
    EXPECT_EQ(RailRoadTieStyles::title(RailRoadTieStyle::standard), "Guide Point");
}

// MARK: value paths

Platform::GkPathPtr mixedPath()
{
    // Uses each kind of path element and ends with a second subpath that stays open. The seven
    // elements are move, line, quadratic, cubic, close, move and line, which puts the quadratic at
    // index 2 and the close at index 4.
    Platform::GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.quadTo(15, 5, 10, 10);
    path.cubicTo(8, 12, 2, 12, 0, 10);
    path.close();
    path.moveTo(20, 20);
    path.lineTo(30, 20);
    return path.snapshot();
}

TEST(SendablePath, RoundTripsThroughThePlatformPathKeepingEveryKind)
{
    const auto path = mixedPath();
    const SendablePath value(path.get());
    ASSERT_EQ(value.segments.size(), 7u);
    EXPECT_TRUE(std::holds_alternative<SendablePath::QuadCurve>(value.segments[2]));
    EXPECT_TRUE(std::holds_alternative<SendablePath::Close>(value.segments[4]));

    // The trip must keep the kind of each element. A quadratic raised to a cubic would trace the
    // same curve, yet the value would no longer compare equal.
    const auto replayed = value.gkPath();
    EXPECT_TRUE(GkPathEqualToPath(replayed.get(), path.get()));
    EXPECT_EQ(SendablePath(replayed.get()), value);
    EXPECT_EQ(std::hash<SendablePath>{}(SendablePath(replayed.get())), std::hash<SendablePath>{}(value));

    SendablePath changed = value;
    // Takes the control point and end point of the quadratic over into another kind of element,
    // which must be enough to make the values differ.
    changed.segments[2] = SendablePath::CubicCurve{{15, 5}, {15, 5}, {10, 10}};
    EXPECT_NE(changed, value);

    const SendablePath empty(Platform::GkMutablePathPtr().snapshot().get());
    EXPECT_TRUE(empty.segments.empty());
    EXPECT_TRUE(GkPathIsEmpty(SendablePath().gkPath().get()));
}

TEST(SendablePath, PathKeysMatchByContent)
{
    // Two paths built separately from the same elements. Equality and hash must both go by
    // content, or a memo keyed this way would miss entries it already has.
    const auto a = mixedPath(), b = mixedPath();
    EXPECT_EQ(PathKey{a}, PathKey{b});
    EXPECT_EQ(std::hash<PathKey>{}(PathKey{a}), std::hash<PathKey>{}(PathKey{b}));
}

// MARK: constructed paths

TEST(CubeLength, MeasuresCubics)
{
    // The arguments are four points and a tolerance. Control points in order on a line give the
    // chord length 3, coinciding points give 0, and a coordinate that is not finite gives 0 rather
    // than spreading into the result.
    EXPECT_EQ(cube_length(0, 0, 1, 0, 2, 0, 3, 0, 0.25), 3.0);
    EXPECT_EQ(cube_length(0, 0, 0, 0, 3, 0, 3, 0, 0.25), 3.0);
    EXPECT_EQ(cube_length(2, 2, 2, 2, 2, 2, 2, 2, 0.25), 0.0);
    EXPECT_EQ(cube_length(0, 0, std::numeric_limits<double>::infinity(), 0, 2, 0, 3, 0, 0.25), 0.0);
    EXPECT_EQ(cube_length(0, 0, std::nan(""), 0, 2, 0, 3, 0, 0.25), 0.0);

    for (const double r : {100.0, 1000.0}) {
        // k is the usual handle length for drawing a quarter circle as one cubic, about 0.5523 r.
        // For r = 100 the length must come within 0.1 of 157.08.
        const double k = r * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
        EXPECT_NEAR(cube_length(r, 0, r, k, k, r, 0, r, 0.25), r * std::numbers::pi / 2, r * 1e-3) << r;
    }
    // A tolerance that never accepts still ends.
    EXPECT_TRUE(std::isfinite(cube_length(0, 0, 0, 100, 100, 100, 100, 0, -1)));
}

TEST(ConstructedPath, SegmentsTileTheArcLength)
{
    Platform::GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.lineTo(3, 0);
    path.quadTo(3, 4, 3, 4); // degenerate quadratic: a straight piece of length 4
    path.close();            // closing line of length 5
    const ConstructedPath constructed(path.snapshot().get());

    // The move has a segment of its own with length 0, so segments line up with path elements. The
    // others cover 0 to 3, 3 to 7 and 7 to 12, the sides of a 3-4-5 triangle.
    ASSERT_EQ(constructed.segments.size(), 4u);
    EXPECT_EQ(constructed.segments[0].curve.type, CubicSegmentType::linear);
    EXPECT_EQ(constructed.segments[0].end, 0.0);
    EXPECT_EQ(constructed.segments[1].curve.type, CubicSegmentType::linear);
    EXPECT_EQ(constructed.segments[2].curve.type, CubicSegmentType::quadratic);
    EXPECT_EQ(constructed.segments[3].curve.type, CubicSegmentType::linear);
    EXPECT_DOUBLE_EQ(constructed.segments[1].end, 3.0);
    EXPECT_DOUBLE_EQ(constructed.segments[2].start, 3.0);
    EXPECT_NEAR(constructed.segments[2].end, 7.0, 1e-9);
    EXPECT_NEAR(constructed.segments[3].end, 12.0, 1e-9);
    EXPECT_NEAR(constructed.length, 12.0, 1e-9);
    EXPECT_TRUE(GkPathEqualToPath(constructed.gkPath.get(), path));

    // A close at the start point adds nothing.
    Platform::GkMutablePathPtr closed;
    // The second line already returns to the start point, so the three segments are the move and
    // the two lines.
    closed.moveTo(0, 0);
    closed.lineTo(1, 0);
    closed.lineTo(0, 0);
    closed.close();
    EXPECT_EQ(ConstructedPath(closed.snapshot().get()).segments.size(), 3u);
}

TEST(CubicSegment, PowerFormSplitAndTangents)
{
    const CubicSegment s({0, 0}, {1, 2}, {3, 2}, {4, 0}, CubicSegmentType::cubic);
    // At 0.5 the four points weigh 1, 3, 3 and 1 eighths: x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 +
    // 6 + 6 + 0) / 8 = 1.5.
    const GkPoint mid = s.point(0.5);
    EXPECT_DOUBLE_EQ(mid.x, 2.0);
    EXPECT_DOUBLE_EQ(mid.y, 1.5);
    // The halves must meet at the point just computed and keep the type of the whole.
    const auto [first, second] = s.split(0.5);
    EXPECT_DOUBLE_EQ(first.p3.x, mid.x);
    EXPECT_DOUBLE_EQ(second.p0.y, mid.y);
    EXPECT_EQ(second.type, CubicSegmentType::cubic);

    // With p1 equal to p0 the derivative at 0 vanishes and gives no direction.
    const CubicSegment cusp({0, 0}, {0, 0}, {2, 2}, {4, 0}, CubicSegmentType::cubic);
    EXPECT_DOUBLE_EQ(cusp.tangent(0).x, 2.0); // falls back to p2 - p0
    // The end tangent is p3 - p2, so x = 4 - 3 = 1, without the factor 3 of the derivative.
    EXPECT_DOUBLE_EQ(s.tangent(1).x, 1.0);
    // A line is stored as a cubic whose inner points lie at its thirds, here x = 1 and x = 2.
    EXPECT_EQ(CubicSegment::line({0, 0}, {3, 0}), CubicSegment({0, 0}, {1, 0}, {2, 0}, {3, 0}, CubicSegmentType::linear));
}

// MARK: draw cache

TEST(DrawCache, RemembersPresentStoresOnlyAndFreesTieMemos)
{
    Platform::GkMutablePathPtr outline;
    outline.moveTo(0, 0);
    outline.lineTo(10, 0);
    const SymbolPath symbolPath(SymbolRenderingMetrics::defaultValue, outline.snapshot().get(), 10, 70);
    const SymbolPathStore store{symbolPath, symbolPath, symbolPath};

    DrawCache cache;
    // Counts the calls of both makers. An empty result is not remembered, so two queries with none
    // cost two calls. The call of some is the third, and the last query finds its store in the
    // memo without calling none.
    int made = 0;
    auto none = [&made]() -> std::optional<SymbolPathStore> { ++made; return std::nullopt; };
    auto some = [&made, &store]() -> std::optional<SymbolPathStore> { ++made; return store; };

    EXPECT_FALSE(cache.interpolatableStoreMaking(symbolPath, none));
    EXPECT_FALSE(cache.interpolatableStoreMaking(symbolPath, none));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(cache.interpolatableStoreMaking(symbolPath, some), store);
    EXPECT_EQ(cache.interpolatableStoreMaking(symbolPath, none), store);
    EXPECT_EQ(made, 3);

    ProgressTieData data{fixedTie(), outline.snapshot(), outline.snapshot(), {fixedTie()}, 0, 0};
    EXPECT_EQ(cache.progress(data), 0.0);
    EXPECT_EQ(cache.computedProgress.size(), 1u);
    // The mutable path, its snapshots and the outlines in data share the same content, so together
    // they take up one entry.
    const auto first = cache.constructedPath(outline);
    EXPECT_EQ(cache.constructedPath(outline.snapshot().get()).segments, first.segments);
    EXPECT_EQ(cache.cachedConstrucedPaths.size(), 1u);

    cache.invalidate();
    EXPECT_TRUE(cache.computedProgress.empty());
    // Constructed paths and interpolatable stores outlive invalidate, while the progress memo is
    // emptied.
    EXPECT_EQ(cache.cachedConstrucedPaths.size(), 1u);
    EXPECT_EQ(cache.cachedInterpolatableStore.size(), 1u);
}

} // namespace

namespace {

Platform::GkPathPtr square(double x, double side)
{
    Platform::GkMutablePathPtr path;
    path.moveTo(x, 0);
    path.lineTo(x + side, 0);
    path.lineTo(x + side, side);
    path.lineTo(x, side);
    path.close();
    return path.snapshot();
}

// The remembered nearest positions answer as the paths themselves do, each
// path for itself, for a path of another cache and for points that are not
// finite, and again after the memo started afresh.
TEST(DrawCache, NearestPositionsAreRememberedPerPathAndPoint)
{
    DrawCache cache, other;
    const ConstructedPath &left = cache.constructedPath(square(0, 10).get());
    const ConstructedPath &right = cache.constructedPath(square(30, 20).get());
    const ConstructedPath &foreign = other.constructedPath(square(60, 5).get());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto same = [](const std::optional<NearestPosition> &a, const std::optional<NearestPosition> &b) {
        // Fields are compared with exact ==, since a remembered answer must be the very one the
        // path gives. Two empty results count as the same, and a NaN in a compared field would
        // make the check fail.
        return a.has_value() == b.has_value() &&
               (!a || (a->segment == b->segment && a->parameter == b->parameter && a->squaredDistance == b->squaredDistance));
    };
    // The second round repeats the queries of the first, and left returns after two other paths.
    // At (25, 4) the squared distance is 15 * 15 = 225 to left and 5 * 5 = 25 to right, so an
    // answer meant for another path would be noticed.
    for (int round = 0; round < 2; ++round)
        for (const ConstructedPath *path : {&left, &right, &foreign, &left})
            for (const GkPoint point : {GkPoint{5, -3}, GkPoint{25, 4}, GkPoint{-0.0, 0.0}, GkPoint{0.0, 0.0}, GkPoint{nan, 1}}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " at " << point.x << ", " << point.y);
                EXPECT_TRUE(same(cache.nearestPosition(*path, point), path->nearestPosition(point)));
            }
    // Past its limit the memo starts afresh and still answers.
    for (std::size_t i = 0; i <= DrawCache::nearestMemoLimit; ++i)
        (void)cache.nearestPosition(left, {static_cast<double>(i) / 64, -1});
    EXPECT_TRUE(same(cache.nearestPosition(right, {25, 4}), right.nearestPosition({25, 4})));
}

} // namespace
