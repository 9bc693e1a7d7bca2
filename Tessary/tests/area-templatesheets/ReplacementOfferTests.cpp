// The offer to give a duplicated symbol the drawing of its plain system
// symbol when its compatibility version drops below 4, and the replacement.
#include "SheetFixtures.h"

#include "Tessary/library/CustomSymbolCreation.h"
#include "Tessary/library/ReplacementOffer.h"
#include "platform/app/UndoManager.h"

#include <gtest/gtest.h>

#include <unordered_map>

using namespace Tessary;
using namespace SheetFixtures;

namespace {

// The fixture catalogue's names, with plain symbols the test makes.
class FakeFont final : public SymbolProvider {
public:
    const std::vector<TskSymbolPtr> &baseSymbols() const override { return templateFont().baseSymbols(); }
    const SymbolsByName &allSymbolsByName() const override { return templateFont().allSymbolsByName(); }
    const TessaryShared::SymbolMetadataStore *metadataStore() const override { return templateFont().metadataStore(); }
    // The one lookup answered from the test's own map and not from the catalogue; a key that is
    // not in the map gives null.
    TskSymbolPtr symbol(const SymbolKey &key) const override
    {
        const auto found = symbols.find(key);
        return found == symbols.end() ? nullptr : found->second;
    }
    const SymbolsByScalar &compositeSymbolsByPrivateScalar() const override
    {
        return templateFont().compositeSymbolsByPrivateScalar();
    }

    // Public so that a test can fill it, or clear it to take the plain symbol out of the font
    // while the catalogue still knows the name.
    std::unordered_map<SymbolKey, TskSymbolPtr> symbols;
};

class Replacement : public SheetTest {
protected:
    void SetUp() override
    {
        // The base class makes the library that prepare() duplicates into, so it must run first.
        SheetTest::SetUp();
        prepare();
    }

    // A duplicate of "circle", and "circle" as a plain symbol that has a composite twin.
    void prepare()
    {
        plain = FakeSymbol::make("circle", systemSymbol("circle"));
        // A FakeSymbol has no annotation by default, and a plain symbol without one is never
        // offered.
        plain->annotation = systemSymbol("circle")->renderingAnnotation();
        // Without this, composite() would return the plain symbol itself, which counts as having
        // no composite twin.
        plain->compositeTwin = FakeSymbol::make("circle");
        // The key comes from the real catalogue, so a lookup by the duplicate's source name
        // arrives at this entry. A second call overwrites it.
        font.symbols[*templateFont().metadataStore()->symbolKey("circle")] = plain;

        const DuplicationResult made = duplicateAsCustomSymbols(*library, {systemSymbol("circle")});
        ASSERT_EQ(made.created.size(), 1u);
        duplicate = std::dynamic_pointer_cast<DrawnSymbol>(made.created.front());
        ASSERT_TRUE(duplicate);
    }

    bool offered(std::optional<std::int64_t> from, std::optional<std::int64_t> to) const
    {
        return replacementOffer(*duplicate, font, from, to).has_value();
    }

    FakeFont font;
    std::shared_ptr<FakeSymbol> plain;
    std::shared_ptr<DrawnSymbol> duplicate;
};

TEST_F(Replacement, OfferedOnlyWhenTheVersionFirstDropsBelowFour)
{
    struct Case {
        std::optional<std::int64_t> from, to;
        bool offered;
    };
    // An offer needs a new version below 4 and an old one that was not: 4 to 2 crosses the line, 3
    // to 2 is already past it. A missing old version counts as not below, and a missing new one
    // never brings an offer.
    const Case cases[] = {
        {7, 3, true}, {std::nullopt, 3, true}, {4, 2, true}, {3, 2, false},
        {7, 4, false}, {7, std::nullopt, false}, {std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(offered(c.from, c.to), c.offered) << c.from.value_or(-1) << " to " << c.to.value_or(-1);
    const auto offer = replacementOffer(*duplicate, font, 7, 3);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->plainSymbol, plain);
    EXPECT_EQ(offer->newVersion, 3);
    EXPECT_EQ(ReplacementOffer::text().message,
              "This symbol can be automatically adjusted to work with older versions of Tessary.");
    EXPECT_EQ(ReplacementOffer::replaceButtonTitle(), "Replace");
    EXPECT_EQ(ReplacementOffer::keepButtonTitle(), "Don't Replace");
}

TEST_F(Replacement, NeverOfferedWithoutAPlainSystemTwin)
{
    // The unchanged state does bring an offer, so each refusal below comes from the single change
    // its case makes.
    ASSERT_TRUE(offered(7, 3));
    struct Case {
        const char *what;
        std::function<void()> change;
    };
    // The lambdas reach the members through the fixture when they are called, so they change the
    // objects prepare() makes later, not those present when the table is built.
    const Case cases[] = {
        {"a concrete source", [&] { duplicate->setHasConcreteSource(true); }},
        {"no system source", [&] { duplicate->setSystemSourceName(std::nullopt); }},
        {"a source the catalogue does not know", [&] { duplicate->setSystemSourceName("no.such.symbol"); }},
        {"a source whose symbol is not in the font", [&] { font.symbols.clear(); }},
        {"no composite twin", [&] { plain->compositeTwin = nullptr; }},
        {"a plain symbol without annotation", [&] { plain->annotation = std::nullopt; }},
        {"a plain symbol with shape groups", [&] { plain->annotation = shapeGroupAnnotation(); }},
    };
    for (const Case &c : cases) {
        // This also puts back the font entry that one of the cases clears.
        prepare(); // a fresh duplicate and plain symbol for each case
        c.change();
        EXPECT_FALSE(offered(7, 3)) << c.what;
    }
}

TEST_F(Replacement, ReplacingIsOneUndoableStep)
{
    Platform::UndoManager undo;
    library->setUndoManager(&undo);
    UnifiedSymbolAnnotation lowered = duplicate->unifiedAnnotation();
    lowered.compatibilityVersion = 3;
    duplicate->setUnifiedAnnotation(lowered);
    // Closes the step that lowered the version. Otherwise the single undo below could take that
    // back together with the replacement.
    undo.endOfEvent();
    // Taken after the lowering, as this is the state the undo must return to.
    const std::string before = duplicate->templateSVG();

    const auto offer = replacementOffer(*duplicate, font, 7, 3);
    ASSERT_TRUE(offer);
    ASSERT_TRUE(replaceWithPlainSymbol(*duplicate, *offer, folder("temporary")));
    // With its source name gone the symbol no longer qualifies for an offer.
    EXPECT_FALSE(duplicate->systemSourceName());
    EXPECT_FALSE(duplicate->systemSourceVersion());
    EXPECT_EQ(duplicate->unifiedAnnotation().compatibilityVersion, std::optional<std::int64_t>(3));
    // The drawing is written as a 7.0 template although the symbol's compatibility version is 3;
    // the two are separate.
    EXPECT_NE(duplicate->templateSVG().find("Template v.7.0"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(home() / "temporary"));

    undo.undo();
    // One undo brings back drawing, source name and annotation together, and the version stays
    // lowered.
    EXPECT_EQ(duplicate->templateSVG(), before);
    EXPECT_EQ(duplicate->systemSourceName(), std::optional<std::string>("circle"));
    EXPECT_EQ(duplicate->unifiedAnnotation(), lowered);
    // The manager is a local of this test while the library lives until TearDown(), so the library
    // must let go of it here.
    library->setUndoManager(nullptr);
}

TEST_F(Replacement, AFailureLeavesTheSymbolAlone)
{
    const std::string before = duplicate->templateSVG();
    auto unwritable = FakeSymbol::make("circle"); // no fonts to write with
    // The annotation is filled in so that the first attempt lacks nothing but the fonts; the
    // second lacks the annotation too.
    unwritable->annotation = plain->annotation;
    // The offer is built by hand because replacementOffer() would not make one for such a symbol.
    EXPECT_FALSE(replaceWithPlainSymbol(*duplicate, ReplacementOffer{unwritable, 3}));
    unwritable->annotation = std::nullopt;
    EXPECT_FALSE(replaceWithPlainSymbol(*duplicate, ReplacementOffer{unwritable, 3}));
    EXPECT_EQ(duplicate->templateSVG(), before);
    EXPECT_EQ(duplicate->systemSourceName(), std::optional<std::string>("circle"));
}

} // namespace
