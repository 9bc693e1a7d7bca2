// Slashed and badged symbols made from catalogue symbols: the committed
// fixture catalogue always, the generated sample bundle (and its twelve
// badges) when the build made one. Each renders in every mode, and the
// generators that annotate slashed and badged outlines recover their parts.
#include "TessaryShared/generators/AnnotationModifier.h"
#include "TessaryShared/generators/Badge.h"
#include "TessaryShared/generators/BadgeAnnotations.h"
#include "TessaryShared/generators/BadgedSymbolConstructor.h"
#include "TessaryShared/generators/SlashAnnotations.h"
#include "TessaryShared/generators/SlashedSymbolConstructor.h"

#include "CatalogueSymbols.h"
#include "TessaryShared/tests/catalogue/CatalogueFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TessaryShared;
using GeneratorTesting::CatalogueSymbols;
using GeneratorTesting::expectRendersInEveryMode;
using GeneratorTesting::subpathCount;
using Strings = std::vector<std::string>;

// Holds the checks as methods so that both tests can run them on different resources. A failed
// ASSERT leaves only the check it is in, so the test goes on to the next symbol.
class DerivedCatalogueSymbols : public CatalogueSymbols {
public:
    using CatalogueSymbols::CatalogueSymbols;

    // Goes both ways: builds a slashed symbol from the base and inspects its layers, then gives
    // the result to the annotation generator and expects it to find the same two subpaths again.
    void checkSlashed(const std::string &baseName) const
    {
        SCOPED_TRACE(baseName + ".slash");
        const auto base = symbol(baseName);
        ASSERT_TRUE(base);
        // The position is the same for all weights, while the second map has a value for each. The
        // name passed last comes back as the second tag on the slash layers.
        const SlashedSymbolConstructor constructor(base, MainWeightMap<GkPoint>::singleValue({0.5, 0.5}),
                                                   MainWeightMap<double>(0.9, 1, 1.05), ColorName::systemRedColor,
                                                   baseName + ".slash");
        const std::shared_ptr<SVGSymbol> slashed = constructor.makeSymbol();
        ASSERT_TRUE(slashed);
        // The slash's subpaths come after the base's. For a base with 2 subpaths, numbered 0 and
        // 1, the band is 2 and the bar 3.
        const std::size_t count = subpathCount(*base);
        EXPECT_EQ(subpathCount(*slashed), count + 2);
        const UnifiedSymbolAnnotation &annotation = slashed->annotation();
        const std::string group = annotation.layerTree.tree.children("root")->back();
        for (const auto &[id, layer] : annotation.layerTree.layers(group)) {
            EXPECT_EQ(layer.info.tags, (Strings{"_slash", baseName + ".slash"})) << id;
            // Both slash layers must have their two draw guides at each main weight, not just at
            // regular.
            for (MainWeight weight : MainWeight::allCases())
                EXPECT_EQ(layer.info.drawRailRoadTies[weight].ties.size(), 2u) << id;
        }
        expectRendersInEveryMode(*slashed);

        // The source generator finds the band and the bar the slash added.
        const auto generator =
            SlashedAnnotationGenerator::make(*base, baseName, *slashed, ColorName::systemRedColor);
        ASSERT_TRUE(generator);
        const UnifiedSymbolAnnotation regenerated = generator->makeAnnotation();
        const auto slashLayers = regenerated.layerTree.layers(regenerated.layerTree.tree.children("root")->back());
        // Checked before the layers are read by index: the band comes first, the bar second.
        ASSERT_EQ(slashLayers.size(), 2u);
        EXPECT_EQ(slashLayers[0].second.subpathIndices, SubpathIndexSet{static_cast<std::int64_t>(count)});
        EXPECT_EQ(slashLayers[1].second.subpathIndices, SubpathIndexSet{static_cast<std::int64_t>(count + 1)});
    }

    // Builds a badged symbol from a base and a badge, checks its parts, then has the badge
    // generator take it apart again. The badge must be a known one with a composite scalar, or the
    // check fails at once.
    void checkBadged(const std::string &baseName, const std::string &badgeName) const
    {
        SCOPED_TRACE(baseName + " with " + badgeName);
        const std::optional<Badge> badge = Badge::known(badgeName);
        ASSERT_TRUE(badge && badge->compositePUA);
        const auto base = symbol(baseName);
        // The form of the badge drawn inside badged symbols.
        const auto badgeSymbol = symbol(*badge->compositePUA);
        ASSERT_TRUE(base && badgeSymbol);
        const BadgedSymbolConstructor constructor(base, badgeName, true, badgeSymbol,
                                                  MainWeightMap<GkPoint>::singleValue({0.85, 0.2}),
                                                  ColorName::systemBlueColor, std::nullopt);
        const std::shared_ptr<SVGSymbol> badged = constructor.makeSymbol();
        ASSERT_TRUE(badged);
        // Unlike a slash, a badge has no fixed number of subpaths, so the sum is taken from the
        // badge symbol itself.
        EXPECT_EQ(subpathCount(*badged), subpathCount(*base) + subpathCount(*badgeSymbol));
        const UnifiedSymbolAnnotation &annotation = badged->annotation();
        EXPECT_EQ(annotation.layerTree.tree.children("root"), (Strings{"enclosed-shape", "badge-group"}));
        for (const auto &[id, layer] : annotation.layerTree.layers("badge-group"))
            EXPECT_EQ(layer.info.tags, (Strings{"_badge", badge->nameComponent()})) << id;
        expectRendersInEveryMode(*badged);
        // The tree has both a base and a badge group at its root, so the modifier must find what
        // it needs to tag. Only the absence of an error is checked.
        EXPECT_NO_THROW(applyingModifier(annotation, BadgeTagsAnnotationModifier(badge->nameComponent(), baseName)));

        // The badge generator finds the base and, by its composite scalar, the badge.
        int asked = 0;
        // The generator gets the badge symbol through this callback, which counts its calls: one
        // badge must cost exactly one lookup.
        const auto generator = BadgeAnnotationGenerator::make(
            *base, baseName, *badged, *badge, ColorName::systemBlueColor, [&](char32_t scalar) {
                ++asked;
                return symbol(scalar);
            });
        ASSERT_TRUE(generator);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(generator->warnings, Strings{});
        // One top-level node for the base and one for the badge.
        EXPECT_EQ(generator->generatedAnnotation.layerTree.tree.children("root")->size(), 2u);
    }
};

TEST(SlashedBadgedCatalogueSymbols, FixtureCatalogue)
{
    const DerivedCatalogueSymbols catalogue(CatalogueFixture::resources());
    // Small run on the committed catalogue, with a single badge for each base, so the checks
    // happen even when the build made no sample bundle.
    for (const char *base : {"magnifyingglass", "trash", "plus"}) {
        catalogue.checkSlashed(base);
        catalogue.checkBadged(base, "badge.plus");
    }
}

TEST(SlashedBadgedCatalogueSymbols, SampleBundle)
{
    const auto folder = SampleBundle::resources();
    // A missing bundle is a normal state of the build, so the test is skipped and does not fail.
    if (!folder)
        GTEST_SKIP() << "no sample bundle in this build";
    const DerivedCatalogueSymbols catalogue(*folder);
    const Strings bases{"folder", "heart", "trash"};
    for (const std::string &base : bases)
        catalogue.checkSlashed(base);
    const Strings badges{"badge",           "badge.plus",  "badge.minus",          "badge.questionmark",
                         "badge.checkmark", "badge.xmark", "badge.exclamationmark", "badge.clock",
                         "badge.play",      "badge.pause", "badge.arrow.up",       "badge.arrow.down"};
    // Goes through the badges once and takes the bases in turn, not every pairing. Badge 4,
    // "badge.checkmark", goes with base 4 % 3 = 1, "heart"; twelve badges give each of the three
    // bases four.
    for (std::size_t i = 0; i < badges.size(); ++i)
        catalogue.checkBadged(bases[i % bases.size()], badges[i]);
}

} // namespace
