// The sidebar of collections: building it over 500 collections nested five
// deep, and dropping 1,000 symbols on a collection until the sidebar shows
// the change. Offscreen, over the committed fixture catalogue.
#include "Tessary/shell/sidebar/GlyphCategoriesViewController.h"
#include "Tessary/tests/support/StandInManagers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMimeData>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace Tessary;

namespace {

// Times the collections sidebar against an in-memory library, so no stored collections are
// involved. A Library connects the font model, which loads the fixture symbols, to the navigation
// model, and fill() adds the nested collections. One benchmark builds a new sidebar in each
// iteration; the other keeps a single sidebar and drops the same symbols on it again and again.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_app_collections";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct Library {
    Platform::UserDefaults defaults;
    std::shared_ptr<InMemoryUserSymbolCollectionsManager> collections =
        std::make_shared<InMemoryUserSymbolCollectionsManager>();
    std::shared_ptr<FontPickerModel> fonts;
    std::shared_ptr<NavigationModel> navigation;
    // Declared last, so it is destroyed before the two models it connects.
    Platform::Cancellable handOver;

    Library()
    {
        application();
        fonts = std::make_shared<FontPickerModel>(
            std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources/Fonts/manifest.json",
            defaults);
        navigation = std::make_shared<NavigationModel>(fonts, collections, defaults);
        handOver = handSymbolsTo(*fonts, *navigation);
        // Comes after the hand-over is in place, so that the symbols loaded here can reach the
        // navigation model.
        fonts->reloadSymbolProvider();
    }

    // 100 top-level collections, each holding a chain four deep.
    void fill()
    {
        for (int top = 0; top < 100; ++top) {
            IndexPath path{static_cast<std::size_t>(top)};
            for (int depth = 0; depth < 5; ++depth) {
                // A parent must exist before its child. For top = 7 the paths are {7}, {7, 0}, {7,
                // 0, 0} and so on, five inserts, which makes 500 over the 100 chains.
                collections->insertCollection(UserSymbolCollection("Collection " + std::to_string(depth)), path);
                path.push_back(0);
            }
        }
    }
};

void BM_SidebarOf500NestedCollections(benchmark::State &state)
{
    Library library;
    library.fill();
    for (auto _ : state) {
        GlyphCategoriesViewController sidebar(library.navigation, library.collections);
        sidebar.outlineModel().reload();
        sidebar.reloadOutline();
        benchmark::DoNotOptimize(sidebar.outlineModel().rowCount());
    }
}
BENCHMARK(BM_SidebarOf500NestedCollections)->Unit(benchmark::kMillisecond);

void BM_Drop1000SymbolsOnACollection(benchmark::State &state)
{
    Library library;
    library.fill();
    GlyphCategoriesViewController sidebar(library.navigation, library.collections);
    const Platform::Uuid target = library.collections->rootCollectionIDs().front();
    // The fixture catalogue's symbols, repeated up to 1,000 identifiers.
    nlohmann::json identifiers = nlohmann::json::array();
    // Passes over the catalogue until the list is full; the inner test stops in the middle of a
    // pass at exactly 1,000. With 300 symbols that is three full passes and 100 of a fourth. The
    // catalogue must hold at least one symbol for the loop to end.
    for (int i = 0; identifiers.size() < 1000; ++i)
        for (const auto &[key, symbol] : library.navigation->symbolsByKey())
            if (identifiers.size() < 1000)
                identifiers.push_back(symbol->id().string());
    QMimeData data;
    data.setData(symbolIdentifierPasteboardType().mimeType(), QByteArray::fromStdString(identifiers.dump()));
    const SidebarDropTarget onto{SidebarItem::selectable(SidebarSelection::collection(target)), -1};
    for (auto _ : state) {
        sidebar.acceptDrop(data, onto);
        // Runs the updates the drop has queued, so that they count in the iteration that caused
        // them.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Drop1000SymbolsOnACollection)->Unit(benchmark::kMillisecond);

} // namespace
