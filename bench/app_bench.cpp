// The browser as a person drives it, on a catalogue (the build tree's sample
// bundle unless a resources folder is named): "arrow.right.circle" typed one
// character at a time into the search field, from the keystroke to the
// repainted grid and to the repainted list; sorting every row of the list by
// each column; switching between grid and list. Prints the median and 95th
// percentile of each in milliseconds, one line per figure, and the first
// keystroke of the launch on its own (the first search). Runs under any
// display (QT_QPA_PLATFORM=offscreen will do).
//
//   tessary_app_bench [resources] [rounds]
#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/inspector/InspectorArea.h"
#include "Tessary/shell/inspector/RightSidebarView.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"

#include "BenchWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

void report(const char *what, const std::vector<double> &milliseconds)
{
    std::printf("%-34s median %7.2f ms  p95 %7.2f ms  (%zu samples)\n", what,
                BenchWindow::percentile(milliseconds, 0.5), BenchWindow::percentile(milliseconds, 0.95),
                milliseconds.size());
}

// Runs what the keystroke queued (the browsers update on the next turn of
// the main loop), then paints the visible browser.
void settleAndPaint(QWidget &view)
{
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    view.repaint();
}

// A new selection, from the model to the painted inspector. Out of line, so
// that a profiler can be told to count it alone (valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect=*selectAndPaint*).
[[gnu::noinline]] void selectAndPaint(Tessary::NavigationModel &navigation, const Tessary::SymbolKey &key,
                                      QWidget &inspector)
{
    navigation.setSelectedKeys({key});
    settleAndPaint(inspector);
}

// The memory in use (resident set), in megabytes.
double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    BenchWindow::useHome(home);
    QApplication application(argc, argv);
    BenchWindow::styleApplication();

    const std::filesystem::path resources = BenchWindow::resources(argc, argv);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    Platform::UserDefaults defaults;
    const std::unique_ptr<Tessary::WindowController> opened = BenchWindow::openWindow(resources, defaults);
    Tessary::WindowController &window = *opened;
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    Tessary::SymbolBrowserViewController &browser = *window.browserContainer();
    QWidget &grid = *browser.gridViewController()->collectionView()->viewport();
    QWidget &list = *browser.listViewController()->outlineView()->viewport();
    QLineEdit &field = *window.toolbar()->searchField();
    std::printf("catalogue: %zu symbols shown\n", window.windowModels().navigationModel->filteredKeys().size());

    const std::string typed = "arrow.right.circle";
    for (const auto &[mode, view, label] :
         {std::tuple{0, &grid, "search as you type, grid"}, std::tuple{1, &list, "search as you type, list"}}) {
        window.area<Tessary::ToolbarArea>().chooseDisplayMode(mode);
        settleAndPaint(*view);
        std::vector<double> keystrokes;
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t length = 1; length <= typed.size(); ++length) {
                QElapsedTimer timer;
                timer.start();
                field.setText(QString::fromStdString(typed.substr(0, length)));
                settleAndPaint(*view);
                keystrokes.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
            field.clear();
            settleAndPaint(*view);
        }
        if (mode == 0)
            std::printf("%-34s %7.2f ms\n", "first search of the launch", keystrokes.front());
        report(label, keystrokes);
    }

    Tessary::GlyphListViewController &rows = *browser.listViewController();
    window.area<Tessary::ToolbarArea>().chooseDisplayMode(1);
    settleAndPaint(list);
    std::printf("list rows: %zu\n", rows.sortedSymbols().size());
    for (int column = 0; column < Tessary::GlyphListViewController::columnCount; ++column) {
        std::vector<double> sorts;
        for (int round = 0; round < rounds * 2; ++round) {
            QElapsedTimer timer;
            timer.start();
            rows.sortByColumn(column);
            sorts.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        const std::string label = std::string("list sort by ") + Tessary::GlyphListViewController::columnSortKeys[column];
        report(label.c_str(), sorts);
    }

    std::vector<double> switches;
    for (int round = 0; round < rounds * 4; ++round) {
        const int mode = round % 2 == 0 ? 0 : 1;
        QElapsedTimer timer;
        timer.start();
        window.area<Tessary::ToolbarArea>().chooseDisplayMode(mode);
        settleAndPaint(mode == 0 ? grid : list);
        switches.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    report("switch grid <-> list", switches);

    // The inspector.
    window.area<Tessary::ToolbarArea>().chooseDisplayMode(0);
    settleAndPaint(grid);
    Tessary::NavigationModel &navigation = *window.windowModels().navigationModel;
    Tessary::RightSidebarModel &inspectorModel = *window.windowModels().rightSidebarModel;
    QWidget &inspector = window.area<Tessary::InspectorArea>().sidebar();
    const auto keys = navigation.filteredKeys();
    const auto selectRow = [&](std::size_t row) { selectAndPaint(navigation, keys[row % keys.size()], inspector); };
    for (const auto &[tab, label] : {std::pair{Tessary::RightSidebarTabMode::info, "selection -> inspector, info"},
                                     std::pair{Tessary::RightSidebarTabMode::color, "selection -> inspector, color"}}) {
        inspectorModel.setSidebarTabMode(tab);
        selectRow(0);
        std::vector<double> selections;
        for (int round = 0; round < rounds * 10; ++round) {
            QElapsedTimer timer;
            timer.start();
            selectRow(static_cast<std::size_t>(round + 1));
            selections.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        report(label, selections);
    }

    using Mode = TessaryShared::RenderingModel::Mode;
    const Mode modes[] = {Mode::hierarchical, Mode::palette, Mode::multicolor, Mode::monochrome};
    std::vector<double> modeChanges;
    for (int round = 0; round < rounds * 4; ++round) {
        TessaryShared::RenderingModel rendering = inspectorModel.renderingModel();
        rendering.mode = modes[round % 4];
        QElapsedTimer timer;
        timer.start();
        inspectorModel.setRenderingModel(rendering);
        settleAndPaint(grid);
        modeChanges.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    report("rendering mode -> grid", modeChanges);

    // Memory: 100 selections of symbols not selected before (each symbol's
    // outlines and drawings are cached once), then the same 100 again (what
    // the inspector keeps per selection change).
    inspectorModel.setSidebarTabMode(Tessary::RightSidebarTabMode::info);
    for (const auto &[first, label] : {std::pair{std::size_t(200), "100 new selections, memory grown"},
                                       std::pair{std::size_t(200), "100 selections again, memory grown"}}) {
        const double before = residentMegabytes();
        for (std::size_t row = 0; row < 100; ++row)
            selectRow(first + row);
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        std::printf("%-34s %7.2f MB\n", label, residentMegabytes() - before);
    }
    return 0;
}
