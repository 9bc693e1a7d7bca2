// The bitmap itself: which sizes make an image, sharing of pixels until one
// copy is written, and colours made premultiplied.

#include "platform/raster/RasterImage.h"

#include "RasterTestSupport.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;
using namespace RasterTestSupport;

TEST(RasterImage, SizesThatMakeNoImageGiveTheNullImage)
{
    struct Size {
        int w, h;
    };
    for (Size s : {Size{0, 5}, Size{5, 0}, Size{-1, 5}, Size{5, -3}, Size{16385, 16384},
                   Size{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}}) {
        RasterImage image(s.w, s.h);
        EXPECT_TRUE(image.isNull()) << s.w << " x " << s.h;
        EXPECT_EQ(image.width(), 0);
        EXPECT_EQ(image.height(), 0);
        EXPECT_EQ(image.pixels(), nullptr);
        EXPECT_EQ(image.sizeInBytes(), 0u);
    }
    RasterImage image(3, 2);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.sizeInBytes(), 24u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), 0u);
    // Outside the image, 0 whatever the pixels hold.
    image.fill(opaqueBlack);
    EXPECT_EQ(image.pixel(-1, 0), 0u);
    EXPECT_EQ(image.pixel(3, 0), 0u);
    EXPECT_EQ(image.pixel(0, 2), 0u);
    EXPECT_EQ(image.pixel(2, 1), opaqueBlack);
}

TEST(RasterImage, RatiosThatAreNotPositiveAndFiniteAreOne)
{
    for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(RasterImage(2, 2, bad).pixelRatio(), 1) << bad;
        RasterImage image(2, 2, 3);
        image.setPixelRatio(bad);
        EXPECT_EQ(image.pixelRatio(), 1) << bad;
    }
    EXPECT_EQ(RasterImage(2, 2, 2.5).pixelRatio(), 2.5);
}

TEST(RasterImage, CopiesSharePixelsUntilOneIsWritten)
{
    RasterImage a(4, 3);
    a.fill(0xff102030u);
    RasterImage b = a;
    EXPECT_TRUE(a.sharesPixelsWith(b));
    EXPECT_EQ(a.pixels(), b.pixels());

    // Writing through mutableRow makes b's pixels its own; a keeps its own.
    b.mutableRow(1)[2] = 0x80000000u;
    EXPECT_FALSE(a.sharesPixelsWith(b));
    EXPECT_EQ(a.pixel(2, 1), 0xff102030u);
    EXPECT_EQ(b.pixel(2, 1), 0x80000000u);
    EXPECT_EQ(b.pixel(1, 1), 0xff102030u) << "the copy lost the other pixels";
    EXPECT_FALSE(a.samePixels(b));

    // An image alone writes in place.
    const PremultipliedPixel *before = b.pixels();
    b.mutablePixels()[0] = 0;
    EXPECT_EQ(b.pixels(), before);

    // fill on a shared image leaves the other alone too.
    RasterImage c = a;
    c.fill(0);
    EXPECT_EQ(a.pixel(0, 0), 0xff102030u);
    EXPECT_EQ(c.pixel(3, 2), 0u);
}

TEST(RasterImage, SamePixelsComparesSizeAndContentNotRatio)
{
    RasterImage a(3, 3, 1), b(3, 3, 2), c(9, 1);
    EXPECT_TRUE(a.samePixels(b));
    EXPECT_FALSE(a.samePixels(c));
    EXPECT_FALSE(a.samePixels(RasterImage()));
    EXPECT_TRUE(RasterImage().samePixels(RasterImage()));
    b.mutableRow(2)[2] = 1;
    EXPECT_FALSE(a.samePixels(b));
}

TEST(RasterColor, PremultipliesAsTheToolkitDoesAfterRoundingTo8Bits)
{
    // The toolkit rounds each channel to 8 bits, then multiplies by alpha;
    // its multiply rounds a little differently, so at most one apart.
    const double levels[] = {0, 0.1, 0.25, 0.333, 0.5, 0.6666, 0.75, 0.9, 0.999, 1};
    for (double a : levels)
        for (double r : levels)
            for (double g : {0.0, 0.4, 1.0}) {
                PremultipliedPixel ours = RasterColor{r, g, 1 - r, a}.premultiplied();
                QRgb theirs = qPremultiply(QColor::fromRgbF(float(r), float(g), float(1 - r), float(a)).rgba());
                for (int shift = 0; shift < 32; shift += 8)
                    EXPECT_LE(std::abs(int((ours >> shift) & 0xff) - int((theirs >> shift) & 0xff)), 1)
                        << r << " " << g << " " << a << std::hex << " 0x" << ours << " 0x" << theirs;
            }
    // Exact values: 128 × 128 / 255 = 64.25.
    EXPECT_EQ((RasterColor{1, 0.5, 0, 128 / 255.0}.premultiplied()), 0x80804000u);
    // Out of range is clamped, NaN is 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ((RasterColor{2, -1, nan, 7}.premultiplied()), 0xffff0000u);
    EXPECT_EQ((RasterColor{1, 1, 1, nan}.premultiplied()), 0u);
    EXPECT_EQ((RasterColor{}.premultiplied()), opaqueBlack);
}
