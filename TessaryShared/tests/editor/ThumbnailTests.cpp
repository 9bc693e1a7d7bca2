// Thumbnails probed pixel by pixel on the ring-and-dot symbol, and the fit on
// degenerate bounds.
#include "TessaryShared/editor/SymbolThumbnail.h"

#include "TessaryShared/tests/editor/EditorFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include "platform/geometry/GkPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TessaryShared {
namespace {

// Draws symbols into images, compares single pixels or whole images, and checks the transform that
// fits a symbol's bounds into a rectangle. Each drawing test wraps a path in a SymbolPath and
// passes it on with a size in points and a pixel ratio. The shared colours are pure red and pure
// blue, so a pixel's channels tell which of them drew it. The constant on this line is not read:
// its initialiser installs the widget application before the tests run.
[[maybe_unused]] const bool widgets = WidgetTesting::installWidgetApplication();

using namespace EditorFixtures;
using Action = ShapeConstructorAction;

const QColor highlight(255, 0, 0);
const QColor outline(0, 0, 255);

// At 88 × 88 points the fit scales by 1: a point (x, y) of the symbol lands at
// (x - 6, y + 94). The ring covers 4...84 without its hole 24...64; the dot
// covers 39...49.
enum class Probe { ring, hole, dot };
// Each probe keeps clear of the edges, where strokes and blending would blur the answer: 14 lies
// between 4 and 24, 30 lies in the hole but short of the dot's 39, and 44 is the middle of
// 39...49.
const std::map<Probe, QPoint> probes{{Probe::ring, {14, 14}}, {Probe::hole, {30, 30}}, {Probe::dot, {44, 44}}};

ConstructedShape shapeOf(std::initializer_list<std::pair<SubpathIndexSet, Action>> steps)
{
    ConstructedShape::Composite composite;
    for (const auto &[indices, action] : steps)
        composite.emplace_back(ConstructedShape::subpathIndices(indices), action);
    return ConstructedShape::composite(std::move(composite));
}

TEST(Thumbnail, FillsTheHighlightedShapeAndCutsOutErasers)
{
    struct Case {
        const char *name;
        ThumbnailHighlight highlight;
        std::set<Probe> filled;
    };
    // In the case with the eraser over the dot, the disc 4...84 and the dot 39...49 are added
    // first, then 24...64 is cut out. The dot lies wholly within the cut, so only the ring's probe
    // stays filled.
    const std::vector<Case> cases{
        {"a plain layer: the dot", ConstructedShape::subpathIndices({2}), {Probe::dot}},
        {"a layer of the ring's two subpaths", ConstructedShape::subpathIndices({0, 1}), {Probe::ring}},
        {"a shape group: disc and dot", shapeOf({{{0}, Action::add}, {{2}, Action::add}}),
         {Probe::ring, Probe::hole, Probe::dot}},
        {"a shape group with an eraser", shapeOf({{{0}, Action::add}, {{1}, Action::subtract}}), {Probe::ring}},
        {"an eraser over the dot too",
         shapeOf({{{0}, Action::add}, {{2}, Action::add}, {{1}, Action::subtract}}), {Probe::ring}},
        {"a subpath is only outlined", SubpathIndex(2), {}},
        {"an empty shape", ConstructedShape::subpathIndices({}), {}},
    };
    const SymbolPath path(SymbolRenderingMetrics{}, ringAndDot().get(), 100, 100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawThumbnail(path, c.highlight, {88, 88}, 1, highlight, outline);
        ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        for (const auto &[probe, point] : probes) {
            const QColor pixel = image.pixelColor(point);
            if (c.filled.contains(probe)) {
                EXPECT_EQ(pixel, highlight) << "probe " << int(probe);
            } else {
                EXPECT_EQ(pixel.alpha(), 0) << "probe " << int(probe);
            }
        }
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the inset stays clear";
    }
}

TEST(Thumbnail, OutlinesSubpathsInTheirColours)
{
    const SymbolPath path(SymbolRenderingMetrics{}, ringAndDot().get(), 100, 100);
    // Only the dot is highlighted, so the outer square must keep the outline colour. The limits
    // below are loose to allow for a stroke that covers a pixel only in part.
    const QImage stressed = drawThumbnail(path, SubpathIndex(2), {88, 88}, 1, highlight, outline);
    // The dot's left edge x = 39 and the outer square's left edge x = 4, at the height of the dot.
    EXPECT_GT(stressed.pixelColor(39, 44).red(), 100);
    EXPECT_GT(stressed.pixelColor(4, 44).blue(), 100);
    EXPECT_LT(stressed.pixelColor(4, 44).red(), 50);
}

// Squares of one point in a grid (those left out skipped, their indices
// kept), whose outer ones fix the fit: at a thumbnail's scale neighbouring
// strokes overlap.
Platform::GkPathPtr squares(int columns, int rows, double pitch, const SubpathIndexSet &left = {})
{
    Platform::GkMutablePathPtr path;
    std::int64_t index = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column, ++index) {
            // Skipping still runs the loop's ++index, so the squares after a gap keep the index of
            // their place in the grid.
            if (left.contains(SubpathIndex(index)))
                continue;
            // With a pitch of 1.6, neighbours are 0.6 apart, and index 95 (row 3, column 5 of 30)
            // starts at (10, -75.2).
            const double x = 2 + column * pitch, y = -80 + row * pitch;
            path.moveTo(x, y);
            path.lineTo(x + 1, y);
            path.lineTo(x + 1, y + 1);
            path.lineTo(x, y + 1);
            path.close();
        }
    return path.snapshot();
}

// The faint outlines of every subpath but some are, pixel for pixel, those of
// the symbol without them: whichever subpaths are left out, wherever they lie,
// at any pixel ratio, and again when asked a second time.
TEST(Thumbnail, OutlinesOfTheOthersAreThoseOfTheSymbolWithoutTheLeftOut)
{
    constexpr int columns = 30, rows = 20;
    constexpr double pitch = 1.6;
    auto range = [](std::int64_t from, std::int64_t to) {
        SubpathIndexSet set;
        for (std::int64_t i = from; i < to; ++i)
            set.insert(SubpathIndex(i));
        return set;
    };
    // Runs from 31 (row 1, column 1) to 568 (row 18, column 28). As 30 divides by 3, the step hits
    // columns 1, 4 ... 28 of each row and never the first or last.
    SubpathIndexSet everyThird;
    for (std::int64_t i = 31; i < 569; i += 3)
        everyThird.insert(SubpathIndex(i));
    struct Case {
        const char *name;
        SubpathIndexSet left;
    };
    // Each set must leave the bounds as they are, or the symbol without it would be fitted at
    // another scale and the images could not match. The range 540...598 takes the last two rows
    // but keeps 599, which alone holds the bottom edge in place.
    const std::vector<Case> cases{
        {"one subpath inside", {SubpathIndex(95)}},
        {"a band of rows", range(301, 359)},
        {"the last rows but their corner", range(540, 599)},
        {"every third inside", everyThird},
        {"neighbours of the corner", {SubpathIndex(1), SubpathIndex(30), SubpathIndex(31)}},
        {"nothing", {}},
    };
    const SymbolPath whole(SymbolRenderingMetrics{}, squares(columns, rows, pitch).get(), 100, 100);
    for (const Case &k : cases)
        for (const auto &[size, ratio] : std::vector<std::pair<QSizeF, qreal>>{{{60, 40}, 1}, {{60, 40}, 2}, {{88, 88}, 1.5}}) {
            // One SymbolPath serves all the cases and is asked twice in each, so anything carried
            // over wrongly from an earlier call would show as a difference from the path made
            // afresh.
            const QImage others = drawSubpathOutlines(whole, k.left, size, ratio, outline);
            const QImage again = drawSubpathOutlines(whole, k.left, size, ratio, outline);
            const SymbolPath without(SymbolRenderingMetrics{},
                                     squares(columns, rows, pitch, k.left).get(), 100, 100);
            const QImage expected = drawSubpathOutlines(without, {}, size, ratio, outline);
            EXPECT_EQ(others, expected) << k.name << " at " << ratio;
            EXPECT_EQ(again, expected) << k.name << " at " << ratio;
        }
}

TEST(ThumbnailFit, GuardsDegenerateBounds)
{
    const QRectF destination(0, 0, 60, 40);
    struct Case {
        const char *name;
        GkRect bounds;
        bool fits;
        double scale;
    };
    const double nan = std::nan("");
    // The fit keeps 4 points free on each side: (60 - 8) / 104 and (40 - 8) / 64 are both 0.5.
    // With one side zero the other alone sets the scale, and with both zero it is 1. The scale in
    // the rows that do not fit is not read.
    for (const Case &c : std::vector<Case>{{"ordinary", {{0, 0}, {104, 64}}, true, 0.5},
                                           {"flat: zero height", {{0, 0}, {104, 0}}, true, 0.5},
                                           {"flat: zero width", {{0, 0}, {0, 64}}, true, 0.5},
                                           {"a point", {{5, 5}, {0, 0}}, true, 1},
                                           {"null", GkRectNull, false, 0},
                                           {"not finite", {{nan, 0}, {10, 10}}, false, 0}}) {
        SCOPED_TRACE(c.name);
        const auto fit = thumbnailFit(c.bounds, destination);
        ASSERT_EQ(fit.has_value(), c.fits);
        if (!fit)
            continue;
        EXPECT_DOUBLE_EQ(fit->m11(), c.scale);
        const QPointF centre = fit->map(QPointF(c.bounds.origin.x + c.bounds.size.width / 2,
                                                c.bounds.origin.y + c.bounds.size.height / 2));
        EXPECT_DOUBLE_EQ(centre.x(), 30);
        EXPECT_DOUBLE_EQ(centre.y(), 20);
    }
}

TEST(Thumbnail, FlatAndEmptyPathsDrawWithoutFailing)
{
    // The empty path has no subpath 0 to highlight, yet an image of the full size is due: 60 × 40
    // points at ratio 2 make 120 × 80 pixels.
    for (const Platform::GkPathPtr &path : {flatPath(), Platform::GkMutablePathPtr().snapshot()}) {
        const SymbolPath symbolPath(SymbolRenderingMetrics{}, path.get(), 100, 100);
        const QImage image = drawThumbnail(symbolPath, ConstructedShape::subpathIndices({0}), {60, 40}, 2, highlight,
                                           outline);
        EXPECT_EQ(image.size(), QSize(120, 80));
    }
    const SymbolPath ring(SymbolRenderingMetrics{}, ringAndDot().get(), 100, 100);
    EXPECT_TRUE(drawThumbnail(ring, SubpathIndex(0), {0, 0}, 1, highlight, outline).isNull());
}

} // namespace
} // namespace TessaryShared
