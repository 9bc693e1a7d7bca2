// Ties drawn into images and probed pixel by pixel: glyph sizes at
// ultralight and at other weights, the centre ring cutting a start tie's bar
// without cutting the canvas under it, arrows, colours and the ghost.
#include "TessaryShared/overlays/RailRoadTieView.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

using namespace TessaryShared;

// Initialised together with the file's other globals, ahead of the test bodies; nothing reads the
// value, so the attribute keeps the compiler from warning.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

const QColor canvasColor(200, 30, 30);

TieColors colors()
{
    // The values are positional and must follow the field order of TieColors. The fourth is the
    // one translucent entry, and the colour table further down works out its blend from grey 128
    // at alpha 128.
    return {QColor(0, 122, 255), QColor(255, 255, 255), QColor(128, 128, 128), QColor(128, 128, 128, 128),
            QColor(255, 149, 0)};
}

// A horizontal tie from (20, 50) to (80, 50) drawn on a red 100-point canvas.
QImage render(TieViewItem item, HaldenWeight weight)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. The fill gives each probe a known value, so a spot
    // the painter left alone can be told from a drawn one.
    image.fill(canvasColor);
    QPainter painter(&image);
    paintRailRoadTie(painter, item, weight, colors());
    return image;
}

TieViewItem horizontal()
{
    TieViewItem item;
    item.start = {20, 50};
    item.end = {80, 50};
    return item;
}

// Compares red, green and blue one by one and ignores alpha. The margin of 40 absorbs antialiasing
// yet still parts the blended grey (164, 79, 79) from the canvas, which is 49 away in green.
bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(TieViewRender, ThinTiesHaveSmallDotsAndOtherWeightsLargeOnes)
{
    struct Case {
        HaldenWeight weight;
        bool dotReachesFour; // the end dot covers a point 4 points above the end
    };
    for (const Case c : {Case{HaldenWeight::ultralight, false}, Case{HaldenWeight::regular, true},
                         Case{HaldenWeight::black, true}}) {
        const QImage image = render(horizontal(), c.weight);
        EXPECT_TRUE(near(image.pixelColor(20, 50), colors().standard)) << c.weight.rawValue();
        // Comparing two booleans lets one probe demand the dot for regular and black and its
        // absence for ultralight.
        EXPECT_EQ(near(image.pixelColor(20, 46), colors().standard), c.dotReachesFour) << c.weight.rawValue();
        EXPECT_TRUE(near(image.pixelColor(20, 40), canvasColor)) << c.weight.rawValue();
        // The bar between the ends.
        EXPECT_TRUE(near(image.pixelColor(40, 50), colors().standard)) << c.weight.rawValue();
    }
}

TEST(TieViewRender, AStartTiesRingCutsTheBarButNotTheCanvas)
{
    for (const HaldenWeight weight : {HaldenWeight::ultralight, HaldenWeight::regular}) {
        TieViewItem item = horizontal();
        item.isStartTie = true;
        const QImage image = render(item, weight);
        // Inside the ring the canvas shows, where a plain tie has its bar.
        EXPECT_TRUE(near(image.pixelColor(50, 50), canvasColor)) << weight.rawValue();
        EXPECT_TRUE(near(render(horizontal(), weight).pixelColor(50, 50), colors().standard)) << weight.rawValue();
        // The bar goes on beyond the ring.
        EXPECT_TRUE(near(image.pixelColor(35, 50), colors().standard)) << weight.rawValue();
    }
}

TEST(TieViewRender, ArrowsSitAheadOfTheCentreAtTheirWeightsDistance)
{
    struct Case {
        HaldenWeight weight;
        int distance;
    };
    for (const Case c : {Case{HaldenWeight::ultralight, 8}, Case{HaldenWeight::regular, 16}}) {
        TieViewItem item = horizontal();
        item.isStartTie = true;
        item.arrowAngles = std::vector<double>{90}; // down the view
        const QImage image = render(item, c.weight);
        // With y growing downwards, 90 degrees points to larger y, so the arrow is expected at
        // (50, 58) for ultralight and (50, 66) for regular. The mirrored pixel above the centre
        // must stay canvas, which rules out an arrow drawn the wrong way round.
        EXPECT_TRUE(near(image.pixelColor(50, 50 + c.distance), colors().windowBackground)) << c.weight.rawValue();
        EXPECT_TRUE(near(image.pixelColor(50, 50 - c.distance), canvasColor)) << c.weight.rawValue();
        // An end tie never shows arrows.
        item.isStartTie = false;
        // The arrow angles stay set on the item, so the bare canvas at the arrow's pixel follows
        // from the changed flags and not from a missing angle.
        item.isEndTie = true;
        EXPECT_TRUE(near(render(item, c.weight).pixelColor(50, 50 + c.distance), canvasColor)) << c.weight.rawValue();
    }
}

TEST(TieViewRender, ColoursFollowActiveHoveredSecondaryAndOverridden)
{
    const TieColors palette = colors();
    struct Case {
        const char *name;
        bool active, attachmentHovered, secondary, overridden;
        QColor expected;
    };
    // Rows combine states to fix which one wins: a drag hovering over an overridden tie, or an
    // active one, shows the accent in place of the overridden colour.
    const Case cases[] = {
        {"plain", false, false, false, false, palette.standard},
        {"overridden", false, false, false, true, palette.overridden},
        {"overridden, hovered by a drag", false, true, false, true, palette.accent},
        {"active overridden", true, false, false, true, palette.accent},
        {"secondary", false, false, true, false, palette.secondary},
    };
    for (const Case &c : cases) {
        TieViewItem item = horizontal();
        item.isActive = c.active;
        item.isAttachmentHovered = c.attachmentHovered;
        item.isSecondary = c.secondary;
        item.tie.isOverridden = c.overridden;
        EXPECT_EQ(item.isActive ? palette.accent : item.tieColor(palette), c.expected) << c.name;
        const QColor drawn = render(item, HaldenWeight::regular).pixelColor(20, 50);
        QColor blended = c.expected;
        // Alpha 128 of 255 is close to one half, so the plain average serves: (128 + 200) / 2 =
        // 164 for red and (128 + 30) / 2 = 79 for green and blue.
        if (c.expected.alpha() < 255) // half-transparent grey over the red canvas
            blended = QColor((128 + canvasColor.red()) / 2, (128 + canvasColor.green()) / 2,
                             (128 + canvasColor.blue()) / 2);
        EXPECT_TRUE(near(drawn, blended)) << c.name;
    }
}

TEST(TieViewRender, ArtificialEndTiesDrawNothingAndTheGhostKeepsItsGap)
{
    TieViewItem item = horizontal();
    item.tie.isArtificialEndTie = true;
    const QImage none = render(item, HaldenWeight::regular);
    EXPECT_TRUE(near(none.pixelColor(20, 50), canvasColor));
    EXPECT_TRUE(near(none.pixelColor(50, 50), canvasColor));
    // Hit testing has to agree with drawing: a tie that paints nothing offers no glyph, even right
    // on its start point.
    EXPECT_FALSE(tieGlyphAt(item, HaldenWeight::regular, {20, 50}));

    QImage ghost(100, 100, QImage::Format_ARGB32_Premultiplied);
    ghost.fill(canvasColor);
    {
        QPainter painter(&ghost);
        paintGhostTie(painter, {20, 50}, {80, 50}, HaldenWeight::regular, QColor(0, 122, 255), 5);
    }
    EXPECT_TRUE(near(ghost.pixelColor(20, 50), QColor(0, 122, 255)));
    EXPECT_TRUE(near(ghost.pixelColor(50, 50), QColor(0, 122, 255)));
    // Between the dot's edge (5) and the gap's end (5) nothing; beyond it the line.
    EXPECT_TRUE(near(ghost.pixelColor(20, 44), canvasColor));
}

TEST(TieViewRender, GlyphsUnderThePointer)
{
    TieViewItem item = horizontal();
    item.isStartTie = true;
    struct Case {
        QPointF at;
        std::optional<TieGlyph> glyph;
    };
    // Apart from the start, the probes sit slightly off the glyph: (82, 51) is past the end point,
    // and (35, 52) is two points below the bar between start dot and ring. At (35, 60), ten points
    // below, nothing is hit.
    const Case cases[] = {{{20, 50}, TieGlyph::start}, {{82, 51}, TieGlyph::end}, {{50, 52}, TieGlyph::centre},
                          {{35, 52}, TieGlyph::bar},   {{35, 60}, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(tieGlyphAt(item, HaldenWeight::regular, c.at), c.glyph) << c.at.x() << "," << c.at.y();
}

} // namespace
