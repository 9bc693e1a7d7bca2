/*
 * Runs queued work on one thread, started by the first enqueue, and reports how library writes
 * went. One condition variable serves both the worker and those waiting for it to drain, hence
 * notify_all.
 */
#include "Tessary/library/FileSystemSync.h"

#include "Tessary/symbols/SymbolsLog.h"

#include <atomic>

namespace Tessary {

SerialWorkQueue::~SerialWorkQueue()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, or the worker could miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SerialWorkQueue::enqueue(std::function<void()> work)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void SerialWorkQueue::waitUntilEmpty()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool SerialWorkQueue::isIdle()
{
    const std::lock_guard lock(mutex_);
    return queue_.empty() && !busy_;
}

void SerialWorkQueue::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, with nothing left
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked so that work can be queued meanwhile; busy_ keeps waiters from taking the empty
        // queue for finished work.
        lock.unlock();
        work();
        // Destroys the captures before waiters wake, and outside the lock, which their destructors
        // may need.
        work = nullptr;
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

namespace {

std::atomic<bool> failureReported{false};

} // namespace

const Platform::Subject<std::string> &libraryWriteFailures()
{
    // Never deleted, so it outlives static destruction.
    static const Platform::Subject<std::string> *failures = new Platform::Subject<std::string>;
    return *failures;
}

void reportLibraryWrite(const std::filesystem::path &item, const std::string *failure)
{
    if (!failure) {
        failureReported = false;
        return;
    }
    generalLog().error("The library could not save “%s”: %s", item.c_str(), failure->c_str());
    // Only the call that flips the flag sends: failure, failure, success, failure sends two
    // messages but logs three errors.
    if (!failureReported.exchange(true))
        libraryWriteFailures().send("The symbol library could not save “" + item.filename().string() + "”: " + *failure);
}

} // namespace Tessary
