// The first keys typed into the search field after launch, in the window the
// outside measurements use (1600 by 1000 unless told): for each key, the time
// from the new text to the painted grid and how many cells' pictures it
// drew, not finding them kept. One
// launch gives one first key: run it several times for a median (the launch
// warms nothing up for the figure). Runs under any display
// (QT_QPA_PLATFORM=offscreen will do).
//
//   tessary_app_first_key [resources] [typed] [width height]

#include "BenchWindow.h"

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/toolbar/ToolbarArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One key: the new text, the turns of the loop that follow it and the
// grid's paint. Out of line, so that a profiler can be told to count it alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect=typeKey).
[[gnu::noinline]] qint64 typeKey(QLineEdit &field, const QString &text, QWidget &viewport)
{
    QElapsedTimer timer;
    timer.start();
    field.setText(text);
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    viewport.repaint();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    BenchWindow::useHome(home);
    QApplication application(argc, argv);
    BenchWindow::styleApplication();

    const std::string typed = argc > 2 ? argv[2] : "arrow";
    Platform::UserDefaults defaults;
    const std::unique_ptr<Tessary::WindowController> opened = BenchWindow::openSizedWindow(argc, argv, defaults);
    Tessary::WindowController &window = *opened;
    Tessary::GlyphGridViewController &grid = *window.browserContainer()->gridViewController();
    QWidget &viewport = *grid.collectionView()->viewport();
    viewport.repaint();
    // What the launch queued for later turns (the neighbouring cells drawn
    // ahead, the first paint's log) is done before the first key, as it is
    // while a person moves to the search field.
    for (int round = 0; round < 20; ++round)
        QApplication::processEvents();
    QLineEdit &field = *window.toolbar()->searchField();

    for (std::size_t length = 1; length <= typed.size(); ++length) {
        const std::size_t drawnBefore = grid.cellImages().drawnCount();
        const qint64 total = typeKey(field, QString::fromStdString(typed.substr(0, length)), viewport);
        std::printf("key %zu \"%s\": %.2f ms to the painted grid, %zu cells drawn, %zu shown\n", length,
                    typed.substr(0, length).c_str(), static_cast<double>(total) / 1e6,
                    grid.cellImages().drawnCount() - drawnBefore,
                    window.windowModels().navigationModel->filteredKeys().size());
        // The neighbours drawn ahead between keys, as between keystrokes.
        for (int round = 0; round < 20; ++round)
            QApplication::processEvents();
    }
    return 0;
}
