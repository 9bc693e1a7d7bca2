// The export sheet's model: its starting choices, the generator each choice
// stands for, which symbols go out as their non-composite twins, and the
// preview as the shown symbol changes.
#include "SheetFixtures.h"

#include "Tessary/shell/templatesheets/ProofSheetModel.h"

#include <gtest/gtest.h>

using namespace Tessary;
using namespace SheetFixtures;
using Intent = ProofSheetModel::Intent;
using VexillaLib::Template;

namespace {

using ProofSheetModelTest = SheetTest;

// A composite symbol whose annotation carries the given version, with its
// plain twin.
std::shared_ptr<FakeSymbol> withTwin(const std::string &name, std::optional<std::int64_t> version,
                                     bool shapeGroups = false)
{
    // The symbol draws and writes as the catalogue's circle, so it stands for a usable symbol
    // whose annotation and twin alone are made up.
    auto symbol = FakeSymbol::make(name, systemSymbol("circle"));
    symbol->annotation = shapeGroups ? shapeGroupAnnotation() : annotationAtVersion(version);
    // shapeGroupAnnotation() takes no version, so the version is set here for both kinds. With
    // nullopt the symbol still has an annotation, but one that names no version.
    symbol->annotation->compatibilityVersion = version;
    // The twin is a separate object, so comparing pointers tells whether the model swapped it in.
    // Without it FakeSymbol::nonComposite() would return the symbol itself and a swap could not be
    // seen.
    symbol->nonCompositeTwin = FakeSymbol::make(name + ".plain", systemSymbol("circle"));
    return symbol;
}

TEST_F(ProofSheetModelTest, StartsAtTheNewestVersionWithTheFirstSymbolPreviewed)
{
    // No setter is called in this test, so each value read below is one the constructor chose.
    const ProofSheetModel model(Intent::design, {systemSymbol("circle"), systemSymbol("trash")});
    EXPECT_EQ(model.compatibilityVersion(), 7);
    EXPECT_EQ(model.productionVersion(), 7);
    EXPECT_EQ(model.designSetup(), ProofSheetModel::TemplateSetup::variable);
    EXPECT_EQ(model.selectedSymbolIndex(), 0);
    ASSERT_TRUE(model.currentWriteableTemplate());
    // The variable setup shows up here as design(true); the last test of this file sees
    // design(false) once the setup is static_.
    EXPECT_EQ(model.currentWriteableTemplate()->exportConfiguration,
              TessaryShared::TemplateExportConfiguration::design(true));
    EXPECT_EQ(model.currentWriteableTemplate()->snapshot.outlines(), systemSymbol("circle")->outlines());
}

TEST_F(ProofSheetModelTest, TheLowestAnnotatedVersionKeepsTheExportCompatible)
{
    // The lowest version is neither first nor last, and one symbol names none: of 5, 3 and nothing
    // the model must pick 3, so a missing version does not count as the lowest.
    const std::vector<TskSymbolPtr> symbols{withTwin("a", 5), withTwin("b", 3), withTwin("c", std::nullopt)};
    const ProofSheetModel model(Intent::production, symbols);
    EXPECT_EQ(model.compatibilityVersion(), 3);
    const std::vector<TskSymbolPtr> exported = model.exportedSymbols();
    // The size is asserted first because the loop indexes the result. At compatibility 3 each
    // symbol goes out as its twin, in the order given.
    ASSERT_EQ(exported.size(), 3u);
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(exported[index], symbols[index]->nonComposite()) << index;
}

TEST_F(ProofSheetModelTest, GeneratorTable)
{
    struct Case {
        Intent intent;
        std::int64_t target;
        ProofSheetModel::TemplateSetup setup;
        Template::Version version;
        const Template::Setup &expectedSetup;
    };
    using S = ProofSheetModel::TemplateSetup;
    // A design export ignores the target: 2 still gives version 7.0, and the chosen setup decides.
    // A production export ignores the chosen setup: target 2 gives a static one and target 3 a
    // variable one, whatever was asked. Targets 1 and 8, outside the known range, fall back to
    // 7.0.
    const Case cases[] = {
        {Intent::design, 2, S::variable, Template::Version::version_7_0, Template::Setup::variable()},
        {Intent::design, 2, S::static_, Template::Version::version_7_0, Template::Setup::staticSetup()},
        {Intent::production, 2, S::variable, Template::Version::version_2_0, Template::Setup::staticSetup()},
        {Intent::production, 3, S::static_, Template::Version::version_3_0, Template::Setup::variable()},
        {Intent::production, 4, S::variable, Template::Version::version_4_0, Template::Setup::variable()},
        {Intent::production, 5, S::variable, Template::Version::version_5_0, Template::Setup::variable()},
        {Intent::production, 6, S::variable, Template::Version::version_6_0, Template::Setup::variable()},
        {Intent::production, 7, S::variable, Template::Version::version_7_0, Template::Setup::variable()},
        {Intent::production, 1, S::variable, Template::Version::version_7_0, Template::Setup::variable()},
        {Intent::production, 8, S::variable, Template::Version::version_7_0, Template::Setup::variable()},
    };
    for (const Case &c : cases) {
        ProofSheetModel model(c.intent, {systemSymbol("circle")});
        model.setProductionVersion(c.target);
        // Both setters run for every row, also the one its intent disregards, so the table shows
        // that it has no effect.
        model.setDesignSetup(c.setup);
        const TessaryShared::TemplateGenerator generator = model.makeTemplateGenerator();
        SCOPED_TRACE(c.target);
        EXPECT_EQ(generator.intent, c.intent);
        EXPECT_EQ(generator.version, c.version);
        ASSERT_TRUE(generator.setup);
        EXPECT_EQ(*generator.setup, c.expectedSetup);
    }
}

TEST_F(ProofSheetModelTest, TwinsByCompatibilityTargetAndShapeGroups)
{
    // Neither symbol names a version, so the two differ in shape groups alone.
    const auto plain = withTwin("plain", std::nullopt);
    const auto shapes = withTwin("shapes", std::nullopt, true);
    struct Case {
        std::int64_t compatibility, target;
        bool plainTwin, shapesTwin;
    };
    // The lower of the two numbers decides. Up to 3 both symbols go out as twins, at 4 only the
    // one with shape groups, from 5 neither: {7, 4} has 4 as its lower number, so plain stays and
    // shapes is swapped.
    const Case cases[] = {
        {3, 7, true, true}, {7, 3, true, true}, {2, 2, true, true},
        {4, 7, false, true}, {7, 4, false, true}, {4, 4, false, true},
        {5, 5, false, false}, {7, 7, false, false},
    };
    ProofSheetModel model(Intent::production, {plain, shapes});
    for (const Case &c : cases) {
        model.setCompatibilityVersion(c.compatibility);
        model.setProductionVersion(c.target);
        SCOPED_TRACE(std::to_string(c.compatibility) + "/" + std::to_string(c.target));
        EXPECT_EQ(model.exportedSymbol(plain) != plain, c.plainTwin);
        EXPECT_EQ(model.exportedSymbol(shapes) != shapes, c.shapesTwin);
    }
}

TEST_F(ProofSheetModelTest, NewerVersionsAreRequiredWhenOneSymbolExceedsTheTarget)
{
    auto needsFive = FakeSymbol::make("needs.five", systemSymbol("circle"));
    // FakeSymbol hands this out as its minimumRequiredVersion(); the other symbol leaves it unset
    // and so demands nothing.
    needsFive->requiredVersion = 5;
    auto anyVersion = FakeSymbol::make("any", systemSymbol("circle"));
    ProofSheetModel model(Intent::production, {anyVersion, needsFive});
    for (std::int64_t target : {7, 6, 5, 4, 3, 2}) {
        model.setProductionVersion(target);
        // Version 5 itself is enough: 7, 6 and 5 answer false, 4, 3 and 2 true.
        EXPECT_EQ(model.symbolsRequireNewerVersion(), target < 5) << target;
    }
    // The target is still 2 from the last pass of the loop, so the answer changes only because the
    // demanding symbol is gone.
    model.setBaseSymbols({anyVersion});
    EXPECT_FALSE(model.symbolsRequireNewerVersion());
}

TEST_F(ProofSheetModelTest, ThePreviewFollowsTheShownSymbol)
{
    auto unreadable = FakeSymbol::make("unreadable");
    unreadable->unreadable = true;
    ProofSheetModel model(Intent::design, {systemSymbol("circle"), unreadable, systemSymbol("trash")});
    int announcements = 0;
    // Counting starts after construction, so only the changes made below are counted.
    const Platform::Cancellable counting = model.objectWillChange().sink([&announcements] { ++announcements; });

    model.setSelectedSymbolIndex(2);
    ASSERT_TRUE(model.currentWriteableTemplate());
    EXPECT_EQ(model.currentWriteableTemplate()->snapshot.outlines(), systemSymbol("trash")->outlines());
    EXPECT_GT(announcements, 0);

    model.setSelectedSymbolIndex(1);
    // FakeSymbol::outlines() throws for this symbol; the model must turn that into an empty
    // preview and not let it out of the setter.
    EXPECT_FALSE(model.currentWriteableTemplate());
    model.setSelectedSymbolIndex(0);
    EXPECT_TRUE(model.currentWriteableTemplate());

    // An index outside the symbols keeps what is shown.
    for (std::int64_t outside : {3, -1}) {
        // With three symbols, 3 is one past the last index and -1 one before the first.
        model.setSelectedSymbolIndex(outside);
        ASSERT_TRUE(model.currentWriteableTemplate()) << outside;
        EXPECT_EQ(model.currentWriteableTemplate()->snapshot.outlines(), systemSymbol("circle")->outlines());
        // Here preview and selection part: the circle stays shown while no symbol counts as
        // selected.
        EXPECT_FALSE(model.selectedExportedSymbol());
    }

    model.setSelectedSymbolIndex(0);
    // The preview must be made anew by the setup change alone, as the selection does not change
    // after it.
    model.setDesignSetup(ProofSheetModel::TemplateSetup::static_);
    EXPECT_EQ(model.currentWriteableTemplate()->exportConfiguration,
              TessaryShared::TemplateExportConfiguration::design(false));
}

} // namespace
