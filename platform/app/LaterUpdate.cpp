/*
 * Collapses a burst of requests into one main-loop call through a queued flag in shared state,
 * which posted work and subscriptions hold only weakly.
 */
#include "platform/app/LaterUpdate.h"

#include "platform/app/MainLoop.h"

namespace Platform {

namespace {

template <typename State>
void scheduleLater(const std::shared_ptr<State> &state)
{
    if (state->queued)
        return;
    state->queued = true;
    MainLoop::post([weak = std::weak_ptr<State>(state)] {
        if (const auto later = weak.lock()) {
            // Cleared before the update runs, so an event the update itself causes queues another
            // run instead of being dropped.
            later->queued = false;
            later->update();
        }
    });
}

} // namespace

LaterUpdate::LaterUpdate(std::function<void()> update) : state_(std::make_shared<State>())
{
    state_->update = std::move(update);
}

void LaterUpdate::follow(const Subject<> &subject)
{
    subscriptions_.push_back(subject.sink([weak = std::weak_ptr<State>(state_)] {
        if (const auto state = weak.lock())
            scheduleLater(state);
    }));
}

void LaterUpdate::schedule()
{
    scheduleLater(state_);
}

} // namespace Platform
