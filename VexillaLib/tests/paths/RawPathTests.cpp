/*
 * Checks the raw form of a path, a flat list of points beside a list of element types, and the SVG
 * text built from a path. Paths are taken to raw form and back, directly and through JSON, and
 * malformed input must fail with PathCodingError. Raw points are then shifted by deltas or a
 * matrix, without any elements being needed. The SVG tests compare whole strings, with y negated
 * throughout, so the choice and grouping of commands matter as much as the shape.
 */
#include "VexillaLib/paths/Path.h"
#include "VexillaLib/paths/PathCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace VexillaLib;
using Flags = Path::RawClipStrokeKeyframeFlags;
using Distance = Path::KeyframeDistance;
using Keyframe = Path::RawClipStrokeKeyframe;
using Store = Path::ClipStrokeKeyframeStore;
using Gk::Point;
using json = nlohmann::ordered_json;

namespace {

Keyframe kf(double d0, double d1) { return {Flags::make(2), 0.5f, Distance(d0), Distance(d1)}; }

std::string minified(const Path &p)
{
    auto data = p.svgPath(true);
    return data ? data->string() : "<none>";
}

} // namespace

TEST(RawPath, FromPathAndBack)
{
    Path p = buildPath({Move(0, 0), Line(4, 0), Quad(5, 2, 4, 4), Cubic(3, 5, 1, 5, 0, 4), Close()});
    p.setClipStrokeKeyframes(Store{{kf(0.25, 0.75)}});
    RawPath raw = p.raw();
    // Points are stored flat in element order: 1 for the move, 1 for the line, 2 for the quad, 3
    // for the cubic and 0 for the close, 7 in all.
    EXPECT_EQ(raw.points, (std::vector<Point>{{0, 0}, {4, 0}, {5, 2}, {4, 4}, {3, 5}, {1, 5}, {0, 4}}));
    EXPECT_EQ(raw.elements, (std::vector<GkPathElementType>{0, 1, 2, 3, 4}));
    EXPECT_EQ(raw.clipStrokeKeyframes, p.clipStrokeKeyframes());
    Path back = Path::fromRaw(raw);
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.signedArea(), p.signedArea());
    EXPECT_EQ(back.clipStrokeKeyframes(), p.clipStrokeKeyframes());
}

TEST(RawPath, JsonRoundTripAndKeys)
{
    Path p = buildPath({Move(0.5, -1), Line(4, 0), Quad(5, 2, 4, 4), Close()});
    json plain = p.raw();
    // Comparing the text also fixes the key order, since ordered_json keeps keys as inserted. With
    // no keyframes set, their key is left out.
    EXPECT_EQ(plain.dump(), R"({"points":[[0.5,-1.0],[4.0,0.0],[5.0,2.0],[4.0,4.0]],"elements":["M","L","Q","Z"]})");
    EXPECT_EQ(plain.get<RawPath>(), p.raw());

    // A store of empty sets is left out too; a non-empty one is written last.
    RawPath emptySets = p.raw();
    emptySets.clipStrokeKeyframes = Store{{}, {}};
    EXPECT_EQ(json(emptySets).size(), 2u);
    RawPath keyed = p.raw();
    keyed.clipStrokeKeyframes = Store{{kf(0.25, 0.75)}};
    json withKeyframes = keyed;
    ASSERT_EQ(withKeyframes.size(), 3u);
    EXPECT_EQ(std::prev(withKeyframes.end()).key(), "clipStrokeKeyframes");
    EXPECT_EQ(withKeyframes.get<RawPath>(), keyed);
    // Plain nlohmann::json sorts its keys, putting clipStrokeKeyframes first, so decoding must
    // look keys up by name and not by position.
    nlohmann::json unordered = keyed;
    EXPECT_EQ(unordered.get<RawPath>(), keyed);
}

TEST(RawPath, JsonErrors)
{
    // Only PathCodingError is caught; another exception type escapes and fails the test.
    auto decodeError = [](const char *text) -> std::string {
        try {
            json::parse(text).get<RawPath>();
        } catch (const PathCodingError &e) {
            return e.what();
        }
        return "<decoded>";
    };
    // The letter must match exactly, in upper case and one character long. These texts also lack
    // the point that M needs, yet the error reported is the letter.
    EXPECT_EQ(decodeError(R"({"points":[],"elements":["M","x"]})"), "Invalid path command type 'x'");
    EXPECT_EQ(decodeError(R"({"points":[],"elements":["m"]})"), "Invalid path command type 'm'");
    EXPECT_EQ(decodeError(R"({"points":[],"elements":["MZ"]})"), "Invalid path command type 'MZ'");
    // These cover missing keys, wrong JSON types, a point with one coordinate, a negative distance
    // and a root that is not an object. Each must surface as PathCodingError, not as the JSON
    // library's own exception.
    const char *bad[] = {
        R"({"elements":[]})",
        R"({"points":[]})",
        R"({"points":[[1]],"elements":[]})",
        R"({"points":[[1,"2"]],"elements":[]})",
        R"({"points":{},"elements":[]})",
        R"({"points":[],"elements":[1]})",
        R"({"points":[],"elements":[],"clipStrokeKeyframes":[[[{"flags":0,"progress":0.5,"distance0":{"rawValue":-1},"distance1":{"rawValue":1}}]]]})",
        R"([])",
    };
    for (const char *text : bad)
        EXPECT_THROW(json::parse(text).get<RawPath>(), PathCodingError) << text;

    // Decoded as stored; building a path from too few points is refused.
    RawPath short_ = json::parse(R"({"points":[[0,0]],"elements":["M","L","Z"]})").get<RawPath>();
    // M and L take one point each and Z none, so two are needed and one is stored.
    EXPECT_FALSE(short_.hasPointsForElements());
    EXPECT_THROW(Path::fromRaw(short_), PathCodingError);
    EXPECT_TRUE(json::parse(R"({"points":[],"elements":[]})").get<RawPath>().clipStrokeKeyframes.isEmpty());
}

TEST(RawPath, ElementLetters)
{
    EXPECT_EQ(elementLetter(kGkPathElementCloseSubpath), "Z");
    // Types run from 0 to 4; an unknown one gives a placeholder letter, not an error.
    EXPECT_EQ(elementLetter(7), "?");
    EXPECT_EQ(elementType("Q"), kGkPathElementAddQuadCurveToPoint);
    EXPECT_FALSE(elementType("q"));
}

TEST(RawPath, DeltasAndTransforms)
{
    RawPath a({{0, 0}, {1, 1}, {2, 2}}, {}, {});
    RawPath b({{1, 0}, {1, 3}, {2, 2}, {9, 9}, {9, 9}}, {}, {});
    std::vector<Gk::Vector> d = a.deltas(b);
    // Each delta is target minus source, as in (1, 3) - (1, 1) = (0, 2). The shorter list sets the
    // count, so the last two points of b give none.
    EXPECT_EQ(d, (std::vector<Gk::Vector>{{1, 0}, {0, 2}, {0, 0}}));

    RawPath five = b;
    five.apply(d, 0);
    EXPECT_EQ(five.points, b.points);
    five.apply({{1, 1}, {2, 2}}, 0.5);
    // Half of each delta is added: (1, 0) + 0.5 × (1, 1) = (1.5, 0.5). Points without a delta stay
    // put.
    EXPECT_EQ(five.points, (std::vector<Point>{{1.5, 0.5}, {2, 4}, {2, 2}, {9, 9}, {9, 9}}));
    // More deltas than points: the extra ones are ignored.
    RawPath one({{0, 0}}, {}, {});
    one.apply({{1, 1}, {5, 5}}, 1);
    EXPECT_EQ(one.points, (std::vector<Point>{{1, 1}}));

    // The multiply-add is rounded once.
    RawPath fused({{1, 0}}, {}, {});
    fused.apply({{0.1, 0}}, 3);
    EXPECT_EQ(fused.points[0].x, std::fma(0.1, 3.0, 1.0));

    RawPath t({{1, 2}}, {}, {});
    t.apply(GkAffineTransformMake(2, 0, 1, 3, 10, 20)); // x' = 2x + y + 10, y' = 3y + 20
    // x = 2 × 1 + 2 + 10 = 14 and y = 3 × 2 + 20 = 26.
    EXPECT_EQ(t.points[0], Point(14, 26));
}

TEST(SVGPathData, MinifiedSquare)
{
    Path sq = buildPath({Move(0, 0), Line(10, 0), Line(10, 10), Line(0, 10), Close()});
    auto data = sq.svgPath(true);
    ASSERT_TRUE(data);
    using C = SVGPathData::Command;
    // Numbers are steps from the previous point, so the edge rising from y = 0 to 10 is v -10. h
    // and v carry a single number, and the last edge is left to Z.
    EXPECT_EQ(data->commands(), (std::vector<C>{{'m', {0, 0}}, {'h', {10}}, {'v', {-10}}, {'h', {-10}}, {'Z', {}}}));
    EXPECT_EQ(data->string(), "m0 0h10v-10h-10Z");
}

TEST(SVGPathData, MinifiedCommandChoice)
{
    struct Case { const char *name; std::vector<PathCommand> commands; const char *expected; };
    // t and s are chosen when the first control mirrors the previous curve's last one about the
    // current point. In the quadratic case, (1, 1) about (2, 0) gives (3, -1), not (3, 2), so q
    // goes on; (3, 2) about (4, 0) gives (5, -2), so t fits. A close must drop the remembered
    // control: (1, 1) about the start (0, 0) is (-1, -1), which would wrongly match in the last
    // case.
    const Case cases[] = {
        {"lines after a move continue m",
         {Move(1, 1), Line(2, 3), Line(4, 4)}, "m1 -1 1 -2 2 -1"},
        {"lines share l",
         {Move(1, 1), Line(3, 1), Line(4, 4), Line(5, 6)}, "m1 -1h2l1 -3 1 -2"},
        {"zero-length lines",
         {Move(0, 0), Line(0, 0), Line(3, 0), Line(3, 0)}, "m0 0l0 0h3 0"},
        {"quadratics share q; a reflected control becomes t",
         {Move(0, 0), Quad(1, 1, 2, 0), Quad(3, 2, 4, 0), Quad(5, -2, 6, 0)}, "m0 0q1 -1 2 0 1 -2 2 0t2 0"},
        {"a reflected cubic becomes s; after a line it is c again",
         {Move(0, 0), Cubic(0, 1, 1, 1, 1, 0), Cubic(1, -1, 2, -1, 2, 0), Line(3, 1), Cubic(3, 1, 4, 1, 4, 0)},
         "m0 0c0 -1 1 -1 1 0s1 1 1 0l1 -1c0 0 1 0 1 1"},
        {"a curve after a close starts a command of its own",
         {Move(0, 0), Quad(1, 1, 2, 0), Close(), Quad(-1, -1, 0, 0)}, "m0 0q1 -1 2 0Zq-1 1 0 0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(minified(buildPath(c.commands)), c.expected) << c.name;
}

TEST(SVGPathData, AbsoluteAndRefused)
{
    Path p = buildPath({Move(0, 0), Line(10, 0), Quad(12, 2, 10, 5), Cubic(8, 6, 2, 6, 0, 5), Close()});
    auto data = p.svgPath(false);
    ASSERT_TRUE(data);
    // Absolute output keeps L even for a horizontal line, and a negated zero must still print as
    // 0, not -0.
    EXPECT_EQ(data->string(), "M0 0L10 0Q12 -2 10 -5C8 -6 2 -6 0 -5Z");
    // An empty path is valid and yields empty text, unlike the refused path below, which yields no
    // data.
    EXPECT_EQ(Path().svgPath(true)->string(), "");

    Path bad = buildPath({Move(0, 0), Line(std::numeric_limits<double>::infinity(), 1), Close()});
    EXPECT_FALSE(bad.svgPath(true));
    EXPECT_FALSE(bad.svgPath(false));
}
