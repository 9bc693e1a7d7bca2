// Template versions, setups, writing options, errors and the minimum-version rules.
#include "VexillaLib/symbols/CompoundSymbol.h"
#include "VexillaLib/symbols/Glyph.h"
#include "VexillaLib/templates/Template.h"

#include <gtest/gtest.h>

using namespace VexillaLib;
using Version = Template::Version;
using TSetup = Template::Setup;
using Config = Symbol::Configuration;
using Layer = LayerTree::Layer;
using Backing = LayerTree::Backing;

TEST(TemplateVersions, NumbersAndOrder)
{
    // A whole number stands for the version ending in .0, so 2 means 2.0 and not 2.1. The value 21
    // is refused, not taken as 2.1, and 8 lies just past the newest version.
    EXPECT_EQ(Version::fromIntValue(3), Version::version_3_0);
    EXPECT_EQ(Version::fromIntValue(2), Version::version_2_0);
    for (long long bad : {0LL, 8LL, -1LL, 21LL})
        EXPECT_FALSE(Version::fromIntValue(bad)) << bad;
    EXPECT_EQ(Version::fromRawValue(2.1f), Version::version_2_1);
    EXPECT_EQ(Version::fromRawValue(7.0f), Version::version_7_0);
    EXPECT_FALSE(Version::fromRawValue(2.5f));
    // Raw values must match exactly. 2.1f is stored as about 2.0999999, and 2.1000001f is the next
    // float above it, about 2.1000001, so even one step away is no version.
    EXPECT_FALSE(Version::fromRawValue(2.1000001f));

    EXPECT_LT(Version(Version::version_2_0), Version(Version::version_2_1));
    EXPECT_LT(Version(Version::version_2_1), Version(Version::version_3_0));
    // The table below has one row for each of these eight versions, so adding a version means
    // changing this count and adding a row.
    EXPECT_EQ(Version::allCases().size(), 8u);
    EXPECT_EQ(Version(Version::current), Version::version_7_0);

    // Columns are the version, its text, the forgebench version and whether it can be written. The
    // third column cannot be computed from the first: 2.0 and 2.1 share 12, and 6.0 to 7.0 jumps
    // from 16 to 26. 1.0 and 2.1 are known versions but cannot be written.
    const std::tuple<Version, const char *, int, bool> rows[] = {
        {Version::version_1_0, "1.0", 11, false}, {Version::version_2_0, "2.0", 12, true},
        {Version::version_2_1, "2.1", 12, false}, {Version::version_3_0, "3.0", 13, true},
        {Version::version_4_0, "4.0", 14, true},  {Version::version_5_0, "5.0", 15, true},
        {Version::version_6_0, "6.0", 16, true},  {Version::version_7_0, "7.0", 26, true},
    };
    for (const auto &[v, text, forgebench, writable] : rows) {
        EXPECT_EQ(v.description(), text);
        EXPECT_EQ(v.forgebenchVersion(), forgebench) << text;
        EXPECT_EQ(v.canBeWritten(), writable) << text;
        // Goes from version to raw value and back. As the lookup is exact, this fails if the two
        // directions use different numbers.
        EXPECT_EQ(Version::fromRawValue(v.rawValue()), v) << text;
    }
}

TEST(TemplateSetups, PresetsAndApplying)
{
    const Config regularM(Symbol::Scale::medium, Symbol::Weight::regular);
    EXPECT_EQ(TSetup::variable(), TSetup::system());
    // The static and flattened setups have the same outlines and differ in margins: the first has
    // Regular-M alone, the second all 27, which is 9 weights times 3 scales.
    EXPECT_EQ(TSetup::staticSetup().outlineConfigurations, TSetup::flattened().outlineConfigurations);
    EXPECT_NE(TSetup::staticSetup(), TSetup::flattened());
    EXPECT_EQ(TSetup::staticSetup().marginConfigurations, TSetup::Configurations{regularM});
    EXPECT_EQ(TSetup::flattened().marginConfigurations.size(), 27u);
    EXPECT_EQ(TSetup::variable().outlineConfigurations.size(), 3u);
    EXPECT_TRUE(TSetup::variable().outlineConfigurations.count(Config(Symbol::Scale::small, Symbol::Weight::black)));

    TSetup mine{{regularM}, {regularM}};
    // With true, the given margins replace the old ones, even by an empty set, while outlines are
    // still united: 1 of its own plus 3 variable ones gives 4, as Regular-M is not among those
    // three.
    TSetup overridden = mine.applying(TSetup{TSetup::variable().outlineConfigurations, {}}, true);
    EXPECT_EQ(overridden.outlineConfigurations.size(), 4u);
    EXPECT_TRUE(overridden.marginConfigurations.empty());
    // With false the margins are united too, so Regular-M is kept and four configurations come
    // out.
    TSetup united = mine.applying(TSetup::variable(), false);
    EXPECT_EQ(united.marginConfigurations.size(), 4u);

    // The accepted distance from 100 lies between 0.089, which still counts as the default, and
    // 0.1, which no longer does, on either side.
    EXPECT_TRUE(Template::isDefaultPointSize(100.089));
    EXPECT_TRUE(Template::isDefaultPointSize(99.92));
    EXPECT_FALSE(Template::isDefaultPointSize(100.1));
    EXPECT_FALSE(Template::isDefaultPointSize(99.9));
    EXPECT_EQ(Template::knownFontStyleNames().size(), 9u);
    EXPECT_EQ(Template::knownFontStyleNames()[5], "Semibold");
    EXPECT_EQ(Template::computedFontStyleNames(), (std::vector<std::string>{"Ultralight", "Regular", "Black"}));
    // The rank is the position in the list of nine names, so the first is 0 and the last 8. A name
    // that is not found gets 9, the length of the list, and letter case matters.
    EXPECT_EQ(Template::fontStyleRank("Ultralight"), 0u);
    EXPECT_EQ(Template::fontStyleRank("Black"), 8u);
    EXPECT_EQ(Template::fontStyleRank("Condensed"), 9u); // unknown names sort last
    EXPECT_EQ(Template::fontStyleRank("black"), 9u);
}

TEST(TemplateWritingOptions, FieldsAndSetupReplacement)
{
    // The seven flags are positional and of one type, so the compiler does not notice a swap. True
    // and false alternate here, and the three fields checked as true would reveal a true exchanged
    // with a false neighbour.
    Template::WritingOptions o(Version::version_4_0, Version::version_3_0, nullptr, LayerTree(), TSetup::variable(),
                               std::nullopt, true, false, true, false, true, false, false);
    EXPECT_EQ(o.version, Version::version_4_0);
    EXPECT_EQ(o.compatibilityVersion, Version::version_3_0);
    EXPECT_TRUE(o.includePreviewData);
    EXPECT_TRUE(o.enforceMinimumSetup);
    EXPECT_TRUE(o.minified);
    EXPECT_FALSE(o.pointSize);
    // Passing nullopt clears the setup; it does not mean "keep the present one".
    EXPECT_FALSE(o.applying(std::nullopt).setup);
    EXPECT_EQ(o.applying(TSetup::flattened()).setup, TSetup::flattened());
    // applying returns changed options and leaves the object it is called on as it was, so o still
    // has its first setup after both calls.
    EXPECT_EQ(o.setup, TSetup::variable());

    LayerSetsContainer legacy(LayerSet<MonochromeInfo>{SimpleLayer<MonochromeInfo>({0, 1}, MonochromeInfo())});
    auto fromSets = Template::WritingOptions::withLayerSets(Version::version_5_0, Version::version_5_0, nullptr, legacy,
                                                            std::nullopt, 200.0, false, false, false, false, false,
                                                            true, false);
    // The layer sets are turned into a tree on the way in, and the result must equal the tree
    // built directly from the same sets.
    EXPECT_EQ(fromSets.annotation, LayerTree(legacy));
    EXPECT_EQ(fromSets.pointSize, 200.0);
}

TEST(TemplateErrors, CasesCarryTheirPayload)
{
    auto missing = Template::Error::missingFonts("Missing fonts required to generate templates: Regular-M");
    EXPECT_EQ(missing.kind(), Template::Error::Case::missingFonts);
    EXPECT_STREQ(missing.what(), "Missing fonts required to generate templates: Regular-M");
    // Text is optional: kinds without a message of their own return none, so a caller has to test
    // before using it.
    EXPECT_FALSE(Template::Error::nodeNotFound().text());
    TemplateValidationResult failing{TemplateValidationResult::ReturnStatus::fail, {},
                                     {TemplateValidationError::errorInvalidSVG()}, {}};
    auto decode = Template::Error::couldNotDecode(failing);
    // The whole validation result travels with the error, while what() stays one fixed sentence,
    // so the findings have to be taken from result().
    EXPECT_EQ(decode.result(), failing);
    EXPECT_STREQ(decode.what(), "SVG file could not be read.");
    EXPECT_EQ(Template::Error::fontNotFound().kind(), Template::Error::Case::fontNotFound);
}

namespace {

BaseInfo base(int motionGroup = 0)
{
    BaseInfo b;
    b.motionGroup = motionGroup;
    return b;
}

// Fills the multicolour info and leaves the monochrome and hierarchical ones empty, so a test can
// add one of them and see its effect alone. Opacity is in percent.
Layer multicolorLayer(std::initializer_list<intptr_t> subpaths, BaseInfo b = base(), int opacity = 100, bool clear = false)
{
    return Layer({}, Backing::subpaths(subpaths), {}, std::nullopt,
                 MulticolorInfo(ColorName::systemRedColor, opacity, clear, b));
}

// Takes the nodes first and the tags second, the reverse of the LayerTree constructor, so that
// cases without tags can leave them out.
LayerTree tree(std::vector<LayerTree::LayerNode> nodes, std::set<std::string> tags = {})
{
    return LayerTree(std::move(tags), std::move(nodes));
}

} // namespace

TEST(TemplateVersionRules, MinimumVersionTable)
{
    using Facts = Template::SymbolFacts;
    using GF = Facts::GlyphFacts;
    // The fields are left margin, right margin, rotation anchor and keyframes. The variants below
    // change one field each against this one, so a higher version can be put down to that field.
    const GF plain{10.0, 12.0, false, false};
    const GF wider{10.0, 13.0, false, false};
    const GF noMargin{std::nullopt, 12.0, false, false};
    const GF anchored{10.0, 12.0, true, false};
    const GF keyed{10.0, 12.0, false, true};
    auto facts = [](std::initializer_list<GF> glyphs) { return Facts::simple(std::vector<GF>(glyphs)); };

    Layer m = multicolorLayer({0});
    Layer withMono = m;
    withMono.monochrome = MonochromeInfo();
    // Clearing behind at opacity 0 purely erases and needs 4.0. The next layer clears as well but
    // is still drawn at 10 percent, and for that 3.0 is enough.
    Layer erase0 = multicolorLayer({0}, base(), 0, true);
    Layer erase10 = multicolorLayer({0}, base(), 10, true);
    Layer threshold = multicolorLayer({0});
    threshold.multicolor->baseInfo.variableThreshold = 50;
    // h0 and h1 put motion groups 0 and 1 into the same hierarchical mode, which needs 5.0. m1 and
    // h2 further down use groups 1 and 2, but in different modes, so each mode has a single group
    // and 3.0 is enough.
    Layer h0 = Layer({}, Backing::subpaths({0}), {}, std::nullopt, std::nullopt,
                     HierarchicalInfo(HierarchicalGroup::primary, 100, false, base(0)));
    Layer h1 = Layer({}, Backing::subpaths({1}), {}, std::nullopt, std::nullopt,
                     HierarchicalInfo(HierarchicalGroup::secondary, 100, false, base(1)));
    Layer m1 = multicolorLayer({0}, base(1));
    Layer h2 = Layer({}, Backing::subpaths({1}), {}, std::nullopt, std::nullopt,
                     HierarchicalInfo(HierarchicalGroup::secondary, 100, false, base(2)));
    Layer shaped = m;
    shaped.backing = Backing::shapes({LayerTree::Shape{FillAction::add, Backing::subpaths({0})}});
    Layer pulse = multicolorLayer({0});
    pulse.multicolor->baseInfo.canPulse = true;
    Layer tagged = m;
    tagged.tags = {"t"};
    Layer rotates = multicolorLayer({0});
    rotates.multicolor->baseInfo.canRotate = true;
    Layer attached = multicolorLayer({0});
    attached.multicolor->baseInfo.drawAttachments = {ClipStrokeAttachment{}};
    Layer bounce = multicolorLayer({0});
    bounce.multicolor->baseInfo.canBounce = true;
    Layer flat = multicolorLayer({0});
    flat.multicolor->baseInfo.gradientType = GradientType::flat;
    Layer drawRange = multicolorLayer({0});
    drawRange.multicolor->baseInfo.variableDrawRange = VariableDrawRange{0, 50};

    // The tag sits on the inner tree and the outer one has none, so the rules have to look below
    // the top level without failing there. Nesting alone already asks for 6.0.
    const LayerTree taggedGroup = tree({tree({m}, {"g"})});

    struct Case {
        const char *name;
        Facts facts;
        std::optional<LayerTree> tree;
        Version expected;
    };
    // The result is the highest version that any feature asks for. A rotation anchor (6.0) with a
    // one-layer tree (3.0) gives 6.0, and keyframes with the same tree give 7.0. An empty tree
    // adds nothing and stays at 2.0, like no tree. A compound symbol gives 7.0 whatever its tree
    // holds. For margins, 12 against 13 is a difference, and so is 12 against none.
    const Case cases[] = {
        {"same margins, no tree", facts({plain, plain}), std::nullopt, Version::version_2_0},
        {"different margins", facts({plain, wider}), std::nullopt, Version::version_3_0},
        {"an absent margin differs", facts({plain, noMargin}), std::nullopt, Version::version_3_0},
        {"rotation anchor", facts({plain, anchored}), std::nullopt, Version::version_6_0},
        {"keyframes", facts({keyed}), std::nullopt, Version::version_7_0},
        {"no glyphs", facts({}), std::nullopt, Version::version_2_0},
        {"compound without tree", Facts::compound(), std::nullopt, Version::version_7_0},
        {"compound with tree", Facts::compound(), tree({m}), Version::version_7_0},
        {"empty tree", facts({plain}), tree({}), Version::version_2_0},
        {"one multicolor layer", facts({plain}), tree({m}), Version::version_3_0},
        {"plus a monochrome info", facts({plain}), tree({withMono}), Version::version_4_0},
        {"erase at opacity 0", facts({plain}), tree({erase0}), Version::version_4_0},
        {"clear behind at opacity 10", facts({plain}), tree({erase10}), Version::version_3_0},
        {"variable threshold", facts({plain}), tree({threshold}), Version::version_4_0},
        {"two motion groups in one mode", facts({plain}), tree({h0, h1}), Version::version_5_0},
        {"one motion group per mode", facts({plain}), tree({m1, h2}), Version::version_3_0},
        {"shapes", facts({plain}), tree({shaped}), Version::version_5_0},
        {"pulse", facts({plain}), tree({pulse}), Version::version_5_0},
        {"nested tree", facts({plain}), tree({tree({m})}), Version::version_6_0},
        {"tags only on a nested tree", facts({plain}), taggedGroup, Version::version_6_0},
        {"tagged layer", facts({plain}), tree({tagged}), Version::version_6_0},
        {"rotates", facts({plain}), tree({rotates}), Version::version_6_0},
        {"tree and rotation anchor", facts({anchored}), tree({m}), Version::version_6_0},
        {"draw attachment", facts({plain}), tree({attached}), Version::version_7_0},
        {"bounce", facts({plain}), tree({bounce}), Version::version_7_0},
        {"flat gradient", facts({plain}), tree({flat}), Version::version_7_0},
        {"variable draw", facts({plain}), tree({drawRange}), Version::version_7_0},
        {"tree and keyframes", facts({keyed}), tree({m}), Version::version_7_0},
    };
    for (const Case &c : cases) {
        // The rules take a pointer, with null for "no tree", which is not the same input as an
        // empty tree. The tree belongs to the row and outlives the call.
        const LayerTree *t = c.tree ? &*c.tree : nullptr;
        // Compares the texts rather than the versions, so a failing row prints something like
        // "3.0" against "4.0".
        EXPECT_EQ(Template::version(c.facts, t).description(), Version(c.expected).description()) << c.name;
    }
}

TEST(TemplateVersionRules, FromSymbols)
{
    // The contour has three corners and is closed by the edge back to the start. The checks below
    // depend on margins and anchors, so any outline that gives a glyph would do.
    auto square = [](double size) {
        Path p;
        p.move({0, 0});
        p.addLine({size, 0});
        p.addLine({size, size});
        p.closeSubpath();
        return p;
    };
    auto glyph = [&](double left, double right) {
        // The vector is named because the span passed to make merely refers to it.
        std::vector<Path> contours{square(10)};
        return *Glyph::make(std::span<const Path>(contours), left, right, CompositionAnchorStore::empty, 100);
    };
    const Config regularM(Symbol::Scale::medium, Symbol::Weight::regular);
    const Config blackL(Symbol::Scale::large, Symbol::Weight::black);

    SimpleSymbol s("star");
    s.setRepresentation(glyph(10, 12), regularM);
    s.setRepresentation(glyph(10, 12), blackL);
    // Symbol(s) is built anew at every check, so each one sees the representations set just before
    // it.
    EXPECT_EQ(Template::version(Symbol(s), nullptr), Version::version_2_0);
    Template::Setup setup = Template::Setup::fromSymbol(s);
    EXPECT_EQ(setup.outlineConfigurations, (Template::Setup::Configurations{regularM, blackL}));
    EXPECT_EQ(setup.marginConfigurations, (Template::Setup::Configurations{regularM, blackL}));

    // Setting a configuration again replaces its glyph. Black-L now has a right margin of 13
    // against 12 on Regular-M, and that alone raises 2.0 to 3.0.
    s.setRepresentation(glyph(10, 13), blackL);
    EXPECT_EQ(Template::version(Symbol(s), nullptr), Version::version_3_0);

    // Starts again from margins 10 and 12, so the difference set above is gone and the rise to 6.0
    // comes from the anchor alone.
    Glyph anchored = glyph(10, 12);
    anchored.setRotateAnchor(Anchor(5, 5));
    s.setRepresentation(anchored, blackL);
    EXPECT_EQ(Template::version(Symbol(s), nullptr), Version::version_6_0);

    // The compound has no annotation here, first as a null tree and then as an empty one, and 7.0
    // comes from its being a compound in both calls.
    EXPECT_EQ(Template::version(Symbol(CompoundSymbol("star.circle")), nullptr), Version::version_7_0);
    EXPECT_EQ(Template::version(Symbol(CompoundSymbol("star.circle")), &LayerTree::empty()), Version::version_7_0);
}
