// A small publisher for models: subjects that send values to their
// subscribers, observable objects whose published properties announce each
// change before it takes effect, and cancellable subscriptions.
//
// A subscription lasts as long as the Cancellable that sink() returns: the
// subscriber keeps it in a field, and it ends with its owner. Delivery is
// synchronous (inside send(), on the sending thread) unless mainThread is
// asked for, which queues each value for a later turn of the main loop
// (platform/app/MainLoop.h). Subscribing and cancelling are allowed at any
// time, also inside a delivery: a subscription made during a send does not
// receive that value, and a cancelled one receives nothing more, not even
// values already queued for the main thread (a synchronous subscriber
// cancelled while another thread is sending may still get that one value).
#pragma once

#include "platform/app/MainLoop.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace Platform {

// Ends a subscription (or any other piece of work that can be called off)
// when cancelled, reassigned or destroyed; movable, not copyable.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Cancellable(Cancellable &&other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Cancellable &operator=(Cancellable &&other) noexcept
    {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Cancellable(const Cancellable &) = delete;
    Cancellable &operator=(const Cancellable &) = delete;
    ~Cancellable() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(cancel_, {}))
            cancel();
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

enum class Delivery {
    synchronous, // inside send(), on the sending thread
    mainThread,  // queued for a later turn of the main loop
};

namespace detail {

struct Subscription {
    explicit Subscription(Delivery delivery) : delivery(delivery) {}
    virtual ~Subscription() = default;

    std::atomic<bool> active{true};
    const Delivery delivery;
    bool holdsOwnerWeakly = false;
    std::weak_ptr<void> owner;
};

// The subscriptions of one subject, in the order they were made.
class Subscribers : public std::enable_shared_from_this<Subscribers> {
public:
    Cancellable add(std::shared_ptr<Subscription> subscription);
    // The live subscriptions; cancelled ones and those whose weakly held
    // owner is gone are dropped.
    std::vector<std::shared_ptr<Subscription>> live();
    std::size_t count();

private:
    void remove(const Subscription *subscription);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Subscription>> list_;
};

} // namespace detail

// Sends values to its subscribers; Subject<> sends bare events.
template <typename... Values>
class Subject {
public:
    Subject() = default;
    Subject(const Subject &) = delete;
    Subject &operator=(const Subject &) = delete;

    // receive(values...) for every value sent from now on.
    [[nodiscard]] Cancellable sink(std::function<void(const Values &...)> receive,
                                   Delivery delivery = Delivery::synchronous) const
    {
        auto entry = std::make_shared<Entry>(delivery);
        entry->receive = [receive = std::move(receive)](void *, const Values &...values) { receive(values...); };
        return subscribers_->add(std::move(entry));
    }

    // A weak subscriber: receive(owner, values...) runs while the owner (a
    // shared_ptr or weak_ptr) still lives; once it is gone the subscription
    // is skipped and dropped.
    template <typename Pointer, typename Receive>
        requires requires { typename Pointer::element_type; }
    [[nodiscard]] Cancellable sink(const Pointer &owner, Receive receive,
                                   Delivery delivery = Delivery::synchronous) const
    {
        using Owner = typename Pointer::element_type;
        const std::weak_ptr<Owner> weakOwner = owner;
        auto entry = std::make_shared<Entry>(delivery);
        entry->holdsOwnerWeakly = true;
        entry->owner = weakOwner;
        entry->receive = [receive = std::move(receive)](void *locked, const Values &...values) {
            receive(*static_cast<Owner *>(locked), values...);
        };
        return subscribers_->add(std::move(entry));
    }

    void send(const Values &...values) const
    {
        for (auto &subscription : subscribers_->live()) {
            auto entry = std::static_pointer_cast<Entry>(subscription);
            if (entry->delivery == Delivery::synchronous) {
                deliver(*entry, values...);
            } else {
                MainLoop::post([entry, copies = std::make_tuple(values...)] {
                    std::apply([&entry](const auto &...queued) { deliver(*entry, queued...); }, copies);
                });
            }
        }
    }

    // Live subscriptions (gone weak subscribers are dropped at the next send).
    std::size_t subscriberCount() const { return subscribers_->count(); }

private:
    struct Entry : detail::Subscription {
        using detail::Subscription::Subscription;
        std::function<void(void *owner, const Values &...)> receive;
    };

    static void deliver(Entry &entry, const Values &...values)
    {
        if (!entry.active)
            return;
        std::shared_ptr<void> owner;
        if (entry.holdsOwnerWeakly) {
            owner = entry.owner.lock();
            if (!owner) {
                entry.active = false;
                return;
            }
        }
        entry.receive(owner.get(), values...);
    }

    std::shared_ptr<detail::Subscribers> subscribers_ = std::make_shared<detail::Subscribers>();
};

// Base of an object with published properties: objectWillChange() sends an
// event before any of them changes.
class ObservableObject {
public:
    ObservableObject(const ObservableObject &) = delete;
    ObservableObject &operator=(const ObservableObject &) = delete;

    const Subject<> &objectWillChange() const { return objectWillChange_; }

protected:
    ObservableObject() = default;
    ~ObservableObject() = default;

private:
    Subject<> objectWillChange_;
};

// A published property. Every assignment, also of an equal value, first
// announces the change on the owner's objectWillChange(), then sends the new
// value on publisher(), and only then stores it: subscribers still read the
// old value.
template <typename T>
class Published {
public:
    explicit Published(T initial = T()) : value_(std::move(initial)) {}
    explicit Published(const ObservableObject &owner, T initial = T())
        : owner_(&owner.objectWillChange()), value_(std::move(initial))
    {
    }
    // For an owner that keeps its own change announcement.
    explicit Published(const Subject<> &ownerWillChange, T initial = T())
        : owner_(&ownerWillChange), value_(std::move(initial))
    {
    }
    Published(const Published &) = delete;
    Published &operator=(const Published &) = delete;

    const T &get() const { return value_; }

    void set(T value)
    {
        if (owner_)
            owner_->send();
        publisher_.send(value);
        value_ = std::move(value);
    }

    // An in-place change of a copy, assigned back (so announced like set()).
    template <typename Change>
    void modify(Change &&change)
    {
        T copy = value_;
        std::forward<Change>(change)(copy);
        set(std::move(copy));
    }

    // Sends each new value before it is stored.
    const Subject<T> &publisher() const { return publisher_; }

private:
    const Subject<> *owner_ = nullptr;
    Subject<T> publisher_;
    T value_;
};

} // namespace Platform
