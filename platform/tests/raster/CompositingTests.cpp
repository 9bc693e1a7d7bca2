// Images drawn onto images, pixel for pixel with each blend and opacity and
// scaled into a rect, against the toolkit's painter and exact arithmetic.

#include "platform/raster/Raster.h"

#include "RasterTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;
using namespace RasterTestSupport;

namespace {

// Pixels of every kind: alpha changes fastest, colours more slowly, some
// transparent and some opaque.
RasterImage varied(int w, int h, int seed)
{
    RasterImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pixel depends on nothing but position and seed, so equal arguments give equal
            // images; tests rely on this to make a second copy for comparison.
            std::uint32_t k = std::uint32_t(x * 7 + y * 13 + seed * 31);
            // 37 has no factor 5, so alpha is 255 exactly when k is a multiple of 5. With seed 1,
            // the pixel at (2, 0) has k = 45 and is opaque, while (0, 0) has k = 31 and alpha 1643
            // % 256 = 107.
            std::uint32_t a = (k * 37) % 5 == 0 ? 255 : (k * 53) % 256;
            std::uint32_t straight =
                (a << 24) | (((k * 91) % 256) << 16) | (((k * 17 + 40) % 256) << 8) | ((k * 3) % 256);
            // The straight colour may have channels above its alpha, which no premultiplied pixel
            // can have, so it is converted before it is stored.
            image.mutableRow(y)[x] = premultipliedOf(straight);
        }
    return image;
}

QPainter::CompositionMode qtMode(Raster::Blend b)
{
    switch (b) {
    case Raster::Blend::sourceOver: return QPainter::CompositionMode_SourceOver;
    case Raster::Blend::destinationOut: return QPainter::CompositionMode_DestinationOut;
    case Raster::Blend::plus: return QPainter::CompositionMode_Plus;
    }
    // Reached by no enumerator; it gives the function a result on every path.
    return QPainter::CompositionMode_SourceOver;
}

// The exact value of a blend of one channel, 0...255 reals.
double exactBlend(Raster::Blend b, double s, double sa, double d)
{
    // Both s and sa come in already scaled by the opacity, and the alpha channel is blended by the
    // same formulas with s equal to sa. For example, source over with s = 64, sa = 128 and d = 255
    // gives 64 + 255 - 128 = 191. Destination out uses the source's alpha alone.
    switch (b) {
    case Raster::Blend::sourceOver: return s + d * (1 - sa / 255);
    case Raster::Blend::destinationOut: return d * (1 - sa / 255);
    case Raster::Blend::plus: return std::min(255.0, s + d);
    }
    return 0;
}

} // namespace

TEST(RasterDrawImage, BlendsPairsOfPixelsWithinRoundingOfTheExactValue)
{
    // Premultiplied values, so no channel exceeds its alpha. They include both ends of the alpha
    // range and their neighbours 01 and fe, where rounding slips show first.
    const PremultipliedPixel sources[] = {0, 0xff000000u, 0xffffffffu, 0x80402010u, 0x01010000u, 0xfe7f3f00u,
                                          0x40404040u};
    const PremultipliedPixel targets[] = {0, 0xffffffffu, 0x80808080u, 0xc0102030u, 0x7f7f0000u};
    for (Raster::Blend blend : {Raster::Blend::sourceOver, Raster::Blend::destinationOut, Raster::Blend::plus})
        for (double opacity : {1.0, 0.5, 0.2})
            for (PremultipliedPixel s : sources)
                for (PremultipliedPixel d : targets) {
                    RasterImage source(1, 1), target(1, 1);
                    source.fill(s);
                    target.fill(d);
                    Raster::drawImage(target, source, 0, 0, blend, opacity);
                    // The opacity is taken in steps of 1/255, as the exact value must use the same
                    // factor as the drawing: 0.5 becomes 128/255, while 0.2 is 51/255 without
                    // rounding.
                    double o = std::round(opacity * 255) / 255;
                    PremultipliedPixel result = target.pixel(0, 0);
                    for (int shift = 0; shift < 32; shift += 8) {
                        // The source's alpha is scaled with the opacity along with the channel, as
                        // both belong to one premultiplied pixel.
                        double sc = ((s >> shift) & 0xff) * o, sa = (s >> 24) * o, dc = (d >> shift) & 0xff;
                        double exact = exactBlend(blend, sc, sa, dc);
                        // One rounding at full opacity, two below it.
                        EXPECT_LE(std::fabs(((result >> shift) & 0xff) - exact), opacity == 1 ? 0.5 + 1e-9 : 1.0)
                            << "blend " << int(blend) << " opacity " << opacity << std::hex << " s 0x" << s << " d 0x"
                            << d << " result 0x" << result << " shift " << std::dec << shift;
                    }
                }
}

TEST(RasterDrawImage, MatchesTheToolkitAtEveryOffsetBlendAndOpacity)
{
    ensureApplication();
    // The offsets used below place the 23 by 17 source wholly inside the 32 by 36 target, across
    // its left edge, its top edge and its lower right corner, and wholly outside it.
    struct Offset {
        int x, y;
    };
    const RasterImage source = varied(23, 17, 1);
    for (Raster::Blend blend : {Raster::Blend::sourceOver, Raster::Blend::destinationOut, Raster::Blend::plus})
        for (double opacity : {1.0, 0.6, 0.25})
            for (Offset at : {Offset{0, 0}, Offset{5, 3}, Offset{-7, 4}, Offset{9, -11}, Offset{25, 30},
                              Offset{-30, 0}, Offset{100, 100}}) {
                SCOPED_TRACE(testing::Message() << "blend " << int(blend) << " opacity " << opacity << " at " << at.x
                                                << ", " << at.y);
                // The painter's plus with opacity interpolates the saturated
                // sum; ours scales the source first (the pairs above check it).
                bool compareWithPainter = blend != Raster::Blend::plus || opacity == 1;
                RasterImage ours = varied(32, 36, 2);
                // The copy shares its pixels with ours until one is written, so it also fails the
                // test if the drawing writes into shared pixels.
                const RasterImage before = ours;
                QImage theirs = toQImage(ours);
                {
                    // The painter lives in its own block so that it has finished with the image
                    // before the comparison reads it.
                    QPainter painter(&theirs);
                    painter.setCompositionMode(qtMode(blend));
                    painter.setOpacity(opacity);
                    painter.drawImage(QPoint(at.x, at.y), toQImage(source));
                }
                Raster::drawImage(ours, source, at.x, at.y, blend, opacity);
                // The painter rounds opacity to 256ths.
                Difference d = compare(ours, theirs);
                // Plus below full opacity skips the painter but still goes through the check of
                // the untouched pixels.
                if (compareWithPainter) {
                    EXPECT_LE(d.worst, opacity == 1 ? 1 : 2) << d.describe();
                }
                // Outside the source nothing changed.
                for (int y = 0; y < ours.height(); ++y)
                    for (int x = 0; x < ours.width(); ++x) {
                        bool inside = x >= at.x && x < at.x + source.width() && y >= at.y && y < at.y + source.height();
                        if (!inside) {
                            // An assertion, so a wrong draw stops at its first bad pixel instead
                            // of reporting hundreds.
                            ASSERT_EQ(ours.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
                        }
                    }
            }
}

TEST(RasterDrawImage, AnImageDrawnOntoItselfReadsItsPixelsAsTheyWere)
{
    RasterImage image = varied(20, 20, 3);
    RasterImage copy = image;
    RasterImage expected = image;
    Raster::drawImage(expected, RasterImage(copy), 3, 2, Raster::Blend::plus);
    // Source and target are one object here. Source pixel (0, 0) lands on (3, 2), which is itself
    // the source of (6, 4); read after being written, it would be added twice, and plus makes that
    // visible as too bright a sum.
    Raster::drawImage(image, image, 3, 2, Raster::Blend::plus);
    EXPECT_TRUE(image.samePixels(expected)) << compare(image, expected).describe();
    EXPECT_TRUE(copy.samePixels(varied(20, 20, 3))) << "a copy sharing the pixels was written";
}

TEST(RasterDrawImage, NullImagesOffsetsFarAwayAndNoOpacityChangeNothing)
{
    const RasterImage source = varied(8, 8, 4);
    RasterImage target = varied(8, 8, 5);
    const RasterImage before = target;
    // Adding the source's width to the largest int would overflow, so the clipping must cope with
    // offsets whose far edge cannot be held in an int.
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    Raster::drawImage(target, source, big, big);
    Raster::drawImage(target, source, small, small);
    Raster::drawImage(target, source, big, 0);
    Raster::drawImage(target, source, 0, small + 3);
    Raster::drawImage(target, source, 0, 0, Raster::Blend::sourceOver, 0);
    Raster::drawImage(target, source, 0, 0, Raster::Blend::sourceOver, -1);
    // Comparisons with NaN are false, so a test such as opacity <= 0 does not catch it by itself.
    Raster::drawImage(target, source, 0, 0, Raster::Blend::sourceOver, std::numeric_limits<double>::quiet_NaN());
    Raster::drawImage(target, RasterImage(), 0, 0);
    // Stricter than equal pixels: the target must not even have been detached from its copy.
    EXPECT_TRUE(target.sharesPixelsWith(before));
    RasterImage null;
    Raster::drawImage(null, source, 0, 0);
    EXPECT_TRUE(null.isNull());
    // Opacity above 1 is 1.
    RasterImage a = varied(8, 8, 5), b = varied(8, 8, 5);
    Raster::drawImage(a, source, 1, 1, Raster::Blend::sourceOver, 7);
    Raster::drawImage(b, source, 1, 1, Raster::Blend::sourceOver, 1);
    EXPECT_TRUE(a.samePixels(b));
}

// ---- scaled ------------------------------------------------------------------------

TEST(RasterDrawImageScaled, MatchesTheToolkitsSmoothScaling)
{
    ensureApplication();
    // The rect is in logical units and the ratio turns it into pixels. At ratio 2, the rect from
    // 2.2 to 22.6 across covers pixels 4.4 to 45.2 of an image 96 pixels wide.
    struct Case {
        const char *name;
        int sw, sh;
        GkRect rect;
        double ratio;
    };
    const Case cases[] = {
        {"enlarged, fractional edges", 10, 7, {{3.3, 4.7}, {41.2, 27.9}}, 1},
        {"reduced", 40, 40, {{5.5, 6.25}, {24, 24}}, 1},
        {"enlarged at ratio 2", 9, 12, {{2.2, 1.6}, {20.4, 25.3}}, 2},
        {"one to one at whole pixels", 16, 16, {{4, 5}, {16, 16}}, 1},
        {"partly outside", 12, 12, {{-6.5, 20.25}, {30, 30}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RasterImage source = varied(c.sw, c.sh, 6);
        RasterImage ours = varied(int(48 * c.ratio), int(40 * c.ratio), 7);
        // Set before the conversion to a QImage, because the painter is given the same logical
        // rect and no scale of its own.
        ours.setPixelRatio(c.ratio);
        QImage theirs = toQImage(ours);
        {
            QPainter painter(&theirs);
            // Antialiasing gives the fractional edges of the rect partial coverage, and the smooth
            // transform interpolates between source pixels; the comparison needs both.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(c.rect.origin.x, c.rect.origin.y, c.rect.size.width, c.rect.size.height),
                              toQImage(source));
        }
        Raster::drawImageScaled(ours, source, c.rect);
        Difference d = compare(ours, theirs);
        EXPECT_LE(d.worst, 3) << d.describe();
    }
}

TEST(RasterDrawImageScaled, CoversPixelsInProportionAndNothingBeyondTheRect)
{
    // An opaque white image into a rect from 1.25 to 3.5 across and 1 to 2
    // down, on transparent: alpha is the covered area.
    RasterImage source(3, 3);
    // With a source of one colour, interpolation cannot change the result, so what remains in the
    // alpha is coverage.
    source.fill(0xffffffffu);
    RasterImage target(5, 4);
    Raster::drawImageScaled(target, source, {{1.25, 1}, {2.25, 1}});
    // Pixel 1 is covered from 1.25 to 2, so 0.75 * 255 = 191.25 gives 191; pixel 2 is whole; pixel
    // 3 is covered up to 3.5, so 127.5 rounds up to 128.
    const int expected[4][5] = {{0, 0, 0, 0, 0}, {0, 191, 255, 128, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(int(pixelAlpha(target.pixel(x, y))), expected[y][x]) << x << ", " << y;
    // Degenerate and non-finite rects draw nothing.
    RasterImage untouched(5, 4);
    // The rects below have no width or no height, hold a NaN or an infinity, or are finite but so
    // far off that their edges fit no integer.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (GkRect r : {GkRect{{1, 1}, {0, 3}}, GkRect{{1, 1}, {3, 0}}, GkRect{{nan, 1}, {3, 3}}, GkRect{{1, 1}, {3, nan}},
                     GkRect{{std::numeric_limits<double>::infinity(), 0}, {1, 1}}, GkRect{{-1e300, -1e300}, {1, 1}}})
        Raster::drawImageScaled(untouched, source, r);
    EXPECT_TRUE(untouched.samePixels(RasterImage(5, 4)));
    // A rect of negative size is the same rect the other way round; the
    // image is not flipped.
    const RasterImage varying = varied(6, 5, 8);
    RasterImage standard = varied(30, 30, 9), flipped = standard;
    Raster::drawImageScaled(standard, varying, {{3.5, 2.25}, {20.3, 17}});
    // Starts at the opposite corner, 3.5 + 20.3 = 23.8 and 2.25 + 17 = 19.25, and runs back by the
    // same size.
    Raster::drawImageScaled(flipped, varying, {{23.8, 19.25}, {-20.3, -17}});
    EXPECT_TRUE(flipped.samePixels(standard)) << compare(flipped, standard).describe();
    // A huge rect covers everything with the image's edge pixels.
    RasterImage huge(5, 4);
    // The rect runs from -1e12 to 2e12 both ways, past the range of a 32-bit int, so it must be
    // clipped before its edges become pixel indices.
    Raster::drawImageScaled(huge, source, {{-1e12, -1e12}, {3e12, 3e12}});
    RasterImage white(5, 4);
    white.fill(0xffffffffu);
    EXPECT_TRUE(huge.samePixels(white));
}
