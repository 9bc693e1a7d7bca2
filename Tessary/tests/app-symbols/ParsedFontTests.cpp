// The parsed font of the fixture catalogue, and of catalogues with bad rows.
#include "SymbolFixture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <unordered_set>

namespace {

using namespace Tessary;
using TessaryShared::SymbolFontReader;
using TessaryShared::VariableSymbolFontProvider;

std::vector<std::string> namesOf(const std::vector<TskSymbolPtr> &symbols)
{
    std::vector<std::string> names;
    for (const TskSymbolPtr &symbol : symbols)
        names.push_back(symbol->name());
    return names;
}

std::vector<std::string> localeStrings(const TskSymbol &symbol)
{
    std::vector<std::string> strings;
    for (const SymbolVariant &variant : symbol.variants())
        strings.push_back(variant.localeString().value_or("mirror"));
    return strings;
}

bool scriptTableHas(const std::string &extension)
{
    const auto &scripts = SymbolVariant::Script::allCases();
    return std::any_of(scripts.begin(), scripts.end(), [&](const auto &s) { return s.extension == extension; });
}

TEST(ParsedFont, IndexesTheFixtureCatalogue)
{
    const ParsedFont &font = SymbolFixture::font();
    const std::vector<std::string> all = namesOf(font.allSymbols());
    EXPECT_EQ(all, (std::vector<std::string>{"circle", "circle.fill", "square", "square.fill", "plus",
                                             "magnifyingglass", "trash", "trash.fill", "plus.circle", "badge.plus",
                                             "arrow.right", "bubble.left", "bubble.left.rtl", "character",
                                             "character.ar", "lock", "eye", "heart", "sparkle", "secret.placeholder"}));
    // Localised variants are left out of the base symbols by the application's filter.
    std::vector<std::string> base = all;
    std::erase(base, "bubble.left.rtl");
    std::erase(base, "character.ar");
    EXPECT_EQ(namesOf(font.baseSymbols()), base);

    EXPECT_EQ(font.allSymbolsByName().size(), all.size());
    EXPECT_EQ(font.symbolsByPrivateScalar().size(), all.size());
    for (const TskSymbolPtr &symbol : font.allSymbols()) {
        SCOPED_TRACE(symbol->name());
        EXPECT_EQ(font.allSymbolsByName().at(symbol->name()), symbol);
        EXPECT_EQ(font.symbol(symbol->symbolKey()), symbol);
        EXPECT_TRUE(std::dynamic_pointer_cast<SystemSymbol>(symbol));
        EXPECT_FALSE(symbol->templateFontGroup()); // the provider here gives none
    }
    EXPECT_EQ(font.metadataStore(), &font.systemMetadataStore());
    EXPECT_EQ(font.systemMetadataStore().systemSymbolCount(), 20u);

    // The composite twin: only through its non-composite twin's code point.
    ASSERT_EQ(font.compositeSymbolsByPrivateScalar().size(), 1u);
    const TskSymbolPtr twin = font.compositeSymbolsByPrivateScalar().at(0x10275A);
    EXPECT_EQ(twin->symbolKey(), SymbolKey::systemPrivateScalar(0x1027D2));
    EXPECT_EQ(std::count(font.allSymbols().begin(), font.allSymbols().end(), twin), 0);
    EXPECT_NE(font.allSymbolsByName().at("badge.plus"), twin);
    EXPECT_FALSE(font.symbol(SymbolKey::systemPrivateScalar(0x1027D2)));
    EXPECT_FALSE(font.symbol(SymbolKey::customUUID(Platform::Uuid::random())));
    EXPECT_FALSE(font.symbol(SymbolKey::systemPrivateScalar(0x10FFF0)));
}

TEST(ParsedFont, Variants)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(localeStrings(*SymbolFixture::symbol("arrow.right")), V{"mirror"});
    EXPECT_EQ(localeStrings(*SymbolFixture::symbol("bubble.left")), V{"rtl"});
    EXPECT_EQ(localeStrings(*SymbolFixture::symbol("character")), scriptTableHas("ar") ? V{"ar"} : V{});
    // Localised variants get none of their own.
    EXPECT_EQ(localeStrings(*SymbolFixture::symbol("bubble.left.rtl")), V{});
    EXPECT_EQ(localeStrings(*SymbolFixture::symbol("character.ar")), V{});
    EXPECT_EQ(localeStrings(*SymbolFixture::symbol("circle")), V{});
    // The twin has the variants of its pair.
    EXPECT_EQ(SymbolFixture::font().compositeSymbolsByPrivateScalar().at(0x10275A)->variants(),
              SymbolFixture::symbol("badge.plus")->variants());

    // Mirror first, then the right-to-left glyph; a candidate that carries
    // another locale suffix than its name says is no variant; a localised
    // variant marked for mirroring gets the mirror only.
    const std::string csv = "name,privateScalar,accessLevel,isReadyForAPI,localeSuffix,mirrorForRTL\n"
                            "arrow,10004C,public,true,,true\n"
                            "arrow.rtl,100001,public,true,rtl,true\n"
                            "arrow.ar,10014F,public,true,he,false\n"
                            "pen,100002,public,true,,false\n"
                            "pen.rtl,100644,public,true,,false\n";
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader(SymbolFixture::options(csv)));
    EXPECT_EQ(localeStrings(*font.allSymbolsByName().at("arrow")), (V{"mirror", "rtl"}));
    EXPECT_EQ(localeStrings(*font.allSymbolsByName().at("arrow.rtl")), V{"mirror"});
    EXPECT_EQ(localeStrings(*font.allSymbolsByName().at("pen")), V{});
}

TEST(ParsedFont, OrderIndexesAndBadRows)
{
    // Catalogue order differs from glyph order; "ghost" has no glyph and so
    // no glyph order. Left out: a second "circle", a second row of square's
    // code point, a twin whose glyph the font lacks, a twin of its own code point.
    const std::string csv = "name,privateScalar,compositePrivateScalar,accessLevel,isReadyForAPI,mirrorForRTL\n"
                            "ghost,10FF00,,public,true,false\n"
                            "square,10014F,,public,true,false\n"
                            "circle,10004C,,public,true,false\n"
                            "Circle,100001,,public,true,false\n"
                            "circle,100002,,public,true,false\n"
                            "twin.missing,100003,10FFF0,public,true,false\n"
                            "twin.self,100005,100005,public,true,false\n"
                            "again,10014F,,public,true,false\n"
                            "badge.plus,10275A,1027D2,public,true,false\n"
                            "phantom,10FF01,,public,true,false\n";
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader(SymbolFixture::options(csv)));
    EXPECT_EQ(namesOf(font.allSymbols()), (std::vector<std::string>{"circle", "Circle", "square", "twin.missing",
                                                                   "twin.self", "badge.plus", "ghost", "phantom"}));
    EXPECT_EQ(font.allSymbolsByName().at("circle")->symbolKey(), SymbolKey::systemPrivateScalar(0x10004C));
    EXPECT_EQ(font.allSymbolsByName().at("square")->symbolKey(), SymbolKey::systemPrivateScalar(0x10014F));
    EXPECT_FALSE(font.symbol(SymbolKey::systemPrivateScalar(0x100002)));
    ASSERT_EQ(font.compositeSymbolsByPrivateScalar().size(), 1u);
    EXPECT_TRUE(font.compositeSymbolsByPrivateScalar().contains(0x10275A));
    EXPECT_EQ(font.allSymbolsByName().at("twin.missing")->composite(), font.allSymbolsByName().at("twin.missing"));
    // Symbols without a glyph are made all the same; they draw nothing.
    EXPECT_FALSE(font.allSymbolsByName().at("ghost")->symbolPath(
        SymbolRenderingMetrics(TessaryShared::HaldenWeight::regular, 20, TessaryShared::HaldenScale::medium)));

    // Names that differ only in case are two symbols with two identities.
    const TskSymbolPtr lower = font.allSymbolsByName().at("circle"), upper = font.allSymbolsByName().at("Circle");
    ASSERT_NE(lower, upper);
    std::unordered_set<TskSymbol::Identifier> identifiers;
    for (const TskSymbolPtr &symbol : font.allSymbols())
        identifiers.insert(symbol->id());
    EXPECT_EQ(identifiers.size(), font.allSymbols().size());
    EXPECT_FALSE(lower->id() < upper->id() || upper->id() < lower->id());
}

TEST(ParsedFont, CreationReadsNoAnnotations)
{
    auto fetches = std::make_shared<std::atomic<int>>(0);
    auto options = SymbolFixture::options();
    options.fontTableDecryptor = [fetches](const VexillaLib::ZtFont &font, std::uint32_t tag) {
        if (tag == VexillaLib::fourCharCode("syls"))
            ++*fetches;
        return TessaryShared::cryptonFontTableDecryptor(font, tag);
    };
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader(options));
    EXPECT_EQ(*fetches, 0);
    EXPECT_TRUE(font.allSymbolsByName().at("circle")->renderingAnnotation());
    EXPECT_EQ(*fetches, 1);
}

// A font makes thousands of symbols and draws a screenful: a symbol makes its
// draw cache, outlines and annotation only when first asked, once, from
// whichever thread asks first.
TEST(ParsedFont, SymbolsMakeTheirPartsOnFirstUse)
{
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader());
    std::vector<std::shared_ptr<const SystemSymbol>> symbols;
    for (const TskSymbolPtr &symbol : font.allSymbols())
        symbols.push_back(std::dynamic_pointer_cast<const SystemSymbol>(symbol));
    for (const auto &[scalar, twin] : font.compositeSymbolsByPrivateScalar())
        symbols.push_back(std::dynamic_pointer_cast<const SystemSymbol>(twin));
    auto made = [](const SystemSymbol &symbol) {
        return std::array<bool, 3>{symbol.hasDrawCache(), symbol.hasReadOutlines(), symbol.hasReadAnnotation()};
    };
    for (const auto &symbol : symbols) {
        ASSERT_TRUE(symbol);
        // Catalogue facts and variants need none of them.
        symbol->variants();
        symbol->tags();
        symbol->defaultRenderingMode();
        EXPECT_EQ(made(*symbol), (std::array<bool, 3>{false, false, false})) << symbol->name();
    }

    const auto circle = std::dynamic_pointer_cast<const SystemSymbol>(font.allSymbolsByName().at("circle"));
    std::vector<std::shared_ptr<DrawCache>> caches(8);
    std::vector<std::optional<SymbolOutlines>> outlines(caches.size());
    // One byte a thread: the threads write their answers at once.
    std::vector<char> annotated(caches.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < caches.size(); ++i)
            threads.emplace_back([&, i] {
                caches[i] = circle->drawCache();
                outlines[i] = circle->outlines();
                annotated[i] = circle->renderingAnnotation().has_value() ? 1 : 0;
            });
    }
    for (std::size_t i = 0; i < caches.size(); ++i) {
        EXPECT_TRUE(caches[i]);
        EXPECT_EQ(caches[i], caches.front());
        EXPECT_EQ(outlines[i], outlines.front());
        EXPECT_EQ(annotated[i], 1);
    }
    EXPECT_TRUE(outlines.front()->symbolPath(
        SymbolRenderingMetrics(TessaryShared::HaldenWeight::regular, 20, TessaryShared::HaldenScale::medium)));
    EXPECT_EQ(circle->drawCache(), caches.front());
    EXPECT_EQ(made(*circle), (std::array<bool, 3>{true, true, true}));
    for (const auto &symbol : symbols)
        if (symbol != circle) {
            EXPECT_EQ(made(*symbol), (std::array<bool, 3>{false, false, false})) << symbol->name();
        }
}

// Paging through a catalogue asks for the outlines of one symbol after
// another: only the last few are kept, and a symbol asked again after many
// others reads the same outlines anew, from any thread.
TEST(ParsedFont, OutlinesAskedAgainAfterManyOthersAreTheSame)
{
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader());
    std::vector<std::shared_ptr<const SystemSymbol>> symbols;
    for (const TskSymbolPtr &symbol : font.allSymbols())
        symbols.push_back(std::dynamic_pointer_cast<const SystemSymbol>(symbol));
    ASSERT_GT(symbols.size(), 2u);
    std::vector<SymbolOutlines> first;
    for (const auto &symbol : symbols)
        first.push_back(symbol->outlines());
    // More symbols asked than are kept, the first ones among them.
    for (std::size_t round = 0; round * symbols.size() <= 2 * SystemSymbol::keptOutlinesCount; ++round)
        for (const auto &symbol : symbols)
            symbol->outlines();
    std::vector<std::optional<SymbolOutlines>> again(symbols.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < symbols.size(); ++i)
            threads.emplace_back([&, i] { again[i] = symbols[i]->outlines(); });
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        EXPECT_TRUE(symbols[i]->hasReadOutlines()) << symbols[i]->name();
        ASSERT_TRUE(again[i]) << symbols[i]->name();
        EXPECT_EQ(*again[i], first[i]) << symbols[i]->name();
        EXPECT_EQ(symbols[i]->outlines(), first[i]) << symbols[i]->name();
    }
}

TEST(ParsedFont, TemplateFontGroupProviders)
{
    const VariableSymbolFontProvider variable(SymbolFixture::fontFile(), true);
    const VariableSymbolFontTemplateFontGroupProvider fromFile(variable);
    // Made anew on every read.
    const auto group = fromFile.templateFontGroup();
    ASSERT_TRUE(group);
    EXPECT_NE(group, fromFile.templateFontGroup());
    EXPECT_EQ(group->fonts.size(), 27u);
    EXPECT_EQ(group->font({VexillaLib::Symbol::Scale::medium, VexillaLib::Symbol::Weight::regular})->pointSize(), 100);

    // Every symbol and twin of the font shares the one group read at creation.
    const ParsedFont font(SymbolFixture::reader(), ParsedFont::isNonLocalizedFontSymbol, fromFile);
    const auto shared = font.allSymbols().front()->templateFontGroup();
    ASSERT_TRUE(shared);
    for (const TskSymbolPtr &symbol : font.allSymbols())
        EXPECT_EQ(symbol->templateFontGroup(), shared);
    EXPECT_EQ(font.compositeSymbolsByPrivateScalar().at(0x10275A)->templateFontGroup(), shared);

    // A file that gives no fonts: no group, and the set is built all the same.
    const VariableSymbolFontProvider notAFont(SymbolFixture::root() / "tables/symp.csv", true);
    const VariableSymbolFontTemplateFontGroupProvider none(notAFont);
    EXPECT_FALSE(none.templateFontGroup());
    const ParsedFont withoutGroup(SymbolFixture::reader(), ParsedFont::isNonLocalizedFontSymbol, none);
    EXPECT_EQ(withoutGroup.allSymbols().size(), 20u);

    // Installed faces, each at 100 points with scales, by weight.
    const std::string regular = (SymbolFixture::root() / "static/HaldenFixtureSymbols-Regular.ttf").string();
    const TessaryShared::InstalledSymbolFontProvider installed(
        std::vector<TessaryShared::InstalledSymbolFontProvider::Face>{{"Regular", {regular}}, {"Oblique", {regular}}});
    const auto installedGroup = InstalledSymbolFontTemplateFontGroupProvider(installed).templateFontGroup();
    ASSERT_TRUE(installedGroup);
    EXPECT_EQ(installedGroup->fonts.size(), 3u);
    const TessaryShared::InstalledSymbolFontProvider nothing(std::vector<TessaryShared::InstalledSymbolFontProvider::Face>{});
    EXPECT_FALSE(InstalledSymbolFontTemplateFontGroupProvider(nothing).templateFontGroup());
}

} // namespace
