// The main window's grid with every visible cell selected and playing the
// inspector's animation, looping, for ten seconds at 60 frames a second on the
// window's frame clock (stepped by hand, each frame one tick and the repaint
// it asks for), once for each of a few presets: the cells on screen and
// playing, each frame's wall time (median, 95th percentile, worst, frames
// longer than one display frame of 16.7 ms) and its processor time, with the
// share of one core the animation takes at 60 frames a second. Then whether
// the clock still runs once the animation stops.
//
//   tessary_app_grid_animation [resources] [width height]

#include "BenchWindow.h"

#include "Tessary/browserviews/GlyphGridViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double processMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One frame: a tick of the clock and the repaint it asks for, and nothing
// else the loop holds. Out of line, so that a profiler can be told to count
// frames alone (valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect=*playOneFrame*).
[[gnu::noinline]] void playOneFrame(Tessary::WindowContext &context, double &seconds)
{
    seconds += 1.0 / 60;
    context.animationClock().tick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace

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
    Tessary::GlyphGridViewController &grid = *window.browserContainer()->gridViewController();
    // By default the outside measurement's window: about sixty cells on screen.
    const int width = argc > 3 ? std::atoi(argv[2]) : 1600;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1000;
    window.resize(width, height);
    QApplication::processEvents();
    QListView *view = grid.collectionView();
    view->viewport()->repaint();

    // Every cell on screen plays.
    Tessary::NavigationModel &navigation = context.navigationModel();
    Tessary::SymbolKeySet onScreen;
    const std::vector<Tessary::SymbolKey> &keys = navigation.filteredKeys();
    for (std::size_t row = 0; row < keys.size(); ++row)
        if (view->viewport()->rect().intersects(view->visualRect(view->model()->index(static_cast<int>(row), 0))))
            onScreen.insert(keys[row]);
    navigation.setSelectedKeys(onScreen);
    QApplication::processEvents();
    std::printf("cells on screen: %zu\n", onScreen.size());

    using Preset = TessaryShared::AnimatingModel::Preset;
    const std::pair<const char *, Preset> presets[] = {{"pulse", Preset::pulse}, {"bounce", Preset::bounce}};
    TessaryShared::AnimatingModel model = context.inspectorModel().animatingModel();
    for (const auto &[name, preset] : presets) {
        model.setPreset(preset);
        model.setRepeatSetting(TessaryShared::AnimatingModel::RepeatSetting::continuous);
        model.commit();
        context.inspectorModel().setAnimatingModel(model);
        QApplication::processEvents();
        view->viewport()->repaint();
        std::printf("%s: cells playing: %zu\n", name, grid.cellAnimation().playingCellCount());

        std::vector<double> frames;
        std::vector<double> processor;
        for (int frame = 0; frame < 600; ++frame) {
            QElapsedTimer timer;
            timer.start();
            const double cpu = processMilliseconds();
            playOneFrame(context, *seconds);
            processor.push_back(processMilliseconds() - cpu);
            frames.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        const auto dropped = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60; });
        const double cpuMedian = BenchWindow::percentile(processor, 0.5);
        std::printf("%s: frame median: %.2f ms\n", name, BenchWindow::percentile(frames, 0.5));
        std::printf("%s: frame p95: %.2f ms\n", name, BenchWindow::percentile(frames, 0.95));
        std::printf("%s: frame worst: %.2f ms\n", name, BenchWindow::percentile(frames, 1.0));
        std::printf("%s: frames over 16.7 ms: %ld of %zu\n", name, static_cast<long>(dropped), frames.size());
        std::printf("%s: cpu per frame median: %.2f ms, p95: %.2f ms\n", name, cpuMedian,
                    BenchWindow::percentile(processor, 0.95));
        std::printf("%s: cores at 60 fps: %.2f\n", name, cpuMedian * 60 / 1000);

        model.stop();
        context.inspectorModel().setAnimatingModel(model);
        QApplication::processEvents();
    }
    std::printf("clock running after stop: %s\n", context.animationClock().isRunning() ? "yes" : "no");
    return 0;
}
