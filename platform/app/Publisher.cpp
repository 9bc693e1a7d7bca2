/*
 * Keeps a subject's subscription list under a mutex and hands senders a copy, so receivers run
 * unlocked and may subscribe or cancel meanwhile. Entries whose weakly held owner has expired stay
 * listed, though uncounted, until the next live() call.
 */
#include "platform/app/Publisher.h"

#include <algorithm>

namespace Platform::detail {

namespace {

bool isGone(const Subscription &subscription)
{
    return !subscription.active || (subscription.holdsOwnerWeakly && subscription.owner.expired());
}

} // namespace

Cancellable Subscribers::add(std::shared_ptr<Subscription> subscription)
{
    std::weak_ptr<Subscription> weakSubscription = subscription;
    std::weak_ptr<Subscribers> weakList = weak_from_this();
    {
        std::lock_guard lock(mutex_);
        list_.push_back(std::move(subscription));
    }
    return Cancellable([weakSubscription, weakList] {
        const auto subscription = weakSubscription.lock();
        if (!subscription)
            return;
        // A queued delivery may still hold the entry and checks this flag, which removal from the
        // list would not change.
        subscription->active = false;
        if (const auto list = weakList.lock())
            list->remove(subscription.get());
    });
}

// Dropped subscriptions are released after the lock: releasing a receiver may
// end other subscriptions of the same subject.
std::vector<std::shared_ptr<Subscription>> Subscribers::live()
{
    // Must stay above the lock guard: locals are destroyed in reverse order, and the mutex is not
    // recursive.
    std::vector<std::shared_ptr<Subscription>> dropped;
    std::lock_guard lock(mutex_);
    // With A live, B cancelled and C live, B is moved out and A, C remain in subscription order.
    const auto firstGone = std::stable_partition(list_.begin(), list_.end(),
                                                 [](const auto &subscription) { return !isGone(*subscription); });
    dropped.assign(std::make_move_iterator(firstGone), std::make_move_iterator(list_.end()));
    list_.erase(firstGone, list_.end());
    return list_;
}

std::size_t Subscribers::count()
{
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(list_.begin(), list_.end(), [](const auto &subscription) { return !isGone(*subscription); }));
}

void Subscribers::remove(const Subscription *subscription)
{
    // Declared before the lock so that this reference, too, is dropped after unlocking.
    std::shared_ptr<Subscription> removed;
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(list_.begin(), list_.end(),
                                    [subscription](const auto &entry) { return entry.get() == subscription; });
    if (found != list_.end()) {
        removed = std::move(*found);
        list_.erase(found);
    }
}

} // namespace Platform::detail
