// Scrolling the main window's symbol grid from top to bottom on a catalogue
// (the build tree's sample bundle unless a resources folder is named): the
// time of each frame (scroll by one step, then paint what came into view),
// its median, 95th percentile and worst, and the resident memory after the
// first paint and after each of a few whole scrolls, by the scroll bar and
// then page by page from the keyboard with the selection. Run under a display
// (xvfb-run) by bench/app-start; prints one line per figure.
//
//   tessary_app_scroll [resources] [step-in-points] [passes]

#include "BenchWindow.h"

#include "Tessary/browserviews/GlyphGridViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}


} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    BenchWindow::useHome(home);
    QApplication application(argc, argv);
    BenchWindow::styleApplication();

    const std::filesystem::path resources = BenchWindow::resources(argc, argv);
    const int step = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    Platform::UserDefaults defaults;
    const std::unique_ptr<Tessary::WindowController> opened = BenchWindow::openWindow(resources, defaults);
    Tessary::WindowController &window = *opened;
    QListView *grid = window.browserContainer()->gridViewController()->collectionView();
    QApplication::processEvents();
    grid->viewport()->repaint();
    const std::size_t symbols = window.windowModels().navigationModel->filteredKeys().size();
    std::printf("symbols shown: %zu\n", symbols);
    std::printf("rss after first paint: %.0f MB\n", residentMegabytes());

    // Painting cells that are all cached already.
    std::vector<double> still;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        grid->viewport()->repaint();
        still.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("still frame median: %.2f ms\n", BenchWindow::percentile(still, 0.5));

    // Top to bottom, then back to the top, as many passes as asked for: the
    // memory after each pass should not grow from one to the next.
    QScrollBar *bar = grid->verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer timer;
    for (int pass = 1; pass <= passes; ++pass) {
        bar->setValue(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::processEvents();
        while (bar->value() < bar->maximum()) {
            timer.start();
            bar->setValue(std::min(bar->maximum(), bar->value() + step));
            // What the window paints for the step: the part scrolled into view.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            frames.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            QApplication::processEvents();
        }
        std::printf("rss after full scroll %d: %.0f MB\n", pass, residentMegabytes());
    }
    // Then as a person pages through it from the keyboard: the first cell
    // selected, Page Down to the end, Home, again; the selection moves with
    // every page, and what follows it (the inspector) with it.
    const QModelIndex first = grid->model()->index(0, 0);
    grid->setFocus();
    grid->setCurrentIndex(first);
    grid->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    auto press = [grid](Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &up);
        QApplication::processEvents();
    };
    const int last = grid->model()->rowCount() - 1;
    for (int pass = 1; pass <= passes; ++pass) {
        press(Qt::Key_Home);
        for (int page = 0; page < 10000 && grid->currentIndex().row() < last; ++page)
            press(Qt::Key_PageDown);
        std::printf("rss after paging through %d: %.0f MB\n", pass, residentMegabytes());
    }
    std::printf("scroll frames: %zu of %d points\n", frames.size(), step);
    std::printf("frame median: %.2f ms\n", BenchWindow::percentile(frames, 0.5));
    std::printf("frame p95: %.2f ms\n", BenchWindow::percentile(frames, 0.95));
    std::printf("frame worst: %.2f ms\n", BenchWindow::percentile(frames, 1.0));
    std::printf("cells drawn: %zu, cached: %zu (%.0f MB of %.0f MB)\n", window.browserContainer()->gridViewController()->cellImages().drawnCount(),
                window.browserContainer()->gridViewController()->cellImages().count(), window.browserContainer()->gridViewController()->cellImages().bytes() / 1048576.0,
                window.browserContainer()->gridViewController()->cellImages().maximumBytes() / 1048576.0);
    return 0;
}
