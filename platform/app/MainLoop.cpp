#include "platform/app/MainLoop.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
#include <mutex>
#include <utility>

namespace Platform::MainLoop {

namespace {

struct Pending {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};

Pending &pending()
{
    // Never destroyed: a worker thread may still post while the process runs
    // its exit handlers (a library's last writes are joined there).
    static Pending *queue = new Pending;
    return *queue;
}

} // namespace

void post(std::function<void()> work)
{
    if (!work)
        return;
    Pending &queue = pending();
    if (QCoreApplication *application = QCoreApplication::instance()) {
        // Work posted before the application existed goes first.
        std::deque<std::function<void()>> earlier;
        {
            std::lock_guard lock(queue.mutex);
            earlier.swap(queue.work);
        }
        for (auto &queued : earlier)
            QMetaObject::invokeMethod(application, std::move(queued), Qt::QueuedConnection);
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
        return;
    }
    std::lock_guard lock(queue.mutex);
    queue.work.push_back(std::move(work));
}

std::size_t runPending()
{
    if (QCoreApplication::instance())
        return 0;
    Pending &queue = pending();
    std::deque<std::function<void()>> turn;
    {
        std::lock_guard lock(queue.mutex);
        turn.swap(queue.work);
    }
    for (auto &work : turn)
        work();
    return turn.size();
}

} // namespace Platform::MainLoop
