#include "platform/app/Publisher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using Platform::Cancellable;
using Platform::Subject;

TEST(Publisher, DeliversInOrderWhileSubscribed)
{
    Subject<int> subject;
    std::vector<std::string> seen;
    Cancellable first = subject.sink([&](int v) { seen.push_back("a" + std::to_string(v)); });
    std::optional<Cancellable> second = subject.sink([&](int v) { seen.push_back("b" + std::to_string(v)); });
    subject.send(1);
    second.reset(); // destroying the cancellable ends the subscription
    subject.send(2);
    first.cancel();
    first.cancel(); // twice is harmless
    subject.send(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(subject.subscriberCount(), 0u);
}

TEST(Publisher, ChangesDuringASendAndEitherSideGoingFirst)
{
    // A receiver that cancels a later one, and one that subscribes another.
    auto subject = std::make_unique<Subject<>>();
    int late = 0, added = 0;
    Cancellable later;
    std::vector<Cancellable> more;
    Cancellable canceller = subject->sink([&] {
        later.cancel();
        more.push_back(subject->sink([&] { ++added; }));
    });
    later = subject->sink([&] { ++late; });
    subject->send();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(added, 0);
    canceller.cancel();
    subject->send();
    EXPECT_EQ(added, 1);

    // The subject goes first: cancelling afterwards does nothing.
    subject.reset();
    more.clear();

    // A receiver may destroy the subject it is called from.
    auto doomed = std::make_unique<Subject<>>();
    int calls = 0;
    Cancellable destroyer = doomed->sink([&] {
        ++calls;
        doomed.reset();
    });
    doomed->send();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(doomed);
}

TEST(Publisher, MovingACancellableKeepsOneSubscription)
{
    Subject<> subject;
    int calls = 0;
    Cancellable a = subject.sink([&] { ++calls; });
    Cancellable b = std::move(a);
    a.cancel(); // moved from: nothing to cancel
    subject.send();
    EXPECT_EQ(calls, 1);
    Cancellable c = subject.sink([&] { calls += 10; });
    b = std::move(c); // the first subscription ends with the assignment
    subject.send();
    EXPECT_EQ(calls, 11);
}
