/*
 * Checks how a path is cut into subpaths of PathElement values, how an element's points divide
 * into on-curve and control points, and how SendablePath stores a path as a value and replays it.
 * Structure is compared through kinds(), which reduces a subpath to a string of letters.
 */
#include "TessaryShared/geometry/PathElement.h"
#include "TessaryShared/geometry/SendablePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TessaryShared;
using Type = PathElement::ElementType;

namespace {

// The kinds of a subpath's elements as letters: M, L, C, Q, Z.
std::string kinds(const std::vector<PathElement> &subpath)
{
    // The letter is picked by the enum's numeric value, so the string has to stay in the order
    // moveTo, lineTo, curveTo, quadCurveTo, close.
    std::string text;
    for (const auto &element : subpath)
        text += "MLCQZ"[static_cast<int>(element.type)];
    return text;
}

std::vector<std::string> kinds(const std::vector<std::vector<PathElement>> &subpaths)
{
    std::vector<std::string> result;
    for (const auto &subpath : subpaths)
        result.push_back(kinds(subpath));
    return result;
}

TEST(PathElementTest, SubpathsSplitAtMovesAndAfterCloses)
{
    Platform::GkMutablePathPtr path;
    // A closed triangle with a quadratic side.
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.quadTo(12, 5, 10, 10);
    path.close();
    // Drawing on after the close, without a move.
    path.cubicTo(1, 1, 2, 2, 3, 3);
    // Two moves in a row, then an unfinished line.
    path.moveTo(20, 20);
    path.moveTo(30, 30);
    path.lineTo(40, 30);

    const auto subpaths = PathExtractor::extractSubpaths(path);
    // A close ends its subpath, so the curve after it forms one with no move of its own. Each move
    // starts a new one, which leaves the first of two moves in a row alone as "M".
    EXPECT_EQ(kinds(subpaths), (std::vector<std::string>{"MLQZ", "C", "M", "ML"}));
    const PathElement &quad = subpaths[0][2];
    // A quadratic holds its control point first and its end point second: (12, 5), then (10, 10).
    ASSERT_EQ(quad.points.size(), 2u);
    EXPECT_EQ(quad.points[1].y, 10);
    EXPECT_TRUE(PathExtractor::extractSubpaths(Platform::GkMutablePathPtr()).empty());

    Platform::GkMutablePathPtr twoRectangles;
    for (double x : {0.0, 20.0}) {
        twoRectangles.moveTo(x, 0);
        twoRectangles.lineTo(x + 10, 0);
        twoRectangles.lineTo(x + 10, 10);
        twoRectangles.lineTo(x, 10);
        twoRectangles.close();
    }
    EXPECT_EQ(kinds(PathExtractor::extractSubpaths(twoRectangles)), (std::vector<std::string>{"MLLLZ", "MLLLZ"}));
}

TEST(PathElementTest, OnCurveAndControlPointsByKind)
{
    struct Case {
        PathElement element;
        std::optional<GkPoint> onCurve;
        std::size_t controls;
    };
    // The last point is the on-curve one and those before it are controls, so a curve with the
    // single point (9, 9) has no controls.
    const Case cases[] = {
        {{Type::moveTo, {{1, 2}}}, GkPoint{1, 2}, 0},
        {{Type::lineTo, {{3, 4}}}, GkPoint{3, 4}, 0},
        {{Type::curveTo, {{0, 1}, {1, 1}, {5, 6}}}, GkPoint{5, 6}, 2},
        {{Type::quadCurveTo, {{0, 1}, {7, 8}}}, GkPoint{7, 8}, 1},
        {{Type::close, {}}, std::nullopt, 0},
        {{Type::lineTo, {}}, std::nullopt, 0},
        {{Type::curveTo, {{9, 9}}}, GkPoint{9, 9}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.element.type));
        const auto onCurve = c.element.onCurvePoint();
        ASSERT_EQ(onCurve.has_value(), c.onCurve.has_value());
        if (onCurve) {
            EXPECT_EQ(onCurve->x, c.onCurve->x);
            EXPECT_EQ(onCurve->y, c.onCurve->y);
        }
        EXPECT_EQ(c.element.controlPoints().size(), c.controls);
        // This goes by the element type alone: a line without points still counts as on-curve
        // although onCurvePoint() is empty.
        EXPECT_EQ(c.element.isOnCurvePoint(), c.element.type != Type::close);
    }

    const std::vector<PathElement> subpath{{Type::moveTo, {{0, 0}}},
                                           {Type::curveTo, {{1, 0}, {2, 1}, {2, 2}}},
                                           {Type::quadCurveTo, {{2, 3}, {1, 3}}},
                                           {Type::close, {}}};
    // The curve adds two control points and the quadratic one; the close adds nothing to either
    // count.
    EXPECT_EQ(GeometryHelpers::countOffCurvePoints(subpath), 3u);
    EXPECT_EQ(GeometryHelpers::countOnCurvePoints(subpath), 3u);
    const auto points = GeometryHelpers::extractOnCurvePoints(subpath);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, 2);
    EXPECT_EQ(points[2].y, 3);
}

TEST(PathElementTest, ValuePathsRoundTripQuadraticsAndUnfinishedSubpaths)
{
    Platform::GkMutablePathPtr path;
    path.moveTo(0, 0);
    path.quadTo(5, -5, 10, 0);
    path.close();
    path.lineTo(3, 3);
    path.moveTo(7, 7);
    path.cubicTo(8, 8, 9, 7, 10, 7);

    const SendablePath value(path);
    const Platform::GkPathPtr replayed = value.gkPath();
    EXPECT_TRUE(GkPathEqualToPath(replayed.get(), path));
    EXPECT_EQ(SendablePath(replayed.get()), value);
    // The line after the close has to come back as a bare "L": replaying must not insert a move
    // before it.
    EXPECT_EQ(kinds(PathExtractor::extractSubpaths(replayed.get())), (std::vector<std::string>{"MQZ", "L", "MC"}));
    EXPECT_TRUE(SendablePath(Platform::GkMutablePathPtr()).segments.empty());
}

} // namespace
