// The generated sample bundle of the build tree, when the build made one
// (TESSARY_BUILD_CATALOGUE), or the folder named by $TESSARY_CATALOGUE_RESOURCES:
// every row opens with its outlines at every configuration.
#include "TessaryShared/catalogue/FontPack.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace TessaryShared;
namespace fs = std::filesystem;

std::optional<fs::path> bundleResources()
{
    if (const char *named = std::getenv("TESSARY_CATALOGUE_RESOURCES"); named && *named)
        return fs::path(named);
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::nullopt;
    buffer[length] = '\0';
    const fs::path candidate = fs::path(buffer).parent_path().parent_path() / "Tessary.app/Contents/Resources";
    std::error_code error;
    if (fs::is_regular_file(candidate / "Fonts/manifest.json", error))
        return candidate;
    return std::nullopt;
}

TEST(SampleBundle, EveryRowHasOutlinesAndTheTablesOpen)
{
    const auto folder = bundleResources();
    if (!folder)
        GTEST_SKIP() << "no sample bundle in this build";
    const FontPackReader pack(*folder / "Fonts/manifest.json");
    EXPECT_TRUE(pack.versionMismatches().empty());
    SymbolFontReader::MetadataReadingOptions options;
    options.fontTableDecryptor = cryptonFontTableDecryptor;
    options.metadataDirectory = *folder / "Metadata";
    options.enhancedKeywordsURL = *folder / "symbols_with_enhanced_keywords.plist";
    const auto reader = pack.makeBrowsingFontReader(options);
    ASSERT_TRUE(reader);
    const auto csv = reader->csvData();
    ASSERT_TRUE(csv);
    const SymbolMetadataStore &store = reader->metadataStore();
    ASSERT_GT(store.systemSymbolCount(), 0u);
    EXPECT_TRUE(reader->annotationWarnings().empty());
    EXPECT_FALSE(reader->annotations().empty());

    std::size_t rows = 0;
    std::size_t lineStart = csv->find('\n') + 1;
    while (lineStart < csv->size()) {
        const std::size_t end = csv->find('\n', lineStart);
        const std::string name = csv->substr(lineStart, csv->find(',', lineStart) - lineStart);
        lineStart = end == std::string::npos ? csv->size() : end + 1;
        ++rows;
        ASSERT_TRUE(store.symbolKey(name)) << name;
        const auto symbol = reader->symbol(name, false);
        ASSERT_TRUE(symbol) << name;
        EXPECT_EQ(symbol->outlines.populatedConfigurations().size(), 27u) << name;
    }
    EXPECT_EQ(rows, store.systemSymbolCount());
}

} // namespace
