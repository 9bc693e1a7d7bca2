// A start of the window over a library of 2,000 custom symbols (each with a
// real template) and 500 collections: the models made, the window awake and
// shown, and the turn after it (where the items that did not read are
// named) run. Offscreen, over the committed fixture catalogue.
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/FileWrapper.h"
#include "Tessary/library/FolderOrganizer.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/shell/WindowController.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace Tessary;
namespace fs = std::filesystem;

namespace {

void makeLibrary(const fs::path &library, int symbols, int collections)
{
    std::ifstream templateFile(fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/app-commands/templates/good.svg");
    const std::string svg((std::istreambuf_iterator<char>(templateFile)), {});
    const fs::path packages = library / "Custom Symbols";
    fs::create_directories(packages);
    const CustomSymbolInfoSyncHandler handler;
    for (int index = 0; index < symbols; ++index) {
        DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo("Symbol " + std::to_string(index));
        info.template_ = "customsymbol.svg";
        writeFileWrapperAtomically(handler.fileURL(Platform::Uuid::random(), packages),
                                   handler.encode(CustomSymbolPackage::drawn(info, svg), std::nullopt));
    }
    const fs::path records = library / "Collections";
    fs::create_directories(records);
    FolderOrganizer organizer;
    for (int index = 0; index < collections; ++index) {
        const Platform::Uuid uuid = Platform::Uuid::random();
        UserSymbolCollection collection("Collection " + std::to_string(index));
        for (int symbol = 0; symbol < 20; ++symbol)
            collection.symbolIDs.insert(TskSymbol::Identifier::systemName("symbol." + std::to_string(symbol)));
        std::ofstream(records / (uuid.uuidString() + ".json")) << collection.toJSON().dump();
        organizer.folders.at(FolderOrganizer::FolderKey::root())
            .children.emplace_back(FolderOrganizer::ItemKey{uuid.uuidString()});
    }
    std::ofstream(records / "Folders.json") << organizer.toJSON().dump();
}

// The application, a home and the library, made once for the benchmarks.
struct Start {
    Start()
    {
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, home.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        makeLibrary(library, 2000, 500);
        makers.libraryURL = [folder = library] { return WindowModels::makeLibraryPackage(folder); };
    }
    std::unique_ptr<WindowController> open()
    {
        auto window = std::make_unique<WindowController>(std::make_unique<WindowModels>(resources, defaults, makers),
                                                         defaults);
        window->awake();
        window->show();
        QApplication::processEvents();
        return window;
    }

    QTemporaryDir home;
    int argc = 1;
    char name[24] = "bench_app_library_start";
    char *argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    fs::path library = home.path().toStdString() + "/Library.tessarylibrary";
    fs::path resources = fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources";
    WindowModels::Makers makers = WindowModels::defaultMakers();
    Platform::UserDefaults defaults;
};

Start &start()
{
    static Start made;
    return made;
}

// Goal: not slower than a start that names nothing.
void BM_StartWith2000CustomSymbolsAnd500Collections(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = start().open();
        benchmark::DoNotOptimize(window->windowModels().customSymbolManager->damagedItems().items().size());
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWith2000CustomSymbolsAnd500Collections)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What the start's naming of damaged items adds to it: every custom symbol
// asked for once more, each found built already.
void BM_DamagedItemsCheckAfterTheStart(benchmark::State &state)
{
    auto window = start().open();
    CustomSymbolManager &symbols = *window->windowModels().customSymbolManager;
    for (auto _ : state)
        benchmark::DoNotOptimize(symbols.allSymbols().size() + symbols.damagedItems().items().size());
}
BENCHMARK(BM_DamagedItemsCheckAfterTheStart)->Unit(benchmark::kMillisecond);

} // namespace
