/*
 * Runs all frame callbacks from one timer. Subscribing files a callback under a fresh key, and the
 * returned handle removes it by that key; the handle finds the clock through a shared cell that
 * the destructor sets to null.
 */
#include "TessaryShared/views/AnimationClock.h"

#include <chrono>
#include <vector>

namespace TessaryShared {

namespace {

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

AnimationClock::AnimationClock() : AnimationClock(steadySeconds) {}

AnimationClock::AnimationClock(TimeSource time)
    : time_(std::move(time)), self_(std::make_shared<AnimationClock *>(this))
{
    timer_.setInterval(frameIntervalMilliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

AnimationClock::~AnimationClock()
{
    // Subscriptions that outlive the clock end without touching it.
    *self_ = nullptr;
}

Platform::Cancellable AnimationClock::subscribe(Frame frame)
{
    const std::size_t key = nextKey_++;
    frames_.emplace(key, std::move(frame));
    if (!timer_.isActive())
        timer_.start();
    return Platform::Cancellable([weak = std::weak_ptr<AnimationClock *>(self_), key] {
        if (auto self = weak.lock(); self && *self)
            (*self)->unsubscribe(key);
    });
}

void AnimationClock::unsubscribe(std::size_t key)
{
    frames_.erase(key);
    if (frames_.empty())
        timer_.stop();
}

void AnimationClock::tick()
{
    const double time = now();
    // The keys are copied because callbacks may change the map. With keys 0, 1 and 2, a frame 0
    // that ends 1 makes the loop skip 1, and a new key 3 waits for the next tick.
    std::vector<std::size_t> keys;
    keys.reserve(frames_.size());
    for (const auto &entry : frames_)
        keys.push_back(entry.first);
    for (std::size_t key : keys) {
        // A frame may end its own or another subscription.
        const auto found = frames_.find(key);
        if (found == frames_.end())
            continue;
        // Called through a copy: a callback that ends its own subscription erases the stored
        // function while it runs.
        Frame frame = found->second;
        frame(time);
    }
}

} // namespace TessaryShared
