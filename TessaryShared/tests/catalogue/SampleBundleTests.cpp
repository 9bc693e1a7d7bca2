// The generated sample bundle: every row opens with its outlines at every
// configuration.
#include "SampleBundle.h"

#include <gtest/gtest.h>

namespace {

using namespace TessaryShared;

TEST(SampleBundle, EveryRowHasOutlinesAndTheTablesOpen)
{
    const auto folder = SampleBundle::resources();
    if (!folder)
        GTEST_SKIP() << "no sample bundle in this build";
    const FontPackReader pack(*folder / "Fonts/manifest.json");
    EXPECT_TRUE(pack.versionMismatches().empty());
    const auto reader = pack.makeBrowsingFontReader(SampleBundle::readingOptions(*folder));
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
