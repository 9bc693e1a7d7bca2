// The main window's grid with every visible cell playing the inspector's
// pulse, looping, for ten seconds at 60 frames a second on the window's frame
// clock (stepped by hand, each frame one tick and the repaint it asks for): the
// cells on screen, each frame's time, its median, 95th percentile and worst,
// and how many frames took longer than one display frame (16.7 ms). Then
// whether the clock still runs once the animation stops.
//
//   tessary_app_grid_animation [resources]

#include "BenchWindow.h"

#include "Tessary/shell/grid/GlyphGridViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    BenchWindow::useHome(home);
    QApplication application(argc, argv);
    BenchWindow::styleApplication();

    Platform::UserDefaults defaults;
    const std::unique_ptr<Tessary::WindowController> opened =
        BenchWindow::openWindow(BenchWindow::resources(argc, argv), defaults);
    Tessary::WindowController &window = *opened;
    Tessary::WindowContext &context = window.context();
    auto seconds = std::make_shared<double>(1000);
    context.animationClock().setTimeSource([seconds] { return *seconds; });
    Tessary::GlyphGridViewController &grid = *window.symbolBrowser();
    // Wide and tall enough for about forty cells on screen.
    window.resize(1800, 1080);
    QApplication::processEvents();
    grid.collectionView()->viewport()->repaint();

    TessaryShared::AnimatingModel model = context.inspectorModel().animatingModel();
    model.setPreset(TessaryShared::AnimatingModel::Preset::pulse);
    model.setRepeatSetting(TessaryShared::AnimatingModel::RepeatSetting::continuous);
    model.commit();
    context.inspectorModel().setAnimatingModel(model);
    QApplication::processEvents();
    grid.collectionView()->viewport()->repaint();
    std::printf("cells playing: %zu\n", grid.cellAnimation().playingCellCount());

    std::vector<double> frames;
    for (int frame = 0; frame < 600; ++frame) {
        QElapsedTimer timer;
        timer.start();
        *seconds += 1.0 / 60;
        context.animationClock().tick();
        // The repaint the tick asked for, and nothing else the loop holds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        frames.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const auto dropped = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60; });
    std::printf("frame median: %.2f ms\n", BenchWindow::percentile(frames, 0.5));
    std::printf("frame p95: %.2f ms\n", BenchWindow::percentile(frames, 0.95));
    std::printf("frame worst: %.2f ms\n", BenchWindow::percentile(frames, 1.0));
    std::printf("frames over 16.7 ms: %ld of %zu\n", static_cast<long>(dropped), frames.size());

    model.stop();
    context.inspectorModel().setAnimatingModel(model);
    QApplication::processEvents();
    std::printf("clock running after stop: %s\n", context.animationClock().isRunning() ? "yes" : "no");
    return 0;
}
