/*
 * Exercises outlines end to end: how they store glyphs, interpolate weights and scales, compare
 * and hash, and reuse paths already made. The first tests draw from three synthetic masters whose
 * advances are 20, 30 and 50 at 100 points, so expected values can be worked out by hand; the
 * later ones read a fixture font through the font reader. Symbol paths have y pointing down, so
 * what stands above the baseline has negative y. Two notions are kept apart: identity, which
 * equality and hashing use, and geometry, which the drawn path shows.
 */
#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/geometry/SymbolOutlines.h"
#include "TessaryShared/rendering/SymbolRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace TessaryShared;
using Platform::GkMutablePathPtr;
using Platform::GkPathPtr;

namespace {

// A synthetic master: a bar whose width grows with the weight, and a
// quadratic arch above it. Every master has the same elements, so the three
// can be interpolated.
GkPathPtr masterOutline(double barWidth)
{
    // Both subpaths start at x = 5 and end at 5 + barWidth. The bar reaches up to y = -60 and the
    // arch starts at -62, so the two do not touch and stay separate subpaths.
    GkMutablePathPtr p;
    p.moveTo(5, 0);
    p.lineTo(5 + barWidth, 0);
    p.lineTo(5 + barWidth, -60);
    p.lineTo(5, -60);
    p.close();
    p.moveTo(5, -62);
    p.quadTo(5 + barWidth / 2, -70, 5 + barWidth, -62);
    p.close();
    return p.snapshot();
}

// The outline is laid out at 100 points and scaled afterwards, so a size of 200 doubles the
// coordinates, the advance and the cap height together. The advance is barWidth + 10, a margin of
// 5 on each side: width 20 gives 30.
SymbolPath master(HaldenWeight weight, double barWidth, double pointSize = 100)
{
    SymbolPath at100({weight, 100, HaldenScale::small}, masterOutline(barWidth).get(), barWidth + 10,
                     symbolCapHeightAt100);
    return at100.scaledToPointSize(pointSize);
}

// Callers rely on this order: index 1 is the regular master and index 2 the black one, which some
// tests replace to get other geometry.
std::vector<SymbolPath> threeMasters()
{
    return {master(HaldenWeight::ultralight, 10), master(HaldenWeight::regular, 20), master(HaldenWeight::black, 40)};
}

SymbolRenderingMetrics at(HaldenWeight weight, double pointSize, HaldenScale scale = HaldenScale::small)
{
    return {weight, pointSize, scale};
}

// Outlines of a provider's symbol, identified by the provider and the symbol.
SymbolOutlines provided(int provider, const std::string &symbol)
{
    return SymbolOutlines::fromProvider(SymbolOutlines::ErasedKey(provider), SymbolOutlines::ErasedKey(symbol),
                                        SymbolOutlines(threeMasters()).vxlSymbol());
}

} // namespace

// Asking at a master's own weight, scale and size must give that master back exactly, not an
// interpolation that is merely close, so path, advance and cap height are compared without a
// tolerance.
TEST(SymbolOutlines, ThreeMastersComeBackAtTheirOwnMetricsAndScaleWithPointSize)
{
    SymbolOutlines outlines(threeMasters());
    for (const SymbolPath &m : threeMasters()) {
        auto path = outlines.symbolPath(m.metrics());
        ASSERT_TRUE(path.has_value()) << m.metrics().weight.rawValue();
        EXPECT_EQ(roundedPathDString(path->path().get()), roundedPathDString(m.path().get()));
        EXPECT_TRUE(GkPathEqualToPath(path->path().get(), m.path().get()));
        EXPECT_EQ(path->advance(), m.advance());
        EXPECT_EQ(path->capHeight(), 70.458984375);
        EXPECT_EQ(path->metrics(), m.metrics());

        // 200 and 50 differ from 100 by a factor of two, so the doubled and halved values carry no
        // rounding error: 70.458984375 × 2 = 140.91796875.
        auto doubled = outlines.symbolPath(at(m.metrics().weight, 200));
        ASSERT_TRUE(doubled.has_value());
        EXPECT_EQ(*doubled, m.scaledToPointSize(200));
        EXPECT_EQ(doubled->capHeight(), 140.91796875);

        auto halved = outlines.symbolPath(at(m.metrics().weight, 50));
        ASSERT_TRUE(halved.has_value());
        EXPECT_EQ(halved->advance(), m.advance() / 2);
        EXPECT_EQ(halved->capHeight(), 70.458984375 / 2);
    }
}

TEST(SymbolOutlines, OtherWeightsAndScalesAreInterpolatedFromTheMasters)
{
    SymbolOutlines outlines(threeMasters());
    auto regular = outlines.symbolPath(at(HaldenWeight::regular, 100));
    auto bold = outlines.symbolPath(at(HaldenWeight::bold, 100));
    auto black = outlines.symbolPath(at(HaldenWeight::black, 100));
    ASSERT_TRUE(regular && bold && black);
    // There is no bold master, so the bold advance must fall strictly between the regular 30 and
    // the black 50.
    EXPECT_GT(bold->advance(), regular->advance());
    EXPECT_LT(bold->advance(), black->advance());
    EXPECT_EQ(subpaths(bold->path().get()).size(), 2u);
    // The quadratic survives interpolation.
    EXPECT_NE(roundedPathDString(bold->path().get()).find(" Q "), std::string::npos);

    // The masters are all of the small scale, so the large one is derived. The result reports the
    // scale asked for, while the cap height stays that of 100 points.
    auto large = outlines.symbolPath(at(HaldenWeight::regular, 100, HaldenScale::large));
    ASSERT_TRUE(large.has_value());
    EXPECT_EQ(large->metrics().scale, HaldenScale::large);
    EXPECT_EQ(large->capHeight(), 70.458984375);
}

TEST(SymbolOutlines, InterpolatablePathStoreHoldsTheMastersAtTheSize)
{
    SymbolOutlines outlines(threeMasters());
    for (double size : {100.0, 200.0, 1000.0}) {
        auto store = outlines.interpolatablePathStore(size);
        ASSERT_TRUE(store.has_value()) << size;
        EXPECT_EQ(store->ultralight, master(HaldenWeight::ultralight, 10, size));
        EXPECT_EQ(store->regular, master(HaldenWeight::regular, 20, size));
        EXPECT_EQ(store->black, master(HaldenWeight::black, 40, size));
        EXPECT_EQ((*store)[MainWeight::black], store->black);
    }

    // Without the black master nothing is interpolated.
    std::vector<SymbolPath> twoMasters{master(HaldenWeight::ultralight, 10), master(HaldenWeight::regular, 20)};
    SymbolOutlines partial(twoMasters);
    EXPECT_EQ(partial.interpolatablePathStore(100), std::nullopt);
    // A weight that has its own master needs no interpolation, so regular is still drawn from two
    // masters while bold is not.
    EXPECT_TRUE(partial.symbolPath(at(HaldenWeight::regular, 100)).has_value());
    EXPECT_EQ(partial.symbolPath(at(HaldenWeight::bold, 100)), std::nullopt);

    // Masters that do not match element by element cannot be interpolated.
    GkMutablePathPtr triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(10, 0);
    triangle.lineTo(5, -10);
    triangle.close();
    std::vector<SymbolPath> mismatched = threeMasters();
    // The triangle has one subpath of straight lines, where the other masters have two subpaths
    // and a quadratic, so the elements cannot be paired.
    mismatched[2] = SymbolPath(at(HaldenWeight::black, 100), triangle, 10, symbolCapHeightAt100);
    EXPECT_EQ(SymbolOutlines(mismatched).interpolatablePathStore(100), std::nullopt);
}

TEST(SymbolOutlines, FlatteningBringsPathsToOneHundredPoints)
{
    // Made at 200: stored halved; the last of two paths of one configuration wins.
    std::vector<SymbolPath> paths{master(HaldenWeight::regular, 20, 200), master(HaldenWeight::regular, 30)};
    // The span covers only the first path, the one of 200 points. Its advance of 60 is stored as
    // 60 × 100 / 200 = 30.
    SymbolOutlines outlines(std::span<const SymbolPath>(paths.data(), 1));
    const auto &glyphs = std::get<SymbolOutlines::Flattened>(outlines.source()).glyphs;
    ASSERT_EQ(glyphs.size(), 1u);
    const SymbolOutlines::Glyph &glyph = glyphs.begin()->second;
    EXPECT_EQ(glyph.advance, 30);
    EXPECT_TRUE(GkPathEqualToPath(glyph.path.get(), masterOutline(20).get()));
    EXPECT_EQ(*outlines.symbolPath(at(HaldenWeight::regular, 100)), master(HaldenWeight::regular, 20));

    SymbolOutlines replaced(paths);
    const auto &replacedGlyphs = std::get<SymbolOutlines::Flattened>(replaced.source()).glyphs;
    ASSERT_EQ(replacedGlyphs.size(), 1u);
    // Both paths are regular and small, so they share one key in spite of their sizes. The later
    // one, of width 30, leaves an advance of 40.
    EXPECT_EQ(replacedGlyphs.begin()->second.advance, 40);
    EXPECT_EQ(replaced.symbolPath(at(HaldenWeight::regular, 100))->advance(), 40);

    SymbolOutlines empty(std::span<const SymbolPath>{});
    EXPECT_TRUE(std::get<SymbolOutlines::Flattened>(empty.source()).glyphs.empty());
    EXPECT_TRUE(empty.vxlSymbol().representations().empty());
    EXPECT_EQ(empty.symbolPath(SymbolRenderingMetrics::defaultValue), std::nullopt);
}

TEST(SymbolOutlines, PathsWithoutAFiniteSizeFactorAreLeftOut)
{
    // A zero-size path would need an infinite factor to reach 100 points.
    SymbolPath collapsed = master(HaldenWeight::regular, 20).scaledToPointSize(0);
    // An infinite factor would turn zero coordinates into 0 × infinity, which is NaN, so the
    // collapsed path is dropped and only the black glyph remains.
    std::vector<SymbolPath> paths{collapsed, master(HaldenWeight::black, 40)};
    SymbolOutlines outlines(paths);
    const auto &glyphs = std::get<SymbolOutlines::Flattened>(outlines.source()).glyphs;
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs.begin()->first.weight, HaldenWeight::black);
    for (const auto &[config, glyph] : glyphs)
        EXPECT_TRUE(std::isfinite(glyph.advance));
    EXPECT_EQ(outlines.symbolPath(at(HaldenWeight::regular, 100)), std::nullopt);

    // Nor is a path drawn at a size that is not finite.
    for (double size : {INFINITY, -INFINITY, NAN})
        EXPECT_EQ(outlines.symbolPath(at(HaldenWeight::black, size)), std::nullopt) << size;
    // Zero is finite, so a path does come back, with an advance of 50 × 0 = 0. A point cannot be
    // normalized against it, hence the missing value.
    auto zero = outlines.symbolPath(at(HaldenWeight::black, 0));
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(zero->advance(), 0);
    EXPECT_EQ(zero->normalize({0, 0}), std::nullopt);
}

TEST(SymbolOutlines, CoreGlyphsOfSymbolPaths)
{
    SymbolPath regular = master(HaldenWeight::regular, 20);
    auto glyph = vxlGlyph(regular, 100);
    ASSERT_TRUE(glyph.has_value());
    // The bar runs from x = 5 to 25 and the advance is 30, which leaves 5 on the left and 30 - 25
    // = 5 on the right.
    EXPECT_EQ(glyph->leftMargin(), 5.0);
    EXPECT_EQ(glyph->rightMargin(), 5.0);
    EXPECT_EQ(glyph->xAdvance(), 30);
    EXPECT_EQ(glyph->pointSize(), 100);
    auto bounds = glyph->bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->minY, 0); // y up: the bar stands on the baseline
    // The arch starts and ends at 62 with its control point at 70, so the curve peaks at 66 and
    // the top lies above the bar's 60 whether or not the bounds count control points.
    EXPECT_GT(bounds->maxY, 60);

    // A path without elements makes no glyph, even though an advance and a cap height are given.
    EXPECT_EQ(vxlGlyph(SymbolPath(SymbolRenderingMetrics::defaultValue, GkMutablePathPtr(), 10, 70), 100),
              std::nullopt);
}

TEST(SymbolOutlines, InterpolatableFromWhatASymbolCanDraw)
{
    std::vector<SymbolRenderingMetrics> asked;
    // The callback is asked for each template default in turn and may decline; a declined one is
    // left out, so one glyph is stored instead of three.
    auto onlyRegular = SymbolOutlines::interpolatable([&](const SymbolRenderingMetrics &m) -> std::optional<SymbolPath> {
        asked.push_back(m);
        if (m.weight == HaldenWeight::regular)
            return master(HaldenWeight::regular, 20);
        return std::nullopt;
    });
    ASSERT_EQ(asked.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(asked[i], SymbolRenderingMetrics::templateDefaults[i]);
    EXPECT_EQ(std::get<SymbolOutlines::Flattened>(onlyRegular.source()).glyphs.size(), 1u);

    // Any value that draws symbol paths will do.
    struct Drawable {
        SymbolOutlines outlines;
        // A const symbolPath that takes metrics and returns an optional path is what this type
        // offers besides its data, and it is enough to be passed in place of a callback.
        std::optional<SymbolPath> symbolPath(const SymbolRenderingMetrics &m) const { return outlines.symbolPath(m); }
    };
    Drawable drawable{SymbolOutlines(threeMasters())};
    SymbolOutlines copy = SymbolOutlines::interpolatable(drawable);
    EXPECT_EQ(copy, SymbolOutlines(threeMasters()));
    EXPECT_TRUE(copy.interpolatablePathStore(100).has_value());
}

TEST(SymbolOutlines, IdentityIsTheSourceAlone)
{
    SymbolOutlines a = provided(1, "star");
    SymbolOutlines again = provided(1, "star");
    EXPECT_EQ(a, again);
    EXPECT_EQ(a.hashValue(), again.hashValue());
    EXPECT_NE(a, provided(2, "star"));
    EXPECT_NE(a, provided(1, "moon"));
    EXPECT_TRUE(a.symbolPath(SymbolRenderingMetrics::defaultValue).has_value());

    // Type-erased keys compare their types too.
    using Key = SymbolOutlines::ErasedKey;
    EXPECT_EQ(Key(1), Key(1));
    // The value 1 is the same, but int and long are different types, and reading a key as the
    // wrong type gives a null pointer instead of a conversion.
    EXPECT_NE(Key(1), Key(1L));
    EXPECT_EQ(*Key(std::string("x")).get<std::string>(), "x");
    EXPECT_EQ(Key(1).get<long>(), nullptr);

    // Same geometry, different sources: never equal.
    auto uuid = *Platform::Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    SymbolOutlines flattened(threeMasters());
    SymbolOutlines svg = SymbolOutlines::fromSVGSymbol(uuid, flattened.vxlSymbol());
    EXPECT_NE(flattened, svg);
    // The symbol's content takes no part: the same identifier with an unrelated symbol is still
    // equal, and the same symbol with another identifier is not.
    EXPECT_EQ(svg, SymbolOutlines::fromSVGSymbol(uuid, VexillaLib::SimpleSymbol("other")));
    EXPECT_NE(svg, SymbolOutlines::fromSVGSymbol(Platform::Uuid(), flattened.vxlSymbol()));

    // Flattened outlines compare their glyphs; equal ones hash alike.
    SymbolOutlines rebuilt(threeMasters());
    EXPECT_EQ(flattened, rebuilt);
    EXPECT_EQ(std::hash<SymbolOutlines>{}(flattened), std::hash<SymbolOutlines>{}(rebuilt));
    std::vector<SymbolPath> wider = threeMasters();
    wider[1] = master(HaldenWeight::regular, 21);
    EXPECT_NE(flattened, SymbolOutlines(wider));
}

// An outline asked for again is the one made before, for the same outlines
// and their copies only: outlines of the same identity with other geometry,
// and outlines asked for in between, never get another's path.
TEST(SymbolOutlines, OutlinesAskedForAgainAreMadeOnceForTheirOwnGeometry)
{
    const auto uuid = *Platform::Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    std::vector<SymbolPath> wider = threeMasters();
    wider[1] = master(HaldenWeight::regular, 30);
    const SymbolOutlines narrow = SymbolOutlines::fromSVGSymbol(uuid, SymbolOutlines(threeMasters()).vxlSymbol());
    const SymbolOutlines broad = SymbolOutlines::fromSVGSymbol(uuid, SymbolOutlines(wider).vxlSymbol());
    // Because the two compare equal, a cache looked up by equality or hash alone would hand the
    // narrow path, advance 30, to the broad outlines, whose advance is 40.
    ASSERT_EQ(narrow, broad); // one identity, two geometries
    const SymbolRenderingMetrics regular = at(HaldenWeight::regular, 100);

    const auto first = narrow.symbolPath(regular);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->advance(), 30);
    const auto fromCopy = SymbolOutlines(narrow).symbolPath(regular);
    ASSERT_TRUE(fromCopy.has_value());
    EXPECT_EQ(fromCopy->path().get(), first->path().get()); // made once
    const auto other = broad.symbolPath(regular);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->advance(), 40);
    EXPECT_FALSE(GkPathEqualToPath(other->path().get(), first->path().get()));
    EXPECT_EQ(narrow.symbolPath(at(HaldenWeight::regular, 200)), first->scaledToPointSize(200));

    // Many other outlines in between: the path is made again, the same.
    for (int provider = 0; provider < 10; ++provider)
        (void)provided(provider, "star").symbolPath(regular);
    EXPECT_EQ(narrow.symbolPath(regular), first);
    EXPECT_EQ(broad.symbolPath(regular), other);
}

namespace {

const std::filesystem::path fixtureFont =
    std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources/Fonts/HaldenFixtureSymbols.ttf";

SymbolFontReader::MetadataReadingOptions fixtureOptions()
{
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    return options;
}

// Each call makes a new provider, which matters for identity: outlines from two separate calls are
// unequal, while those from a copied reader are equal.
SymbolFontReader fixtureReader()
{
    return SymbolFontReader(std::make_shared<VariableSymbolFontProvider>(fixtureFont, true), fixtureOptions());
}

// The fixture font's ultralight, regular and black instances alone, as if
// those three faces were installed.
SymbolFontReader threeWeightReader()
{
    std::vector<InstalledSymbolFontProvider::Face> faces;
    // The position of a name in this list is used below as the instance number in the descriptor,
    // so the list must not be sorted or filtered.
    const std::vector<std::string> names = VexillaLib::ZtFont::instancePostScriptNames(fixtureFont.string(), 0, 64);
    for (const std::string style : {"Ultralight", "Regular", "Black"}) {
        // The hyphen makes the style match as a whole: a name ending in "ExtraBlack" does not end
        // in "-Black".
        const auto named = std::find_if(names.begin(), names.end(),
                                        [&](const std::string &name) { return name.ends_with("-" + style); });
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the check below keeps a missing name from becoming a face.
        EXPECT_NE(named, names.end()) << style;
        if (named != names.end())
            faces.push_back({style, VexillaLib::ZtFont::Descriptor{fixtureFont.string(), 0,
                                                                   static_cast<unsigned>(named - names.begin()), {}}});
    }
    return SymbolFontReader(std::make_shared<InstalledSymbolFontProvider>(faces), fixtureOptions());
}

} // namespace

// The project's fixture symbol font, read through the symbol font reader.
TEST(SymbolOutlines, FromTheSymbolFontReader)
{
    const SymbolFontReader reader = fixtureReader();
    const SymbolFontReader copy = reader;
    const char32_t circle = 0x10004C;

    SymbolOutlines a = outlines(reader, circle);
    EXPECT_EQ(a, outlines(copy, circle));
    EXPECT_EQ(a.hashValue(), outlines(copy, circle).hashValue());
    EXPECT_NE(a, outlines(reader, char32_t(0x100644)));
    EXPECT_NE(a, outlines(fixtureReader(), circle));
    // A character the font has no outlines for throws rather than giving empty outlines.
    EXPECT_THROW(outlines(reader, char32_t(0x10FFF0)), SymbolFontReader::OutlinesError);

    for (HaldenScale scale : HaldenScale::allCases())
        for (HaldenWeight weight : HaldenWeight::allCases()) {
            auto path = a.symbolPath({weight, 100, scale});
            ASSERT_TRUE(path.has_value()) << weight.rawValue() << " " << scale.rawValue();
            EXPECT_GT(path->advance(), 0);
            EXPECT_EQ(path->capHeight(), symbolCapHeightAt100);
            // Flipped to y down: the outline lies above the baseline.
            GkRect box = GkPathGetBoundingBox(path->path().get());
            EXPECT_LT(box.origin.y, 0);
        }
    auto store = a.interpolatablePathStore(1000);
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->regular, *a.symbolPath(SymbolRenderingMetrics::drawRegularConfig));
}

// Outlines read for a few metrics alone (a grid cell's) draw those metrics
// as the whole outlines do from the glyphs of those configurations alone,
// and are known apart from the whole outlines and from other metrics' ones.
TEST(SymbolOutlines, ReadForSomeMetricsAlone)
{
    const SymbolFontReader reader = fixtureReader();
    const SymbolFontReader copy = reader;
    const SymbolOutlines whole = outlines(reader, char32_t(0x10004C));
    ASSERT_EQ(whole.vxlSymbol().representations().size(), 27u);

    struct Case {
        std::vector<SymbolRenderingMetrics> read;
        std::size_t glyphs;
    };
    // The count is of distinct weight and scale pairs, not of metrics: the second case asks for
    // black large at 13 and at 200 points and needs one glyph.
    const std::vector<Case> cases = {
        {{at(HaldenWeight::regular, 32), referenceRenderingMetrics}, 2},
        {{at(HaldenWeight::black, 13, HaldenScale::large), at(HaldenWeight::black, 200, HaldenScale::large)}, 1},
        {{at(HaldenWeight::ultralight, 32), at(HaldenWeight::medium, 32, HaldenScale::medium),
          referenceRenderingMetrics},
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.glyphs);
        const SymbolOutlines some = outlines(reader, char32_t(0x10004C), c.read);
        EXPECT_EQ(some.vxlSymbol().representations().size(), c.glyphs);
        for (const SymbolRenderingMetrics &metrics : c.read) {
            ASSERT_TRUE(some.symbolPath(metrics).has_value());
            EXPECT_EQ(some.symbolPath(metrics), whole.symbolPath(metrics));
        }
        // The set of configurations read is part of the identity, so partial outlines differ from
        // the whole ones and from a set with heavy, even for the same character.
        EXPECT_NE(some, whole);
        EXPECT_EQ(some, outlines(copy, char32_t(0x10004C), c.read));
        EXPECT_NE(some, outlines(reader, char32_t(0x100644), c.read));
        const SymbolRenderingMetrics other[] = {at(HaldenWeight::heavy, 32)};
        EXPECT_NE(some, outlines(reader, char32_t(0x10004C), other));
        // The configurations tell the outlines apart, not the point sizes.
        std::vector<SymbolRenderingMetrics> larger = c.read;
        // Doubling 32 to 64 leaves weight and scale as they were, so these outlines equal the ones
        // read at the smaller sizes.
        for (SymbolRenderingMetrics &metrics : larger)
            metrics.pointSize *= 2;
        EXPECT_EQ(some, outlines(reader, char32_t(0x10004C), larger));
    }
    EXPECT_THROW(outlines(reader, char32_t(0x10FFF0), std::span(cases[0].read)), SymbolFontReader::OutlinesError);

    // Fonts of three weights have no medium glyph: it is interpolated from
    // the others, so every glyph is read.
    const SymbolFontReader three = threeWeightReader();
    const SymbolOutlines wholeOfThree = outlines(three, char32_t(0x10004C));
    ASSERT_EQ(wholeOfThree.vxlSymbol().representations().size(), 9u);
    const SymbolRenderingMetrics medium[] = {at(HaldenWeight::medium, 32), referenceRenderingMetrics};
    const SymbolOutlines someOfThree = outlines(three, char32_t(0x10004C), medium);
    // Two metrics were asked for, yet all 9 glyphs are read; with fewer, the interpolated medium
    // would lack a master it needs.
    EXPECT_EQ(someOfThree.vxlSymbol().representations().size(), 9u);
    ASSERT_TRUE(someOfThree.symbolPath(medium[0]).has_value());
    EXPECT_EQ(someOfThree.symbolPath(medium[0]), wholeOfThree.symbolPath(medium[0]));
}
