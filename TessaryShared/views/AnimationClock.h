// One frame clock for all the symbol views of a window: views that play an
// animation and are on screen take a frame subscription, and the clock's one
// timer runs only while at least one subscription lives. With nothing playing
// no timer runs at all.
#pragma once

#include "platform/app/Publisher.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

namespace TessaryShared {

class AnimationClock final {
public:
    // Seconds on a monotonic clock.
    using TimeSource = std::function<double()>;
    using Frame = std::function<void(double now)>;

    static constexpr int frameIntervalMilliseconds = 16;

    AnimationClock();
    explicit AnimationClock(TimeSource time);
    ~AnimationClock();
    AnimationClock(const AnimationClock &) = delete;
    AnimationClock &operator=(const AnimationClock &) = delete;

    double now() const { return time_(); }
    // Replaces the time source (tests step time by hand).
    void setTimeSource(TimeSource time) { time_ = std::move(time); }

    // frame(now) on every tick while the subscription lives; the timer
    // starts with the first subscription and stops with the last.
    [[nodiscard]] Platform::Cancellable subscribe(Frame frame);
    std::size_t subscriberCount() const { return frames_.size(); }
    bool isRunning() const { return timer_.isActive(); }

    // What the timer runs: one frame for every subscriber, at one time.
    // Subscriptions made or ended during a tick take effect for the next.
    void tick();

private:
    void unsubscribe(std::size_t key);

    TimeSource time_;
    std::map<std::size_t, Frame> frames_;
    std::size_t nextKey_ = 0;
    QTimer timer_;
    std::shared_ptr<AnimationClock *> self_;
};

} // namespace TessaryShared
