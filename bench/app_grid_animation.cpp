// The main window's grid with every visible cell selected and playing the
// inspector's animation, looping, for ten seconds at 60 frames a second on the
// window's frame clock (stepped by hand, each frame one tick and the repaint
// it asks for), once for each of a few presets: the cells on screen and
// playing, each frame's wall time (median, 95th percentile, worst, frames
// longer than one display frame of 16.7 ms) and its processor time, with the
// share of one core the animation takes at 60 frames a second. Then whether
// the clock still runs once the animation stops.
//
// Then what the frames show, each preset played continuously: the viewport
// grabbed at every tick of the window's timer (every 16 ms of a clock
// stepped by hand, so that no frame is ever late or dropped) and compared
// with the frame before. A run of equal frames here is the effect's own
// rest: the distinct frames per second and the longest stretch without a
// change over four seconds. For the pulse, from every start of the timer's
// ticks within one interval (the outside measurement meets them at any):
// the longest stretch without a change around the top of its dip (the full
// symbol, where one cycle meets the next) and around the bottom, beside
// what the timing curve allows: how long it keeps every pixel within half a
// level of the turning point, for the largest change of a pixel between the
// full and the dimmed symbol; and the frames around the turning points of
// the start with the longest rest (time, the curve's progress, the largest
// change of a channel from the frame before).
//
//   tessary_app_grid_animation [resources] [width height]

#include "BenchWindow.h"

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "TessaryShared/animationvalues/SymbolAnimationCurvePoints.h"
#include "TessaryShared/views/AnimationClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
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

// The window's timer: a tick every 16 ms.
constexpr double timerTick = TessaryShared::AnimationClock::frameIntervalMilliseconds / 1000.0;

// The largest difference of any colour channel between two images of one size.
int largestChange(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y);
        const uchar *q = b.constScanLine(y);
        for (qsizetype i = 0; i < a.bytesPerLine(); ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

// The request taken up now plays `offset` seconds before the timer's first
// tick; then `frames` ticks, each frame grabbed: the largest change of a
// channel from the frame before, with the frames themselves if asked.
std::vector<int> frameChanges(Tessary::WindowContext &context, QWidget *viewport, double &seconds, double offset,
                              int frames, std::vector<QImage> *kept = nullptr)
{
    seconds += offset;
    std::vector<int> changes;
    QImage before = viewport->grab().toImage();
    for (int frame = 0; frame < frames; ++frame) {
        seconds += timerTick;
        context.animationClock().tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QImage now = viewport->grab().toImage();
        changes.push_back(largestChange(before, now));
        if (kept)
            kept->push_back(now);
        before = std::move(now);
    }
    return changes;
}

// The time of frame `index` since the request's start.
double frameTime(std::size_t index, double offset) { return offset + double(index + 1) * timerTick; }

// The longest stretch without a change (from the last frame that changed to
// the next one) that reaches within `near` seconds of `around` in the
// cycle; in milliseconds, one tick when every frame changed.
double longestStill(const std::vector<int> &changes, double offset, double cycle, double around, double near)
{
    double longest = timerTick * 1000;
    for (std::size_t index = 0; index < changes.size();) {
        if (changes[index] != 0) {
            ++index;
            continue;
        }
        std::size_t end = index;
        while (end < changes.size() && changes[end] == 0)
            ++end;
        const double from = std::fmod(frameTime(index, offset) - timerTick, cycle);
        const double to = from + double(end - index + 1) * timerTick;
        const auto distance = [&](double at) {
            return std::min({std::abs(at - around), std::abs(at - around - cycle), std::abs(at - around + cycle)});
        };
        const bool reaches = (from <= around && to >= around) || (from <= around + cycle && to >= around + cycle) ||
                             distance(from) < near || distance(to) < near;
        if (reaches)
            longest = std::max(longest, double(end - index + 1) * timerTick * 1000);
        index = end;
    }
    return longest;
}

void playFrames(TessaryShared::AnimatingModel &model, Tessary::WindowContext &context)
{
    model.setRepeatSetting(TessaryShared::AnimatingModel::RepeatSetting::continuous);
    model.commit();
    context.inspectorModel().setAnimatingModel(model);
    QApplication::processEvents();
}

void stopFrames(TessaryShared::AnimatingModel &model, Tessary::WindowContext &context)
{
    model.stop();
    context.inspectorModel().setAnimatingModel(model);
    QApplication::processEvents();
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

    // What the frames show: equal frames on a clock that never drops one
    // are the effect's own rest.
    const char *names[] = {"appear", "draw on", "bounce",  "pulse",          "wiggle",    "rotate",
                           "replace", "scale",  "variable colour", "breathe", "disappear", "draw off"};
    const int frames = static_cast<int>(4.0 / timerTick);
    for (const Preset preset : TessaryShared::AnimatingModel::allPresets) {
        model.setPreset(preset);
        playFrames(model, context);
        const std::vector<int> changes = frameChanges(context, view->viewport(), *seconds, 0, frames);
        const auto distinct = std::count_if(changes.begin(), changes.end(), [](int change) { return change != 0; });
        std::printf("frames %s: %.1f distinct frames a second (%.1f ticks), longest stretch without a change %.0f ms\n",
                    names[static_cast<int>(preset)], double(distinct) / 4.0, 1.0 / timerTick,
                    longestStill(changes, 0, 1e9, 0, 1e9));
        stopFrames(model, context);
    }

    // The pulse from every start within one tick: its rest at the top of
    // the dip (0 s in its 2 s cycle) and at the bottom (1 s).
    model.setPreset(Preset::pulse);
    const TessaryShared::SymbolAnimationCurvePoints curve(0.33, 0, 0.67, 1);
    const int ticks = static_cast<int>(2.2 / timerTick);
    std::vector<double> tops, bottoms;
    double restiest = 0, restiestOffset = 0;
    std::vector<int> restiestChanges;
    int range = 0;
    for (int millisecond = 0; millisecond < TessaryShared::AnimationClock::frameIntervalMilliseconds; ++millisecond) {
        const double offset = millisecond / 1000.0;
        playFrames(model, context);
        std::vector<QImage> kept;
        const std::vector<int> changes = frameChanges(context, view->viewport(), *seconds, offset, ticks, &kept);
        stopFrames(model, context);
        // The full symbol and the dimmed one: the frames nearest 2 s and 1 s.
        const auto nearest = [&](double at) {
            return static_cast<std::size_t>(std::lround((at - offset) / timerTick)) - 1;
        };
        range = std::max(range, largestChange(kept[nearest(2.0)], kept[nearest(1.0)]));
        const double top = longestStill(changes, offset, 2.0, 0.0, timerTick);
        tops.push_back(top);
        bottoms.push_back(longestStill(changes, offset, 2.0, 1.0, timerTick));
        if (top > restiest) {
            restiest = top;
            restiestOffset = offset;
            restiestChanges = changes;
        }
    }
    // How long the curve keeps a pixel that moves by `range` over the dip
    // within half a level of the turning point, on each side of it.
    double within = 0;
    for (int step = 0; step <= 10000; ++step)
        if (range * curve.yValue(step / 10000.0) < 0.5)
            within = step / 10000.0;
    std::printf("pulse: curve (0.33, 0, 0.67, 1), 1 s down and 1 s back; the full and the dimmed symbol differ "
                "by up to %d levels; the curve keeps such a pixel within half a level of a turning point for "
                "%.0f ms on each side, %.0f ms in all\n",
                range, within * 1000, within * 2000);
    std::printf("pulse: longest stretch without a change, from the %d starts within a tick: at the top of the dip "
                "median %.0f ms, worst %.0f ms; at the bottom median %.0f ms, worst %.0f ms\n",
                TessaryShared::AnimationClock::frameIntervalMilliseconds, BenchWindow::percentile(tops, 0.5),
                BenchWindow::percentile(tops, 1.0), BenchWindow::percentile(bottoms, 0.5),
                BenchWindow::percentile(bottoms, 1.0));
    std::printf("pulse: the frames around the turning points, start %.0f ms before the first tick "
                "(time in the cycle, the curve's progress in its half, largest change of a channel):\n",
                restiestOffset * 1000);
    for (std::size_t index = 0; index < restiestChanges.size(); ++index) {
        const double t = frameTime(index, restiestOffset);
        const double half = std::fmod(t, 1.0);
        if (half < 0.12 || half > 0.88)
            std::printf("  %.3f s  %.5f  %d\n", std::fmod(t, 2.0), curve.yValue(half), restiestChanges[index]);
    }
    return 0;
}
