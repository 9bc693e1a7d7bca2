// The template proof sheet painted offscreen: 27 cells of the symbol, the
// configurations a template will not carry drawn faintly, and the cap-height
// guides of each row where they belong.
#include "TessaryShared/inspector/ProofSheet.h"

#include "TessaryShared/tests/templates/TemplateTestSymbol.h"
#include "TessaryShared/tests/views/WidgetApplication.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

using namespace TessaryShared;
using VexillaLib::Symbol;
using TemplateVersion = VexillaLib::Template::Version;

namespace {

// Qt needs an application object before the first widget is made. Initialising a namespace-scope
// constant runs the call ahead of the tests, and nothing reads the value afterwards.
[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

// Three bars per master.
TemplateTesting::TestSymbol bars()
{
    // Only the three small-scale masters get shapes of their own. The other 24 of the 27 cells
    // have no drawing set here.
    VexillaLib::SimpleSymbol symbol("bars");
    for (auto [config, width] : {std::pair{TemplateFixtures::ultralightS, 4.0},
                                 {TemplateFixtures::regularS, 8.0},
                                 {TemplateFixtures::blackS, 12.0}})
        symbol.setRepresentation(TemplateFixtures::bars(width), config);
    // An annotation without layers: renderers draw the whole outline.
    return TemplateTesting::TestSymbol(std::move(symbol), UnifiedSymbolAnnotation());
}

QImage paint(const WritableTemplate &preview, ProofSheet &sheet)
{
    // Fixed white and black keep the grey limits in the tests independent of the desktop's theme.
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    sheet.setPalette(palette);
    sheet.setAutoFillBackground(true);
    // The template is set before the size hint is read, so the sheet is sized with its content
    // already in place.
    sheet.setWritableTemplate(preview);
    sheet.resize(sheet.sizeHint());
    return sheet.grab().toImage();
}

// The darkest neutral grey inside a rectangle of the image (255: nothing
// drawn); the blue guides and what lies over them are left out.
int darkest(const QImage &image, const QRectF &area)
{
    // Starting from 255 means an area with no neutral pixel counts as blank. The loops stay just
    // inside the area, so ink on its border is not counted.
    int level = 255;
    for (int y = int(area.top()) + 1; y < int(area.bottom()) - 1; ++y)
        for (int x = int(area.left()) + 1; x < int(area.right()) - 1; ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.blue() - pixel.red() < 10)
                level = std::min(level, qGray(pixel.rgb()));
    return level;
}

bool isMaster(const Symbol::Configuration &configuration)
{
    return configuration == TemplateFixtures::ultralightS || configuration == TemplateFixtures::regularS ||
           configuration == TemplateFixtures::blackS;
}

TEST(ProofSheet, EveryCellDrawsAndOnlyTheCarriedOnesAtFullStrength)
{
    const auto symbol = bars();
    struct Case {
        const char *what;
        TemplateExportConfiguration configuration;
        bool ghosts;
    };
    // With ghosts, only the three masters are at full strength and 24 cells are faint. Without
    // them, all 27 must be dark.
    const Case cases[] = {
        {"variable design", TemplateExportConfiguration::design(true), true},
        {"static design", TemplateExportConfiguration::design(false), false},
        {"deliverable 7.0", TemplateExportConfiguration::deliverable(TemplateVersion::version_7_0), true},
        {"deliverable 2.0", TemplateExportConfiguration::deliverable(TemplateVersion::version_2_0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new sheet for each case keeps anything from the previous template out of the picture.
        ProofSheet sheet;
        const QImage image = paint(WritableTemplate(symbol, c.configuration), sheet);
        int cells = 0;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 9; ++column) {
                // Rows follow rowScales and columns the order of allCases, so this configuration
                // has to be the one drawn in the cell read below.
                const Symbol::Configuration configuration(ProofSheet::rowScales[row],
                                                          HaldenWeight::allCases()[column].vxlWeight());
                const int level = darkest(image, sheet.cellRect(row, column));
                // Black at 15 % over white is about 255 * 0.85 = 217, which lies between the
                // limits 200 and 245. A cell at full strength has to fall below 110.
                if (c.ghosts && !isMaster(configuration)) {
                    // Black at 15 % over white, give or take the edges' smoothing.
                    EXPECT_GT(level, 200) << configuration.description();
                    EXPECT_LT(level, 245) << configuration.description();
                } else {
                    EXPECT_LT(level, 110) << configuration.description();
                }
                // Adds one for a cell with any ink, faint or full, so the total also catches cells
                // left blank.
                cells += level < 245;
            }
        EXPECT_EQ(cells, 27);
    }
}

TEST(ProofSheet, OutlinesForDesignAndFilledShapesForDeliverables)
{
    const auto symbol = bars();
    ProofSheet design, deliverable;
    const QImage outlined = paint(WritableTemplate(symbol, TemplateExportConfiguration::design(false)), design);
    const QImage filled =
        paint(WritableTemplate(symbol, TemplateExportConfiguration::deliverable(TemplateVersion::version_7_0)), deliverable);
    // Black-S: three bars. Across their middle a filled bar is one dark run,
    // an outlined one two (its left and right edges).
    const QRectF cell = design.cellRect(0, 8);
    // Collects the pixel rows that hold ink, takes the middle one and counts its dark runs. The
    // cell comes from the design sheet but is used on both images, so both sheets must have the
    // same layout.
    auto runsAcrossTheMiddle = [&](const QImage &image) {
        std::vector<int> inkedRows;
        for (int y = int(cell.top()); y < int(cell.bottom()); ++y)
            for (int x = int(cell.left()); x < int(cell.right()); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    // Each row is noted once and in ascending order, which makes the middle entry
                    // the vertical middle of the ink.
                    inkedRows.push_back(y);
                    break;
                }
        // A blank cell gives 0 runs and a plain test failure instead of an index into an empty
        // vector.
        if (inkedRows.empty())
            return 0;
        const int y = inkedRows[inkedRows.size() / 2];
        int runs = 0;
        bool inRun = false;
        for (int x = int(cell.left()); x < int(cell.right()); ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 128;
            // Counts only a dark pixel that follows a light one. The flag must be updated after
            // this line, or no run would ever be counted.
            runs += dark && !inRun;
            inRun = dark;
        }
        return runs;
    };
    EXPECT_EQ(runsAcrossTheMiddle(filled), 3);
    EXPECT_EQ(runsAcrossTheMiddle(outlined), 6);
}

TEST(ProofSheet, GuidesMarkTheCapHeightBandOfEachRow)
{
    ProofSheet sheet;
    const QImage image = paint(WritableTemplate(bars(), TemplateExportConfiguration::design(true)), sheet);
    for (int row = 0; row < 3; ++row) {
        const auto [capLine, baseline] = sheet.guideLineYs(row);
        // The band is 35 high, and the next check centres it on the row: around a centre of 100
        // the lines would lie at 82.5 and 117.5.
        EXPECT_DOUBLE_EQ(baseline - capLine, 35);
        const QRectF line = sheet.rowRect(row);
        EXPECT_DOUBLE_EQ(capLine + baseline, 2 * line.center().y());
        // Between two cells' symbols, on either line: light blue; just off it: white.
        const int x = int(sheet.cellRect(row, 4).right());
        for (double y : {capLine, baseline}) {
            // Rounding down picks the pixel row that contains the line's position. Four rows
            // further down the background must be white again, so the guide stays thin.
            const QColor on = image.pixelColor(x, int(std::floor(y)));
            EXPECT_GT(on.blue() - on.red(), 40) << row << " at " << y;
            EXPECT_EQ(image.pixelColor(x, int(y) + 4), QColor(Qt::white)) << row;
        }
        // Not in the label's column.
        EXPECT_EQ(image.pixelColor(int(line.left() + 10), int(std::floor(capLine))), QColor(Qt::white));
    }
}

TEST(ProofSheet, RowLabelsAndColumnTitles)
{
    EXPECT_EQ(ProofSheet::scaleLabel(Symbol::Scale::small), "Small");
    EXPECT_EQ(ProofSheet::scaleLabel(Symbol::Scale::large), "Large");
    EXPECT_EQ(ProofSheet::scaleLabel(Symbol::Scale::mini), "");
    // This sheet gets neither a template nor a size, so the rectangles must be available without
    // them.
    const ProofSheet sheet;
    EXPECT_EQ(sheet.titleRect(0).width(), 100);
    // The title's right edge matches that of a cell in the last row, so the titles share the
    // columns' positions.
    EXPECT_EQ(sheet.titleRect(8).right(), sheet.cellRect(2, 8).right());
    EXPECT_EQ(sheet.cellRect(1, 0).left() - sheet.rowRect(1).left(), 60);
}

} // namespace
