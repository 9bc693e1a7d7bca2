// Symbol sets written as folders: contents, templates with their annotation,
// placeholders, refused symbols and names that are no safe paths.
#include "TemplateFixtures.h"

#include "VexillaLib/fonts/MappingMetadata.h"
#include "VexillaLib/fonts/SymbolSet.h"
#include "VexillaLib/templates/SymbolTemplate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace TemplateFixtures;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error; for Contents.json the
// JSON parser then throws on it, which fails the test.
std::string readAll(const fs::path &p)
{
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Tied to scope, so the folder also goes when an ASSERT returns early or an exception leaves the
// test. The process id keeps parallel test processes apart; tests within one process reuse the
// same path one after the other.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("tessary-symbolset-" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(SymbolSet, WritesFoldersWithContentsAndAnnotatedTemplates)
{
    TempFolder folder;
    MappingMetadata metadata;
    metadata.annotations.mapping["bars"] = AnnotationEntry(barsTree(), std::nullopt, {}, {}, SymbolDefaults::empty());
    SymbolSet set;
    // Only "bars" has an entry in the metadata; the second symbol, flagged true, is the
    // placeholder.
    set.symbols = {{Symbol(barsSymbol()), false}, {Symbol(barsSymbol("../escape")), true}};
    set.write(folder.path.string(), metadata.annotations, fontGroup(), Template::Version::version_7_0, false);

    const fs::path bars = folder.path / "bars.symbolset";
    const nlohmann::json contents = nlohmann::json::parse(readAll(bars / "Contents.json"));
    EXPECT_EQ(contents["symbols"][0]["filename"], "bars.svg");
    EXPECT_EQ(contents["symbols"][0]["idiom"], "universal");
    const SymbolTemplate read = SymbolTemplate::fromFile((bars / "bars.svg").string());
    const std::optional<Template::Annotation> annotation = read.getAnnotation();
    ASSERT_TRUE(annotation && annotation->treeValue());
    EXPECT_EQ(*annotation->treeValue(), barsTree());

    // The placeholder gets no annotation, and its name stays inside the folder.
    const fs::path escaped = folder.path / "_._escape.symbolset";
    // In "../escape" the first dot and the slash each become an underscore while the second dot
    // stays, giving "_._escape".
    ASSERT_TRUE(fs::exists(escaped / "_._escape.svg"));
    // Used unchanged, the name would have climbed one level and landed here, next to the temporary
    // folder.
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "escape.symbolset"));
    const std::optional<Template::Annotation> none =
        SymbolTemplate::fromFile((escaped / "_._escape.svg").string()).getAnnotation();
    // Having no annotation may show up as no value, an empty container or an empty tree, and each
    // is accepted.
    EXPECT_TRUE(!none || (none->unifiedValue() && none->unifiedValue()->container.isEmpty()) ||
                (none->treeValue() && none->treeValue()->isEmpty()));
}

TEST(SymbolSet, RefusesSymbolsThatFailTheChecks)
{
    TempFolder folder;
    SimpleSymbol noMargins("plain");
    // Every master configuration gets a glyph, so missing sources are not what gets the symbol
    // refused.
    for (const Config &c : SimpleSymbol::masterConfigurations) {
        std::vector<Path> contours{rect(0, 0, 10, 10)};
        noMargins.setRepresentation(*Glyph::make(std::span<const Path>(contours), std::nullopt, std::nullopt,
                                                 CompositionAnchorStore::empty, 100),
                                    c);
    }
    SymbolSet set;
    set.symbols = {{Symbol(noMargins), false}};
    try {
        set.write(folder.path.string(), MappingMetadata{}.annotations, fontGroup(), Template::Version::version_7_0,
                  false);
        // FAIL returns from the test instead of throwing, so the handler below never sees it.
        FAIL();
    } catch (const Template::Error &e) {
        EXPECT_EQ(e.kind(), Template::Error::Case::invalidSymbol);
    }
    // A refused symbol must not leave a folder behind.
    EXPECT_FALSE(fs::exists(folder.path / "plain.symbolset"));
}

} // namespace
