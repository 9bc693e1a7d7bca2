// Duplicating symbols as drawn custom symbols and deriving symbols with
// components, as the window's commands run them on the library.
#include "SheetFixtures.h"

#include "Tessary/library/CustomSymbolCreation.h"
#include "TessaryShared/templates/SVGSymbol.h"

#include <gtest/gtest.h>

using namespace Tessary;
using namespace SheetFixtures;

namespace {

using Duplication = SheetTest;
using Combination = SheetTest;

// Turns symbols into names for comparing whole results at once. A null symbol becomes "(none)", so
// it keeps its place in the list and shows up in a failed comparison instead of being
// dereferenced.
std::vector<std::string> names(const std::vector<TskSymbolPtr> &symbols)
{
    std::vector<std::string> result;
    for (const TskSymbolPtr &symbol : symbols)
        result.push_back(symbol ? symbol->name() : "(none)");
    return result;
}

TEST_F(Duplication, SystemAndCustomSymbolsKeepTheirAnnotation)
{
    const TskSymbolPtr trash = systemSymbol("trash");
    // The star gets trash's annotation, which lets the loop below check all three copies against
    // one source.
    const auto star = drawnSymbol("star", trash->renderingAnnotation());
    ASSERT_TRUE(trash->renderingAnnotation() && star);

    // Trash is passed twice on purpose, so that the second copy meets a name the first has just
    // taken.
    const DuplicationResult result = duplicateAsCustomSymbols(*library, {trash, star, trash});
    ASSERT_FALSE(result.failure);
    // A system symbol's copy gets the prefix "custom.", a custom symbol's copy keeps its plain
    // name. Numbering starts at 2 when a name is taken: "star" is in the library already, so its
    // copy is "star.2", while trash gives "custom.trash" and then "custom.trash.2".
    EXPECT_EQ(names(result.created), (std::vector<std::string>{"custom.trash", "star.2", "custom.trash.2"}));

    for (const TskSymbolPtr &made : result.created) {
        SCOPED_TRACE(made->name());
        const auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(made);
        // The cast gives null for any other kind of symbol, so this must hold before drawn is
        // used.
        ASSERT_TRUE(drawn);
        // The same layers, with the same paints, as the source.
        const auto source = trash->renderingAnnotation()->layerTree;
        EXPECT_EQ(drawn->unifiedAnnotation().layerTree.layerSet().layers.size(), source.layerSet().layers.size());
        EXPECT_EQ(drawn->unifiedAnnotation().layerTree.layerSet().layers.back().info.multicolor,
                  source.layerSet().layers.back().info.multicolor);
        EXPECT_FALSE(drawn->hasConcreteSource());
        EXPECT_EQ(drawn->templateName(), "customsymbol.svg");
        // The template read back is a variable design template of the source.
        EXPECT_NE(drawn->templateSVG().find("Template v.7.0"), std::string::npos);
        ASSERT_TRUE(drawn->svgSymbol());
        EXPECT_TRUE(drawn->svgSymbol()->vxlSymbol().canInterpolate());
    }
    const auto first = std::dynamic_pointer_cast<DrawnSymbol>(result.created[0]);
    EXPECT_EQ(first->systemSourceName(), std::optional<std::string>("trash"));
    // An imported symbol records no system source, and neither does its copy.
    EXPECT_EQ(std::dynamic_pointer_cast<DrawnSymbol>(result.created[1])->systemSourceName(), std::nullopt);
}

TEST_F(Duplication, ACopyOfADuplicateRecordsTheSameSystemSymbol)
{
    const DuplicationResult once = duplicateAsCustomSymbols(*library, {systemSymbol("circle")});
    ASSERT_EQ(once.created.size(), 1u);
    const DuplicationResult twice = duplicateAsCustomSymbols(*library, once.created);
    ASSERT_EQ(twice.created.size(), 1u);
    // The prefix is not added again: "custom.circle" is a custom symbol by now, so its copy only
    // gets a number.
    EXPECT_EQ(twice.created[0]->name(), "custom.circle.2");
    // The record passes from copy to copy and names the system symbol, not the duplicate in
    // between.
    EXPECT_EQ(std::dynamic_pointer_cast<DrawnSymbol>(twice.created[0])->systemSourceName(),
              std::optional<std::string>("circle"));
}

TEST_F(Duplication, ShapeGroupsMakeTheNonCompositeTwinTheSource)
{
    const auto composite = FakeSymbol::make("bolt.composite", systemSymbol("circle"));
    // The shape groups and the twin belong together in this case: the copy's name and recorded
    // source both come from the twin, giving "custom.circle" rather than a name made from
    // "bolt.composite".
    composite->annotation = shapeGroupAnnotation();
    composite->nonCompositeTwin = systemSymbol("circle");
    const DuplicationResult result = duplicateAsCustomSymbols(*library, {composite});
    ASSERT_FALSE(result.failure);
    ASSERT_EQ(result.created.size(), 1u);
    EXPECT_EQ(result.created[0]->name(), "custom.circle");
    EXPECT_EQ(std::dynamic_pointer_cast<DrawnSymbol>(result.created[0])->systemSourceName(),
              std::optional<std::string>("circle"));
}

TEST_F(Duplication, RestrictedAndDerivedSymbolsRefuseTheWholeSelection)
{
    const auto base = drawnSymbol("base");
    // makeNewDerivedSymbol gives an identifier, which is looked up in the library to get the
    // symbol itself.
    const TskSymbolPtr derived =
        library->symbol(library->makeNewDerivedSymbol(base->uuid(), "slash"));
    ASSERT_TRUE(derived);
    const std::string informative = "Symbols with use restrictions cannot be duplicated as custom symbols.";
    // A case without a message expects no refusal at all.
    struct Case {
        std::vector<TskSymbolPtr> symbols;
        std::optional<std::string> message;
    };
    // The number in the message counts the refused symbols, not the selected ones: one of four
    // gives "Some (1)", three of three "All (3)". A single refused symbol is already "All (1)". An
    // empty selection is not refused.
    const Case cases[] = {
        {{systemSymbol("circle"), systemSymbol("trash"), systemSymbol("plus"), systemSymbol("heart")},
         "Some (1) of the selected symbols cannot be duplicated."},
        {{derived}, "All (1) of the selected symbols cannot be duplicated."},
        {{systemSymbol("lock"), systemSymbol("eye"), systemSymbol("secret.placeholder")},
         "All (3) of the selected symbols cannot be duplicated."},
        {{systemSymbol("circle"), base}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.value_or("none"));
        const std::optional<AlertText> refusal = duplicationRefusal(c.symbols);
        // Once both sides agree, a refusal also means that the case has a message, so *c.message
        // can be read below.
        ASSERT_EQ(refusal.has_value(), c.message.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->message, *c.message);
            EXPECT_EQ(refusal->informativeText, informative);
        }
    }
}

TEST_F(Duplication, AFailureIsReportedAndWhatWasMadeStays)
{
    // The catalogue symbol of a font without template fonts cannot be written.
    const TskSymbolPtr unwritable = SymbolFixture::symbol("plus");
    // The symbol that fails stands in the middle, which shows both sides of the failure: circle
    // before it is kept, trash after it is never reached.
    const DuplicationResult result =
        duplicateAsCustomSymbols(*library, {systemSymbol("circle"), unwritable, systemSymbol("trash")});
    EXPECT_EQ(names(result.created), std::vector<std::string>{"custom.circle"});
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->message, "“plus” could not be duplicated.");
    EXPECT_EQ(result.failure->informativeText, "The fonts its template is written with are not available.");
    // Nothing is left of the failed one, and the symbols after it were not tried.
    EXPECT_EQ(library->knownUUIDs().size(), 1u);

    // A temporary folder that cannot be made fails before anything is made.
    const fs::path notAFolder = home() / "file";
    writeFile(notAFolder, "x");
    const DuplicationResult nowhere = duplicateAsCustomSymbols(*library, {systemSymbol("circle")}, notAFolder);
    EXPECT_TRUE(nowhere.created.empty());
    ASSERT_TRUE(nowhere.failure);
    EXPECT_EQ(nowhere.failure->message, "The symbols could not be duplicated.");
}

TEST_F(Duplication, TheTemporaryFolderGoesAfterwards)
{
    // Passing a folder of its own lets the test look at what is left in it.
    const fs::path temporary = folder("temporary");
    ASSERT_FALSE(duplicateAsCustomSymbols(*library, {systemSymbol("circle")}, temporary).failure);
    // fs::is_empty throws for a path that does not exist, so the given folder itself has to remain
    // and only its contents go.
    EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(Combination, TwoSymbolsWithTwoComponentsMakeFourSymbolBySymbol)
{
    const auto star = drawnSymbol("star");
    const auto moon = drawnSymbol("moon");
    const std::vector<TskSymbolPtr> selection{star, systemSymbol("circle"), moon};
    // The system symbol in the selection is no reason to refuse. combinationSources leaves it out
    // afterwards, so three selected symbols give two sources.
    ASSERT_FALSE(combinationRefusal(selection));
    const std::vector<TskCustomSymbolPtr> sources = combinationSources(selection);
    ASSERT_EQ(sources.size(), 2u);

    // The sources are copied into a new vector because a vector of custom symbol pointers does not
    // convert to one of symbol pointers. The unknown key is skipped without stopping the others,
    // so 2 sources with 2 known keys make 4 symbols.
    const std::vector<TskSymbolPtr> made = createDerivedSymbols(
        *library, std::vector<TskSymbolPtr>(sources.begin(), sources.end()), {"slash", "circle", "no.such.component"});
    // All of star's symbols come before moon's, and within each the circle precedes the slash,
    // although the keys were passed the other way round.
    EXPECT_EQ(names(made), (std::vector<std::string>{"star.circle", "star.slash", "moon.circle", "moon.slash"}));
    for (const TskSymbolPtr &symbol : made)
        EXPECT_TRUE(dynamic_cast<const DerivedSymbol *>(symbol.get()));
    // Star and moon plus the four derived symbols make 6.
    EXPECT_EQ(library->knownUUIDs().size(), 6u);

    // A system symbol among the sources is skipped; no key, nothing made.
    EXPECT_TRUE(createDerivedSymbols(*library, {systemSymbol("circle")}, {"slash"}).empty());
    EXPECT_TRUE(createDerivedSymbols(*library, {star}, {}).empty());
}

TEST_F(Combination, SymbolsWithoutVariableDrawingsAreRefused)
{
    // An SVG with no content still gives a symbol, as the next line makes sure, but one with no
    // variable drawing behind it.
    const auto broken = drawnSymbol("broken", std::nullopt, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    ASSERT_TRUE(broken);
    // One such symbol refuses the whole selection, though star could be combined by itself.
    const std::optional<AlertText> refusal = combinationRefusal({drawnSymbol("star"), broken});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "The selected symbols can't be combined with components.");
    EXPECT_EQ(refusal->informativeText,
              "Custom symbols must be backed by a variable template drawing to be combined with a component.");
}

} // namespace
