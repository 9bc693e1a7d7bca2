/*
 * Glyph building, editing, coding and contour handling are checked, together with the path split
 * and lerp helpers. Most tests build a rectangle with chosen margins, apply one operation and
 * compare bounds, margins, advance and anchors. The relation behind most numbers is that the
 * advance equals left margin, outline width and right margin added up, a missing margin counting
 * as zero. Keyframes name their subpath by index, so tests that join, pick or drop contours also
 * check that those indices follow.
 */
#include "GlyphFixtures.h"

#include "VexillaLib/symbols/PathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VexillaLib;
using namespace GlyphFixtures;
using Json = Coding::Json;

namespace {

// One anchor of each kind is set, so a comparison after a move or a scaling covers all three.
CompositionAnchorStore someAnchors()
{
    CompositionAnchorStore s;
    s.baseAnchor = Anchor(0, 0);
    s.attachmentAnchor = NamedAnchor{"top", {1, 2}};
    s.overrideAnchors["right"] = Anchor(5, 5);
    return s;
}

// Three separate squares side by side at x 0-10, 20-30, 40-50, each with a keyframe set.
Path threeSquares()
{
    Path p;
    addRect(p, 0, 0, 10, 10);
    addRect(p, 20, 0, 30, 10);
    addRect(p, 40, 0, 50, 10);
    // Each square has one keyframe, so the list of subpath indices shows which contours kept
    // theirs and how they were renumbered.
    p.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.25f), keyframe(1, 0.5f), keyframe(2, 0.75f)}});
    return p;
}

// Reads the first distance of each keyframe, in stored order, and ignores the second.
std::vector<std::int64_t> keyframeSubpaths(const Path &p)
{
    std::vector<std::int64_t> subpaths;
    for (const auto &k : p.clipStrokeKeyframes().flattenedKeyframes())
        subpaths.push_back(k.distance0.subpathIndex());
    return subpaths;
}

} // namespace

TEST(Glyphs, BuildingPlacesTheLeftEdgeAtTheLeftMargin)
{
    // The left edge at 3 moves to the margin 10, a shift of 7 that the anchors share. The advance
    // is 10 + 50 + 20 = 80.
    const Path outline = rect(3, -5, 53, 70);
    auto g = Glyph::make(outline.path(), 10.0, 20.0, someAnchors(), 100);
    ASSERT_TRUE(g);
    expectBounds(*g, 10, -5, 60, 70);
    EXPECT_EQ(g->xAdvance(), 80);
    EXPECT_EQ(g->leftMargin(), 10.0);
    EXPECT_EQ(g->rightMargin(), 20.0);
    EXPECT_EQ(g->anchors(), someAnchors().applying(GkAffineTransformMakeTranslation(7, 0)));
    EXPECT_EQ(g->numContours(), 1);
    EXPECT_FALSE(g->rotateAnchor());
    EXPECT_TRUE(g->drawAttachmentData().empty());
    EXPECT_FALSE(g->slash());

    // Missing margins still place the left edge at 0 and give the advance 50, but they stay unset
    // and do not turn into zeros.
    auto bare = Glyph::make(outline.path(), std::nullopt, std::nullopt, CompositionAnchorStore::empty, 100);
    ASSERT_TRUE(bare);
    expectBounds(*bare, 0, -5, 50, 70);
    EXPECT_FALSE(bare->leftMargin());
    EXPECT_FALSE(bare->rightMargin());
    EXPECT_EQ(bare->xAdvance(), 50);

    // The list form keeps each path's keyframes on its own subpaths.
    Path a = rect(0, 0, 10, 10), b = rect(20, 0, 30, 10);
    b.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.5f)}});
    const std::vector<Path> parts{a, b};
    auto joined = Glyph::make(parts, 1.0, 1.0, CompositionAnchorStore::empty, 100);
    ASSERT_TRUE(joined);
    // The keyframe was on subpath 0 of b. Path a puts one subpath before it, so it ends up on
    // subpath 1.
    EXPECT_EQ(keyframeSubpaths(joined->path()), (std::vector<std::int64_t>{1}));
    expectBounds(*joined, 1, 0, 31, 10);
}

TEST(Glyphs, OutlinesAndMarginsThatCannotMakeAGlyph)
{
    const Path outline = rect(0, 0, 10, 10);
    // A value that is not finite is refused in either margin, when copying with new margins, and
    // as an advance.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        EXPECT_FALSE(Glyph::make(outline.path(), bad, 0.0, CompositionAnchorStore::empty, 100)) << bad;
        EXPECT_FALSE(Glyph::make(outline.path(), 0.0, bad, CompositionAnchorStore::empty, 100)) << bad;
        EXPECT_FALSE(glyphOf(outline, 1, 1).copyApplyingMargins(bad, std::nullopt)) << bad;
        EXPECT_FALSE(Glyph::make(outline.path(), bad, std::nullopt, 100)) << bad;
    }
    const Path empty;
    EXPECT_FALSE(Glyph::make(empty.path(), 0.0, 0.0, CompositionAnchorStore::empty, 100));
    EXPECT_FALSE(Glyph::make(std::span<const Path>{}, 0.0, 0.0, CompositionAnchorStore::empty, 100));
    // A lone close has an element but no point: no left edge, so no glyph either.
    Platform::GkMutablePathPtr closeOnly;
    closeOnly.close();
    EXPECT_FALSE(Glyph::make(closeOnly, 0.0, 0.0, CompositionAnchorStore::empty, 100));
    // The advance form checks too, rather than taking infinite margins from no bounds.
    EXPECT_FALSE(Glyph::make(empty.path(), 100.0, std::nullopt, 100));
}

TEST(Glyphs, BuildingWithAnAdvanceTakesTheMarginsWhereTheOutlineLies)
{
    const Path outline = rect(12, 0, 40, 30);
    // The advance form keeps the outline in place and reads the margins from it: 12 on the left
    // and 60 - 40 = 20 on the right. The point (1, 1) shows up neither as a rotate anchor nor in
    // the anchors.
    auto g = Glyph::make(outline.path(), 60.0, Gk::Point(1, 1), 50);
    ASSERT_TRUE(g);
    expectBounds(*g, 12, 0, 40, 30);
    EXPECT_EQ(g->leftMargin(), 12.0);
    EXPECT_EQ(g->rightMargin(), 20.0);
    EXPECT_EQ(g->xAdvance(), 60);
    EXPECT_FALSE(g->rotateAnchor());
    EXPECT_EQ(g->anchors(), CompositionAnchorStore::empty);
}

TEST(Glyphs, Metrics)
{
    const Glyph g = glyphOf(rect(0, 0, 10, 10), std::nullopt, std::nullopt, 100);
    // The metrics scale with the point size in units of 1/2048: the ascender is 1950 and the
    // descender 494 of them. The descender is a positive number.
    EXPECT_EQ(g.ascender(), 95.21484375);
    EXPECT_EQ(g.descender(), 24.12109375);
    EXPECT_EQ(g.capHeight(), 1443.0 / 2048.0 * 100);
    EXPECT_EQ(g.pointSize(), 100);
}

TEST(Glyphs, LeftMarginMovesTheOutlineRightMarginOnlyTheAdvance)
{
    Glyph g = glyphOf(rect(0, 0, 50, 40), 10, 20);
    // These are set after building, so they are not shifted by it and start with exactly these
    // coordinates.
    g.setAnchors(someAnchors());
    g.setSlash(SlashGuide{{0, 0}, {60, 40}});
    g.setRotateAnchor(Anchor(30, 20));
    g.setDrawAttachmentData({{0.5f, 0, Anchor(7, 7)}});

    // Going from 10 to 4 moves the outline, the anchors and the slash by -6 and takes the advance
    // from 80 to 74. The rotate anchor and the draw attachment data stay where they were.
    g.setLeftMargin(4.0);
    expectBounds(g, 4, 0, 54, 40);
    EXPECT_EQ(g.contours().front(), rect(4, 0, 54, 40));
    EXPECT_EQ(g.xAdvance(), 74);
    EXPECT_EQ(g.anchors(), someAnchors().applying(GkAffineTransformMakeTranslation(-6, 0)));
    EXPECT_EQ(g.slash(), (SlashGuide{{-6, 0}, {54, 40}}));
    EXPECT_EQ(g.rotateAnchor(), Anchor(30, 20));
    EXPECT_EQ(g.drawAttachmentData().front().anchor, Anchor(7, 7));

    const Glyph before = g;
    // Setting the same margin again changes nothing, and values that are not finite are ignored.
    g.setLeftMargin(4.0);
    g.setLeftMargin(INFINITY);
    g.setLeftMargin(NAN);
    EXPECT_EQ(g, before);

    // Removing the margin moves the left edge to 0, as a margin of 0 would, but leaves the margin
    // unset.
    g.setLeftMargin(std::nullopt);
    expectBounds(g, 0, 0, 50, 40);
    EXPECT_FALSE(g.leftMargin());

    g.setRightMargin(5.0);
    expectBounds(g, 0, 0, 50, 40);
    // 50 + 5: the outline stays in place and the advance alone follows the right margin.
    EXPECT_EQ(g.xAdvance(), 55);
    g.setRightMargin(NAN);
    EXPECT_EQ(g.rightMargin(), 5.0);
    g.setRightMargin(std::nullopt);
    EXPECT_EQ(g.xAdvance(), 50);
}

TEST(Glyphs, Scaling)
{
    Path outline = rect(0, 0, 10, 20);
    outline.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.5f)}});
    Glyph g = glyphOf(outline, 2, 3);
    g.setAnchors(someAnchors());
    g.setRotateAnchor(Anchor(1, 1));
    g.setSlash(SlashGuide{{1, 1}, {2, 2}});
    g.setDrawAttachmentData({{0.25f, 0.5f, Anchor(3, 4)}});

    EXPECT_EQ(g.scaled(1), g);
    // The outline spans x 2..12 before and 4..24 after. Margins, point size, anchors and
    // attachment anchors double, while the rotate anchor and the slash keep their values.
    const Glyph s = g.scaled(2);
    EXPECT_EQ(s.leftMargin(), 4.0);
    EXPECT_EQ(s.rightMargin(), 6.0);
    EXPECT_EQ(s.pointSize(), 200);
    EXPECT_EQ(s.ascender(), 2 * g.ascender());
    EXPECT_EQ(s.descender(), 2 * g.descender());
    expectBounds(s, 4, 0, 24, 40);
    EXPECT_EQ(s.anchors(), someAnchors().applying(GkAffineTransformMakeScale(2, 2)));
    EXPECT_EQ(s.drawAttachmentData().front(), (AttachmentMetadata{0.25f, 0.5f, Anchor(6, 8)}));
    EXPECT_EQ(s.rotateAnchor(), Anchor(1, 1));
    EXPECT_EQ(s.slash(), g.slash());
    // Without this check the next comparison would also pass if both stores were empty. Keyframes
    // hold fractions of a contour's length, so scaling leaves them alone.
    ASSERT_FALSE(g.path().clipStrokeKeyframes().isEmpty());
    EXPECT_EQ(s.path().clipStrokeKeyframes(), g.path().clipStrokeKeyframes());
}

TEST(Glyphs, Rounding)
{
    Path outline;
    outline.move({0.5, -0.5});
    outline.addLine({10.25, -0.5});
    outline.addLine({10.25, 9.5});
    outline.closeSubpath();
    Glyph g = glyphOf(outline, 2.5, -2.5);
    CompositionAnchorStore anchors;
    anchors.baseAnchor = Anchor(1.5, -1.5);
    // Set after building, so the shift by 2 that the margin causes does not reach the anchor: 1.5
    // rounds to 2 and -1.5 to -2.
    g.setAnchors(anchors);
    const Glyph r = g.rounded();
    EXPECT_EQ(r.leftMargin(), 3.0);
    EXPECT_EQ(r.rightMargin(), -3.0);
    EXPECT_EQ(r.anchors().baseAnchor, Anchor(2, -2));
    // The outline was moved to x 2.5 first; its points round half away from zero.
    const std::vector<Gk::Point> expected{{3, -1}, {12, -1}, {12, 10}};
    EXPECT_EQ(r.path().points(), expected);
}

TEST(Glyphs, RawFormRoundTrip)
{
    Glyph g = glyphOf(rect(0, 0, 50, 30), 10, 40);
    g.setRotateAnchor(Anchor(5, 6));
    g.setSlash(SlashGuide{{0, 0}, {10, 10}});
    g.setDrawAttachmentData({{0.5f, 0.25f, Anchor(1, 2)}});
    const RawGlyph raw = g.raw();
    EXPECT_EQ(raw.xAdvance, 100);
    // The anchors are present in the raw form although none were set on this glyph.
    ASSERT_TRUE(raw._anchors);
    auto back = Glyph::fromRaw(raw);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, g);
    // The margins are worked out again from the outline and the advance: the left edge is at 10,
    // and 100 - 60 leaves 40 on the right.
    EXPECT_EQ(back->leftMargin(), 10.0);
    EXPECT_EQ(back->rightMargin(), 40.0);

    // A glyph without margins comes back with both.
    const Glyph bare = glyphOf(rect(5, 0, 25, 10), std::nullopt, std::nullopt);
    auto bareBack = Glyph::fromRaw(bare.raw());
    ASSERT_TRUE(bareBack);
    EXPECT_EQ(bareBack->leftMargin(), 0.0);
    EXPECT_EQ(bareBack->rightMargin(), 0.0);
    EXPECT_EQ(bareBack->xAdvance(), bare.xAdvance());

    RawGlyph empty = raw;
    empty.path = RawPath();
    EXPECT_FALSE(Glyph::fromRaw(empty));
}

TEST(Glyphs, Coding)
{
    RawGlyph raw;
    raw.path = rect(0, 0, 10, 10).raw();
    raw.xAdvance = 12;
    raw.pointSize = 100;
    raw.ascender = 95.21484375;
    raw.descender = 24.12109375;
    // Collects the keys in stored order, so the expectations below fix the order of the fields as
    // well as their names.
    auto keys = [](const Json &j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it)
            k.push_back(it.key());
        return k;
    };
    const Json plain = raw.encode();
    // The attachment list is written even when empty, while the optional fields are left out
    // altogether.
    EXPECT_EQ(keys(plain), (std::vector<std::string>{"path", "drawAttachmentData", "xAdvance", "pointSize", "ascender",
                                                     "descender"}));
    EXPECT_EQ(RawGlyph::decode(plain), raw);

    // An empty anchor store differs from none: it is written as an empty object and must decode as
    // present.
    raw._anchors = CompositionAnchorStore::empty;
    raw.rotateAnchor = Anchor(1, 2);
    raw.slash = SlashGuide{{0, 0}, {1, 1}};
    raw.drawAttachmentData = {{0.5f, 0, Anchor(3, 4)}};
    const Json full = raw.encode();
    EXPECT_EQ(keys(full), (std::vector<std::string>{"path", "rotateAnchor", "drawAttachmentData", "_anchors", "slash",
                                                    "xAdvance", "pointSize", "ascender", "descender"}));
    EXPECT_EQ(full["_anchors"].dump(), "{}");
    EXPECT_EQ(RawGlyph::decode(full), raw);

    // Null optional fields read as absent; unknown keys are ignored.
    Json nulls = plain;
    nulls["rotateAnchor"] = nullptr;
    nulls["slash"] = nullptr;
    nulls["extra"] = 1;
    EXPECT_EQ(RawGlyph::decode(nulls), RawGlyph::decode(plain));

    const Glyph g = Glyph::decode(full);
    EXPECT_EQ(g.xAdvance(), 12);
    // Decoding and encoding again must add no field that the raw form lacks.
    EXPECT_EQ(g.encode(), g.raw().encode());
    EXPECT_EQ(Glyph::decode(g.encode()), g);
}

TEST(Glyphs, BadCodedGlyphsAreRefused)
{
    RawGlyph raw;
    raw.path = rect(0, 0, 10, 10).raw();
    const Json good = raw.encode();
    // Each required field is removed in turn. All must give the missing key error, and that
    // includes the path, which must not answer with its own kind of error.
    for (const char *key : {"path", "drawAttachmentData", "xAdvance", "pointSize", "ascender", "descender"}) {
        Json j = good;
        j.erase(key);
        try {
            RawGlyph::decode(j);
            ADD_FAILURE() << key << " missing but decoded";
        } catch (const SymbolDecodingError &e) {
            EXPECT_EQ(e.kind(), SymbolDecodingError::Kind::keyNotFound) << key;
        } catch (const PathCodingError &) {
            ADD_FAILURE() << key;
        }
    }
    Json wrongKind = good;
    // Text that looks like a number is refused and not converted.
    wrongKind["xAdvance"] = "12";
    EXPECT_THROW(RawGlyph::decode(wrongKind), SymbolDecodingError);

    // An empty outline decodes as a raw glyph but never as a glyph.
    Json emptyPath = good;
    emptyPath["path"] = Json::parse(R"({"points": [], "elements": []})");
    EXPECT_NO_THROW(RawGlyph::decode(emptyPath));
    EXPECT_THROW(Glyph::decode(emptyPath), SymbolDecodingError);

    // Elements needing more points than given: the path's own error.
    Json short_ = good;
    // The move and the line need a point each, but one point is given.
    short_["path"] = Json::parse(R"({"points": [[0, 0]], "elements": ["M", "L", "Z"]})");
    EXPECT_THROW(Glyph::decode(short_), PathCodingError);
}

TEST(Glyphs, CopyApplyingMarginsStartsAfresh)
{
    Path outline = rect(0, 0, 10, 10);
    outline.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.5f)}});
    Glyph g = glyphOf(outline, 1, 1, 50);
    g.setRotateAnchor(Anchor(1, 1));
    g.setDrawAttachmentData({{0.5f, 0, Anchor(1, 1)}});
    g.setSlash(SlashGuide{{0, 0}, {1, 1}});
    g.setAnchors(someAnchors());
    // The left edge goes from 1 to 5, so outline and anchors shift by 4. The rotate anchor,
    // attachment data and slash are dropped, and the keyframes are kept.
    auto c = g.copyApplyingMargins(5.0, std::nullopt);
    ASSERT_TRUE(c);
    expectBounds(*c, 5, 0, 15, 10);
    EXPECT_FALSE(c->rotateAnchor());
    EXPECT_TRUE(c->drawAttachmentData().empty());
    EXPECT_FALSE(c->slash());
    EXPECT_EQ(c->anchors(), someAnchors().applying(GkAffineTransformMakeTranslation(4, 0)));
    EXPECT_EQ(c->path().clipStrokeKeyframes(), outline.clipStrokeKeyframes());
    // The metrics follow the glyph's point size of 50.
    EXPECT_EQ(c->ascender(), 50 * 1950.0 / 2048);
    // The passed nullopt replaces the old right margin of 1; it does not mean "leave as it is".
    EXPECT_FALSE(c->rightMargin());
}

TEST(GlyphContours, PickingContours)
{
    const Glyph g = glyphOf(threeSquares(), std::nullopt, std::nullopt);
    ASSERT_EQ(g.numContours(), 3);
    // The order may repeat a contour: 2 is taken twice, and each copy gets its own keyframe under
    // its new index, giving 0, 1, 2.
    const std::vector<std::int64_t> order{2, 0, 2};
    const Path picked = g.contours(order);
    EXPECT_EQ(picked, Path::joining(std::vector<Path>{g.contours()[2], g.contours()[0], g.contours()[2]}));
    EXPECT_EQ(keyframeSubpaths(picked), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_TRUE(GkPathEqualToPath(g.contoursGkPath(order).get(), picked.path()));

    // Indices outside the glyph are skipped when picking several contours, while asking for one
    // such contour returns nothing.
    const std::vector<std::int64_t> outside{-1, 7};
    EXPECT_TRUE(GkPathIsEmpty(g.contoursGkPath(outside).get()));
    EXPECT_TRUE(g.contours(outside).isEmpty());
    EXPECT_FALSE(g.contour(3));
    EXPECT_FALSE(g.contour(-1));
    ASSERT_TRUE(g.contour(1));
    EXPECT_TRUE(GkPathEqualToPath(g.contour(1)->get(), g.contours()[1].path()));
}

TEST(GlyphContours, KeepingContoursKeepsTheAdvance)
{
    Glyph g = glyphOf(threeSquares(), 5, 5);
    ASSERT_EQ(g.xAdvance(), 60);
    // The returned map leads from old to new indices, for callers that hold contour numbers.
    // Contour 1 is dropped along with its keyframe, and 2 becomes 1.
    const auto mapping = g.keepContours({0, 2});
    EXPECT_EQ(mapping, (std::map<std::int64_t, std::int64_t>{{0, 0}, {2, 1}}));
    EXPECT_EQ(g.numContours(), 2);
    EXPECT_EQ(g.xAdvance(), 60);
    EXPECT_EQ(keyframeSubpaths(g.path()), (std::vector<std::int64_t>{0, 1}));

    // Index 1 now means the right square, because the call before renumbered the contours. It
    // spans x 45..55, so the right margin is 60 - 55 = 5.
    g.keepContours({1});
    EXPECT_EQ(g.leftMargin(), 45.0); // the right square's left edge
    EXPECT_EQ(g.rightMargin(), 5.0);
    EXPECT_EQ(g.xAdvance(), 60);

    // Dropping everything leaves finite margins and the advance.
    g.keepContours({});
    EXPECT_EQ(g.numContours(), 0);
    EXPECT_EQ(g.xAdvance(), 60);
    EXPECT_TRUE(std::isfinite(*g.leftMargin()) && std::isfinite(*g.rightMargin()));

    // Without a left margin the rest moves back to x = 0.
    Glyph bare = glyphOf(threeSquares(), std::nullopt, 10);
    bare.keepContours({2});
    expectBounds(bare, 0, 0, 10, 10);
    EXPECT_EQ(bare.rightMargin(), 10.0);
}

TEST(GlyphContours, AppendingAndTranslating)
{
    Glyph g = glyphOf(rect(0, 0, 40, 40), 10, 10);
    const Glyph half = glyphOf(rect(0, 0, 10, 10), std::nullopt, std::nullopt, 50);
    // The factor is 100 / 50 = 2, applied before the transform. The other order would double the
    // shift as well and put the square at x 40.
    g.append(half, GkAffineTransformMakeTranslation(20, 0));
    EXPECT_EQ(g.numContours(), 2);
    EXPECT_EQ(g.xAdvance(), 60);
    // Scaled to point size 100 first (0-20), then moved by 20.
    EXPECT_EQ(g.contours()[1], rect(20, 0, 40, 20));

    Path withKeyframe = rect(0, 0, 5, 5);
    withKeyframe.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.5f)}});
    // Two contours are already there, so the path's subpath 0 becomes 2 and its keyframe follows.
    g.append(withKeyframe);
    EXPECT_EQ(keyframeSubpaths(g.path()), (std::vector<std::int64_t>{2}));

    // Moving right by 5 adds to the left margin and takes from the right one: 10 and 20 become 15
    // and 15, and the advance stays 70.
    const Glyph t = glyphOf(rect(0, 0, 40, 40), 10, 20).translated(5, 3);
    EXPECT_EQ(t.leftMargin(), 15.0);
    EXPECT_EQ(t.rightMargin(), 15.0);
    EXPECT_EQ(t.xAdvance(), 70);
    expectBounds(t, 15, 3, 55, 43);
}

TEST(GlyphContours, UnitPointsAndFractionalAnchors)
{
    Glyph g = glyphOf(rect(0, -10, 80, 70), 10, 10);
    ASSERT_EQ(g.xAdvance(), 100);
    // x is a fraction of the advance, while y runs from the outline's bottom edge to its top. Here
    // 0.5 of 100 is 50, and 0 is the bottom at -10. resolveUnitPoint is the inverse.
    const Gk::Point bottomMiddle = g.unitPoint(0.5, 0);
    EXPECT_EQ(bottomMiddle, Gk::Point(50, -10));
    EXPECT_EQ(g.resolveUnitPoint(bottomMiddle), (std::pair<double, double>{0.5, 0}));
    EXPECT_EQ(g.unitPoint(1, 1), Gk::Point(100, 70));

    // Fractional anchors measure y downwards from the cap height, not upwards like unitPoint: 1
    // lands on the baseline and 0 at the cap height. x is a fraction of the advance, so 0.5 gives
    // 50.
    g.applyFractionalRotateAnchor(Anchor(0.5, 1));
    EXPECT_EQ(g.rotateAnchor(), Anchor(50, 0));
    g.applyFractionalRotateAnchor(Anchor(0, 0));
    EXPECT_EQ(g.rotateAnchor(), Anchor(0, g.capHeight()));

    // The anchors are turned into glyph coordinates by the same rule, and the two numbers in front
    // of each are kept as they are.
    g.applyFractionalDrawAttachmentData({{0.5f, 0.25f, Anchor(1, 0.5)}, {1.0f, 0, Anchor(0, 0)}});
    ASSERT_EQ(g.drawAttachmentData().size(), 2u);
    EXPECT_EQ(g.drawAttachmentData()[0], (AttachmentMetadata{0.5f, 0.25f, Anchor(100, g.capHeight() / 2)}));
    EXPECT_EQ(g.drawAttachmentData()[1].anchor, Anchor(0, g.capHeight()));
}

TEST(GlyphContours, AttachingCentresTheOtherGlyph)
{
    Path base = rect(0, 0, 80, 40);
    base.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.5f)}});
    Glyph g = glyphOf(base, 10, 10);
    Path dotOutline = rect(0, 0, 10, 10);
    dotOutline.setClipStrokeKeyframes(Path::ClipStrokeKeyframeStore{{keyframe(0, 0.25f)}});
    const Glyph dot = glyphOf(dotOutline, std::nullopt, std::nullopt);
    g.attach(dot, 1, 0.5);
    ASSERT_EQ(g.numContours(), 2);
    // The dot's centre (5, 5) lands on (100, 20): the right edge of the advance box, half height.
    EXPECT_EQ(g.contours()[1], rect(95, 15, 105, 25));
    // The advance is held at 100 although the dot reaches x 105, so the right margin becomes 100 -
    // 105 = -5.
    EXPECT_EQ(g.xAdvance(), 100);
    EXPECT_EQ(g.leftMargin(), 10.0);
    EXPECT_EQ(g.rightMargin(), -5.0);
    // Only the attached glyph's keyframes come along.
    EXPECT_EQ(keyframeSubpaths(g.path()), (std::vector<std::int64_t>{1}));
}

TEST(PathUtilities, SplitAndLerp)
{
    const std::vector<Gk::Point> cubic{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // Both halves are full cubics that share the split point and keep the outer ends of the
    // original.
    const auto [first, second] = split(cubic, 0.5);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(first.back(), Gk::Point(5, 7.5)); // (p0 + 3·p1 + 3·p2 + p3) / 8
    EXPECT_EQ(first.back(), second.front());
    EXPECT_EQ(first.front(), cubic.front());
    EXPECT_EQ(second.back(), cubic.back());

    const std::vector<Gk::Point> quad{{0, 0}, {2, 4}, {4, 0}};
    // Halving the two legs gives (1, 2) and (3, 2), and halving between those gives the split
    // point (2, 2).
    EXPECT_EQ(split(quad, 0.5).first, (std::vector<Gk::Point>{{0, 0}, {1, 2}, {2, 2}}));
    const std::vector<Gk::Point> line{{0, 0}, {4, 8}};
    // A quarter of the way along the line is (1, 2), where the second part starts.
    EXPECT_EQ(split(line, 0.25).second, (std::vector<Gk::Point>{{1, 2}, {4, 8}}));

    EXPECT_EQ(lerp(2.0, 6.0, 0.0), 2.0);
    EXPECT_EQ(lerp(2.0, 6.0, 1.0), 2.0 + (6.0 - 2.0));
    EXPECT_EQ(lerp(1.0f, 3.0f, 0.5f), 2.0f);
    EXPECT_EQ(lerp(Gk::Point(0, 0), Gk::Point(2, 4), 0.5), Gk::Point(1, 2));
}

TEST(PathUtilitiesDeathTest, SplitNeedsTwoToFourPoints)
{
    // This style runs the test program again for the dying child instead of only forking, which
    // avoids trouble when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Five points are one more than a cubic has.
    const std::vector<Gk::Point> five(5);
    EXPECT_DEATH(split(five, 0.5), "Fatal error");
}
