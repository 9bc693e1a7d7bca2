// Importing a template made of many small shapes: 1,250, 5,000 and 10,000
// path elements on each of the three masters, read and checked as the
// validation sheet does, and read into a symbol as an import does. The cost
// is to grow linearly with the shapes (the complexity line reports it): a
// path that walked everything built so far on each append made the largest
// of these take tens of seconds.
//
// And the same templates in the window (offscreen, over the committed
// fixture catalogue and a library in a temporary home): imported from a file
// (until the symbol is made and the window's next turn has run), with the
// longest the main loop went without a turn meanwhile ("longest turn ms");
// and the symbol selected in the gallery, with its layer list and inspector,
// until the window has settled.
//
// And templates of 250, 500 and 1,000 shapes per master where every shape is
// a layer of its own (medians of five runs): the parse, the symbol's first
// picture in the grid after a start, and its selection in the gallery, each
// with the longest turn of the main loop. Rebuilding every layer's draw
// guides once split the whole outline again per layer, and the annotation's
// tree rewrote every sibling's link per layer added: 1,000 layers took 1.3 s
// to parse, in the middle of the grid's paint.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/WindowController.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/window/WindowContext.h"
#include "TessaryShared/templates/SVGSymbol.h"
#include "VexillaLib/templates/SymbolTemplate.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace {

// A small template like the badge templates: the small scale's guides, three
// masters of n squares each (larger on heavier masters) and their margins;
// with `layers`, each square is a layer of its own (its own classes, as a
// designer who gives every shape its own colour writes them).
std::string manyShapes(int n, bool layers = false)
{
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3300\" height=\"2200\" "
                      "viewBox=\"0 0 3300 2200\">\n<text id=\"template-version\">Template v." +
                      std::string(layers ? "7.0" : "3.0") + "</text>\n"
                      "<line id=\"Baseline-S\" x1=\"0\" y1=\"696\" x2=\"3300\" y2=\"696\"/>\n"
                      "<line id=\"Capline-S\" x1=\"0\" y1=\"625.5\" x2=\"3300\" y2=\"625.5\"/>\n";
    const struct {
        const char *name;
        double x, side;
    } masters[] = {{"Ultralight-S", 400, 0.3}, {"Regular-S", 1400, 0.45}, {"Black-S", 2400, 0.6}};
    const int columns = 100;
    const int rows = (n + columns - 1) / columns;
    char buffer[256];
    for (const auto &master : masters) {
        svg += std::string("<g id=\"") + master.name + "\">\n";
        for (int i = 0; i < n; ++i) {
            const double x = master.x + 4 + (i % columns) * 0.7;
            const double y = 625.5 + (i / columns) * (70.0 / rows);
            const double s = master.side;
            std::snprintf(buffer, sizeof buffer, "<path d=\"M%.3f %.3fh%.3fv%.3fh%.3fz\"", x, y, s, s, -s);
            svg += buffer;
            if (layers) {
                const std::string k = std::to_string(i);
                svg += " class=\"monochrome-" + k + " multicolor-" + k + ":tintColor hierarchical-" + k + ":primary\"";
            }
            svg += "/>\n";
        }
        svg += "</g>\n";
        std::snprintf(buffer, sizeof buffer,
                      "<line id=\"left-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n"
                      "<line id=\"right-margin-%s\" x1=\"%.1f\" y1=\"600\" x2=\"%.1f\" y2=\"696\"/>\n",
                      master.name, master.x, master.x, master.name, master.x + 80, master.x + 80);
        svg += buffer;
    }
    return svg + "</svg>\n";
}

void BM_ValidateManyShapes(benchmark::State &state)
{
    const std::string data = manyShapes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(VexillaLib::SymbolTemplate::validate(data));
    state.SetComplexityN(state.range(0));
}

void BM_ImportManyShapes(benchmark::State &state)
{
    const std::string data = manyShapes(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TessaryShared::SVGSymbol::fromSVGData(data));
    state.SetComplexityN(state.range(0));
}

// The same with every shape a layer of its own: the parse a drawn symbol's
// first picture, its selection and its editor wait for.
void BM_ImportManyLayers(benchmark::State &state)
{
    const std::string data = manyShapes(int(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(TessaryShared::SVGSymbol::fromSVGData(data));
    state.SetComplexityN(state.range(0));
}

// ---- In the window

using namespace Tessary;
namespace fs = std::filesystem;

struct Window {
    Window()
    {
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, home.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        controller = start(fs::path(home.path().toStdString()) / "Library");
    }

    // A window started over the library in that folder, shown and settled.
    std::unique_ptr<WindowController> start(const fs::path &library)
    {
        WindowModels::Makers makers = WindowModels::defaultMakers();
        makers.libraryURL = [library] { return WindowModels::makeLibraryPackage(library.string()); };
        auto started = std::make_unique<WindowController>(
            std::make_unique<WindowModels>(fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources",
                                           defaults, makers),
            defaults);
        started->awake();
        started->show();
        settle();
        return started;
    }

    // The template of n shapes per master (each a layer of its own with
    // `layers`), as a file.
    fs::path file(int n, bool layers = false)
    {
        const fs::path path = fs::path(home.path().toStdString()) /
                              ((layers ? "layers-" : "many-") + std::to_string(n) + ".svg");
        if (!fs::exists(path))
            std::ofstream(path) << manyShapes(n, layers);
        return path;
    }

    // Imports the files and waits for the symbols; what the import made.
    std::vector<Platform::Uuid> import(const std::vector<fs::path> &files)
    {
        CustomSymbolManager &symbols = *controller->windowModels().customSymbolManager;
        const std::unordered_set<Platform::Uuid> before = symbols.knownUUIDs();
        ImportArea &importer = controller->area<ImportArea>();
        importer.importCustomSymbols(files, false);
        while (importer.isImporting())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
        std::vector<Platform::Uuid> made;
        for (const Platform::Uuid &uuid : symbols.knownUUIDs())
            if (!before.contains(uuid))
                made.push_back(uuid);
        return made;
    }

    void remove(const std::vector<Platform::Uuid> &uuids)
    {
        if (auto *library = dynamic_cast<LibraryCustomSymbolManager *>(controller->windowModels().customSymbolManager.get())) {
            library->deleteSymbols(uuids);
            library->waitForPendingWrites();
        }
        settle();
    }

    static void settle()
    {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir home;
    int argc = 1;
    char name[32] = "bench_template_import";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    Platform::UserDefaults defaults;
    std::unique_ptr<WindowController> controller;
};

Window &window()
{
    static Window shared;
    return shared;
}

// The longest the main loop goes without a turn while it is watched.
class TurnWatch {
public:
    TurnWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, double(since_.nsecsElapsed()) / 1e6);
            since_.restart();
        });
        since_.start();
        timer_.start();
    }
    double longest() const { return std::max(longest_, double(since_.nsecsElapsed()) / 1e6); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

void BM_ImportManyShapesIntoTheWindow(benchmark::State &state)
{
    Window &w = window();
    const fs::path file = w.file(int(state.range(0)));
    std::vector<double> longest;
    for (auto _ : state) {
        const TurnWatch watch;
        const std::vector<Platform::Uuid> made = w.import({file});
        longest.push_back(watch.longest());
        state.PauseTiming();
        if (made.size() != 1)
            state.SkipWithError("the template did not import");
        w.remove(made);
        state.ResumeTiming();
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest turn ms"] = longest.empty() ? 0 : longest[longest.size() / 2];
    state.SetComplexityN(state.range(0));
}

// The symbol of n shapes (each a layer of its own with `layers`) selected
// in the gallery after a small one, with the longest turn of the main loop
// meanwhile (the median of the runs).
void selectInTheGallery(benchmark::State &state, bool layers)
{
    Window &w = window();
    static std::map<std::pair<int, bool>, Platform::Uuid> imported;
    static std::optional<Platform::Uuid> small;
    const int n = int(state.range(0));
    if (!imported.contains({n, layers})) {
        const std::vector<Platform::Uuid> made = w.import({w.file(n, layers)});
        if (made.size() != 1)
            return state.SkipWithError("the template did not import");
        imported[{n, layers}] = made.front();
    }
    if (!small) {
        const std::vector<Platform::Uuid> made =
            w.import({fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg"});
        if (made.size() != 1)
            return state.SkipWithError("the small template did not import");
        small = made.front();
    }
    CustomSymbolManager &symbols = *w.controller->windowModels().customSymbolManager;
    NavigationModel &navigation = *w.controller->windowModels().navigationModel;
    navigation.setDisplayMode(DisplayMode::gallery);
    navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
    Window::settle();
    const TskSymbolPtr large = symbols.symbol(imported[{n, layers}]), other = symbols.symbol(*small);
    std::vector<double> longest;
    for (auto _ : state) {
        state.PauseTiming();
        navigation.setSelectedSymbols({other});
        Window::settle();
        state.ResumeTiming();
        const TurnWatch watch;
        navigation.setSelectedSymbols({large});
        Window::settle();
        longest.push_back(watch.longest());
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest turn ms"] = longest.empty() ? 0 : longest[longest.size() / 2];
    state.SetComplexityN(state.range(0));
}

void BM_SelectManyShapesInTheGallery(benchmark::State &state) { selectInTheGallery(state, false); }
void BM_SelectManyLayersInTheGallery(benchmark::State &state) { selectInTheGallery(state, true); }

// A start of the window over a library that holds the symbol of n shapes,
// each a layer of its own, and a small one: Custom Symbols shown in the grid,
// where the symbol's first picture waits for its template's parse, until the
// window has settled, with the longest turn of the main loop meanwhile (the
// median of the runs).
void BM_ShowManyLayersInTheGrid(benchmark::State &state)
{
    Window &w = window();
    const int n = int(state.range(0));
    const fs::path library = fs::path(w.home.path().toStdString()) / ("Shown " + std::to_string(n));
    if (!fs::exists(library)) {
        const std::unique_ptr<WindowController> filling = w.start(library);
        CustomSymbolManager &symbols = *filling->windowModels().customSymbolManager;
        std::ifstream heavy(w.file(n, true)), small(fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg");
        symbols.makeNewDrawnSymbol("layers", std::nullopt, std::string(std::istreambuf_iterator<char>(heavy), {}), true,
                                   std::nullopt);
        symbols.makeNewDrawnSymbol("small", std::nullopt, std::string(std::istreambuf_iterator<char>(small), {}), true,
                                   std::nullopt);
        if (auto *stored = dynamic_cast<LibraryCustomSymbolManager *>(&symbols))
            stored->waitForPendingWrites();
    }
    std::vector<double> longest;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<WindowController> started = w.start(library);
        NavigationModel &navigation = *started->windowModels().navigationModel;
        navigation.setDisplayMode(DisplayMode::grid);
        Window::settle();
        state.ResumeTiming();
        const TurnWatch watch;
        navigation.setSidebarSelection(SidebarSelection::allCustomSymbols());
        Window::settle();
        longest.push_back(watch.longest());
        state.PauseTiming();
        if (started->windowModels().customSymbolManager->allSymbols().size() != 2)
            state.SkipWithError("the library did not list its two symbols");
        started.reset();
        Window::settle();
        state.ResumeTiming();
    }
    std::sort(longest.begin(), longest.end());
    state.counters["longest turn ms"] = longest.empty() ? 0 : longest[longest.size() / 2];
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ValidateManyShapes)->Arg(1250)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ImportManyShapes)->Arg(1250)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
// Medians of five runs each.
BENCHMARK(BM_ImportManyLayers)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportManyShapesIntoTheWindow)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Complexity();
BENCHMARK(BM_SelectManyShapesInTheGallery)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Complexity();
namespace {
// In the window, 250, 500 and 1,000 layers: the medians of five runs of three.
void layersInTheWindow(benchmark::internal::Benchmark *runs)
{
    runs->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    runs->Repetitions(5)->ReportAggregatesOnly(true);
}
} // namespace
BENCHMARK(BM_SelectManyLayersInTheGallery)->Apply(layersInTheWindow);
BENCHMARK(BM_ShowManyLayersInTheGrid)->Apply(layersInTheWindow);
