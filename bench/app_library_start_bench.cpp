// A start of the window over a library of 2,000 custom symbols (each with a
// real template) and 500 collections: the models made, the window awake and
// shown, and the turn after it (where the items that did not read are
// named) run. Offscreen, over the committed fixture catalogue.
//
// And the start and a bulk import beside the empty library, in one run with
// the libraries alternated (each round takes them in turn, forwards then
// backwards, so the machine's load falls on all alike): libraries of 200,
// 1,000, 4,000 and 10,000 custom symbols made from templates the
// command-line tool exports, and one of 500 collections. Reported as
// medians and their ratios to the empty library. Goals: a start within 2x
// of the empty library's whatever the library, an import and a key typed in
// the search field costing the same whatever its size. The resident memory
// after a start of each, in a process of its own, beside them: it grows
// with what is shown, not with the library.
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/FileWrapper.h"
#include "Tessary/library/FolderOrganizer.h"
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/WindowController.h"
#include "Tessary/shell/import/ImportArea.h"
#include "Tessary/shell/toolbar/MainToolbar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "Tessary/window/WindowContext.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

using namespace Tessary;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A template the command-line tool exported, under the system symbol's name.
struct Exported {
    std::string name;
    std::string svg;
};

// Symbols made of the exported templates in turn are named after their
// system symbols (as an import of the exported files names them), so that a
// search finds them as it finds those; of the fixture they are "Symbol N".
void makeLibrary(const fs::path &library, int symbols, int collections,
                 const std::vector<Exported> &templates = {})
{
    const std::string fixture = readFile(fs::path(TESSARY_SOURCE_DIR) / "Tessary/tests/area-import/templates/good.svg");
    const fs::path packages = library / "Custom Symbols";
    fs::create_directories(packages);
    const CustomSymbolInfoSyncHandler handler;
    for (int index = 0; index < symbols; ++index) {
        const Exported *exported = templates.empty() ? nullptr : &templates[std::size_t(index) % templates.size()];
        DrawnSymbolInfo info = DrawnSymbolInfo::defaultInfo((exported ? exported->name : "Symbol") + " " +
                                                            std::to_string(index));
        info.template_ = "customsymbol.svg";
        const std::string &svg = exported ? exported->svg : fixture;
        // Written plainly: making the libraries is not what is measured.
        const fs::path package = handler.fileURL(Platform::Uuid::random(), packages);
        fs::create_directories(package);
        const FileWrapper wrapper = handler.encode(CustomSymbolPackage::drawn(info, svg), std::nullopt);
        for (const auto &[name, file] : wrapper.children())
            std::ofstream(package / name, std::ios::binary) << file.contents();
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

// Set in a process of this program started to open that library once and
// tell its resident memory.
constexpr const char *residentLibraryVariable = "TESSARY_BENCH_RESIDENT_LIBRARY";

// The application, a home and the library, made once for the benchmarks.
struct Start {
    Start()
    {
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, home.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A process that only measures another library's memory makes none.
        if (!std::getenv(residentLibraryVariable))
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
    // Kept to the end of the process: the window toolkit's objects must not
    // go after main() returns. Only the home folder is removed then.
    static Start *made = [] {
        auto *opened = new Start;
        opened->home.setAutoRemove(false);
        static const fs::path home = opened->home.path().toStdString();
        std::atexit([] {
            std::error_code error;
            fs::remove_all(home, error);
        });
        return opened;
    }();
    return *made;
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

// Templates the command-line tool exports, of the first symbols its searches
// find: some found by "rect" (the key the first-keys figures type), the rest by "a".
std::vector<Exported> exportedTemplates(const fs::path &folder)
{
    std::vector<Exported> templates;
    for (const auto &[query, wanted] : std::vector<std::pair<QString, std::size_t>>{{"rect", 8}, {"a", 20}}) {
        QProcess search;
        search.start(QString::fromStdString(TESSARY_TOOL_PATH), {"search", query});
        search.waitForFinished(-1);
        for (const QString &line : QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            if (templates.size() >= wanted)
                break;
            const std::string name =
                line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).value(0).toStdString();
            if (name.empty() ||
                std::any_of(templates.begin(), templates.end(), [&](const Exported &each) { return each.name == name; }))
                continue;
            const fs::path file = folder / (name + ".svg");
            QProcess exporting;
            exporting.start(QString::fromStdString(TESSARY_TOOL_PATH),
                            {"export", QString::fromStdString(name), "--format", "svg", "--output",
                             QString::fromStdString(file.string())});
            exporting.waitForFinished(-1);
            if (exporting.exitCode() == 0 && fs::exists(file))
                templates.push_back({name, readFile(file)});
        }
    }
    return templates;
}

// The libraries measured beside the empty one, made once.
struct Libraries {
    Libraries()
    {
        const fs::path exported = start().home.path().toStdString() + "/exported";
        fs::create_directories(exported);
        templates = exportedTemplates(exported);
        if (templates.empty())
            return;
        // TESSARY_BENCH_LIBRARIES ("4000 symbols", or several parted by
        // commas) limits the runs to those beside the empty library: a
        // profile of one size.
        const char *only = std::getenv("TESSARY_BENCH_LIBRARIES");
        const std::string named = only ? "," + std::string(only) + "," : std::string();
        for (const auto &[label, symbols, collections] :
             std::vector<std::tuple<std::string, int, int>>{{"empty", 0, 0},
                                                            {"200 symbols", 200, 0},
                                                            {"1000 symbols", 1000, 0},
                                                            {"4000 symbols", 4000, 0},
                                                            {"10000 symbols", 10000, 0},
                                                            {"500 collections", 0, 500}}) {
            if (!named.empty() && label != "empty" && named.find("," + label + ",") == std::string::npos)
                continue;
            const fs::path library = start().home.path().toStdString() + "/" + label + ".tessarylibrary";
            makeLibrary(library, symbols, collections, templates);
            libraries.emplace_back(label, library);
        }
        // The files a bulk import takes: each exported template under names of its own.
        importFolder = exported / "import";
        fs::create_directories(importFolder);
        for (int index = 0; index < 40; ++index) {
            const fs::path file = importFolder / ("Imported " + std::to_string(index) + ".svg");
            std::ofstream(file, std::ios::binary) << templates[std::size_t(index) % templates.size()].svg;
            importFiles.push_back(file);
        }
        // A first start of each writes what later starts read (its index, with
        // every template checked): the runs measure warm starts.
        for (const auto &[label, library] : libraries) {
            auto window = open(library);
            if (auto *symbols = dynamic_cast<LibraryCustomSymbolManager *>(window->windowModels().customSymbolManager.get()))
                symbols->checkTemplatesNow();
        }
    }

    std::unique_ptr<WindowController> open(const fs::path &library)
    {
        start().makers.libraryURL = [library] { return WindowModels::makeLibraryPackage(library); };
        return start().open();
    }

    std::vector<Exported> templates;
    std::vector<std::pair<std::string, fs::path>> libraries;
    fs::path importFolder;
    std::vector<fs::path> importFiles;
};

Libraries &libraries()
{
    static Libraries made;
    return made;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs measure(library) for every library in turn, forwards on even rounds and
// backwards on odd ones; reports the median milliseconds of each and its
// ratio to the empty library's. A measure that returns several figures (one
// for each of `parts`) has each reported so.
template <class Measure>
void alternated(benchmark::State &state, Measure &&measure, const std::vector<std::string> &parts = {""})
{
    Libraries &made = libraries();
    if (made.templates.empty()) {
        state.SkipWithError("the command-line tool exported no template");
        return;
    }
    std::map<std::string, std::vector<std::vector<double>>> times;
    std::size_t round = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::string, fs::path>> order = made.libraries;
        if (round++ % 2)
            std::reverse(order.begin(), order.end());
        for (const auto &[label, library] : order) {
            std::vector<std::vector<double>> &each = times[label];
            each.resize(parts.size());
            if constexpr (std::is_same_v<std::invoke_result_t<Measure &, const fs::path &>, double>) {
                each[0].push_back(measure(library));
            } else {
                const std::vector<double> figures = measure(library);
                for (std::size_t part = 0; part < parts.size() && part < figures.size(); ++part)
                    each[part].push_back(figures[part]);
            }
        }
    }
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const std::string prefix = parts[part].empty() ? "" : parts[part] + " ";
        const double empty = median(times["empty"][part]);
        for (const auto &[label, library] : made.libraries) {
            const double value = median(times[label][part]);
            state.counters[prefix + label + " ms"] = value;
            if (label != "empty" && empty > 0)
                state.counters[prefix + label + " x empty"] = value / empty;
        }
    }
}

// A warm start: the models made, the window awake and shown, its first turn
// run (the first paint offscreen).
void BM_StartBesideTheEmptyLibrary(benchmark::State &state)
{
    alternated(state, [](const fs::path &library) {
        QElapsedTimer timer;
        timer.start();
        auto window = libraries().open(library);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        window.reset();
        QApplication::processEvents();
        return elapsed;
    });
}
BENCHMARK(BM_StartBesideTheEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Forty templates imported into the open window one after another (each
// listed, shown and the window's turn run), then deleted again so that the
// library keeps its size: milliseconds per import.
void BM_BulkImportBesideTheEmptyLibrary(benchmark::State &state)
{
    alternated(state, [](const fs::path &library) {
        auto window = libraries().open(library);
        CustomSymbolManager &symbols = *window->windowModels().customSymbolManager;
        const std::unordered_set<Platform::Uuid> before = symbols.knownUUIDs();
        QElapsedTimer timer;
        timer.start();
        ImportArea &importer = window->area<ImportArea>();
        for (const fs::path &file : libraries().importFiles) {
            importer.importCustomSymbols({file}, false);
            // The file is read off the main thread; the symbol is made on
            // the turn its result arrives.
            while (importer.isImporting())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QApplication::processEvents();
        }
        const double perImport = double(timer.nsecsElapsed()) / 1e6 / double(libraries().importFiles.size());
        std::vector<Platform::Uuid> added;
        for (const Platform::Uuid &uuid : symbols.knownUUIDs())
            if (!before.contains(uuid))
                added.push_back(uuid);
        if (auto *library = dynamic_cast<LibraryCustomSymbolManager *>(&symbols)) {
            library->deleteSymbols(added);
            library->waitForPendingWrites();
        }
        window.reset();
        QApplication::processEvents();
        return perImport;
    });
}
BENCHMARK(BM_BulkImportBesideTheEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Typing into the search field of an open window: each text set from the
// keystroke to the grid repainted with what it found, in milliseconds.
class SearchTyping {
public:
    explicit SearchTyping(WindowController &window)
        : field_(*window.toolbar()->searchField()),
          grid_(*window.browserContainer()->gridViewController()->collectionView()->viewport())
    {
        settle();
    }
    double type(const std::string &text)
    {
        QElapsedTimer timer;
        timer.start();
        field_.setText(QString::fromStdString(text));
        settle();
        return double(timer.nsecsElapsed()) / 1e6;
    }
    void clear()
    {
        field_.clear();
        settle();
    }

private:
    // What a key queued (the browsers follow on the next turn), then the paint.
    void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        grid_.repaint();
    }
    QLineEdit &field_;
    QWidget &grid_;
};

// "heart" typed into the search field of the open window one character at a
// time, three times over (the field cleared between), each key from the
// keystroke to the grid repainted with what it found: milliseconds per key.
void BM_SearchKeyBesideTheEmptyLibrary(benchmark::State &state)
{
    alternated(state, [](const fs::path &library) {
        auto window = libraries().open(library);
        SearchTyping typing(*window);
        const std::string typed = "heart";
        std::vector<double> keys;
        for (int round = 0; round < 3; ++round) {
            for (std::size_t length = 1; length <= typed.size(); ++length)
                keys.push_back(typing.type(typed.substr(0, length)));
            typing.clear();
        }
        window.reset();
        QApplication::processEvents();
        return median(keys);
    });
}
BENCHMARK(BM_SearchKeyBesideTheEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The first keys typed after a start: a fresh window shown and painted, a
// typist's pause (the event loop left to run, as it is before anyone types),
// then "r", "re", "rec", "rect" typed once, each from the keystroke to the
// grid repainted with what it found. Many custom symbols' names hold those
// letters: their cells are the ones drawn. Milliseconds of each key.
void BM_FirstKeysBesideTheEmptyLibrary(benchmark::State &state)
{
    const std::string typed = "rect";
    std::vector<std::string> parts;
    for (std::size_t length = 1; length <= typed.size(); ++length)
        parts.push_back("\"" + typed.substr(0, length) + "\"");
    alternated(
        state,
        [&typed](const fs::path &library) {
            auto window = libraries().open(library);
            SearchTyping typing(*window);
            QEventLoop pause;
            QTimer::singleShot(300, &pause, &QEventLoop::quit);
            pause.exec();
            std::vector<double> keys;
            for (std::size_t length = 1; length <= typed.size(); ++length)
                keys.push_back(typing.type(typed.substr(0, length)));
            window.reset();
            QApplication::processEvents();
            return keys;
        },
        parts);
}
BENCHMARK(BM_FirstKeysBesideTheEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// The resident memory of this process, in kB, from /proc/self/status.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The resident memory after a start of each library, each in a process of
// its own (this program again, told the library), in MB.
void BM_ResidentAfterStartBesideTheEmptyLibrary(benchmark::State &state)
{
    Libraries &made = libraries();
    if (made.templates.empty()) {
        state.SkipWithError("the command-line tool exported no template");
        return;
    }
    std::map<std::string, double> megabytes;
    for (auto _ : state)
        for (const auto &[label, library] : made.libraries) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(residentLibraryVariable, QString::fromStdString(library.string()));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(),
                        {"--benchmark_filter=^BM_ResidentAfterStartOfOneLibrary/"});
            child.waitForFinished(-1);
            const QRegularExpressionMatch found =
                QRegularExpression("resident-kB (\\d+)").match(QString::fromUtf8(child.readAllStandardOutput()));
            if (found.hasMatch())
                megabytes[label] = found.captured(1).toDouble() / 1024.0;
        }
    for (const auto &[label, value] : megabytes)
        state.counters[label + " RSS MB"] = value;
}
BENCHMARK(BM_ResidentAfterStartBesideTheEmptyLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);

// In the process started above: one start of the library named, its
// resident memory printed after the first turn.
void BM_ResidentAfterStartOfOneLibrary(benchmark::State &state)
{
    const fs::path library = std::getenv(residentLibraryVariable);
    for (auto _ : state) {
        start().makers.libraryURL = [library] { return WindowModels::makeLibraryPackage(library); };
        auto window = start().open();
        std::printf("resident-kB %ld\n", residentKilobytes());
        std::fflush(stdout);
    }
}
[[maybe_unused]] const bool residentChild = [] {
    if (std::getenv(residentLibraryVariable))
        benchmark::RegisterBenchmark("BM_ResidentAfterStartOfOneLibrary", BM_ResidentAfterStartOfOneLibrary)
            ->Iterations(1);
    return true;
}();

} // namespace
