// The first click on a cell after launch, in the window the outside
// measurements use (1600 by 1000 unless told): from the mouse press on the
// cell to the painted window (the inspector filled with the symbol), then
// the clicks on the next cells the same way, for the figure of a later
// click. Before the first click the loop turns idle for half a second, as
// it does while a person moves the pointer to a cell. One launch gives one
// first click: run it several times for a median (the launch warms nothing
// up for the figure but what the window does by itself). Runs under any
// display (QT_QPA_PLATFORM=offscreen will do).
//
//   tessary_app_first_select [resources] [later clicks] [width height]

#include "BenchWindow.h"

#include "Tessary/browserviews/GlyphGridViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One click on the cell of the row: press and release where the cell is
// drawn, the turns of the loop that follow them and the window's paint.
// Out of line, so that a profiler can be told to count it alone (valgrind
// --tool=callgrind --collect-atstart=no --toggle-collect=*clickCell*).
[[gnu::noinline]] qint64 clickCell(QListView &view, int row, QWidget &window)
{
    const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
    const QPointF global = view.viewport()->mapToGlobal(QPointF(at));
    QElapsedTimer timer;
    timer.start();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    window.repaint();
    return timer.nsecsElapsed();
}

// The loop left to itself for a while: what the launch queued for its idle
// turns runs.
void idle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    BenchWindow::useHome(home);
    QApplication application(argc, argv);
    BenchWindow::styleApplication();

    const int later = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    Platform::UserDefaults defaults;
    const std::unique_ptr<Tessary::WindowController> opened = BenchWindow::openSizedWindow(argc, argv, defaults);
    Tessary::WindowController &window = *opened;
    window.repaint();
    idle(500);

    QListView &view = *window.browserContainer()->gridViewController()->collectionView();
    const qint64 first = clickCell(view, 0, window);
    std::vector<double> laters;
    for (int click = 1; click <= later; ++click) {
        idle(50);
        laters.push_back(static_cast<double>(clickCell(view, click, window)) / 1e6);
    }
    std::printf("first click: %.2f ms to the painted window\n", static_cast<double>(first) / 1e6);
    std::printf("later clicks: median %.2f ms, worst %.2f ms (%zu clicks)\n", BenchWindow::percentile(laters, 0.5),
                BenchWindow::percentile(laters, 1.0), laters.size());
    return 0;
}
