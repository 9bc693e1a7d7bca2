// Path fills and masks: coverage against the toolkit's antialiased painter
// for a table of paths, fill rules and pixel ratios; blends; hostile
// geometry (far-off coordinates, non-finite contours, a million segments);
// fills on several threads at once.

#include "platform/raster/Raster.h"

#include "platform/geometry/QtPath.h"

#include "RasterTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

using namespace Platform;
using namespace RasterTestSupport;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Straight ARGB, as the painter's side takes it. It is opaque, so premultiplying leaves the
// channels as they are.
constexpr std::uint32_t kOpaqueBlue = 0xff2060c0u;

// One path to fill by both rasterisers. The path is a function, so it is built afresh each time a
// case runs; rule and transform may be left out.
struct FillCase {
    const char *name;
    std::function<GkPathPtr()> path;
    FillRule rule = FillRule::nonZero;
    GkAffineTransform transform = GkAffineTransformIdentity;
};

GkPathPtr ring(bool holeReversed)
{
    // The small circle lies wholly inside the large one: the centres are about 2.2 apart, and 2.2
    // + 11 is less than 24. Inside it the winding is 2 when both run the same way, which non-zero
    // fills and even-odd leaves empty, and 0 when the hole is reversed, which both leave empty.
    GkMutablePathPtr p;
    addCircle(p, 32, 32, 24);
    addCircle(p, 30, 33, 11, holeReversed);
    return p.snapshot();
}

std::vector<FillCase> oracleCases()
{
    return {
        {"fractional rectangle", [] { return rectangle(10.3, 7.6, 30.45, 20.2); }},
        {"rectangle wound clockwise", [] { return rectangle(3.75, 40.5, 50.1, 11.3, true); }},
        {"circle of cubics", [] { return circle(32.2, 31.7, 20.7); }},
        {"quadratic lens",
         [] {
             // Both curves join the same end points. At x = 32 the upper one passes y = 18 and the
             // lower one y = 39, so the lens is 21 high in the middle and runs out to a point at
             // each end.
             GkMutablePathPtr p;
             p.moveTo(6, 50);
             p.quadTo(32, -14, 58, 50);
             p.quadTo(32, 28, 6, 50);
             p.close();
             return p.snapshot();
         }},
        {"star, non-zero", [] { return star(32, 33, 28); }},
        {"star, even-odd", [] { return star(32, 33, 28); }, FillRule::evenOdd},
        {"ring, hole the same way, non-zero", [] { return ring(false); }},
        {"ring, hole the same way, even-odd", [] { return ring(false); }, FillRule::evenOdd},
        {"ring, hole reversed, non-zero", [] { return ring(true); }},
        {"ring, hole reversed, even-odd", [] { return ring(true); }, FillRule::evenOdd},
        {"thin sliver",
         [] {
             // At most 0.3 high, narrowing to nothing at the left, so no pixel is ever fully
             // covered at either ratio and the result is made of small partial areas.
             GkMutablePathPtr p;
             p.moveTo(4, 5);
             p.lineTo(60, 9);
             p.lineTo(60, 9.3);
             p.close();
             return p.snapshot();
         }},
        {"open contours",
         [] {
             // Neither contour is closed by hand; a fill joins the last point to the first with a
             // straight line.
             GkMutablePathPtr p;
             p.moveTo(5, 5);
             p.lineTo(40, 12);
             p.lineTo(20, 38);
             p.moveTo(44, 40);
             p.cubicTo(70, 40, 60, 70, 44, 60);
             return p.snapshot();
         }},
        {"partly outside",
         [] {
             // The circle reaches past the left and top edges, and the triangle past the left,
             // right and bottom ones, so clipping is exercised on all four sides.
             GkMutablePathPtr p;
             addCircle(p, 2, 12, 25);
             p.moveTo(-20, 40);
             p.lineTo(90, 44.5);
             p.lineTo(70, 90);
             p.close();
             return p.snapshot();
         }},
        {"huge coordinates",
         [] {
             // The long edge is the line y = x + 10, so inside the image this is a plain diagonal
             // whose end points lie a billion units away. Precision lost at the ends would shift
             // it visibly.
             GkMutablePathPtr p;
             p.moveTo(-1e9, -1e9 + 10);
             p.lineTo(1e9, 1e9 + 10);
             p.lineTo(-1e9, 1e9);
             p.close();
             return p.snapshot();
         }},
        {"non-finite contours beside a good one",
         [] {
             // The good circle stands between a contour with a NaN and one with an infinity, so
             // leaving out a bad contour must neither end the path nor take a neighbour with it.
             GkMutablePathPtr p;
             p.moveTo(0, 0);
             p.lineTo(kNaN, 30);
             p.lineTo(60, 60);
             p.close();
             addCircle(p, 30, 30, 14);
             p.moveTo(1, 1);
             p.cubicTo(kInf, 2, 3, 4, 50, 50);
             return p.snapshot();
         }},
        {"self-crossing cubic, even-odd",
         [] {
             GkMutablePathPtr p;
             p.moveTo(8, 56);
             p.cubicTo(90, -20, -26, -20, 56, 56);
             p.close();
             return p.snapshot();
         },
         FillRule::evenOdd},
        {"rotated and scaled rectangle", [] { return rectangle(-10, -6, 20, 12); }, FillRule::nonZero,
         GkAffineTransformMake(1.6 * std::cos(0.5), 1.6 * std::sin(0.5), -1.1 * std::sin(0.5), 1.1 * std::cos(0.5),
                               31.3, 30.8)},
    };
}

RasterImage transparentImage(int logical, double ratio)
{
    // The size is given in logical units: 64 at ratio 2 makes 128 pixels a side, and the paths
    // need no change.
    return RasterImage(int(logical * ratio), int(logical * ratio), ratio);
}

// A backdrop of every sort of premultiplied pixel: alpha rising to the
// right, colours changing down.
RasterImage backdrop(int w, int h)
{
    RasterImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Column 0 is transparent and the last one opaque; in an image 64 wide, column 21 has
            // alpha 21 * 255 / 63 = 85. The max keeps an image one pixel wide from dividing by
            // zero.
            std::uint32_t a = std::uint32_t(x * 255 / std::max(1, w - 1));
            std::uint32_t straight = (a << 24) | (std::uint32_t(y * 37 % 256) << 16)
                | (std::uint32_t(x * 11 % 256) << 8) | std::uint32_t((x + y) * 5 % 256);
            image.mutableRow(y)[x] = premultipliedOf(straight);
        }
    return image;
}

} // namespace

// ---- coverage against the toolkit --------------------------------------------

TEST(RasterFill, MatchesTheToolkitsAntialiasedFillPixelForPixel)
{
    ensureApplication();
    for (double ratio : {1.0, 2.0}) {
        for (const FillCase &c : oracleCases()) {
            SCOPED_TRACE(std::string(c.name) + ", ratio " + std::to_string(ratio));
            // Held in a local because get() hands out a plain reference, which has to stay valid
            // through both fills.
            GkPathPtr path = c.path();
            RasterImage ours = transparentImage(64, ratio);
            QImage theirs = qtFill(ours, path.get(), &c.transform, c.rule, kOpaqueBlue);
            Raster::fillPath(ours, path.get(), &c.transform, c.rule, premultipliedOf(kOpaqueBlue));
            // The painter places edges to 1/64 pixel and counts coverage in
            // 256ths (full coverage 255): up to 2/255 off along an edge, 4 at
            // a pixel where two edges meet.
            Difference d = compare(ours, theirs);
            EXPECT_LE(d.worst, 4) << d.describe();
            double total = totalAlpha(theirs);
            // Two empty images would agree perfectly, so the reference itself must have drawn
            // something.
            ASSERT_GT(total, 5) << "the case draws nothing";
            // The limit per pixel would let a small error of the same sign pass along a whole
            // edge; the sum catches such a bias.
            EXPECT_NEAR(totalAlpha(ours), total, 2e-3 * total + 0.05);
        }
    }
}

TEST(RasterFill, CoverageOfADiscIsItsExactAreaInEachPixel)
{
    // A polygon of 4096 sides (0.0001 pixel from the circle), and the disc's
    // area in each pixel worked out column by column.
    const double cx = 20.37, cy = 18.81, r = 14.6;
    GkMutablePathPtr p;
    for (int i = 0; i < 4096; ++i) {
        double a = 2 * M_PI * i / 4096;
        if (i == 0)
            p.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        else
            p.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    RasterImage image(40, 40);
    Raster::fillPath(image, p, nullptr, FillRule::nonZero, opaqueBlack);
    int worst = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            double area = 0;
            const int columns = 512;
            for (int i = 0; i < columns; ++i) {
                // The middle of a strip 1/512 pixel wide, measured from the centre of the disc.
                double u = x + (i + 0.5) / columns - cx;
                // Such a strip misses the disc. Skipping it also keeps the number under the square
                // root below from going negative.
                if (std::fabs(u) >= r)
                    continue;
                double h = std::sqrt(r * r - u * u);
                // The overlap of the disc's chord, cy - h to cy + h, with the pixel's row, y to y
                // + 1. It comes out negative when they do not meet, hence the max with 0.
                area += std::max(0.0, std::min(y + 1.0, cy + h) - std::max(double(y), cy - h)) / columns;
            }
            worst = std::max(worst, std::abs(int(pixelAlpha(image.pixel(x, y))) - int(std::lround(area * 255))));
        }
    // One step is allowed because both sides round, and the strips and the polygon are themselves
    // approximations.
    EXPECT_LE(worst, 1);
}

TEST(RasterFill, CoverageIsTheExactAreaOfEachPixel)
{
    // A rectangle with edges at quarters: its pixels' coverage is known exactly.
    RasterImage image(8, 4);
    // Spans 1.25 to 5.75 across and 0.5 to 3.25 down. Where two edges meet in a pixel the
    // fractions multiply: pixel (1, 0) is covered 0.75 * 0.5 = 0.375, and 95.6 rounds to 96.
    GkPathPtr r = rectangle(1.25, 0.5, 4.5, 2.75);
    Raster::fillPath(image, r.get(), nullptr, FillRule::nonZero, opaqueBlack);
    auto alphaAt = [&](int x, int y) { return int(pixelAlpha(image.pixel(x, y))); };
    // Row 0 is half covered, rows 1 and 2 whole, row 3 a quarter.
    EXPECT_EQ(alphaAt(0, 1), 0);
    EXPECT_EQ(alphaAt(1, 1), 191);    // 0.75
    EXPECT_EQ(alphaAt(2, 1), 255);
    EXPECT_EQ(alphaAt(5, 1), 191);    // 0.75
    EXPECT_EQ(alphaAt(6, 1), 0);
    // Half of 255 is 127.5, which rounds up.
    EXPECT_EQ(alphaAt(3, 0), 128);    // 0.5
    EXPECT_EQ(alphaAt(1, 0), 96);     // 0.375
    EXPECT_EQ(alphaAt(3, 3), 64);     // 0.25
    EXPECT_EQ(alphaAt(1, 3), 48);     // 0.1875
    // A triangle's diagonal through a pixel's corners halves it.
    RasterImage t(4, 4);
    GkMutablePathPtr tri;
    tri.moveTo(0, 0);
    tri.lineTo(4, 4);
    tri.lineTo(0, 4);
    Raster::fillPath(t, tri.snapshot().get(), nullptr, FillRule::nonZero, opaqueBlack);
    // On row i the diagonal runs through pixel i, everything to its left is inside and everything
    // to its right is outside. The conditions keep the neighbours within the image.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixelAlpha(t.pixel(i, i)), 128u) << i;
        if (i > 0) {
            EXPECT_EQ(pixelAlpha(t.pixel(i - 1, i)), 255u) << i;
        }
        if (i < 3) {
            EXPECT_EQ(pixelAlpha(t.pixel(i + 1, i)), 0u) << i;
        }
    }
}

TEST(RasterFill, WindingRulesCountOverlaps)
{
    // Three squares over one pixel, wound the same way: non-zero fills it,
    // even-odd too (3 is odd); two squares: non-zero fills, even-odd empties.
    for (int count : {1, 2, 3}) {
        GkMutablePathPtr p;
        // The squares coincide and their edges lie on whole pixels, so pixel (1, 1) is either full
        // or empty and partial coverage cannot blur the answer.
        for (int i = 0; i < count; ++i)
            GkPathAddPath(p.get(), nullptr, rectangle(1, 1, 2, 2).get());
        for (FillRule rule : {FillRule::nonZero, FillRule::evenOdd}) {
            RasterImage image(4, 4);
            Raster::fillPath(image, p, nullptr, rule, opaqueBlack);
            bool filled = rule == FillRule::nonZero || count % 2 == 1;
            EXPECT_EQ(pixelAlpha(image.pixel(1, 1)), filled ? 255u : 0u) << count;
        }
    }
}

TEST(RasterFill, OnlyCoveredPixelsChangeAndBlendsMatchTheToolkit)
{
    ensureApplication();
    struct Mode {
        Raster::Blend blend;
        QPainter::CompositionMode qt;
    };
    // Reaches no further right than 30 + 26 = 56, which leaves the columns from 58 on for the
    // check that nothing changed.
    GkPathPtr path = star(30, 30, 26);
    for (Mode m : {Mode{Raster::Blend::sourceOver, QPainter::CompositionMode_SourceOver},
                   Mode{Raster::Blend::destinationOut, QPainter::CompositionMode_DestinationOut},
                   Mode{Raster::Blend::plus, QPainter::CompositionMode_Plus}}) {
        // Straight colours: opaque, about half and faint. The second has channels above its alpha,
        // so it must be premultiplied before it goes to fillPath.
        for (std::uint32_t color : {0xff3080f0u, 0x80f08020u, 0x20ffffffu}) {
            SCOPED_TRACE(testing::Message() << "blend " << int(m.blend) << ", colour " << std::hex << color);
            RasterImage ours = backdrop(64, 64);
            const RasterImage before = ours;
            QImage theirs = toQImage(ours);
            {
                QPainter painter(&theirs);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setCompositionMode(m.qt);
                // Without this the painter would stroke the outline as well and cover more than
                // the fill does.
                painter.setPen(Qt::NoPen);
                painter.setBrush(qColor(color));
                painter.drawPath(toQPainterPath(path.get()));
            }
            Raster::fillPath(ours, path.get(), nullptr, FillRule::nonZero, premultipliedOf(color), m.blend);
            Difference d = compare(ours, theirs);
            EXPECT_LE(d.worst, 3) << d.describe();
            // Far from the star nothing changed, not even by rounding.
            for (int y = 0; y < 64; ++y)
                for (int x = 58; x < 64; ++x)
                    ASSERT_EQ(ours.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
            // The copy was taken before the fill and shared its pixels, so the first write has to
            // have given the image its own.
            EXPECT_FALSE(ours.sharesPixelsWith(before));
        }
    }
}

// ---- masks ---------------------------------------------------------------------

TEST(RasterMask, MultipliesEveryPixelByItsCoverage)
{
    GkPathPtr path = circle(20.3, 18.6, 13.2);
    for (FillRule rule : {FillRule::nonZero, FillRule::evenOdd}) {
        RasterImage coverage(40, 40);
        // White on a transparent image leaves the coverage itself in the alpha, so the mask is
        // held to the same coverage as a fill, whatever that is.
        Raster::fillPath(coverage, path.get(), nullptr, rule, 0xffffffffu);
        RasterImage masked = backdrop(40, 40);
        const RasterImage original = masked;
        Raster::maskWithPath(masked, path.get(), nullptr, rule);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                std::uint32_t c = pixelAlpha(coverage.pixel(x, y)), p = original.pixel(x, y);
                std::uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t v = ((p >> shift) & 0xff) * c;
                    // Division by 255 rounded to nearest, in integers. A channel of 200 under
                    // coverage 128 gives v = 25600, then 25728 + 100 = 25828, and shifted by 8
                    // that is 100; the true quotient is 100.4.
                    expected |= ((v + 128 + ((v + 128) >> 8)) >> 8) << shift;
                }
                ASSERT_EQ(masked.pixel(x, y), expected) << x << ", " << y;
            }
        // This pixel is opaque in the backdrop and lies outside the circle, so the mask clears it;
        // a write into shared pixels would show up here.
        EXPECT_EQ(original.pixel(39, 39), backdrop(40, 40).pixel(39, 39)) << "the copy was written";
    }
}

TEST(RasterMask, APathThatCoversNothingClearsTheImage)
{
    GkPathPtr empty = GkMutablePathPtr().snapshot();
    GkPathPtr outside = rectangle(100, 100, 5, 5);
    // A null path counts as covering nothing, not as having no mask. This is the reverse of a
    // fill, where covering nothing leaves the image alone.
    for (GkPathRef path : {GkPathRef(nullptr), empty.get(), outside.get()}) {
        RasterImage image = backdrop(16, 16);
        Raster::maskWithPath(image, path, nullptr);
        EXPECT_TRUE(image.samePixels(RasterImage(16, 16)));
    }
}

// ---- hostile geometry ------------------------------------------------------------

TEST(RasterFill, EmptyAndNullInputsChangeNothing)
{
    RasterImage image = backdrop(16, 16);
    const RasterImage before = image;
    GkPathPtr empty = GkMutablePathPtr().snapshot();
    // Moves without segments have no edges at all, while the flat path below has a line that
    // closes back over itself and encloses no area.
    GkMutablePathPtr onlyMoves;
    onlyMoves.moveTo(3, 3);
    onlyMoves.moveTo(8, 9);
    GkMutablePathPtr flat;
    flat.moveTo(1, 1);
    flat.lineTo(15, 15);
    for (GkPathRef path : {GkPathRef(nullptr), empty.get(), GkPathRef(onlyMoves), GkPathRef(flat)})
        Raster::fillPath(image, path, nullptr, FillRule::nonZero, opaqueBlack);
    EXPECT_TRUE(image.sharesPixelsWith(before)) << "a fill that covers nothing made a copy";
    RasterImage null;
    Raster::fillPath(null, circle(5, 5, 5).get(), nullptr, FillRule::nonZero, opaqueBlack);
    Raster::maskWithPath(null, circle(5, 5, 5).get(), nullptr);
    EXPECT_TRUE(null.isNull());
    // A transform that is not finite leaves every contour out.
    GkAffineTransform bad = GkAffineTransformMake(kNaN, 0, 0, 1, 0, 0);
    Raster::fillPath(image, circle(8, 8, 6).get(), &bad, FillRule::nonZero, opaqueBlack);
    EXPECT_TRUE(image.samePixels(before));
}

TEST(RasterFill, FarOffCoordinatesAreClippedNotWrapped)
{
    const std::uint32_t color = premultipliedOf(kOpaqueBlue);
    // Fills a fresh transparent image, so a result can be compared whole with another one.
    auto filled = [&](GkPathRef path, const GkAffineTransform *t = nullptr, int size = 48) {
        RasterImage image(size, size);
        Raster::fillPath(image, path, t, FillRule::nonZero, color);
        return image;
    };
    RasterImage full(48, 48);
    full.fill(color);

    // A band of ±1e6 under a scale of 1000 covers the whole image, both ways round.
    GkAffineTransform big = GkAffineTransformMakeScale(1000, 1000);
    // The corners land at ±1e9 pixels, where 32-bit fixed point overflows with as few as two
    // fractional bits.
    EXPECT_TRUE(filled(rectangle(-1e6, -1e6, 2e6, 2e6).get(), &big).samePixels(full));
    EXPECT_TRUE(filled(rectangle(-1e6, -1e6, 2e6, 2e6, true).get(), &big).samePixels(full));
    // At ±1e9 and ±1e300, and at ±1e300 with curves.
    for (double far : {1e9, 1e300}) {
        SCOPED_TRACE(far);
        EXPECT_TRUE(filled(rectangle(-far, -far, 2 * far, 2 * far).get()).samePixels(full));
        GkMutablePathPtr curved;
        curved.moveTo(-far, -far);
        curved.cubicTo(0, -far * 1.5, far, -far, far, 0);
        curved.quadTo(far * 1.2, far * 1.2, 0, far);
        curved.cubicTo(-far, far, -far * 1.5, 0, -far, -far);
        EXPECT_TRUE(filled(curved).samePixels(full));
    }

    // Edges from far away through the image land where the same edges from
    // nearby land: a half-plane with a slanted edge, made at both distances.
    auto halfPlane = [](double reach) {
        // Both ends lie on the line y = 0.37 x + 20.2 whatever the reach, so the slanted edge
        // crosses the image in the same place; the other sides stay outside it.
        GkMutablePathPtr p;
        p.moveTo(-reach, -reach * 0.37 + 20.2);
        p.lineTo(reach, reach * 0.37 + 20.2);
        p.lineTo(reach, reach + 60);
        p.lineTo(-reach, reach + 60);
        p.close();
        return p.snapshot();
    };
    RasterImage nearby = filled(halfPlane(100).get());
    for (double reach : {1e6, 1e9}) {
        Difference d = compare(filled(halfPlane(reach).get()), nearby);
        // Doubles near 1e9 are about 1e-7 apart, so the end points are precise enough to expect
        // the same pixels within one step.
        EXPECT_LE(d.worst, 1) << reach << ": " << d.describe();
    }
    // A contour that wanders off to the left a million times over keeps the
    // winding of the pixels to its right.
    GkMutablePathPtr zigzag;
    zigzag.moveTo(30, -10);
    zigzag.lineTo(-1e9, -10);
    // Together with the line after it, the zigzag crosses the height of the image 1000001 times,
    // alternately down and up. All but one crossing cancel, so the pixels to the right end with a
    // winding of 1; one lost crossing would empty them or leave them at 2.
    for (int i = 0; i < 1000000; ++i)
        zigzag.lineTo(-1e9 - i, i % 2 ? -1e9 : 1e9);
    zigzag.lineTo(-1e9, 60);
    zigzag.lineTo(30, 60);
    // Spans -10 to 30 across and -10 to 60 down: the part of the contour that matters to the
    // image.
    RasterImage expected = filled(rectangle(-10, -10, 40, 70).get());
    Difference d = compare(filled(zigzag), expected);
    EXPECT_LE(d.worst, 1) << d.describe();
}

TEST(RasterFill, AMillionTinySegmentsFillLikeTheCurveTheyFollow)
{
    const int n = 1000000;
    GkMutablePathPtr p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        // A tiny wiggle across the circle at every step.
        double r = 20 + (i % 2 ? 1e-3 : -1e-3);
        if (i == 0)
            p.moveTo(32 + r * std::cos(a), 32 + r * std::sin(a));
        else
            p.lineTo(32 + r * std::cos(a), 32 + r * std::sin(a));
    }
    p.close();
    RasterImage ours(64, 64), reference(64, 64);
    Raster::fillPath(ours, p, nullptr, FillRule::nonZero, opaqueBlack);
    Raster::fillPath(reference, circle(32, 32, 20).get(), nullptr, FillRule::nonZero, opaqueBlack);
    Difference d = compare(ours, reference);
    EXPECT_LE(d.worst, 2) << d.describe();
}

// ---- threads ----------------------------------------------------------------------

TEST(RasterFill, FillsOnSeveralThreadsAtOnceGiveTheSameImages)
{
    // Works on its own image and depends on the seed alone, so a difference between two runs with
    // one seed must come from state shared inside the rasteriser. Odd seeds use pixel ratio 2.
    auto draw = [](int seed) {
        RasterImage image(96, 96, 1 + seed % 2);
        for (int i = 0; i < 20; ++i) {
            GkPathPtr s = star(10 + (seed * 7 + i * 5) % 40, 12 + (seed * 3 + i * 11) % 30, 6 + (i + seed) % 17);
            // Rules and blends alternate with i, so the threads are in different code paths at the
            // same moment. The products are small enough for the set top bit to keep the alpha
            // between 80 and 88 in hex.
            Raster::fillPath(image, s.get(), nullptr, i % 2 ? FillRule::evenOdd : FillRule::nonZero,
                             premultipliedOf(0x80000000u | std::uint32_t(seed * 0x1234567 + i * 0x89abc)),
                             Raster::Blend(i % 3));
        }
        Raster::maskWithPath(image, circle(30, 30, 25 + seed % 7).get(), nullptr);
        return image;
    };
    const int threads = 8;
    // The slots for the threads are made in advance, so each worker assigns to its own element and
    // the vector never moves while they run.
    std::vector<RasterImage> alone, together(threads);
    // The reference images are drawn on this thread before any worker starts.
    for (int t = 0; t < threads; ++t)
        alone.push_back(draw(t));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // The repeats keep the workers running side by side for longer; each round replaces
            // the slot's image and the last one is compared.
            for (int round = 0; round < 20; ++round)
                together[std::size_t(t)] = draw(t);
        });
    // The results may be read only once the workers have been joined.
    for (std::thread &w : workers)
        w.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_TRUE(together[std::size_t(t)].samePixels(alone[std::size_t(t)])) << t;
}
