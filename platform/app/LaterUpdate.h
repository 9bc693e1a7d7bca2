// Reading a model once after it changed.
#pragma once

#include "platform/app/Publisher.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

// An update that runs once, on a later turn of the main loop, however many
// announcements came before it: an observable object announces every
// property's change before it takes effect, so a view that follows it reads
// it once, after the last of them. It ends with its owner; an update still
// queued then does not run.
class LaterUpdate {
public:
    explicit LaterUpdate(std::function<void()> update);
    LaterUpdate(const LaterUpdate &) = delete;
    LaterUpdate &operator=(const LaterUpdate &) = delete;

    // Each event of the subject schedules the update.
    void follow(const Subject<> &subject);
    // Queues the update unless it is queued already.
    void schedule();
    bool isScheduled() const { return state_->queued; }

private:
    struct State {
        std::function<void()> update;
        bool queued = false;
    };
    std::shared_ptr<State> state_;
    std::vector<Cancellable> subscriptions_;
};

} // namespace Platform
