// Ties and attachments rebuilt from the keyframes and records of a template.
#include "TessaryShared/templates/DrawTemplateImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace {

using namespace TessaryShared;
using namespace TessaryShared::DrawTemplateImport;
using Distance = VexillaLib::PathTypes::KeyframeDistance;
using Flags = VexillaLib::PathTypes::RawClipStrokeKeyframeFlags;

// These two numbers normalise the points: x is divided by the advance, y by the cap height and
// measured down from the top. Glyph point (0, capHeight) therefore becomes (0, 0), and (100, 0)
// becomes (1, 1).
constexpr double advance = 100, capHeight = 70.458984375;
// The perimeter of the outline's first subpath, a rectangle over the whole
// metrics box from (0, 0) to (advance, capHeight), y up.
constexpr double perimeter = 2 * (advance + capHeight);

// Subpath 0 the metrics box; 1 and 2 two small squares.
Platform::GkPathPtr outline()
{
    // The order of the three rect calls below fixes the subpath numbers used by keyframe
    // distances, layer subpath sets and `pieces[2]`. Reordering them would silently move the ties
    // to other shapes.
    Platform::GkMutablePathPtr path;
    // Each rectangle starts at its lower left corner and runs along the bottom, right, top and
    // left edges. On the metrics box the corners therefore lie at lengths 0, 100, 170.46 and
    // 270.46 of 340.92, which is how the tests turn a corner into a distance.
    auto rect = [&](double x, double y, double w, double h) {
        path.moveTo(x, y);
        path.lineTo(x + w, y);
        path.lineTo(x + w, y + h);
        path.lineTo(x, y + h);
        path.close();
    };
    rect(0, 0, advance, capHeight);
    rect(10, 10, 10, 10);
    rect(40, 10, 10, 10);
    return path.snapshot();
}

// The keyframe distance of a length along subpath `index` of perimeter `around`.
float at(std::int64_t index, double length, double around = perimeter)
{
    // The whole part names the subpath and the fraction is the share of its perimeter: at(0,
    // advance) is 100 / 340.92, about 0.293. A length of `around` or more would spill into the
    // next subpath number. With the default perimeter, at(1, 25) is about 1.073, still on subpath
    // 1.
    return static_cast<float>(index) + static_cast<float>(length / around);
}

Keyframe keyframe(float d0, float d1, float progress = 0, std::uint32_t flags = 0)
{
    Keyframe k;
    k.flags = Flags::make(flags);
    k.progress = progress;
    // Widening from float to double is exact and keeps NaN and infinity as they are, so the tests
    // can feed in distances that no outline could hold.
    k.distance0 = Distance(static_cast<double>(d0));
    k.distance1 = Distance(static_cast<double>(d1));
    return k;
}

// The three masters share one outline, advance and cap height, so a difference between their
// results can only come from the keyframe lists. The result is indexed 0 ultralight, 1 regular, 2
// black.
std::array<SubpathTies, 3> imported(GkPathRef path, const std::vector<Keyframe> &ultralight,
                                    const std::vector<Keyframe> &regular, const std::vector<Keyframe> &black)
{
    return keyframeTies(Master{path, ultralight, advance, capHeight}, Master{path, regular, advance, capHeight},
                        Master{path, black, advance, capHeight});
}

// Joins the per-subpath lists in the order of their keys, which is why the tests can expect the
// tie on subpath 0 before the tie on subpath 1.
std::vector<KeyframeTieData> all(const SubpathTies &ties)
{
    std::vector<KeyframeTieData> result;
    for (const auto &[key, list] : ties)
        result.insert(result.end(), list.begin(), list.end());
    return result;
}

// Feeds one list to all three masters and checks what they share and what they don't: the linked
// id joins the three copies of a tie, while each copy has its own id.
TEST(DrawTemplateImport, EveryRegularKeyframeBecomesThreeLinkedTies)
{
    const auto path = outline();
    // From the box's top left corner (0, h) to its bottom right (a, 0).
    const std::vector<Keyframe> regular{keyframe(at(0, 2 * advance + capHeight), at(0, advance), 0, 7),
                                        keyframe(at(1, 10), at(1, 30), 0.5f, 0)};
    const auto ties = imported(path.get(), regular, regular, regular);
    std::set<Platform::Uuid> ids;
    for (std::size_t m = 0; m < 3; ++m) {
        const auto list = all(ties[m]);
        ASSERT_EQ(list.size(), 2u) << m;
        EXPECT_EQ(list[0].tie.linkedID, all(ties[1])[0].tie.linkedID);
        EXPECT_NE(list[0].tie.linkedID, list[1].tie.linkedID);
        // Only the first tie of each master is collected, so three entries in the set mean that no
        // master reused the id of another.
        ids.insert(list[0].tie.id);
        // The source keyframe travels beside its tie unchanged, so later steps can still look a
        // tie up by progress.
        EXPECT_EQ(list[1].keyframe, regular[1]);
    }
    EXPECT_EQ(ids.size(), 3u);

    const RailRoadTie &corner = all(ties[1])[0].tie;
    // The start lies 270.46 along the box, its top left corner, and the end 100 along, its bottom
    // right. With y flipped to run down they normalise to (0, 0) and (1, 1); the tolerance absorbs
    // the float distances.
    EXPECT_NEAR(corner.start.x, 0, 1e-5);
    EXPECT_NEAR(corner.start.y, 0, 1e-5);
    EXPECT_NEAR(corner.end.x, 1, 1e-5);
    EXPECT_NEAR(corner.end.y, 1, 1e-5);
    // Flags 7 must turn on the corner style, the smart end cap and the path inversion together,
    // and flags 0 must leave all three off. The two keyframes cover both ends without telling
    // which bit does what.
    EXPECT_EQ(corner.style, RailRoadTieStyle::corner);
    EXPECT_TRUE(corner.useSmartEndCap);
    EXPECT_TRUE(corner.pairedPathsInverted);
    EXPECT_FALSE(corner.isOverridden);
    EXPECT_FALSE(corner.favoredSubpathIndex);
    const RailRoadTie &plain = all(ties[1])[1].tie;
    EXPECT_EQ(plain.style, RailRoadTieStyle::automatic);
    EXPECT_FALSE(plain.useSmartEndCap);
    EXPECT_FALSE(plain.pairedPathsInverted);
    // The dictionary is keyed by the subpath the tie starts on, taken from the whole part of the
    // keyframe's first distance.
    EXPECT_EQ(ties[1].begin()->first, 0);
    EXPECT_TRUE(ties[1].contains(1));

    const auto none = imported(path.get(), {}, {}, {});
    for (const auto &dictionary : none)
        EXPECT_TRUE(dictionary.empty());
}

TEST(DrawTemplateImport, AnEndAtTheStartOfItsStrokeIsArtificial)
{
    const auto path = outline();
    // The third keyframe repeats the first one's distances, 10 and 300, at progress 1 and is the
    // one to be marked. The fourth is also at progress 1 but lies at 20 and 290, and the first has
    // the same distances at progress 0, so neither condition is enough alone.
    const std::vector<Keyframe> regular{keyframe(at(0, 10), at(0, 300), 0), keyframe(at(0, 100), at(0, 200), 0.5f),
                                        keyframe(at(0, 10), at(0, 300), 1), keyframe(at(0, 20), at(0, 290), 1)};
    const auto ties = imported(path.get(), regular, regular, regular);
    for (std::size_t m = 0; m < 3; ++m) {
        const auto list = all(ties[m]);
        ASSERT_EQ(list.size(), 4u);
        EXPECT_FALSE(list[0].tie.isArtificialEndTie);
        EXPECT_TRUE(list[2].tie.isArtificialEndTie);
        EXPECT_FALSE(list[3].tie.isArtificialEndTie);
    }
}

TEST(DrawTemplateImport, KeyframesThatCannotBePlacedAreSkipped)
{
    const auto path = outline();
    const Keyframe good = keyframe(at(1, 5), at(1, 25));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *what;
        Keyframe bad;
    };
    // Each row has one distance that can't be placed, the second row in the end and the others in
    // the start. 1e30 is finite, but its whole part doesn't fit a 64-bit integer, so the range has
    // to be checked before converting. 7.25 converts well but names subpath 7 of an outline that
    // has only 0 to 2.
    const Case cases[] = {{"a distance that is not a number", keyframe(nan, at(1, 5))},
                          {"an infinite distance", keyframe(at(1, 5), inf)},
                          {"a subpath number beyond 64 bits", keyframe(1e30f, at(1, 5))},
                          {"a negative distance", keyframe(-0.5f, at(1, 5))},
                          {"a subpath the outline lacks", keyframe(7.25f, at(1, 5))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            SCOPED_TRACE("on regular: gone from all three masters");
            const auto ties = imported(path.get(), {c.bad, good}, {c.bad, good}, {c.bad, good});
            for (const auto &dictionary : ties)
                EXPECT_EQ(all(dictionary).size(), 1u);
        }
        {
            SCOPED_TRACE("on black only: gone from black");
            const auto ties = imported(path.get(), {good, good}, {good, good}, {c.bad, good});
            EXPECT_EQ(all(ties[0]).size(), 2u);
            EXPECT_EQ(all(ties[2]).size(), 1u);
            // Masters are matched by position in the keyframe list, not by position among the
            // surviving ties. Black loses its keyframe 0, so its only tie must link to regular's
            // tie 1; counting survivors would link it to tie 0.
            EXPECT_EQ(all(ties[2])[0].tie.linkedID, all(ties[1])[1].tie.linkedID);
        }
    }
    // A shorter ultralight list gives ties for the keyframes it has.
    const auto shorter = imported(path.get(), {good}, {good, good, good}, {good, good, good});
    EXPECT_EQ(all(shorter[0]).size(), 1u);
    EXPECT_EQ(all(shorter[2]).size(), 3u);
    // Only subpaths a regular tie starts on take ties of the other masters.
    const auto elsewhere = imported(path.get(), {keyframe(at(2, 5), at(2, 25))}, {good}, {good});
    EXPECT_TRUE(all(elsewhere[0]).empty());
    EXPECT_TRUE(all(elsewhere[2]).size() == 1u);
    // A zero advance cannot normalise any point.
    EXPECT_TRUE(all(keyframeTies(Master{path.get(), std::vector{good}, 0, capHeight},
                                 Master{path.get(), std::vector{good}, 0, capHeight},
                                 Master{path.get(), std::vector{good}, 0, capHeight})[1])
                    .empty());
    // A zero cap height leaves no way to normalise y, so the single-tie function returns nothing
    // instead of dividing by it.
    EXPECT_FALSE(tie(good, path.get(), Platform::Uuid::random(), false, advance, 0));
    const auto one = tie(good, path.get(), Platform::Uuid::random(), false, advance, capHeight);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->first, 1);
}

using AttachmentRecord = VexillaLib::PathTypes::ClipStrokeAttachment;

// Ties of layer 0 across the box, with keyframe progress 0, 0.5 and 1 and
// midpoints at x 20, 50 and 80 (normalised 0.2, 0.5, 0.8), all at y 0.5.
std::vector<KeyframeTieData> layerTies()
{
    std::vector<KeyframeTieData> ties;
    for (auto [x, progress] : {std::pair{0.2, 0.0f}, {0.5, 0.5f}, {0.8, 1.0f}}) {
        Keyframe k;
        k.progress = progress;
        // Only the progress is set on the keyframe, because an attachment finds its tie by
        // progress and its anchor by the tie's midpoint. The distances keep their defaults.
        ties.push_back({k, RailRoadTie({x, 0.4}, {x, 0.6})});
    }
    return ties;
}

// The arguments don't follow the order of the fields: the attaching subpath comes last, so that
// records which don't care about it can leave it at 0.
AttachmentRecord record(std::int64_t layer, std::int64_t metadata, std::vector<std::int64_t> subpaths,
                        std::int64_t attaching = 0)
{
    AttachmentRecord r;
    r.attachingLayerIndex = layer;
    r.attachingIndex = attaching;
    r.metadataIndex = metadata;
    r.subpathIndices = std::move(subpaths);
    return r;
}

TEST(DrawTemplateImport, AttachmentsRideOnTheTieOfTheirStartProgress)
{
    const auto path = outline();
    const std::map<std::int64_t, std::vector<KeyframeTieData>> imported{{0, layerTies()}};
    const auto ties = imported.at(0);
    // Start progress 0.5: the middle tie; the anchor (x 34, halfway up, in
    // glyph units) lies nearest the first tie's midpoint.
    const std::vector<VexillaLib::AttachmentMetadata> metadata{{1, 0.5f, VexillaLib::Anchor(34, capHeight / 2)},
                                                                {1, 0.25f, VexillaLib::Anchor(50, capHeight / 2)},
                                                                {1, 1.0f, VexillaLib::Anchor(35, capHeight / 2)}};
    const AttachmentContext context{metadata, imported, advance, capHeight, path.get(), path.get()};

    // The local indices are positions in the layer's own subpath list {1, 3, 5}: subpath 3 is at
    // position 1 and 5 at position 2. The attaching subpath 5 therefore has local index 2 as well.
    const auto own = attachment(record(0, 0, {3, 5}, 5), 0, {1, 3, 5}, context);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->attachingTieId, ties[1].tie.id);
    // The anchor at x 34 normalises to 0.34, which is 0.14 from the first midpoint and 0.16 from
    // the second. The anchor tie is chosen by distance alone and may differ from the tie picked by
    // start progress.
    EXPECT_EQ(own->anchorTieID, ties[0].tie.id);
    EXPECT_EQ(own->attachingLayerIndex, 0);
    EXPECT_EQ(own->attachingSubpathIndex, 5);
    EXPECT_EQ(own->subpathIndices, (std::vector<std::int64_t>{3, 5}));
    EXPECT_EQ(own->localSubpathIndices, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(own->localAttachingSubpathIndex, 2);

    // Halfway between two midpoints (x 35): the earlier tie.
    const auto even = attachment(record(0, 2, {3}), 0, {3}, context);
    ASSERT_TRUE(even);
    EXPECT_EQ(even->anchorTieID, ties[0].tie.id);
    EXPECT_EQ(even->attachingTieId, ties[2].tie.id);

    struct Case {
        const char *what;
        AttachmentRecord record;
    };
    // Each row spoils one input and must yield no attachment, not a partly filled one. The first
    // row has start progress 0.25 between ties at 0 and 0.5, which shows that progress has to
    // match a tie and isn't rounded to the nearest.
    for (const Case &c : {Case{"no tie at the start progress", record(0, 1, {3})},
                          Case{"a metadata index past the list", record(0, 3, {3})},
                          Case{"a negative metadata index", record(0, -1, {3})},
                          Case{"an attaching layer without ties", record(4, 0, {3})},
                          Case{"a shape subpath the layer lacks", record(0, 0, {9})},
                          Case{"an attaching subpath the layer lacks", record(0, 0, {3}, -2)}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(attachment(c.record, 0, {3}, context));
    }
    const std::map<std::int64_t, std::vector<KeyframeTieData>> nothing;
    EXPECT_FALSE(attachment(record(0, 0, {3}), 0, {3},
                            AttachmentContext{metadata, nothing, advance, capHeight, path.get(), path.get()}));
}

TEST(DrawTemplateImport, AttachmentsToAnotherLayerFindTheirSubpathsByOutline)
{
    const auto path = outline();
    const auto pieces = subpaths(path.get());
    const std::map<std::int64_t, std::vector<KeyframeTieData>> imported{{1, layerTies()}};
    const std::vector<VexillaLib::AttachmentMetadata> metadata{{1, 0.0f, VexillaLib::Anchor(80, capHeight / 2)}};
    // The importing layer is the square at subpath 2; it rides on layer 1.
    const AttachmentContext context{metadata, imported, advance, capHeight, path.get(), pieces[2].get()};
    // The record's subpath 0 counts within the layer's own outline, a single square. That square
    // equals subpath 2 of the master's outline, so the result holds 2 as the subpath index and 0
    // as the local one.
    const auto other = attachment(record(1, 0, {0}, 0), 0, {2}, context);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->attachingLayerIndex, 1);
    EXPECT_EQ(other->subpathIndices, std::vector<std::int64_t>{2});
    EXPECT_EQ(other->attachingSubpathIndex, 1);
    EXPECT_EQ(other->localSubpathIndices, std::vector<std::int64_t>{0});
    EXPECT_EQ(other->localAttachingSubpathIndex, 0);
    // Start progress 0 selects the first tie of layer 1, and the anchor at x 80, normalised to
    // 0.8, lies on the midpoint of the third.
    EXPECT_EQ(other->attachingTieId, imported.at(1)[0].tie.id);
    EXPECT_EQ(other->anchorTieID, imported.at(1)[2].tie.id);

    // A layer outline that is no subpath of the master's outline, or a shape
    // subpath past the layer's.
    const AttachmentContext unmatched{metadata, imported, advance, capHeight, path.get(), path.get()};
    EXPECT_FALSE(attachment(record(1, 0, {0}), 0, {0, 1, 2}, unmatched));
    EXPECT_FALSE(attachment(record(1, 0, {1}, 0), 0, {2}, context));
}

} // namespace
