#include "TessaryShared/views/Binding.h"

#include "platform/app/MainLoop.h"

#include <atomic>

namespace TessaryShared {

struct ModelWatcher::Shared {
    explicit Shared(std::function<void()> reread) : reread(std::move(reread)) {}

    // Queues the re-read unless one is queued already.
    static void request(const std::shared_ptr<Shared> &shared)
    {
        if (shared->pending.exchange(true))
            return;
        Platform::MainLoop::post([weak = std::weak_ptr<Shared>(shared)] {
            if (const auto locked = weak.lock())
                locked->run();
        });
    }

    void run()
    {
        // Cleared first: a re-read that triggers another announcement asks for
        // the turn after this one.
        if (pending.exchange(false))
            reread();
    }

    std::function<void()> reread;
    std::atomic<bool> pending{false};
};

ModelWatcher::ModelWatcher(std::function<void()> reread) : shared_(std::make_shared<Shared>(std::move(reread))) {}

ModelWatcher::~ModelWatcher() = default;

void ModelWatcher::watch(const Platform::Subject<> *announcements)
{
    if (!announcements)
        return;
    // Held weakly: a model may announce from another thread while this
    // watcher goes away.
    subscriptions_.push_back(announcements->sink([weak = std::weak_ptr<Shared>(shared_)] {
        if (const auto shared = weak.lock())
            Shared::request(shared);
    }));
}

void ModelWatcher::stopWatching()
{
    subscriptions_.clear();
}

void ModelWatcher::setNeedsReread()
{
    Shared::request(shared_);
}

bool ModelWatcher::needsReread() const
{
    return shared_->pending;
}

void ModelWatcher::rereadIfNeeded()
{
    shared_->run();
}

} // namespace TessaryShared
