// A burst of outside changes in the library while the window runs, as a
// sync tool makes them: another process moves 500 packages made elsewhere
// into "Custom Symbols", removes 250 of them again and rewrites the records
// of 250 more (a temporary renamed over "CustomSymbol.json"), 1,000
// changes as fast as it can, beside a library of 300 custom symbols shown
// in the grid. Measured until the window shows what is on disk, with the
// longest the main loop went without a turn meanwhile ("longest turn ms"):
// the packages are compared and read on a thread of the library's own, so
// the main loop's turns stay short however many packages changed.
//
// Offscreen, over the committed fixture catalogue and a library in a
// temporary home.
#include "Tessary/library/LibraryCustomSymbolManager.h"
#include "Tessary/shell/WindowController.h"
#include "Tessary/window/WindowContext.h"

#include "BenchWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;

constexpr int librarySize = 300;
constexpr int burst = 1000;

const char *ringTemplate = R"(<svg xmlns="http://www.w3.org/2000/svg" width="3300" height="2200" viewBox="0 0 3300 2200">
<text id="template-version">Template v.3.0</text>
<line id="Baseline-S" x1="0" y1="696" x2="3300" y2="696"/>
<line id="Capline-S" x1="0" y1="625.5" x2="3300" y2="625.5"/>
<g id="Ultralight-S"><path d="M 400 650 L 440 650 L 440 690 L 400 690 Z"/></g>
<g id="Regular-S"><path d="M 1400 650 L 1445 650 L 1445 695 L 1400 695 Z"/></g>
<g id="Black-S"><path d="M 2400 650 L 2450 650 L 2450 696 L 2400 696 Z"/></g>
</svg>
)";

struct Window : BenchWindow::HomeWindow {
    Window() : HomeWindow(fs::path(TESSARY_SOURCE_DIR) / "tools/catalogue/fixtures/Resources", "bench_outside_changes")
    {
        for (int index = 0; index < librarySize; ++index)
            library().makeNewDrawnSymbol("symbol " + std::to_string(index), std::nullopt, ringTemplate, true,
                                         std::nullopt);
        library().flushQueuedWrites();
        library().waitForPendingWrites();
        controller->windowModels().navigationModel->setSidebarSelection(SidebarSelection::allCustomSymbols());
        BenchWindow::settle();
    }

    LibraryCustomSymbolManager &library()
    {
        return dynamic_cast<LibraryCustomSymbolManager &>(*controller->windowModels().customSymbolManager);
    }
    fs::path packages() { return library().customSymbolsURL(); }
    std::size_t packagesOnDisk()
    {
        std::size_t count = 0;
        for (const auto &entry : fs::directory_iterator(packages()))
            count += entry.path().extension() == ".customsymbol";
        return count;
    }
    // What the window shows is what the disk holds.
    bool followed()
    {
        return library().outsideChangesTaken() && library().knownUUIDs().size() == packagesOnDisk() &&
               controller->windowModels().navigationModel->filteredKeys().size() == packagesOnDisk();
    }

};

Window &window()
{
    static Window shared;
    return shared;
}

using BenchWindow::TurnWatch;

// The other process: made packages moved in, some removed again, others'
// records replaced. Only system calls and the file system between fork and exit.
[[noreturn]] void outsideProgram(const std::vector<fs::path> &made, const fs::path &folder)
{
    std::vector<fs::path> moved;
    std::size_t next = 0;
    for (int change = 0; change < burst; ++change) {
        std::error_code error;
        if (change % 4 == 3) {
            fs::remove_all(moved[moved.size() - 2], error);
        } else if (change % 4 == 2) {
            const fs::path record = moved.back() / "CustomSymbol.json";
            std::ifstream in(record, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            const std::string::size_type at = text.find("\"displayName\":\"");
            if (at != std::string::npos)
                text.insert(at + 15, "renamed ");
            const fs::path temporary = moved.back() / ".CustomSymbol.json.tmp";
            std::ofstream(temporary, std::ios::binary) << text;
            fs::rename(temporary, record, error);
        } else {
            moved.push_back(folder / made[next].filename());
            fs::rename(made[next++], moved.back(), error);
        }
    }
    _exit(0);
}

void BM_ABurstOfOutsideChangesIsFollowed(benchmark::State &state)
{
    Window &w = window();
    const fs::path model = w.packages() / (w.library().knownUUIDs().begin()->uuidString() + ".customsymbol");
    std::vector<double> longest;
    for (auto _ : state) {
        state.PauseTiming();
        // Made elsewhere first: what the other process moves in.
        const fs::path elsewhere = fs::path(w.home.path().toStdString()) / "elsewhere";
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        std::vector<fs::path> made;
        for (int index = 0; index < burst / 2; ++index) {
            made.push_back(elsewhere / (Platform::Uuid::random().uuidString() + ".customsymbol"));
            fs::copy(model, made.back(), fs::copy_options::recursive);
        }
        state.ResumeTiming();

        const TurnWatch watch;
        const pid_t child = fork();
        if (child == 0)
            outsideProgram(made, w.packages());
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (!w.followed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        longest.push_back(watch.longest());

        state.PauseTiming();
        // Back to the library of the start.
        for (const fs::path &path : made)
            fs::remove_all(w.packages() / path.filename());
        while (!w.followed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.ResumeTiming();
    }
    state.counters["longest turn ms"] = BenchWindow::percentile(longest, 0.5);
    state.counters["largest longest turn ms"] = BenchWindow::percentile(longest, 1);
}

BENCHMARK(BM_ABurstOfOutsideChangesIsFollowed)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
