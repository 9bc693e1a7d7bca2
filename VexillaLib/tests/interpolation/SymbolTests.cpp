/*
 * Tests the wrapper that holds either a simple or a compound symbol and passes calls on to the one
 * inside. The cases cover the asset catalog entry it writes, setters that must reach the held
 * symbol without changing its kind, and interpolation, where a compound symbol looks up its parts
 * by name in a provider.
 */
#include "SymbolFixtures.h"

#include <gtest/gtest.h>

using namespace SymbolFixtures;

TEST(Symbol, AssetCatalogFragment)
{
    Symbol star(SimpleSymbol("star"));
    EXPECT_EQ(star.jsonFragment(), nlohmann::json::parse(R"({"idiom": "universal", "filename": "star.svg", "scale": "2x"})"));

    star.setLanguageDirection(SimpleSymbol::LanguageDirection::rtl);
    // Setting a direction is not enough: the key is written only once the separate flag is on, and
    // then for left-to-right too.
    EXPECT_FALSE(star.jsonFragment().contains("language-direction"));
    star.setHasLanguageDirection(true);
    EXPECT_EQ(star.jsonFragment()["language-direction"], "right-to-left");
    star.setLanguageDirection(SimpleSymbol::LanguageDirection::ltr);
    EXPECT_EQ(star.jsonFragment()["language-direction"], "left-to-right");

    CompoundSymbol badged("badge.plus");
    badged.appearance = SimpleSymbol::Appearance::dark;
    const nlohmann::json fragment = Symbol(badged).jsonFragment();
    EXPECT_EQ(fragment["filename"], "badge.plus.svg");
    EXPECT_EQ(fragment["appearances"], nlohmann::json::parse(R"([{"appearance": "luminosity", "value": "dark"}])"));
    // The three basic keys plus the appearances.
    EXPECT_EQ(fragment.size(), 4u);
}

TEST(Symbol, ForwardingKeepsTheKind)
{
    Symbol c(CompoundSymbol("c"));
    c.setDefaultRenderingMode(RenderingMode::hierarchical);
    EXPECT_EQ(c.kind(), Symbol::Kind::compound);
    EXPECT_EQ(c.defaultRenderingMode(), RenderingMode::hierarchical);
    EXPECT_EQ(c.compound()->defaultRenderingMode, RenderingMode::hierarchical);
    EXPECT_EQ(c.simple(), nullptr);

    Symbol s(squareSymbol());
    s.modifyDefaults([](SymbolDefaults &d) { d.rotatesClockwise = true; });
    s.setAppearance(SimpleSymbol::Appearance::dark);
    EXPECT_EQ(s.kind(), Symbol::Kind::simple);
    EXPECT_EQ(s.defaults().rotatesClockwise, true);
    EXPECT_EQ(s.simple()->appearance, SimpleSymbol::Appearance::dark);
    EXPECT_EQ(s.name(), "square");

    // Copies are values.
    Symbol copy = s;
    copy.setAppearance(SimpleSymbol::Appearance::light);
    // The pointer leads into the copy's own symbol, so a write through it shows in copy.name() but
    // not in s.
    copy.simple()->name = "renamed";
    EXPECT_EQ(s.appearance(), SimpleSymbol::Appearance::dark);
    EXPECT_EQ(s.name(), "square");
    EXPECT_EQ(copy.name(), "renamed");
}

TEST(Symbol, SlashKeyframesAndInterpolation)
{
    DictionaryProvider provider;
    provider.add(squareSymbol("square"));
    // "single" is listed here but never added, so the provider claims it can be interpolated
    // without having a symbol for it.
    provider.interpolatable = {"square", "single"};

    Symbol s(capsuleSymbol());
    s.synthesizeSlashKeyframes({});
    EXPECT_FALSE(s.simple()->hasClipStrokeKeyframes());
    s.synthesizeSlashKeyframes({0});
    EXPECT_TRUE(s.simple()->hasClipStrokeKeyframes());

    CompoundSymbol compound("slashed");
    compound.base = "square";
    compound.children = {CompoundSymbol::Component::slash()};
    Symbol c(compound);
    c.synthesizeSlashKeyframes({0, 1});
    EXPECT_EQ(c.compound()->children.size(), 1u);
    // The provider does not list "slashed", so the answer rests on the base "square" and not on
    // the compound's own name.
    EXPECT_TRUE(c.canInterpolate(provider));
    // The base square has one contour, so the slash brings the count to three.
    EXPECT_EQ(c.simpleSymbol(provider).storedRepresentation(regularS)->numContours(), 3);

    // A simple symbol without a mutator cannot interpolate, whatever the provider says.
    SimpleSymbol single("single");
    single.setRepresentation(square(40), regularS);
    EXPECT_FALSE(Symbol(single).canInterpolate(provider));
    // A simple symbol answers with its own glyphs; the provider could not supply any under this
    // name.
    EXPECT_EQ(Symbol(single).simpleSymbol(provider).representations(), single.representations());
}
