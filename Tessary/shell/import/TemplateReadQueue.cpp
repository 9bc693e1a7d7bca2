/*
 * Runs one worker thread that takes batches from a deque, reads them and posts each result to the
 * main loop, where the caller's callback runs. The deque and the stop flag are shared under
 * mutex_, while the pending count stays on the main thread. Destruction raises the flag, wakes the
 * worker and joins it.
 */
#include "Tessary/shell/import/TemplateReadQueue.h"

#include "platform/app/MainLoop.h"

namespace Tessary {

TemplateReadQueue::TemplateReadQueue() = default;

TemplateReadQueue::~TemplateReadQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        batches_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void TemplateReadQueue::add(std::vector<std::filesystem::path> files, Done done)
{
    ++pending_;
    // What arrives after the queue has gone finds no counter to lower.
    const std::weak_ptr<Alive> alive = alive_;
    Done finish = [this, alive, done = std::move(done)](std::vector<ReadTemplate> read) {
        if (alive.expired())
            return;
        // Lowered before done runs, so done no longer finds its own batch counted.
        --pending_;
        if (done)
            done(std::move(read));
    };
    {
        std::lock_guard lock(mutex_);
        batches_.push_back(Batch{std::move(files), std::move(finish)});
        // The first batch starts the thread.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void TemplateReadQueue::run()
{
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !batches_.empty(); });
            if (stopping_)
                return;
            batch = std::move(batches_.front());
            batches_.pop_front();
        }
        // mutex_ is free during the reading, so add does not wait for a file.
        std::vector<ReadTemplate> read = readTemplates(batch.files, [this] {
            std::lock_guard lock(mutex_);
            return stopping_;
        });
        // Posted from this one thread, the results arrive in the order read.
        Platform::MainLoop::post([done = std::move(batch.done), read = std::move(read)]() mutable {
            done(std::move(read));
        });
    }
}

} // namespace Tessary
