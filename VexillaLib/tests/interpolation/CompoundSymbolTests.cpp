#include "SymbolFixtures.h"

#include "VexillaLib/symbols/SlashGuide.h"

#include <gtest/gtest.h>

using namespace SymbolFixtures;
using Component = CompoundSymbol::Component;
using ComponentTransform = CompoundSymbol::ComponentTransform;

namespace {

// Small squares at (x, 0) of sides 4, 6 and 8 in the three masters.
SimpleSymbol dotSymbol(const std::string &name, double x)
{
    SimpleSymbol s(name);
    s.setRepresentation(glyph({rect(x, 0, 4, 4)}, x, 1), ultralightS);
    s.setRepresentation(glyph({rect(x, 0, 6, 6)}, x, 1), regularS);
    s.setRepresentation(glyph({rect(x, 0, 8, 8)}, x, 1), blackS);
    return s;
}

CompoundSymbol compound(const std::string &name, std::optional<std::string> base, std::vector<Component> children = {})
{
    CompoundSymbol c(name);
    c.base = std::move(base);
    c.children = std::move(children);
    return c;
}

const ComponentTransform identity;

DictionaryProvider provider()
{
    DictionaryProvider p;
    p.add(squareSymbol("square"));
    p.add(dotSymbol("dot", 0));
    p.add(dotSymbol("dash", 20));
    p.interpolatable = {"square", "dot", "dash"};
    return p;
}

std::vector<double> contourBox(const Glyph &g, std::size_t index)
{
    const auto b = Glyph::boundsOf(g.contours().at(index).path());
    return {b->minX, b->minY, b->maxX, b->maxY};
}

} // namespace

TEST(CompoundSymbol, WithoutBase)
{
    const DictionaryProvider p = provider();
    const CompoundSymbol c("lonely");
    EXPECT_FALSE(c.base);
    EXPECT_TRUE(c.children.empty());
    EXPECT_FALSE(c.canInterpolate(p));
    EXPECT_FALSE(c.canAnnotate(p));
    const SimpleSymbol d = c.decomposed(p);
    EXPECT_EQ(d.name, "lonely");
    EXPECT_TRUE(d.representations().empty());

    // A base the provider does not know: the empty symbol, whatever the children.
    const SimpleSymbol unknown = compound("x", "nothing", {Component::generic("dot", identity)}).decomposed(p);
    EXPECT_EQ(unknown.name, "x");
    EXPECT_TRUE(unknown.representations().empty());
}

TEST(CompoundSymbol, CanInterpolateAsksForBaseAndNamedParts)
{
    DictionaryProvider p = provider();
    EXPECT_TRUE(compound("c", "square", {Component::slash()}).canInterpolate(p));
    EXPECT_FALSE(compound("c", "other", {Component::slash()}).canInterpolate(p));
    EXPECT_TRUE(compound("c", "square", {Component::generic("dot", identity), Component::badge("dash")}).canInterpolate(p));
    EXPECT_FALSE(compound("c", "square", {Component::enclosed("ring", identity), Component::slash()}).canAnnotate(p));
}

TEST(CompoundSymbol, ComponentTransformPerConfiguration)
{
    const ComponentTransform t{GkAffineTransformMake(1, 0, 0, 1, 10, 0), GkAffineTransformMake(2, 0, 0, 2, 20, 0),
                               GkAffineTransformMake(4, 1, 0, 4, 40, 8)};
    EXPECT_TRUE(GkAffineTransformEqualToTransform(t.transform(regularS), t.regular));
    EXPECT_TRUE(GkAffineTransformEqualToTransform(t.transform(ultralightS), t.ultralight));
    EXPECT_TRUE(GkAffineTransformEqualToTransform(t.transform(blackS), t.black));
    // Medium-S: bold 0.18, every number mixed alike.
    const GkAffineTransform m = t.transform(mediumS);
    EXPECT_DOUBLE_EQ(m.a, 2 + 0.18 * 2);
    EXPECT_DOUBLE_EQ(m.b, 0.18);
    EXPECT_DOUBLE_EQ(m.tx, 20 + 0.18 * 20);

    ComponentTransform zero = identity, negativeZero = identity;
    negativeZero.black.tx = -0.0;
    zero.black.tx = 0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<ComponentTransform>{}(zero), std::hash<ComponentTransform>{}(negativeZero));
    EXPECT_NE(zero, t);
}

TEST(CompoundSymbol, GenericChildren)
{
    DictionaryProvider p = provider();
    const SimpleSymbol square = squareSymbol("square");

    // A part the provider does not know leaves the base.
    const SimpleSymbol same = compound("c", "square", {Component::generic("ghost", identity)}).decomposed(p);
    EXPECT_EQ(same.name, "square");
    EXPECT_EQ(same.representations(), square.representations());

    // A part is placed by its transform at each configuration; its keyframes stay behind.
    SimpleSymbol keyed = dotSymbol("keyed", 0);
    for (const Config &c : SimpleSymbol::masterConfigurations) {
        Glyph g = *keyed.storedRepresentation(c);
        g.setPath(withKeyframes(g.path(), Path::ClipStrokeKeyframeStore({{keyframe(0.5f, 0.1f, 0.6f)}})));
        keyed.setRepresentation(g, c);
    }
    keyed.setRepresentation(glyph({rect(0, 0, 7, 7)}, 0, 1), regularM);
    p.add(keyed);
    const ComponentTransform move{GkAffineTransformMakeTranslation(100, 0), GkAffineTransformMakeTranslation(200, 0),
                                  GkAffineTransformMakeTranslation(300, 0)};
    const SimpleSymbol d = compound("c", "square", {Component::generic("keyed", move)}).decomposed(p);
    EXPECT_EQ(d.populatedConfigurations(), (std::vector<Config>{ultralightS, regularS, blackS, regularM}));
    const Glyph &regular = *d.storedRepresentation(regularS);
    ASSERT_EQ(regular.numContours(), 2);
    EXPECT_EQ(contourBox(regular, 1), (std::vector<double>{200, 0, 206, 6}));
    EXPECT_TRUE(regular.path().clipStrokeKeyframes().isEmpty());
    EXPECT_DOUBLE_EQ(regular.xAdvance(), 60); // the base's advance
    // Regular-M: the base's engine glyph there, with the part's own Regular-M outline.
    const Glyph &medium = *d.storedRepresentation(regularM);
    ASSERT_EQ(medium.numContours(), 2);
    EXPECT_EQ(medium.contours()[0], square.representation(regularM, false)->path());
    const double tx = 200 + SimpleSymbol::scalars(regularM).light * (100 - 200);
    const std::vector<double> part = contourBox(medium, 1);
    EXPECT_NEAR(part[0], tx, 1e-9);
    EXPECT_NEAR(part[2], tx + 7, 1e-9);
    EXPECT_EQ(part[3], 7); // the part is not scaled
    EXPECT_TRUE(d.canInterpolate());
}

// Every part goes over what the earlier parts made, not over the bare base.
TEST(CompoundSymbol, SeveralChildrenAccumulate)
{
    const DictionaryProvider p = provider();
    const SimpleSymbol d =
        compound("c", "square", {Component::generic("dot", identity), Component::enclosed("dash", identity)})
            .decomposed(p);
    for (const Config &c : d.populatedConfigurations()) {
        SCOPED_TRACE(c.description());
        const Glyph &g = *d.storedRepresentation(c);
        EXPECT_EQ(g.numContours(), 3);
    }
    EXPECT_TRUE(d.canInterpolate());
    EXPECT_EQ(d.representation(mediumS, false)->numContours(), 3);

    // A slash after a part slashes the base with its part.
    const SimpleSymbol slashed =
        compound("c", "square", {Component::generic("dot", identity), Component::slash()}).decomposed(p);
    EXPECT_EQ(slashed.storedRepresentation(regularS)->numContours(), 4);
}

TEST(CompoundSymbol, Badges)
{
    DictionaryProvider p;
    // Base: squares with a "top" override anchor at (50, 40) before the margin moves it.
    SimpleSymbol base("base");
    const CompositionAnchorStore store{std::nullopt, Anchor(0, 0), {{"top", Anchor(50, 40)}}};
    for (const auto &[c, side] : {std::pair{ultralightS, 20.0}, {regularS, 40.0}, {blackS, 60.0}})
        base.setRepresentation(glyph({rect(0, 0, side, side)}, 10, 10, 100, store), c);
    p.add(base);
    // Badge: one Regular-S glyph at point size 50 with its attachment anchor at (1, 1)
    // (relative to its outline's left edge at the margin 0) and a keyframe.
    Glyph badgeGlyph = glyph({rect(0, 0, 4, 4)}, 0, 0, 50, {NamedAnchor{"top", {1, 1}}, std::nullopt, {}});
    badgeGlyph.setPath(withKeyframes(badgeGlyph.path(), Path::ClipStrokeKeyframeStore({{keyframe(0.5f, 0.1f, 0.6f)}})));
    SimpleSymbol badge("badge");
    badge.setRepresentation(badgeGlyph, regularS);
    p.add(badge);

    const SimpleSymbol d = compound("c", "base", {Component::badge("badge")}).decomposed(p);
    const Glyph &regular = *d.storedRepresentation(regularS);
    ASSERT_EQ(regular.numContours(), 2);
    // Scaled by 2 (anchor at (2, 2)), then moved onto "top", which moved with
    // the base outline to its margin: (60, 40).
    EXPECT_EQ(contourBox(regular, 1), (std::vector<double>{58, 38, 66, 46}));
    EXPECT_EQ(regular.anchors(), CompositionAnchorStore::empty);
    EXPECT_FALSE(regular.path().clipStrokeKeyframes().isEmpty());
    // Where the badge has no glyph, the base glyph keeps its anchors.
    EXPECT_EQ(d.storedRepresentation(ultralightS)->numContours(), 1);
    EXPECT_FALSE(d.storedRepresentation(ultralightS)->anchors().overrideAnchors.empty());
}

TEST(CompoundSymbol, AnchoredComponentTransform)
{
    DictionaryProvider p;
    const CompositionAnchorStore baseStore{std::nullopt, Anchor(30, 30), {}};
    SimpleSymbol base("base");
    for (const Config &c : SimpleSymbol::masterConfigurations)
        base.setRepresentation(glyph({rect(0, 0, 40, 40)}, 10, 10, 100, baseStore), c);
    SimpleSymbol badge("badge");
    for (const Config &c : SimpleSymbol::masterConfigurations)
        badge.setRepresentation(glyph({rect(0, 0, 4, 4)}, 0, 0, 100, {NamedAnchor{std::nullopt, {1, 2}}, std::nullopt, {}}), c);
    SimpleSymbol plain = dotSymbol("plain", 0);

    const auto t = CompoundSymbol::anchoredComponentTransform(Symbol(base), Symbol(badge), p);
    ASSERT_TRUE(t);
    // The base anchor moved with the outline to (40, 30); the badge's anchor is (1, 2).
    for (const GkAffineTransform &m : {t->ultralight, t->regular, t->black})
        EXPECT_TRUE(GkAffineTransformEqualToTransform(m, GkAffineTransformMakeTranslation(39, 28)));
    // No attachment anchor on the component, or nothing to attach to on the base: none.
    EXPECT_FALSE(CompoundSymbol::anchoredComponentTransform(Symbol(base), Symbol(plain), p));
    EXPECT_FALSE(CompoundSymbol::anchoredComponentTransform(Symbol(plain), Symbol(badge), p));
}

TEST(CompoundSymbol, Slash)
{
    DictionaryProvider p;
    SimpleSymbol wide("wide");
    wide.setRepresentation(glyph({rect(0, 0, 100, 60)}, 0, 0), regularS);
    p.add(wide);
    const SimpleSymbol d = compound("c", "wide", {Component::slash()}).decomposed(p);
    const Glyph &g = *d.storedRepresentation(regularS);
    ASSERT_EQ(g.numContours(), 3);
    // h = 30 about the centre (50, 30); bar 7.01171875, bar and gap 16.81640625 at (0, 0).
    const Platform::GkPathPtr capsule = capsulePath({20, 60}, {80, 0}, 7.01171875, 16.81640625);
    const Path slash = Path::copying(capsule.get(), {});
    const std::vector<Path> parts = slash.subpaths();
    EXPECT_EQ(g.contours()[1], parts[0]);
    EXPECT_EQ(g.contours()[2], parts[1]);
    EXPECT_FALSE(g.slash());

    // A slash guide gives the line; afterwards the glyph has none.
    SimpleSymbol guided("guided");
    Glyph withGuide = glyph({rect(0, 0, 100, 60)}, 0, 0);
    withGuide.setSlash(SlashGuide{{10, 10}, {90, 50}});
    guided.setRepresentation(withGuide, regularS);
    p.add(guided);
    const SimpleSymbol e = compound("c", "guided", {Component::slash()}).decomposed(p);
    const Glyph &h = *e.storedRepresentation(regularS);
    const Path expected = Path::copying(capsulePath({10, 10}, {90, 50}, 7.01171875, 16.81640625).get(), {});
    EXPECT_EQ(h.contours()[1], expected.subpaths()[0]);
    EXPECT_FALSE(h.slash());
}

// A base or part that leads back to a compound symbol being decomposed counts
// as unknown: the decomposition ends.
TEST(CompoundSymbol, CyclesEnd)
{
    DictionaryProvider p = provider();
    p.add(compound("a", "b"));
    p.add(compound("b", "a", {Component::generic("dot", identity)}));
    p.add(compound("self", "self"));
    p.add(compound("loop", "square", {Component::generic("dot", identity), Component::generic("loop", identity)}));
    p.interpolatable = {"a", "b"};

    const SimpleSymbol a = p.getSymbol("a")->simpleSymbol(p);
    EXPECT_TRUE(a.representations().empty());
    EXPECT_TRUE(p.getSymbol("self")->simpleSymbol(p).representations().empty());
    // The part that leads back is skipped; the other one is kept.
    const SimpleSymbol loop = p.getSymbol("loop")->simpleSymbol(p);
    EXPECT_EQ(loop.storedRepresentation(regularS)->numContours(), 2);
    EXPECT_LT(p.lookups, 20);

    // Nested compound symbols without a cycle decompose in full.
    p.add(compound("inner", "square", {Component::generic("dot", identity)}));
    p.add(compound("outer", "inner", {Component::generic("dash", identity)}));
    EXPECT_EQ(p.getSymbol("outer")->simpleSymbol(p).storedRepresentation(regularS)->numContours(), 3);
}
