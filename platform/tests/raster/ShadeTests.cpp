// Shading a drawn area (source-in) with a colour, a linear gradient or a
// repeated image, against the toolkit's painter and each paint's definition.

#include "platform/raster/Raster.h"

#include "RasterTestSupport.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;
using namespace RasterTestSupport;

namespace {

// A drawn area to shade: a disc of partial and full alpha, transparent around it.
RasterImage drawnArea(int w, int h, double ratio = 1)
{
    // w and h are logical units: 40 × 30 at ratio 2 makes 80 × 60 pixels.
    RasterImage image(int(w * ratio), int(h * ratio), ratio);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Pixel centres as fractions of the image, from -0.5 to 0.5, so the disc becomes an
            // ellipse when width and height differ and looks alike at each ratio.
            double dx = (x + 0.5) / image.width() - 0.5, dy = (y + 0.5) / image.height() - 0.5;
            double r = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to 0.3 from the middle, then a ramp down to 0 at 0.5: at 0.4 it is 0.1
            // / 0.2 × 255, cut to 127. The ramp gives source-in partial alphas to scale by.
            std::uint32_t a = r > 0.5 ? 0 : r > 0.3 ? std::uint32_t((0.5 - r) / 0.2 * 255) : 255;
            // The area has a colour of its own, which source-in must replace; if any of it were
            // mixed in, the comparison would show it.
            image.mutableRow(y)[x] = premultipliedOf((a << 24) | 0x123456u);
        }
    return image;
}

QImage qtShade(const RasterImage &image, const QBrush &brush)
{
    QImage out = toQImage(image);
    QPainter painter(&out);
    // Source-in keeps the brush's pixel times the alpha already there, and drops the old colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units on an image with a ratio, so the pixel size is divided by
    // it to cover the image exactly.
    painter.fillRect(QRectF(0, 0, image.width() / image.pixelRatio(), image.height() / image.pixelRatio()), brush);
    return out;
}

RasterColor colorOf(std::uint32_t argb)
{
    return {((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0, (argb >> 24) / 255.0};
}

// Its determinant is 1 × 4 - 2 × 2 = 0 although no scale is zero, so looking for zero entries
// would not find it singular.
const GkAffineTransform kSingular = GkAffineTransformMake(1, 2, 2, 4, 0, 0);

// Whether every channel of a and b is at most tolerance apart.
testing::AssertionResult near(PremultipliedPixel a, PremultipliedPixel b, int tolerance = 1)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return testing::AssertionFailure() << std::hex << "0x" << a << " and 0x" << b;
    return testing::AssertionSuccess();
}

} // namespace

TEST(RasterShade, ASolidColourScaledByEachPixelsAlpha)
{
    ensureApplication();
    for (std::uint32_t color : {0xff20a0f0u, 0x80ff0000u, 0u}) {
        RasterImage ours = drawnArea(30, 20);
        // The toolkit's result is taken first, because shade below writes into ours in place.
        QImage theirs = qtShade(ours, QBrush(qColor(color)));
        Raster::shade(ours, premultipliedOf(color), GkAffineTransformIdentity);
        Difference d = compare(ours, theirs);
        EXPECT_LE(d.worst, 1) << std::hex << color << ": " << d.describe();
    }
}

// Each case's transform goes unchanged to both sides. The painter reads it in logical units, so
// the case at ratio 2 matches only if shade does the same.
TEST(RasterShade, LinearGradientMatchesTheToolkitsPaddedGradient)
{
    ensureApplication();
    struct Case {
        const char *name;
        GkPoint start, end;
        std::vector<std::pair<double, std::uint32_t>> stops;
        GkAffineTransform toTarget;
        double ratio;
    };
    // The cases cover padding beyond the end stops, alpha that changes between stops, and a
    // gradient line that is rotated or squeezed: 400 units at scale 0.08 span 32 units, a little
    // more than the 30 of the image's height.
    const Case cases[] = {
        {"two stops across", {5, 0}, {35, 0}, {{0, 0xffff0000u}, {1, 0xff0000ffu}}, GkAffineTransformIdentity, 1},
        {"three stops, one translucent, diagonal", {2, 3}, {30, 26},
         {{0, 0xff00ff00u}, {0.4, 0x40ffffffu}, {1, 0xff800080u}}, GkAffineTransformIdentity, 1},
        {"through a rotation and scale at ratio 2", {-1, -1}, {1, 1}, {{0.1, 0xffffff00u}, {0.9, 0xa00040ffu}},
         GkAffineTransformMake(14 * std::cos(0.4), 14 * std::sin(0.4), -9 * std::sin(0.4), 9 * std::cos(0.4), 20, 15),
         2},
        {"long, many stops", {0, 0}, {0, 400},
         {{0, 0xff000000u}, {0.25, 0xffffffffu}, {0.5, 0x00000000u}, {1, 0xff4080c0u}},
         GkAffineTransformMakeScale(1, 0.08), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The gradient starts without stops; the loop adds each one to both sides, so the two
        // lists cannot drift apart.
        Raster::LinearGradient g{c.start, c.end, {}};
        QLinearGradient q(c.start.x, c.start.y, c.end.x, c.end.y);
        q.setSpread(QGradient::PadSpread);
        for (auto [offset, argb] : c.stops) {
            g.stops.emplace_back(offset, colorOf(argb));
            q.setColorAt(offset, qColor(argb));
        }
        QBrush brush(q);
        brush.setTransform(toQTransform(c.toTarget));
        RasterImage ours = drawnArea(40, 30, c.ratio);
        QImage theirs = qtShade(ours, brush);
        Raster::shade(ours, g, c.toTarget);
        // Both look colours up in a table of steps along the gradient.
        Difference d = compare(ours, theirs);
        EXPECT_LE(d.worst, 2) << d.describe();
    }
}

TEST(RasterShade, GradientStopsAreClampedAndSortedStably)
{
    RasterImage opaque(64, 4);
    opaque.fill(opaqueBlack);
    // Each call shades its own copy of the opaque strip. The copy shares pixels until shade
    // writes, so opaque stays black for the next call, and full alpha makes the result the
    // gradient's colour itself.
    auto shaded = [&](std::vector<std::pair<double, RasterColor>> stops, GkPoint start = {0, 0},
                      GkPoint end = {64, 0}) {
        RasterImage image = opaque;
        Raster::shade(image, Raster::LinearGradient{start, end, std::move(stops)}, GkAffineTransformIdentity);
        return image;
    };
    const RasterColor red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    RasterImage sorted = shaded({{0, red}, {0.5, green}, {1, blue}});
    EXPECT_TRUE(shaded({{1, blue}, {0, red}, {0.5, green}}).samePixels(sorted));
    // 1.7 is clamped to 1 and -3 to 0, which gives the same three stops as the sorted list.
    EXPECT_TRUE(shaded({{1.7, blue}, {-3, red}, {0.5, green}}).samePixels(sorted));
    // The first pixel's centre is 1/128 along: 1/64 of the way to green.
    EXPECT_TRUE(near(sorted.pixel(0, 0), 0xfffb0400u));
    // The last centre, 63.5, is 31.5 / 32 of the way from green to blue: 4 of green are left and
    // blue has reached 251.
    EXPECT_TRUE(near(sorted.pixel(63, 0), 0xff0004fbu));
    // Red is 123.5 and green 131.5 here, halfway between two values, so the tolerance of 1 in near
    // accepts either rounding.
    EXPECT_TRUE(near(sorted.pixel(16, 0), 0xff7c8300u)) << "16.5 / 32 of the way";

    // Two stops at one offset make a sharp edge; the later one given wins past it.
    RasterImage edge = shaded({{0.5, blue}, {0.5, red}, {0, green}});
    // Sorted, the stops are green, blue, red. Pixel 31 has its centre at 31.5 / 64, just before
    // the edge, and is nearly all blue; pixel 32, at 32.5 / 64, lies past it and is exactly red.
    // An unstable sort could swap blue and red.
    EXPECT_TRUE(near(edge.pixel(31, 2), 0xff0004fbu));
    EXPECT_EQ(edge.pixel(32, 2), 0xffff0000u);
    // One stop: that colour everywhere; a NaN offset leaves its stop out.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RasterImage allGreen = opaque;
    allGreen.fill(0xff00ff00u);
    EXPECT_TRUE(shaded({{0.3, green}}).samePixels(allGreen));
    EXPECT_TRUE(shaded({{nan, red}, {0.3, green}}).samePixels(allGreen));
    // Start and end at one point: the last stop's colour.
    RasterImage allBlue = opaque;
    allBlue.fill(0xff0000ffu);
    // With no length there is no direction to project a pixel on, so the case needs a result of
    // its own.
    EXPECT_TRUE(shaded({{0, red}, {1, blue}}, {5, 5}, {5, 5}).samePixels(allBlue));
    // No stops: transparent.
    EXPECT_TRUE(shaded({}).samePixels(RasterImage(64, 4)));
}

TEST(RasterShade, ImagePatternRepeatsThroughItsTransformAsTheToolkitDoes)
{
    ensureApplication();
    // All fifteen pixels differ: alpha steps with x from 60 to 220, green with y. A sample from
    // the wrong column or row therefore shows up.
    RasterImage tile(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            tile.mutableRow(y)[x] = premultipliedOf((std::uint32_t(60 + 40 * x) << 24) | std::uint32_t(x * 50) << 16
                                                    | std::uint32_t(y * 120) << 8 | 0x40u);
    struct Case {
        const char *name;
        GkAffineTransform pattern, toTarget;
        double ratio;
    };
    const Case cases[] = {
        {"plain", GkAffineTransformIdentity, GkAffineTransformIdentity, 1},
        {"offset, scaled", GkAffineTransformMake(2.5, 0, 0, 1.7, -3.3, 4.13), GkAffineTransformIdentity, 1},
        {"rotated into a scaled target at ratio 2", GkAffineTransformMakeRotation(0.3),
         GkAffineTransformMake(1.5, 0, 0, 1.5, 7.7, -2.2), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RasterImage ours = drawnArea(32, 24, c.ratio);
        QBrush brush(toQImage(tile));
        // The toolkit's product applies its left factor first: tile to pattern space, then pattern
        // space to the target. Swapped, the rotated case would move and turn differently.
        brush.setTransform(toQTransform(c.pattern) * toQTransform(c.toTarget));
        QImage theirs = qtShade(ours, brush);
        Raster::shade(ours, Raster::ImagePattern{tile, c.pattern}, c.toTarget);
        // Nearest sampling may pick the other pixel where a sample point
        // falls within rounding of a pixel edge; nowhere else may they differ.
        int differing = 0;
        QImage q = theirs.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                differing += ours.pixel(x, y) != reinterpret_cast<const QRgb *>(q.constScanLine(y))[x] ? 1 : 0;
        // Half a percent of the pixels: 3 of 768 at ratio 1, 15 of 3072 at ratio 2.
        EXPECT_LE(differing, ours.width() * ours.height() / 200) << compare(ours, theirs).describe();
    }
    // The repeat itself: a 1:1 pattern offset by whole pixels is the tile shifted, wrapping.
    RasterImage opaque(12, 7);
    opaque.fill(opaqueBlack);
    Raster::shade(opaque, Raster::ImagePattern{tile, GkAffineTransformMakeTranslation(-2, 1)},
                  GkAffineTransformIdentity);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            // The offset (-2, 1) is undone by x + 2 and y - 1. The latter is written y + 2, equal
            // modulo 3, because % would give -1 for row 0. Pixel (0, 0) thus shows tile pixel (2,
            // 2).
            PremultipliedPixel t = tile.pixel((x + 2) % 5, (y + 2) % 3);
            // Source-in over opaque pixels is the pattern's pixel itself.
            ASSERT_EQ(opaque.pixel(x, y), t) << x << ", " << y;
        }
}

TEST(RasterShade, APaintThatCannotBeMappedBackLeavesNothing)
{
    // One paint of each kind. Even the solid colour, which needs no position to be looked up, must
    // leave nothing under such a transform.
    const Raster::Paint paints[] = {
        Raster::Paint(PremultipliedPixel(0xff00ff00u)),
        Raster::Paint(Raster::LinearGradient{{0, 0}, {10, 0}, {{0, RasterColor{1, 0, 0, 1}}}}),
        Raster::Paint(Raster::ImagePattern{RasterImage(2, 2), GkAffineTransformIdentity}),
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Raster::Paint &paint : paints)
        for (GkAffineTransform t :
             {kSingular, GkAffineTransformMakeScale(0, 1), GkAffineTransformMake(nan, 0, 0, 1, 0, 0)}) {
            // A new area for every pair, since shade overwrites it and an emptied one would pass
            // whatever the next paint did.
            RasterImage image = drawnArea(10, 10);
            Raster::shade(image, paint, t);
            EXPECT_TRUE(image.samePixels(RasterImage(10, 10))) << paint.index();
        }
    // So does a pattern without pixels, or one whose own transform is singular.
    for (Raster::ImagePattern p : {Raster::ImagePattern{RasterImage(), GkAffineTransformIdentity},
                                   Raster::ImagePattern{RasterImage(3, 3), kSingular}}) {
        RasterImage image = drawnArea(10, 10);
        Raster::shade(image, p, GkAffineTransformIdentity);
        EXPECT_TRUE(image.samePixels(RasterImage(10, 10)));
    }
    // A null image has no pixels to write; shading it must neither fail nor give it any.
    RasterImage null;
    Raster::shade(null, paints[0], GkAffineTransformIdentity);
    EXPECT_TRUE(null.isNull());
}
