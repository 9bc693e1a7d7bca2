/*
 * Draws swatches into an oversized transparent image and reads pixels back to check the fill, the
 * border and the return value.
 */
#include "TessaryShared/rendering/ColorSwatch.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace TessaryShared;

namespace {

const SystemAppearance lightAppearance(SystemAppearance::Mode::light, false, false);

QImage drawn(const std::optional<PlatformColor> &fill, const std::optional<PlatformColor> &border, bool &result)
{
    // The image is larger than the 24 by 12 swatch, so paint that spills past its right or bottom
    // edge shows up.
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    result = drawColorSwatch(painter, fill, border, lightAppearance);
    painter.end();
    return image;
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

TEST(ColorSwatch, MissingColourDrawsNothing)
{
    const std::optional<PlatformColor> red = PlatformColor(GkColor::sRGB(1, 0, 0));
    const std::optional<PlatformColor> none;
    for (auto [fill, border] : {std::pair{red, none}, std::pair{none, red}, std::pair{none, none}}) {
        // A swatch needs both colours; with one missing it paints nothing yet still returns true.
        // The flag starts as false, so the true must come from the call.
        bool result = false;
        EXPECT_TRUE(isBlank(drawn(fill, border, result)));
        EXPECT_TRUE(result);
    }
}

TEST(ColorSwatch, FillsTheAreaAndKeepsTheBorderInside)
{
    bool result = false;
    QImage image = drawn(PlatformColor(GkColor::sRGB(1, 0, 0)), PlatformColor(GkColor::sRGB(0, 0, 1)), result);
    EXPECT_TRUE(result);
    EXPECT_EQ(image.pixel(12, 6), qRgb(255, 0, 0));
    // The 1-point border covers the outermost pixels along the straight edges.
    EXPECT_EQ(image.pixel(12, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 6), qRgb(0, 0, 255));
    // Column 23 and row 11 are the last of the area, so the border lies inside it rather than
    // centred on its edge.
    EXPECT_EQ(image.pixel(23, 6), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(12, 11), qRgb(0, 0, 255));
    // Rounded corners leave the corner pixel partly clear.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x >= 24 || y >= 12) {
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
            }
        }
    }
}

TEST(ColorSwatch, BorderColourIsLookedUpOnce)
{
    const auto &first = swatchBorderColor();
    // Equal addresses show that one stored value is handed out rather than looked up again.
    EXPECT_EQ(&first, &swatchBorderColor());
    EXPECT_TRUE(first.has_value());
}
