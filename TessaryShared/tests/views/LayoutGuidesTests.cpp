// Layout guides over a rendered symbol: the metrics rectangle's edges through
// the rendering's transform, drawn across the view only while shown.
#include "TessaryShared/views/LayoutGuides.h"

#include "TessaryShared/rendering/ModeRenderers.h"
#include "TessaryShared/tests/rendering/SymbolRenderingFixtures.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace TessaryShared;

namespace {

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Four squares, advance 40, as rendered through the transform.
SymbolRenderingInfo rendered(GkAffineTransform transform)
{
    const Fixtures::TestSymbol symbol = Fixtures::annotatedSquares();
    auto info = AnySymbolRenderer::layeredMonochrome(ColorDescriptor(GkColor::black()), std::nullopt, std::nullopt,
                                                     false)
                    .render(symbol, SymbolRenderingMetrics());
    EXPECT_TRUE(info);
    // The transform is set after rendering, so the symbol's path and metrics stay in their own
    // coordinates. The guides have to apply the transform themselves.
    info->transform = transform;
    return *info;
}

TEST(LayoutGuides, TheCornersFollowTheTransform)
{
    // Read from the fixture rather than written as a number, so the expected corners follow the
    // symbol. The transform plays no part in this height.
    const double cap = rendered(GkAffineTransformIdentity).symbolPath.capHeight();
    struct Case {
        const char *what;
        GkAffineTransform transform;
        QPointF topLeading, bottomTrailing;
    };
    // The untransformed rectangle runs from (0, -cap) to (40, 0), with the baseline at y = 0 and y
    // growing downwards. The quarter turn maps (x, y) to (100 - y, x), so the corners land on (100
    // + cap, 0) and (100, 40). Mirroring maps x to 100 - x, which puts the leading edge at 100,
    // right of the trailing edge at 60.
    const Case cases[] = {
        {"identity", GkAffineTransformIdentity, {0, -cap}, {40, 0}},
        {"moved", GkAffineTransform{1, 0, 0, 1, 50, 120}, {50, 120 - cap}, {90, 120}},
        {"mirrored", GkAffineTransform{-1, 0, 0, 1, 100, 100}, {100, 100 - cap}, {60, 100}},
        {"turned a quarter", GkAffineTransform{0, 1, -1, 0, 100, 0}, {100 + cap, 0}, {100, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutGuideGeometry geometry = LayoutGuideGeometry::make(rendered(c.transform));
        EXPECT_NEAR(geometry.topLeading.x(), c.topLeading.x(), 1e-9);
        EXPECT_NEAR(geometry.topLeading.y(), c.topLeading.y(), 1e-9);
        EXPECT_NEAR(geometry.bottomTrailing.x(), c.bottomTrailing.x(), 1e-9);
        EXPECT_NEAR(geometry.bottomTrailing.y(), c.bottomTrailing.y(), 1e-9);
        // Whatever the transform, two vertical and two horizontal lines across the bounds.
        const QPainterPath path = geometry.guidePath(QRectF(0, 0, 300, 200));
        // Each straight line adds a move and a line element, so four lines make eight. The
        // assertion stops the test before elementAt() could read past the end.
        ASSERT_EQ(path.elementCount(), 8);
        for (int line = 0; line < 4; ++line) {
            const QPointF from = path.elementAt(2 * line), to = path.elementAt(2 * line + 1);
            EXPECT_TRUE(line < 2 ? from.x() == to.x() && from.y() == 0 && to.y() == 200
                                 : from.y() == to.y() && from.x() == 0 && to.x() == 300)
                << line;
        }
    }
    const LayoutGuideGeometry moved = LayoutGuideGeometry::make(rendered(GkAffineTransform{1, 0, 0, 1, 50, 120}));
    // The 0% label lies outside the rectangle, up and to the left of its first corner, and the
    // 100% label below and to the right of the opposite one. Each box touches its corner exactly.
    EXPECT_EQ(moved.zeroLabelBox().bottomRight(), moved.topLeading);
    EXPECT_EQ(moved.hundredLabelBox().topLeft(), moved.bottomTrailing);
    EXPECT_EQ(LayoutGuideStyle::zeroLabel(), "0%");
    EXPECT_EQ(LayoutGuideStyle::hundredLabel(), "100%");
}

TEST(LayoutGuides, LinesShowOnlyWhileShownAndAlwaysKeepTheirPlace)
{
    QWidget host;
    // A fixed white background keeps the pixel checks below independent of the platform's theme.
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::white);
    host.setPalette(palette);
    host.resize(200, 200);
    LayoutGuides guides(&host);
    guides.resize(200, 200);
    guides.setRenderingInfo(rendered(GkAffineTransform{1, 0, 0, 1, 60.5, 140.5}));
    // The guides cover the whole view, so without this attribute they would catch the clicks meant
    // for what lies beneath.
    EXPECT_TRUE(guides.testAttribute(Qt::WA_TransparentForMouseEvents));

    // Taken while the guides are off, this image is the reference for the probes and for the final
    // comparison. grab() paints the widget and its children directly, so the host needn't be
    // shown.
    const QImage hidden = host.grab().toImage();
    guides.setShowLayoutGuides(true);
    const QImage shown = host.grab().toImage();
    const QColor accent = LayoutGuides::guideColor();
    // The baseline at y = 140.5 fills pixel row 140; the leading edge x = 60.5 column 60.
    for (QPoint probe : {QPoint(5, 140), QPoint(195, 140), QPoint(60, 5), QPoint(100, 195)}) {
        // The last probe lies on the trailing edge: 60.5 + 40 = 100.5, which is column 100. The
        // others sit near the ends of their lines, showing that these reach across the view and
        // not just along the symbol.
        EXPECT_EQ(hidden.pixelColor(probe), QColor(Qt::white)) << probe.x() << "," << probe.y();
        const QColor line = shown.pixelColor(probe);
        EXPECT_NE(line, QColor(Qt::white)) << probe.x() << "," << probe.y();
        // The accent colour at 30 % over white.
        EXPECT_NEAR(line.red(), 255 - 0.3 * (255 - accent.red()), 3);
        // An accent channel of 0 would give 255 - 76.5 = 178.5. The tolerance of 3 absorbs
        // rounding in the blend.
        EXPECT_NEAR(line.blue(), 255 - 0.3 * (255 - accent.blue()), 3);
    }
    EXPECT_EQ(shown.pixelColor(30, 30), QColor(Qt::white));

    // Without rendering information nothing is drawn.
    guides.setRenderingInfo(std::nullopt);
    // Showing is still switched on here, so the missing rendering information alone must leave the
    // view blank.
    EXPECT_EQ(host.grab().toImage(), hidden);
}

} // namespace
