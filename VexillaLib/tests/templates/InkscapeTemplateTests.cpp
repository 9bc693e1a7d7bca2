// Templates as a designer saves them from Inkscape: an exported heart whose
// Regular-S master was moved and which got a small circle on every master,
// turned into a path and combined with the master's outline. The fixtures
// were made with Debian's Inkscape 1.2 from the command line (select-by-id,
// object-to-path, path-combine, a new transform on the Regular-S group,
// export-do, export-plain-svg) and saved both as Inkscape SVG and as plain
// SVG. They hold relative commands, implicit repetition, H/V segments, arcs,
// transforms on groups and Inkscape's own namespaces and elements.
//   heart-exported.svg: the template as exported, before any edit
//   heart-dots-in-masters-*: circles drawn inside each master's group
//   heart-dots-drawn-*: circles drawn on the canvas by hand, each a little
//     different in size and place, then combined into the masters
//   heart-dot-missing-on-black-inkscape.svg: the circle left off Black-S
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateValidationResult.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace VexillaLib;

namespace {

std::string fixture(const std::string &name)
{
    std::ifstream file(std::string(TESSARY_SOURCE_DIR) + "/VexillaLib/tests/templates/fixtures/inkscape/" + name);
    std::stringstream s;
    s << file.rdbuf();
    return s.str();
}

const Symbol::Configuration masters[] = {{Symbol::Scale::small, Symbol::Weight::ultralight},
                                         {Symbol::Scale::small, Symbol::Weight::regular},
                                         {Symbol::Scale::small, Symbol::Weight::black}};

std::int64_t contours(const SimpleSymbol &symbol, const Symbol::Configuration &master)
{
    const std::optional<Glyph> glyph = symbol.representation(master, false);
    return glyph ? glyph->numContours() : -1;
}

} // namespace

TEST(InkscapeTemplates, SavedEditsOfCompatibleMastersImportWithTheAddedCircle)
{
    const SymbolTemplate exported = SymbolTemplate::fromData(fixture("heart-exported.svg"));
    ASSERT_TRUE(exported.symbol().simple());
    const std::int64_t before = contours(*exported.symbol().simple(), masters[1]);
    ASSERT_GT(before, 0);

    for (const char *name : {"heart-dots-in-masters-inkscape.svg", "heart-dots-in-masters-plain.svg",
                             "heart-dots-drawn-inkscape.svg", "heart-dots-drawn-plain.svg"}) {
        SCOPED_TRACE(name);
        const std::string data = fixture(name);
        ASSERT_FALSE(data.empty());
        const TemplateValidationResult result = SymbolTemplate::validate(data);
        EXPECT_NE(result.returnStatus, TemplateValidationResult::ReturnStatus::fail);
        for (const TemplateValidationError &error : result.errors)
            ADD_FAILURE() << error.localizedDescription();

        const SymbolTemplate read = SymbolTemplate::fromData(data);
        const SimpleSymbol *symbol = read.symbol().simple();
        ASSERT_TRUE(symbol);
        EXPECT_TRUE(symbol->canInterpolate());
        for (const Symbol::Configuration &master : masters)
            EXPECT_EQ(contours(*symbol, master), before + 1) << master.description() << ": the heart and the circle";
        // Weights between the masters are drawn from them.
        const std::optional<Glyph> medium =
            symbol->representation({Symbol::Scale::small, Symbol::Weight::medium}, false);
        ASSERT_TRUE(medium);
        EXPECT_EQ(medium->numContours(), before + 1);
    }
}

TEST(InkscapeTemplates, MastersThatTrulyDifferAreStillRefused)
{
    const TemplateValidationResult result =
        SymbolTemplate::validate(fixture("heart-dot-missing-on-black-inkscape.svg"));
    EXPECT_EQ(result.returnStatus, TemplateValidationResult::ReturnStatus::fail);
    ASSERT_EQ(result.errors.size(), 1u);
    const TemplateValidationError &error = result.errors.front();
    EXPECT_EQ(error.kind(), TemplateValidationError::Case::errorSmallSourcesNotInterpolatable);
    EXPECT_EQ(error.configurations(), std::vector<Symbol::Configuration>{masters[2]}) << "Black-S lacks the circle";
    EXPECT_EQ(error.localizedDescription(), "The provided variants are not interpolatable. "
                                            "Black-S: 3 subpaths; Ultralight-S, Regular-S: 4 subpaths");
}
