// Every symbol exports as its font draws it: its annotated layers, each
// filled on its own, cover what the whole outline covers. Checked on the
// fixture catalogue and on the sample catalogue the build made (or the
// resources folder named by $TESSARY_CATALOGUE_RESOURCES).
#include "ToolRun.h"

#include "tessary/ImageExport.h"
#include "tessary/SymbolStackLoader.h"

#include "TessaryShared/catalogue/SymbolFontReader.h"
#include "TessaryShared/geometry/SymbolPath.h"
#include "platform/support/Csv.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace TessaryShared;

std::optional<fs::path> sampleResources()
{
    if (const char *named = std::getenv("TESSARY_CATALOGUE_RESOURCES"); named && *named)
        return fs::path(named);
    try {
        return tessary::locateApplicationBundle();
    } catch (const tessary::SymbolStackLoaderError &) {
        return std::nullopt;
    }
}

QImage image(const FontSymbol &symbol, const tessary::ImageRequest &request)
{
    const std::string png = tessary::makeImageData(tessary::ImageFormat::png, symbol, request);
    QImage decoded;
    decoded.loadFromData(reinterpret_cast<const uchar *>(png.data()), int(png.size()), "PNG");
    return decoded.convertToFormat(QImage::Format_ARGB32);
}

// The symbol as its font draws it: one layer holding every subpath of its
// outline.
FontSymbol whole(FontSymbol symbol, const tessary::ImageRequest &request)
{
    SubpathIndexSet all;
    if (const std::optional<SymbolPath> path = symbol.snapshot().symbolPath(request.metrics()))
        for (const auto &[index, subpath] : subpathsByIndex(path->path().get()))
            all.insert(index);
    symbol.annotation = UnifiedSymbolAnnotation::fromLegacyLayerSet(LayerSet<UnifiedLayerInfo>(
        {Layer<UnifiedLayerInfo>(symbol.annotation->layerTree.allLayers().front().info, all)}));
    return symbol;
}

struct Agreement {
    double shared = 0; // ink both images have
    double either = 0; // ink either image has
    double extra = 0;  // ink the layered image has beyond the whole one
    double whole = 0;  // the whole outline's ink
};

Agreement compare(const QImage &layered, const QImage &whole)
{
    Agreement result;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const double a = qAlpha(layered.pixel(x, y)) / 255.0, b = qAlpha(whole.pixel(x, y)) / 255.0;
            result.shared += std::min(a, b);
            result.either += std::max(a, b);
            result.extra += std::max(a - b, 0.0);
            result.whole += b;
        }
    }
    return result;
}

// Every annotated symbol of the catalogue in the folder; returns how many
// were compared.
std::size_t expectLayersCoverTheOutline(const fs::path &folder)
{
    const tessary::LoadedSymbolStack stack = tessary::loadSymbolStack(folder);
    const std::optional<std::string> csv = stack.fontReader.csvData();
    if (!csv) {
        ADD_FAILURE() << "no catalogue table in " << folder;
        return 0;
    }
    const Platform::CsvTable table = Platform::CsvTable::parse(*csv);
    const std::optional<std::size_t> nameColumn = table.columnIndex("name");

    // About 64 pixels across, in one colour.
    tessary::ImageRequest request;
    request.pointSize = 64;
    request.mode = tessary::RenderingMode::monochrome;
    request.color = ColorName::black;

    std::size_t checked = 0;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const std::string name = table.text(row, nameColumn).value_or("");
        const std::optional<FontSymbol> symbol = stack.fontReader.symbol(name, false);
        if (!symbol || !symbol->annotation || symbol->annotation->layerTree.allLayers().empty())
            continue;
        SCOPED_TRACE(name);
        const QImage layered = image(*symbol, request), drawn = image(whole(*symbol, request), request);
        EXPECT_EQ(layered.size(), drawn.size());
        if (layered.size() != drawn.size())
            continue;
        const Agreement agreement = compare(layered, drawn);
        EXPECT_GT(agreement.whole, 0);
        // Antialiased edges where two layers meet may differ a little.
        EXPECT_GE(agreement.shared / agreement.either, 0.99);
        EXPECT_LE(agreement.extra / agreement.whole, 0.002);
        ++checked;
    }
    return checked;
}

TEST(CatalogueLayers, FixtureSymbolsCoverTheirOutlines)
{
    EXPECT_GT(expectLayersCoverTheOutline(ToolRun::fixtureResources()), 0u);
}

TEST(CatalogueLayers, SampleSymbolsCoverTheirOutlines)
{
    const auto folder = sampleResources();
    if (!folder)
        GTEST_SKIP() << "no sample catalogue in this build";
    EXPECT_GT(expectLayersCoverTheOutline(*folder), 0u);
}

} // namespace
