#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/catalogue/SymbolFontReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace TessaryShared;
using VexillaLib::Symbol;
using VexillaLib::fourCharCode;

const std::filesystem::path fixtures = std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures";
const std::filesystem::path resources = fixtures / "Resources";

SymbolFontReader::MetadataReadingOptions fixtureOptions()
{
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    options.metadataDirectory = resources / "Metadata";
    options.enhancedKeywordsURL = resources / "symbols_with_enhanced_keywords.plist";
    return options;
}

SymbolFontReader readerOf(const std::filesystem::path &font, SymbolFontReader::MetadataReadingOptions options = fixtureOptions())
{
    return SymbolFontReader(std::make_shared<VariableSymbolFontProvider>(font, true), std::move(options));
}

const SymbolFontReader &fixtureReader()
{
    static const SymbolFontReader reader = *FontPackReader(resources / "Fonts/manifest.json").makeBrowsingFontReader(fixtureOptions());
    return reader;
}

TEST(VariableSymbolFontProvider, FindsTheNineNamedInstances)
{
    const VariableSymbolFontProvider provider(resources / "Fonts/HaldenFixtureSymbols.ttf", true);
    ASSERT_EQ(provider.fontDescriptorsByWeight().size(), 9u);
    std::set<unsigned> instances;
    for (const auto &[weight, descriptor] : provider.fontDescriptorsByWeight())
        instances.insert(descriptor.namedInstance);
    EXPECT_EQ(instances.size(), 9u);
    ASSERT_TRUE(provider.templateFontGroup());
    EXPECT_EQ(provider.templateFontGroup()->fonts.size(), 27u);
    EXPECT_TRUE(provider.templateFontGroup()->compositionData);
    const VexillaLib::Font *black = provider.templateFontGroup()->font({Symbol::Scale::large, Symbol::Weight::black});
    ASSERT_TRUE(black);
    EXPECT_EQ(black->styleName(), "Black");
    EXPECT_EQ(black->pointSize(), 100);

    const VariableSymbolFontProvider none(fixtures / "tables/symp.csv", true);
    EXPECT_TRUE(none.fontDescriptorsByWeight().empty());
    EXPECT_FALSE(none.templateFontGroup());
    EXPECT_THROW(SymbolFontReader(std::make_shared<VariableSymbolFontProvider>(none), fixtureOptions()),
                 SymbolFontReader::SymbolFontReadingError);
}

TEST(InstalledSymbolFontProvider, KeepsFacesThatAreWeights)
{
    const std::string file = (fixtures / "static/HaldenFixtureSymbols-Regular.ttf").string();
    const InstalledSymbolFontProvider provider(std::vector<InstalledSymbolFontProvider::Face>{
        {"Italic", {file}}, {"Regular", {file}}, {"BLACK", {(fixtures / "static/HaldenFixtureSymbols-Black.ttf").string()}}});
    EXPECT_EQ(provider.fontDescriptorsByWeight().size(), 2u);
    ASSERT_TRUE(provider.templateFontGroup());
    EXPECT_EQ(provider.templateFontGroup()->fonts.size(), 6u);
    // An uninstalled family has no faces and no group.
    const InstalledSymbolFontProvider absent("Halden Family That Is Not Installed");
    EXPECT_FALSE(absent.templateFontGroup());
}

TEST(SymbolFontReader, ReadsTheFixtureBundle)
{
    const SymbolFontReader &reader = fixtureReader();
    const SymbolMetadataStore &store = reader.metadataStore();
    EXPECT_EQ(store.systemSymbolCount(), 20u);
    EXPECT_FALSE(store.categories().empty());
    ASSERT_TRUE(store.symbolKey("bin"));
    EXPECT_EQ(store.symbolMetadata(*store.symbolKey("bin"))->name(), "trash");

    const auto &annotations = reader.annotations();
    EXPECT_EQ(annotations.size(), 4u);
    EXPECT_TRUE(reader.annotationWarnings().empty());
    ASSERT_TRUE(annotations.contains(0x100003));
    EXPECT_EQ(annotations.at(0x100003).layerTree.identifiedLayers().size(), 2u);
}

TEST(SymbolFontReader, EverySymbolHasOutlinesAtEveryConfiguration)
{
    const SymbolFontReader &reader = fixtureReader();
    const SymbolMetadataStore &store = reader.metadataStore();
    std::ifstream table(fixtures / "tables/symp.csv");
    std::string line;
    std::getline(table, line); // header
    std::size_t count = 0;
    while (std::getline(table, line)) {
        const std::string name = line.substr(0, line.find(','));
        const auto key = store.symbolKey(name);
        ASSERT_TRUE(key) << name;
        const auto metadata = store.symbolMetadata(*key);
        ASSERT_TRUE(metadata);
        if (metadata->csvRow()->accessLevel == AccessLevel::placeholder)
            continue;
        const std::optional<FontSymbol> symbol = reader.symbol(name, false);
        ASSERT_TRUE(symbol) << name;
        EXPECT_EQ(symbol->privateScalar, *key->privateScalar());
        EXPECT_EQ(symbol->outlines.populatedConfigurations().size(), 27u) << name;
        ++count;
    }
    EXPECT_EQ(count, 19u);
}

TEST(SymbolFontReader, SymbolsByName)
{
    const SymbolFontReader &reader = fixtureReader();
    const auto circle = reader.symbol("circle", false);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->privateScalar, 0x10004Cu);
    EXPECT_TRUE(circle->annotation);
    EXPECT_FALSE(circle->isRightToLeft());
    EXPECT_TRUE(circle->templateFontGroup());
    EXPECT_FALSE(circle->hasConcreteSourceForTemplate());

    EXPECT_FALSE(reader.symbol("square", false)->annotation);
    EXPECT_TRUE(reader.symbol("bubble.left.rtl", false)->isRightToLeft());
    EXPECT_FALSE(reader.symbol("character.ar", false)->isRightToLeft());
    EXPECT_EQ(reader.symbol("bin", false)->name, "trash");

    EXPECT_EQ(reader.symbol("badge.plus", false)->privateScalar, 0x10275Au);
    EXPECT_EQ(reader.symbol("badge.plus", true)->privateScalar, 0x1027D2u);
    // Without a composite twin the flag changes nothing.
    EXPECT_EQ(reader.symbol("plus", true)->privateScalar, 0x100644u);

    for (const char *name : {"", "not.a.symbol", "10004C", "circle "})
        EXPECT_FALSE(reader.symbol(name, false)) << name;

    EXPECT_THROW(reader.outlinesVXLSymbol(0x10FFF0), SymbolFontReader::OutlinesError);

    const auto placeholder = reader.symbol("secret.placeholder", false);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->outlines.populatedConfigurations().size(), 27u);
}

TEST(SymbolFontReader, TablesAreFetchedOncePerTag)
{
    auto calls = std::make_shared<std::atomic<int>>(0);
    SymbolFontReader::MetadataReadingOptions options = fixtureOptions();
    options.fontTableDecryptor = [calls](const VexillaLib::ZtFont &font, std::uint32_t tag) {
        ++*calls;
        return cryptonFontTableDecryptor(font, tag);
    };
    const SymbolFontReader reader = readerOf(resources / "Fonts/HaldenFixtureSymbols.ttf", options);
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(reader.metadataStore().systemSymbolCount(), 20u);
    reader.csvData();
    reader.fontTable(fourCharCode("symp"));
    EXPECT_EQ(*calls, 1);
    reader.annotations();
    reader.annotations();
    EXPECT_EQ(*calls, 2);
}

TEST(SymbolFontReader, CustomCSVReplacesTheTableAndExtraColumnsAreKept)
{
    SymbolFontReader::MetadataReadingOptions options = fixtureOptions();
    options.customCSVData = "name,privateScalar,accessLevel,isReadyForAPI,mirrorForRTL,note\r\n"
                            "circle,10004C,public,true,false,round\r\n";
    options.additionalCSVColumns = std::vector<std::string>{"note"};
    const SymbolFontReader reader = readerOf(resources / "Fonts/HaldenFixtureSymbols.ttf", options);
    EXPECT_EQ(reader.csvData(), options.customCSVData);
    const SymbolMetadataStore &store = reader.metadataStore();
    EXPECT_EQ(store.systemSymbolCount(), 1u);
    EXPECT_EQ(store.symbolMetadata(*store.symbolKey("circle"))->csvRow()->additionalColumns.at("note"), "round");
    EXPECT_FALSE(reader.symbol("square", false));
}

TEST(SymbolFontReader, FailureFixtures)
{
    struct Case {
        const char *font;
        std::size_t rows;
        std::size_t annotations;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"no-symp.ttf", 0, 4, 0},
        {"tampered-box.ttf", 0, 4, 0},
        {"wrong-tag-box.ttf", 0, 4, 0},
        {"bad-annotation.ttf", 20, 3, 1},
        {"bad-composition.ttf", 20, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.font);
        const SymbolFontReader reader = readerOf(fixtures / "failures" / c.font);
        EXPECT_EQ(reader.metadataStore().systemSymbolCount(), c.rows);
        EXPECT_EQ(reader.annotations().size(), c.annotations);
        EXPECT_EQ(reader.annotationWarnings().size(), c.warnings);
        if (c.rows == 0) {
            EXPECT_FALSE(reader.symbol("circle", false));
        }
    }
    const SymbolFontReader bad = readerOf(fixtures / "failures/bad-annotation.ttf");
    EXPECT_FALSE(bad.annotations().contains(0x100003));
    EXPECT_TRUE(bad.annotations().contains(0x100004));
    EXPECT_NE(bad.annotationWarnings().front().find("100003"), std::string::npos);
    EXPECT_FALSE(bad.symbol("magnifyingglass", false)->annotation);

    // Compound entries that loop or disagree are read as plain glyphs.
    const SymbolFontReader loops = readerOf(fixtures / "failures/bad-composition.ttf");
    for (const char *name : {"plus.circle", "trash"}) {
        const auto symbol = loops.symbol(name, false);
        ASSERT_TRUE(symbol) << name;
        EXPECT_FALSE(symbol->outlines.populatedConfigurations().empty()) << name;
    }
}

// One symbol's annotation, decoded alone, is what reading the whole table
// gives for it: keys spelt differently, repeated keys (first place, last
// value), bad entries skipped.
TEST(SymbolFontReader, OneAnnotationAsTheWholeTableGivesIt)
{
    const std::string good = R"({"layerTree": [{"type": "layer", "hierarchical": 0, "components": [0]}],
                                 "variableColorOrder": "frontToBack"})";
    const std::string other = R"({"layerTree": [{"type": "layer", "hierarchical": 1, "components": [0]}],
                                  "variableColorOrder": "backToFront"})";
    const std::string bad = R"({"layerTree": [{"type": "layer", "hierarchical": 7}], "variableColorOrder": "frontToBack"})";
    const std::vector<std::string> tables = {
        "{\"10004C\": " + good + "}",
        "{\"10004C\": " + good + ", \"10004c\": " + other + "}",
        "{\"10004c\": " + other + ", \"10004C\": " + bad + "}",
        "{\"10004C\": " + bad + ", \"10004C\": " + good + "}",
        "{\"10004C\": " + good + ", \"0010004C\": " + other + ", \"10004C\": " + bad + "}",
        "{\"10004C\": " + bad + ", \"10004c\": " + other + ", \"10004C\": " + good + "}",
        "{\"circle\": " + good + ", \"110000\": " + good + ", \"D800\": " + good + ", \"100004\": " + other + "}",
        "{\"100004\": " + good + ", \"10004C\": [1, 2]}",
        "[" + good + "]",
        "{\"10004C\": " + good,
        "",
    };
    for (const std::string &table : tables) {
        SCOPED_TRACE(table);
        SymbolFontReader::MetadataReadingOptions options = fixtureOptions();
        options.fontTableDecryptor = [table](const VexillaLib::ZtFont &font, std::uint32_t tag) -> std::optional<FontTable> {
            if (tag == fourCharCode("syls"))
                return FontTable(table.begin(), table.end());
            return cryptonFontTableDecryptor(font, tag);
        };
        const SymbolFontReader whole = readerOf(resources / "Fonts/HaldenFixtureSymbols.ttf", options);
        const SymbolFontReader alone = readerOf(resources / "Fonts/HaldenFixtureSymbols.ttf", options);
        for (char32_t scalar : {char32_t(0x10004C), char32_t(0x100004), char32_t(0x100000)}) {
            const auto found = whole.annotations().find(scalar);
            const std::optional<UnifiedSymbolAnnotation> one = alone.annotation(scalar);
            ASSERT_EQ(one.has_value(), found != whole.annotations().end()) << std::hex << static_cast<unsigned>(scalar);
            if (one) {
                EXPECT_EQ(one->encode(), found->second.encode()) << std::hex << static_cast<unsigned>(scalar);
            }
        }
    }
}

TEST(SymbolFontReader, ReaderWithoutDecryptorHasNoRows)
{
    SymbolFontReader::MetadataReadingOptions options = fixtureOptions();
    options.fontTableDecryptor = nullptr;
    const SymbolFontReader reader = readerOf(resources / "Fonts/HaldenFixtureSymbols.ttf", options);
    EXPECT_EQ(reader.metadataStore().systemSymbolCount(), 0u);
    EXPECT_TRUE(reader.annotations().empty());
}

TEST(UnifiedSymbolAnnotation, RefusesBadEntries)
{
    const char *good = R"({"layerTree": [{"type": "layer", "hierarchical": 0, "components": [0, 2],
                          "multicolor": {"color": "red", "opacity": 50}}], "variableColorOrder": "backToFront"})";
    const auto annotation = UnifiedSymbolAnnotation::decode(RenderingInfoJson::parse(good));
    EXPECT_EQ(annotation.variableColorOrder, UnifiedSymbolAnnotation::VariableColorOrder::backToFront);

    const char *bad[] = {
        R"([])",
        R"({"variableColorOrder": "frontToBack"})",
        R"({"layerTree": [], "variableColorOrder": "sideways"})",
        R"({"layerTree": []})",
        R"({"layerTree": [3], "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"type": "layer", "hierarchical": 7}], "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"type": "layer", "hierarchical": 1.5}], "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"components": [2, 1]}], "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"type": "layer", "components": [1, "2"]}], "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"type": "layer", "multicolor": {"opacity": 1}}], "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"type": "layer", "multicolor": {"color": "red", "opacity": "half"}}],
            "variableColorOrder": "frontToBack"})",
        R"({"layerTree": [{"type": 5}], "variableColorOrder": "frontToBack"})",
    };
    for (const char *text : bad)
        EXPECT_THROW(UnifiedSymbolAnnotation::decode(RenderingInfoJson::parse(text)), RenderingInfoCodingError) << text;
}

} // namespace
