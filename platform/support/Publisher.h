// A small publisher for observable objects: a subject sends values to the
// receivers subscribed to it, synchronously and in subscription order, on the
// sending thread. A subscription lasts as long as the Cancellable it returns
// (held by the subscriber); either side may go first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Ends a subscription when cancelled or destroyed; movable, not copyable.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Cancellable(Cancellable &&other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Cancellable &operator=(Cancellable &&other) noexcept
    {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Cancellable(const Cancellable &) = delete;
    Cancellable &operator=(const Cancellable &) = delete;
    ~Cancellable() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(cancel_, nullptr))
            cancel();
    }

private:
    std::function<void()> cancel_;
};

template <class... Values>
class Subject {
public:
    using Receiver = std::function<void(const Values &...)>;

    Subject() = default;
    // A subject is an identity: copies would split its subscribers.
    Subject(const Subject &) = delete;
    Subject &operator=(const Subject &) = delete;

    [[nodiscard]] Cancellable sink(Receiver receiver)
    {
        const std::uint64_t id = state_->nextID++;
        state_->entries.push_back({id, std::make_shared<Receiver>(std::move(receiver))});
        return Cancellable([weak = std::weak_ptr<State>(state_), id] {
            if (auto state = weak.lock())
                std::erase_if(state->entries, [id](const Entry &entry) { return entry.id == id; });
        });
    }

    // A receiver subscribed during the send is first called by the next one;
    // one cancelled during the send is not called after that. A receiver may
    // destroy the subject.
    void send(const Values &...values) const
    {
        const std::shared_ptr<State> state = state_;
        const std::vector<Entry> entries = state->entries;
        for (const Entry &entry : entries) {
            if (isSubscribed(*state, entry.id))
                (*entry.receiver)(values...);
        }
    }

    std::size_t subscriberCount() const { return state_->entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Receiver> receiver;
    };
    struct State {
        std::uint64_t nextID = 0;
        std::vector<Entry> entries;
    };

    static bool isSubscribed(const State &state, std::uint64_t id)
    {
        for (const Entry &entry : state.entries)
            if (entry.id == id)
                return true;
        return false;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Platform
