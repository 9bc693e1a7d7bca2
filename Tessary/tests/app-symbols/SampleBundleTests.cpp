// The parsed font of the generated sample bundle of the build tree, when the
// build made one, or of the folder named by $TESSARY_CATALOGUE_RESOURCES:
// order, twins and variants agree with the catalogue, and every symbol draws.
#include "Tessary/symbols/ParsedFont.h"
#include "TessaryShared/catalogue/FontPack.h"
#include "TessaryShared/tests/catalogue/SampleBundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;
using TessaryShared::HaldenScale;
using TessaryShared::HaldenWeight;

// Draws something: a path with at least one element at the metrics.
bool draws(const TskSymbol &symbol, const SymbolRenderingMetrics &metrics)
{
    const auto path = symbol.symbolPath(metrics);
    return path && !GkPathIsEmpty(path->path().get());
}

TEST(SampleBundle, ParsedFontAgreesWithTheCatalogueAndEverySymbolDraws)
{
    const auto folder = SampleBundle::resources();
    if (!folder)
        GTEST_SKIP() << "no sample bundle in this build";
    const TessaryShared::FontPackReader pack(*folder / "Fonts/manifest.json");
    auto reader = pack.makeBrowsingFontReader(SampleBundle::readingOptions(*folder));
    ASSERT_TRUE(reader);
    const auto *variable = dynamic_cast<const TessaryShared::VariableSymbolFontProvider *>(&reader->symbolFontProvider());
    ASSERT_TRUE(variable);
    const auto shared = std::make_shared<const TessaryShared::SymbolFontReader>(std::move(*reader));
    const ParsedFont font(shared, ParsedFont::isNonLocalizedFontSymbol,
                          VariableSymbolFontTemplateFontGroupProvider(*variable));
    const TessaryShared::SymbolMetadataStore &store = font.systemMetadataStore();
    std::cout << "sample bundle: " << font.allSymbols().size() << " symbols, "
              << font.compositeSymbolsByPrivateScalar().size() << " composite twins" << std::endl;

    // Every catalogue row is a symbol, in glyph order.
    ASSERT_EQ(font.allSymbols().size(), store.systemSymbolCount());
    ASSERT_TRUE(font.allSymbols().front()->templateFontGroup());
    for (std::size_t i = 1; i < font.allSymbols().size(); ++i)
        ASSERT_LE(font.allSymbols()[i - 1]->glyphOrder(), font.allSymbols()[i]->glyphOrder()) << i;

    const SymbolRenderingMetrics metrics(HaldenWeight::regular, 20, HaldenScale::medium);
    for (const TskSymbolPtr &symbol : font.allSymbols()) {
        SCOPED_TRACE(symbol->name());
        ASSERT_TRUE(draws(*symbol, metrics));
        // Each variant is a catalogue symbol with the variant's locale suffix.
        for (const SymbolVariant &variant : symbol->variants()) {
            if (variant.isRtlMirror()) {
                EXPECT_TRUE(symbol->systemMetadata()->mirrorForRTL());
                continue;
            }
            const auto found = font.allSymbolsByName().find(*variant.variantName(symbol->name()));
            ASSERT_NE(found, font.allSymbolsByName().end());
            EXPECT_EQ(found->second->localeString(), variant.localeString());
            EXPECT_FALSE(symbol->localeString());
        }
        // A row with a composite glyph has its twin, linked both ways.
        const auto *row = symbol->systemMetadata()->csvRow();
        const auto twin = font.compositeSymbolsByPrivateScalar().find(*symbol->privateScalar());
        ASSERT_EQ(twin != font.compositeSymbolsByPrivateScalar().end(), row->compositePrivateScalar.has_value());
        if (twin == font.compositeSymbolsByPrivateScalar().end())
            continue;
        EXPECT_EQ(symbol->composite(), twin->second);
        EXPECT_EQ(twin->second->nonComposite(), symbol);
        EXPECT_EQ(twin->second->symbolKey(), SymbolKey::systemPrivateScalar(*row->compositePrivateScalar));
        EXPECT_TRUE(draws(*twin->second, metrics));
    }
}

} // namespace
