// Opening the browsers' context menu with 6,632 symbols selected, or none:
// the menu is rebuilt from the commands and validated on every opening, with
// "Add Symbols To" over the collections. Goal <= 5 ms.
// Offscreen, a window over the committed fixture catalogue and a library of
// 6,632 custom symbols.
#include "Tessary/shell/WindowController.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/StandInManagers.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace Tessary;

namespace {

// Builds an offscreen window with a library and collections, all before the timed loop, then times
// only the rebuilding of its menu. The library and collections managers are made up front and
// handed to the window through replaced makers, so the window works on exactly the numbers of
// symbols and collections that the arguments ask for. The function may be entered several times,
// and each entry makes its own application, home folder and window.
void BM_ContextMenuWith6632SelectedSymbols(benchmark::State &state)
{
    QTemporaryDir home;
    // The folders are redirected before the application and the user defaults exist, so that
    // neither starts from the real home.
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_app_symbols_menu";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);

    auto symbols = std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
    for (int i = 0; i < 6632; ++i)
        symbols->add(AppTestSupport::FakeCustomSymbol::make("symbol." + std::to_string(i)));
    auto collections = std::make_shared<InMemoryUserSymbolCollectionsManager>();
    // The first argument counts collections, nested in chains of five: 500 gives 100 top-level
    // ones, and chain 7 is inserted at 7, then 7/0, 7/0/0 and so on, parent before child.
    for (int i = 0; i < state.range(0) / 5; ++i) {
        IndexPath path{static_cast<std::size_t>(i)};
        for (int depth = 0; depth < 5; ++depth, path.push_back(0))
            collections->insertCollection(UserSymbolCollection("Collection " + std::to_string(depth)), path);
    }
    WindowModels::Makers makers = WindowModels::defaultMakers();
    // Holds the temporary folder by reference, so that folder must outlive the window; it is
    // declared earlier and thus destroyed later.
    makers.libraryURL = [&home] { return WindowModels::makeLibraryPackage(home.path().toStdString() + "/Library"); };
    makers.customSymbolManager = [symbols](const std::filesystem::path &) { return symbols; };
    makers.userSymbolCollectionsManager = [collections](const std::filesystem::path &, Platform::UserDefaults &) {
        return collections;
    };
    Platform::UserDefaults defaults;
    WindowController window(
        std::make_unique<WindowModels>(std::filesystem::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources",
                                       defaults, makers),
        defaults);
    window.awake();
    NavigationModel &navigation = *window.windowModels().navigationModel;
    navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
    const auto all = symbols->allSymbols();
    navigation.setSelectedSymbols(std::vector<TskSymbolPtr>(all.begin(), all.begin() + state.range(1)));
    // An error set here makes the loop below run no iterations, so no time is reported for a
    // selection of the wrong size.
    if (navigation.selectedSymbols().size() != static_cast<std::size_t>(state.range(1)))
        state.SkipWithError("the symbols are not all selected");

    for (auto _ : state) {
        window.rebuildSymbolsMenu();
        benchmark::DoNotOptimize(window.symbolsMenu()->actions().size());
    }
}
// Collections (none, 500) and selected symbols (6,632, none).
BENCHMARK(BM_ContextMenuWith6632SelectedSymbols)
    ->Args({0, 6632})
    ->Args({500, 6632})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
