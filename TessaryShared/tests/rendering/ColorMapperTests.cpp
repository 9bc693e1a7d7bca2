/*
 * Exercises the way a colour name becomes a drawable colour. A CSV table is parsed into rows, a
 * mapper looks names up in those rows or treats them as special or hex names, and the result is
 * either fixed for a known background or dynamic and resolved against an appearance. Hierarchy
 * levels then scale the alpha, and descriptors add their own opacity and mode on top. The parsing
 * tests feed the mapper small tables of their own, while others read the shared mapper and its
 * shipped resources and so depend on that data.
 */
#include "TessaryShared/rendering/ColorDescriptor.h"
#include "TessaryShared/rendering/ColorNameMapper.h"
#include "TessaryShared/rendering/SystemColors.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <QtGlobal>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace TessaryShared;
using Mode = SystemAppearance::Mode;

namespace {

// Three rows: the third has no brintel name and is skipped.
const char *fixtureCSV =
    "\"Color Name\",\"Tessary App Ready\",\"Brintel Color Name\",\"Light Standard\",\"Light Vibrant Standard\","
    "\"Light Increased Contrast\",\"Dark Standard\",\"Dark Vibrant Standard\",\"Light Secondary\",\"Dark Secondary\","
    "\"Unused\"\n"
    "Blue,TRUE,systemBlueColor,\"0, 122, 255\",\"0, 122, 255, 85\",,\"10, 132, 255\",,40,70,x\n"
    "\n"
    "Label,,labelColor,\"0, 0, 0, 85\",\"0, 122\",\"a, b, c\",\"300, 0, 0\",\"\t1 ,2, 3 \",,,\n"
    "Orphan,TRUE,#N/A,\"1, 2, 3\",,,,,,,\n";

// These are backgrounds, not appearance modes, and are optionals because the mapper also accepts
// having no background.
const std::optional<ColorName> light = ColorName::lightSymbolBackground;
const std::optional<ColorName> dark = ColorName::darkSymbolBackground;

// Channels come in as 0 to 255 and are scaled to 0 to 1, while alpha is already a fraction:
// rgb(0x33, 0x66, 0x99, 0.5) has the components 0.2, 0.4 and 0.6.
GkColor rgb(int r, int g, int b, double a = 1) { return GkColor::sRGB(r / 255.0, g / 255.0, b / 255.0, a); }

// After the mode come the flags for increased contrast and then vibrancy; swapping them would
// silently exchange the two middle appearances of a mode.
const SystemAppearance lightStandard(Mode::light, false, false);
const SystemAppearance lightVibrant(Mode::light, false, true);
const SystemAppearance lightContrast(Mode::light, true, false);
const SystemAppearance darkStandard(Mode::dark, false, false);
const SystemAppearance darkContrastVibrant(Mode::dark, true, true);

// Qt's message handler is a plain function pointer and cannot capture anything, so the messages
// gather in a function-local static. They pile up across uses; a test has to clear them before it
// captures.
std::vector<std::string> &loggedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages().push_back(message.toStdString());
}

// GoogleTest builds a new fixture object for each test, so each one starts with a freshly parsed
// mapper.
class FixtureMapper : public ::testing::Test {
protected:
    ColorNameMapper mapper{fixtureCSV};
};

} // namespace

namespace TessaryShared {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of the
// printed type; in the unnamed namespace above it would be passed over.
void PrintTo(const GkColor &c, std::ostream *os)
{
    *os << "GkColor(space " << static_cast<int>(c.space) << ", " << c.components[0] << ", " << c.components[1] << ", "
        << c.components[2] << ", alpha " << c.alpha << ")";
}
void PrintTo(const PlatformColor &c, std::ostream *os)
{
    if (c.fixedColor())
        PrintTo(*c.fixedColor(), os);
    else
        *os << "dynamic colour";
}
} // namespace TessaryShared

TEST(SystemAppearanceTest, EightAppearancesInOrderWithTitles)
{
    const char *titles[] = {
        "Light Standard", "Light Vibrant Standard", "Light Increased Contrast", "Light Vibrant Increased Contrast",
        "Dark Standard",  "Dark Vibrant Standard",  "Dark Increased Contrast",  "Dark Vibrant Increased Contrast",
    };
    const auto &all = SystemAppearance::allCases();
    // The set stores views, so the names need storage that outlives the loop; its final size of 8
    // shows that no two appearances share a name.
    std::set<std::string_view> platformNames;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The index reads as three bits: 4 for dark, 2 for increased contrast, 1 for vibrant.
        // Index 6 is therefore dark with increased contrast and not vibrant, titled "Dark
        // Increased Contrast".
        EXPECT_EQ(all[i].mode, i < 4 ? Mode::light : Mode::dark);
        EXPECT_EQ(all[i].hasIncreasedContrast, (i % 4) >= 2);
        EXPECT_EQ(all[i].isVibrant, i % 2 == 1);
        EXPECT_EQ(all[i].columnTitle(), titles[i]);
        platformNames.insert(all[i].vyAppearanceName());
        if (i > 0) {
            EXPECT_LT(all[i - 1], all[i]);
        }
    }
    EXPECT_EQ(platformNames.size(), 8u);
}

TEST_F(FixtureMapper, ReadsRowsInOrderSkippingThoseWithoutNames)
{
    const auto &rows = mapper.csvRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, ColorName("Blue"));
    EXPECT_TRUE(rows[0].isReadyForTessaryApp);
    EXPECT_EQ(rows[0].brintelName, ColorName::systemBlueColor);
    EXPECT_FALSE(rows[1].isReadyForTessaryApp); // empty is false
    // The fourth part of Blue's vibrant cell is a percentage: 85 becomes 0.85.
    EXPECT_EQ(rows[0].brintelOpacitiesByAppearance.at(lightVibrant), 0.85f);
    EXPECT_EQ(rows[0].lightHierarchicalOpacities.at(HierarchyLevel::secondary), 40);
    EXPECT_EQ(rows[0].darkHierarchicalOpacities.at(HierarchyLevel::secondary), 70);
    // Three sources show up here: secondary 40 and 70 come from their columns, tertiary has no
    // column and takes the default 25, and quaternary has neither, so its key is absent.
    EXPECT_EQ(rows[0].lightHierarchicalOpacities.at(HierarchyLevel::tertiary), 25);
    EXPECT_FALSE(rows[0].lightHierarchicalOpacities.count(HierarchyLevel::quaternary));
    // Label's secondary cell is empty, so its light set equals the defaults.
    EXPECT_EQ(rows[1].lightHierarchicalOpacities, defaultHierarchicalOpacities());

    // Appearance cells: fewer than three parts give nothing; unreadable parts read 0.
    const auto &label = rows[1].brintelRGBValuesByAppearance;
    EXPECT_FALSE(label.count(lightVibrant));
    // A cell with three unreadable parts still produces an entry, black, whereas a short cell
    // produces none. In the next cell 300 lies outside 0 to 255 and reads 0; the last has its tab
    // and blanks trimmed.
    EXPECT_EQ(label.at(lightContrast), RGBComponents(0, 0, 0));
    EXPECT_EQ(label.at(darkStandard), RGBComponents(0, 0, 0));
    EXPECT_EQ(label.at(SystemAppearance(Mode::dark, false, true)), RGBComponents(1, 2, 3));
}

TEST(AppearanceCellTest, Parts)
{
    struct Case {
        const char *cell;
        std::optional<RGBComponents> rgb;
        std::optional<float> opacity;
    };
    // A bad part is zeroed alone, so " 7 , , 9" keeps its 7 and 9. Parts after the fourth are
    // ignored, and an opacity of 255 is capped at 100 percent, giving 1.0.
    const Case table[] = {
        {"0, 122, 255", RGBComponents(0, 122, 255), std::nullopt},
        {"0,122,255,85", RGBComponents(0, 122, 255), 0.85f},
        {"0, 122, 255, 85, 9", RGBComponents(0, 122, 255), 0.85f},
        {"0, 122", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"NA", std::nullopt, std::nullopt},
        {"-1, 256, 1e2", RGBComponents(0, 0, 0), std::nullopt},
        {" 7 , , 9", RGBComponents(7, 0, 9), std::nullopt},
        {"0, 0, 0, 255", RGBComponents(0, 0, 0), 1.0f},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.cell);
        auto cell = parseAppearanceCell(c.cell);
        ASSERT_EQ(cell.has_value(), c.rgb.has_value());
        if (cell) {
            EXPECT_EQ(cell->rgb, *c.rgb);
            EXPECT_EQ(cell->opacity, c.opacity);
        }
    }
}

TEST_F(FixtureMapper, TableColoursByBackground)
{
    // A known background gives the fixed colour of exactly that appearance.
    EXPECT_EQ(mapper.platformColor(ColorName::systemBlueColor, light), PlatformColor(rgb(0, 122, 255)));
    EXPECT_EQ(mapper.platformColor(ColorName::systemBlueColor, dark), PlatformColor(rgb(10, 132, 255)));
    // The suffix in 0.85f matters: the parsed opacity is a float, and the double literal 0.85
    // would be a slightly different value.
    EXPECT_EQ(mapper.platformColor(ColorName::labelColor, light), PlatformColor(rgb(0, 0, 0, 0.85f)));

    // Any other background gives the row's dynamic colour.
    for (const std::optional<ColorName> &background :
         {std::optional<ColorName>(), std::optional<ColorName>(ColorName::defaultSymbolBackground)}) {
        auto dynamic = mapper.platformColor(ColorName::systemBlueColor, background);
        ASSERT_TRUE(dynamic);
        EXPECT_TRUE(dynamic->isDynamic());
        EXPECT_EQ(dynamic->resolved(lightStandard), rgb(0, 122, 255));
        EXPECT_EQ(dynamic->resolved(lightVibrant), rgb(0, 122, 255, 0.85f));
        // Blue has no cell for increased contrast and falls back to light standard, whose opacity
        // is full; dark with contrast and vibrancy falls back to dark standard in the same way.
        EXPECT_EQ(dynamic->resolved(lightContrast), rgb(0, 122, 255)); // best match
        EXPECT_EQ(dynamic->resolved(darkContrastVibrant), rgb(10, 132, 255));
    }
    // A row without any colour of the drawn mode draws black.
    ColorNameMapper lightOnly("Color Name,Brintel Color Name,Light Standard\nX,x,\"9, 9, 9\"\n");
    EXPECT_EQ(lightOnly.platformColor(ColorName("x"), std::nullopt)->resolved(darkStandard), GkColor::black());
}

TEST_F(FixtureMapper, SpecialAndCustomNames)
{
    for (const std::optional<ColorName> &background : {light, dark, std::optional<ColorName>()}) {
        EXPECT_EQ(mapper.platformColor(ColorName::tintColor, background), PlatformColor::accentColor());
        EXPECT_EQ(mapper.platformColor(ColorName::controlAccentColor, background), PlatformColor::accentColor());
        EXPECT_EQ(mapper.platformColor(ColorName::white, background), PlatformColor::white());
        EXPECT_EQ(mapper.platformColor(ColorName::black, background), PlatformColor::black());
        // The suffix after the colon picks the colour space, so FF becomes a component of 1 in
        // Display P3, not sRGB.
        auto p3 = mapper.platformColor(ColorName("#FF0000:display-p3"), background);
        ASSERT_TRUE(p3);
        EXPECT_EQ(*p3, PlatformColor(GkColor{GkColorSpace::displayP3, {1, 0, 0}, 1}));
    }
    // Symbol backgrounds come from the framework's named colours.
    auto lightBackground = FrameworkResources::namedColor("Light Symbol Background");
    auto darkBackground = FrameworkResources::namedColor("Dark Symbol Background");
    ASSERT_TRUE(lightBackground && darkBackground);
    // The default background follows the background passed in, while the explicitly light and dark
    // names keep their colour even when asked for on the other one or on none.
    EXPECT_EQ(mapper.platformColor(ColorName::defaultSymbolBackground, light), lightBackground);
    EXPECT_EQ(mapper.platformColor(ColorName::defaultSymbolBackground, dark), darkBackground);
    EXPECT_EQ(mapper.platformColor(ColorName::lightSymbolBackground, dark), lightBackground);
    EXPECT_EQ(mapper.platformColor(ColorName::darkSymbolBackground, std::nullopt), darkBackground);
    // With no background the answer is dynamic, so it is compared by resolving it in each mode.
    auto followsAppearance = mapper.platformColor(ColorName::defaultSymbolBackground, std::nullopt);
    ASSERT_TRUE(followsAppearance);
    EXPECT_EQ(followsAppearance->resolved(darkStandard), darkBackground->resolved(darkStandard));
    EXPECT_EQ(followsAppearance->resolved(lightStandard), lightBackground->resolved(lightStandard));
}

TEST_F(FixtureMapper, UnknownNamesHaveNoColour)
{
    // Not white: the caller's own fallback must apply.
    for (const char *name : {"systemChartreuseColor", "knockout", "hidden", "", "#GG0000"}) {
        EXPECT_FALSE(mapper.platformColor(ColorName(name), light)) << name;
        // The overload with a level must hand the absence on instead of scaling some substitute
        // colour.
        EXPECT_FALSE(mapper.platformColor(ColorName(name), HierarchyLevel::secondary, dark)) << name;
    }
}

TEST_F(FixtureMapper, HierarchicalOpacities)
{
    // The row's own percentages per background.
    EXPECT_EQ(mapper.platformColor(ColorName::systemBlueColor, HierarchyLevel::secondary, light),
              PlatformColor(rgb(0, 122, 255, 0.4)));
    EXPECT_EQ(mapper.platformColor(ColorName::systemBlueColor, HierarchyLevel::secondary, dark),
              PlatformColor(rgb(10, 132, 255, 0.7)));
    // Quaternary has no column and no default: the base colour unchanged.
    EXPECT_EQ(mapper.platformColor(ColorName::labelColor, HierarchyLevel::quaternary, light),
              mapper.platformColor(ColorName::labelColor, light));
    // Names outside the table take the defaults 50 % and 25 %.
    EXPECT_EQ(mapper.platformColor(ColorName("#336699"), HierarchyLevel::secondary, light),
              PlatformColor(rgb(0x33, 0x66, 0x99, 0.5)));
    EXPECT_EQ(mapper.platformColor(ColorName::white, HierarchyLevel::tertiary, dark),
              PlatformColor(GkColor::white().withAlpha(0.25)));

    // Without a background: dark or light percentage by the appearance drawn in.
    auto dynamic = mapper.platformColor(ColorName::systemBlueColor, HierarchyLevel::secondary, std::nullopt);
    ASSERT_TRUE(dynamic);
    // The opacities multiply: the vibrant cell gives 0.85 and Light Secondary 40 percent, about
    // 0.34 together. Dark standard has no opacity of its own, so 0.7 remains.
    EXPECT_EQ(dynamic->resolved(lightVibrant), rgb(0, 122, 255, 0.85f * 0.4));
    EXPECT_EQ(dynamic->resolved(darkStandard), rgb(10, 132, 255, 0.7));
}

TEST_F(FixtureMapper, RemappingPassesLevelAndBackgroundOn)
{
    auto remapped = mapper.remappingColorNames([](const ColorName &name) {
        return name == ColorName("accent-ish") ? ColorName::systemBlueColor : name;
    });
    EXPECT_EQ(remapped.platformColor(ColorName("accent-ish"), dark), PlatformColor(rgb(10, 132, 255)));
    EXPECT_EQ(remapped.vyColor(ColorName("accent-ish"), HierarchyLevel::secondary, light),
              PlatformColor(rgb(0, 122, 255, 0.4)));
    EXPECT_EQ(remapped.platformColor(ColorName::white, light), PlatformColor::white());
    // The wrapped mapper is a copy: it outlives the original.
    std::optional<RemappedColorNameMapper> outlives;
    {
        // The original is destroyed at the end of this block, before the lookup below; a wrapper
        // holding a mere reference would dangle there.
        ColorNameMapper temporary(fixtureCSV);
        outlives.emplace(temporary.remappingColorNames([](const ColorName &n) { return n; }));
    }
    EXPECT_EQ(outlives->platformColor(ColorName::systemBlueColor, light), PlatformColor(rgb(0, 122, 255)));
}

TEST(SystemColorsTable, OpacitiesOutsideAHundredPercentStayWithinAlphaRange)
{
    // The table goes past both ends: 250 percent, as a cell opacity and as the light level, must
    // stop at 1, and -40 as the dark level at 0. Unlimited, the alpha would be 2.5 or -0.4.
    const std::string csv = "Color Name,Tessary App Ready,Brintel Color Name,Light Standard,Dark Standard,"
                            "Light Secondary,Dark Secondary\n"
                            "Red,TRUE,systemRedColor,\"255, 0, 0, 250\",\"255, 0, 0\",250,-40\n";
    const ColorNameMapper mapper(csv);
    EXPECT_EQ(mapper.platformColor(ColorName::systemRedColor, light), PlatformColor(rgb(255, 0, 0, 1)));
    EXPECT_EQ(mapper.platformColor(ColorName::systemRedColor, HierarchyLevel::secondary, light),
              PlatformColor(rgb(255, 0, 0, 1)));
    EXPECT_EQ(mapper.platformColor(ColorName::systemRedColor, HierarchyLevel::secondary, dark),
              PlatformColor(rgb(255, 0, 0, 0)));
}

TEST(SystemColorsTable, UnreadableTablesAreReported)
{
    // Light Primary holds whole numbers, so "lots" and "1.5" are cell errors, as is "yes" in the
    // ready column. The quote that is never closed breaks the table itself and is reported as
    // malformed.
    const std::string header = "Color Name,Tessary App Ready,Brintel Color Name,Light Primary\n";
    struct Case {
        std::string csv;
        SystemColorsError::Case expected;
    };
    const Case table[] = {
        {"", SystemColorsError::Case::emptyData},
        {header + "Red,TRUE,systemRedColor,\"100\n", SystemColorsError::Case::malformedTable},
        {header + "Red,yes,systemRedColor,100\n", SystemColorsError::Case::invalidCell},
        {header + "Red,TRUE,systemRedColor,lots\n", SystemColorsError::Case::invalidCell},
        // A skipped row still has to fit the column types.
        {header + "Red,TRUE,,1.5\n", SystemColorsError::Case::invalidCell},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.csv);
        try {
            SystemColorsCSVRow::rows(c.csv);
            // Reached when nothing was thrown. It records a failure without leaving the loop, and
            // an exception of another type is not caught here.
            ADD_FAILURE() << "no error";
        } catch (const SystemColorsError &error) {
            EXPECT_EQ(error.errorCase(), c.expected);
        }
        // The mapper logs the failure and keeps working without rows.
        loggedMessages().clear();
        // The collector is installed just around the constructor, where the table is parsed, and
        // the previous handler is back before the assertions run, so messages from elsewhere are
        // not counted.
        QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        ColorNameMapper mapper(c.csv);
        qInstallMessageHandler(previous);
        ASSERT_EQ(loggedMessages().size(), 1u);
        EXPECT_NE(loggedMessages().front().find("System colours unavailable"), std::string::npos);
        EXPECT_TRUE(mapper.csvRows().empty());
        // Without rows the table names lose their colour, but special names, hex names and the
        // default levels do not need the table.
        EXPECT_FALSE(mapper.platformColor(ColorName::systemRedColor, light));
        EXPECT_EQ(mapper.platformColor(ColorName::white, light), PlatformColor::white());
        EXPECT_EQ(mapper.platformColor(ColorName("#FFFFFF"), HierarchyLevel::tertiary, light),
                  PlatformColor(GkColor::white().withAlpha(0.25)));
    }
}

TEST(SystemColorsTable, MissingColumnsAndDuplicates)
{
    // A table without the name column is not an error; its rows have no name and are skipped.
    EXPECT_TRUE(SystemColorsCSVRow::rows("Color Name,Light Standard\nRed,\"1, 2, 3\"\n").empty());
    // Missing the ready column: false; the later of two rows with one name wins.
    ColorNameMapper mapper("Color Name,Brintel Color Name,Light Standard\n"
                           "A,systemRedColor,\"1, 1, 1\"\n"
                           "B,systemRedColor,\"2, 2, 2\"\n");
    // Both duplicates stay in the row list; the lookup by name is what picks the later one.
    ASSERT_EQ(mapper.csvRows().size(), 2u);
    EXPECT_FALSE(mapper.csvRows()[0].isReadyForTessaryApp);
    EXPECT_EQ(mapper.platformColor(ColorName::systemRedColor, light), PlatformColor(rgb(2, 2, 2)));
}

TEST(ColorDescriptorTest, OpacityEqualityAndCopies)
{
    ColorDescriptor half = ColorDescriptor(ColorName::labelColor).withOpacity(Percentage(0.5f));
    // Layering multiplies: 50 percent of 50 percent is 25.
    EXPECT_EQ(half.layeringOpacity(Percentage(0.5f)).opacity.intValue(), 25);
    // Equality ignores this difference below a whole percent: 0.994 and 0.99 both count as 99.
    EXPECT_EQ(ColorDescriptor(ColorName::labelColor).withOpacity(Percentage(0.994f)),
              ColorDescriptor(ColorName::labelColor).withOpacity(Percentage(0.99f)));
    EXPECT_NE(half, ColorDescriptor(ColorName::labelColor));
    // An explicit primary level is not the same as no level. The inequality also shows that the
    // call returns a changed copy and leaves half alone.
    EXPECT_NE(half, half.withHierarchyLevel(HierarchyLevel::primary));
    EXPECT_NE(half, half.withSystemAppearanceMode(Mode::light));
    // Descriptors compare what they hold, a name or a colour, not what it would resolve to.
    EXPECT_NE(ColorDescriptor(ColorName::white), ColorDescriptor(GkColor::white()));
    ColorDescriptor fresh(ColorName::systemRedColor);
    EXPECT_EQ(fresh.opacity.intValue(), 100);
    EXPECT_FALSE(fresh.hierarchyLevel);
    EXPECT_FALSE(fresh.systemAppearanceMode);
}

TEST(ColorDescriptorTest, ResolvesThroughTheSharedTable)
{
    const ColorNameMapper &shared = ColorNameMapper::shared();
    // A graphics colour passes through with the opacity applied.
    EXPECT_EQ(ColorDescriptor(rgb(10, 20, 30, 0.5)).withOpacity(Percentage(0.5f)).gkColor(Mode::dark),
              rgb(10, 20, 30, 0.25));
    // The descriptor's own mode wins over the default.
    ColorDescriptor label(ColorName::labelColor);
    EXPECT_EQ(label.gkColor(Mode::light), shared.platformColor(ColorName::labelColor, light)->resolved(lightStandard));
    EXPECT_EQ(label.withSystemAppearanceMode(Mode::dark).gkColor(Mode::light),
              shared.platformColor(ColorName::labelColor, dark)->resolved(darkStandard));
    // A level scales the alpha.
    GkColor primary = ColorDescriptor(ColorName::systemRedColor).gkColor(Mode::light);
    GkColor tertiary = ColorDescriptor(ColorName::systemRedColor).withHierarchyLevel(HierarchyLevel::tertiary).gkColor(Mode::light);
    EXPECT_EQ(tertiary.components, primary.components);
    // The base alpha is taken from the descriptor without a level, so the check holds whatever
    // opacity the table gives red, as long as its tertiary level stays at 25 percent.
    EXPECT_DOUBLE_EQ(tertiary.alpha, primary.alpha * 0.25);

    // A name without a colour: black on light, white on dark, at the opacity.
    ColorDescriptor unknown = ColorDescriptor(ColorName("systemChartreuseColor")).withOpacity(Percentage(0.5f));
    EXPECT_EQ(unknown.gkColor(Mode::light), GkColor::black().withAlpha(0.5));
    EXPECT_EQ(unknown.gkColor(Mode::dark), GkColor::white().withAlpha(0.5));
}

TEST(FrameworkResourcesTest, ShippedTableCoversEverySystemName)
{
    const ColorNameMapper &shared = ColorNameMapper::shared();
    ASSERT_FALSE(ColorNameMapper::systemColorsCSVData().isEmpty());
    const ColorName *tableNames[] = {
        &ColorName::systemRedColor, &ColorName::systemOrangeColor, &ColorName::systemYellowColor,
        &ColorName::systemGreenColor, &ColorName::systemTealColor, &ColorName::systemMintColor,
        &ColorName::systemCyanColor, &ColorName::systemBlueColor, &ColorName::systemIndigoColor,
        &ColorName::systemPurpleColor, &ColorName::systemPinkColor, &ColorName::systemBrownColor,
        &ColorName::systemGrayColor, &ColorName::labelColor, &ColorName::secondaryLabelColor,
        &ColorName::tertiaryLabelColor, &ColorName::quaternaryLabelColor,
    };
    for (const ColorName *name : tableNames) {
        SCOPED_TRACE(name->rawValue);
        const SystemColorsCSVRow *row = shared.csvRow(*name);
        ASSERT_TRUE(row);
        // Eight entries mean that each appearance has a readable cell. An empty or short one would
        // be left out of the map.
        EXPECT_EQ(row->brintelRGBValuesByAppearance.size(), 8u);
        auto onLight = shared.platformColor(*name, light);
        auto onDark = shared.platformColor(*name, dark);
        ASSERT_TRUE(onLight && onDark);
        EXPECT_FALSE(onLight->isDynamic());
        EXPECT_NE(*onLight, *onDark);
    }
    // Label colours read on both backgrounds (not white on light).
    EXPECT_EQ(shared.platformColor(ColorName::labelColor, light)->fixedColor()->components, GkColor::black().components);

    // Remapping the shared mapper wraps the one shared instance, not a copy of its table.
    EXPECT_EQ(shared.copy().get(), ColorNameMapper::sharedPointer().get());

    const auto &selectable = selectableSystemColorNames();
    EXPECT_FALSE(selectable.empty());
    EXPECT_EQ(selectable.front(), shared.csvRows().front().brintelName);
    for (const char *named : {"Light Symbol Background", "Dark Symbol Background", "Swatch Border"})
        EXPECT_TRUE(FrameworkResources::namedColor(named)) << named;
    EXPECT_FALSE(FrameworkResources::namedColor("No Such Colour"));
    auto gradient = FrameworkResources::image("sentira-gradient");
    ASSERT_TRUE(gradient);
    EXPECT_FALSE(gradient->isNull());
    EXPECT_FALSE(FrameworkResources::image("no-such-image"));
}

TEST(PaletteAppearance, HighlightIsTheAccentAndADarkWindowMakesADarkScheme)
{
    using Mode = SystemAppearance::Mode;
    // The last two windows straddle the limit: grey 0x80 (128) still counts as light and 0x7F
    // (127) as dark.
    const std::vector<std::pair<QColor, Mode>> windows{
        {QColor(0xEC, 0xEC, 0xEE), Mode::light},
        {QColor(0x2A, 0x2A, 0x2D), Mode::dark},
        {QColor(0x80, 0x80, 0x80), Mode::light},
        {QColor(0x7F, 0x7F, 0x7F), Mode::dark},
    };
    for (const auto &[window, scheme] : windows) {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0xE4));
        EXPECT_EQ(PaletteAppearance::colorScheme(palette), scheme) << window.name().toStdString();
        EXPECT_EQ(PaletteAppearance::accentColor(palette), QColor(0x2F, 0x6F, 0xE4));
    }
}
