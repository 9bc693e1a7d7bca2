#include "platform/app/LaterUpdate.h"
#include "platform/app/MainLoop.h"
#include "platform/app/Publisher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Platform::Cancellable;
using Platform::Delivery;
using Platform::ObservableObject;
using Platform::Published;
using Platform::Subject;

namespace {

struct Listener {
    std::vector<std::string> heard;
};

// A model as the application writes them: published properties announced
// through the object's will-change publisher.
struct Model : ObservableObject {
    Published<std::string> title{*this, "untitled"};
    Published<int> count{*this, 0};
};

} // namespace

TEST(PublisherTest, SubjectsDeliverEveryValueToLiveSubscribersInOrder)
{
    Subject<int, std::string> subject;
    std::vector<std::string> heard;
    Cancellable first = subject.sink([&](int n, const std::string &s) { heard.push_back("a" + std::to_string(n) + s); });
    Cancellable second = subject.sink([&](int n, const std::string &s) { heard.push_back("b" + std::to_string(n) + s); });
    subject.send(1, "x");
    second.cancel();
    EXPECT_FALSE(second.isActive());
    subject.send(2, "y");
    {
        Cancellable scoped = subject.sink([&](int n, const std::string &) { heard.push_back("c" + std::to_string(n)); });
        subject.send(3, "z");
    }
    subject.send(4, "w"); // the scoped subscription ended with its holder
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "a2y", "a3z", "c3", "a4w"}));
    EXPECT_EQ(subject.subscriberCount(), 1u);

    Subject<> bare;
    int events = 0;
    Cancellable counting = bare.sink([&] { ++events; });
    bare.send();
    bare.send();
    EXPECT_EQ(events, 2);
}

TEST(PublisherTest, CancellablesHandOverOnMoveAndEndTheOldSubscriptionOnReassignment)
{
    Subject<int> subject;
    std::vector<int> first, second;
    Cancellable held = subject.sink([&](int n) { first.push_back(n); });
    Cancellable moved = std::move(held);
    EXPECT_FALSE(held.isActive());
    subject.send(1); // the move neither ended nor doubled the subscription
    moved = subject.sink([&](int n) { second.push_back(n); });
    subject.send(2);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, std::vector<int>{2});

    // A subscription may outlive its subject.
    auto shortLived = std::make_unique<Subject<int>>();
    Cancellable orphan = shortLived->sink([](int) {});
    shortLived.reset();
    orphan.cancel();

    // Any piece of work can be called off through a Cancellable.
    int calledOff = 0;
    { Cancellable work([&] { ++calledOff; }); }
    EXPECT_EQ(calledOff, 1);
}

TEST(PublisherTest, WeakSubscribersThatAreGoneAreSkippedAndDropped)
{
    Subject<std::string> subject;
    auto listener = std::make_shared<Listener>();
    auto other = std::make_shared<Listener>();
    std::vector<Cancellable> held;
    held.push_back(subject.sink(listener, [](Listener &self, const std::string &s) { self.heard.push_back(s); }));
    held.push_back(subject.sink(std::weak_ptr<Listener>(other),
                                [](Listener &self, const std::string &s) { self.heard.push_back(s); }));
    subject.send("one");
    std::weak_ptr<Listener> watch = listener;
    listener.reset();
    EXPECT_TRUE(watch.expired()); // the subscription did not keep its owner alive
    subject.send("two");
    EXPECT_EQ(other->heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(subject.subscriberCount(), 1u);
}

TEST(PublisherTest, SubscribingAndCancellingDuringDeliveryIsSafe)
{
    Subject<int> subject;
    std::vector<std::string> heard;
    std::optional<Cancellable> late, victim, self;
    Cancellable first = subject.sink([&](int n) {
        heard.push_back("first" + std::to_string(n));
        if (n == 1) {
            // Made during a send: hears only later values.
            late.emplace(subject.sink([&](int m) { heard.push_back("late" + std::to_string(m)); }));
            victim.reset(); // ends a subscription that comes later in this very send
        }
        if (n == 2)
            subject.send(3); // a nested send reaches everyone before the outer one goes on
    });
    self.emplace(subject.sink([&](int n) {
        heard.push_back("self" + std::to_string(n));
        self.reset(); // a receiver may end its own subscription
    }));
    victim.emplace(subject.sink([&](int n) { heard.push_back("victim" + std::to_string(n)); }));

    subject.send(1);
    subject.send(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "self1", "first2", "first3", "late3", "late2"}));
}

TEST(PublisherTest, PublishedPropertiesAnnounceBeforeTheyChange)
{
    Model model;
    std::vector<std::string> heard;
    Cancellable objectSink = model.objectWillChange().sink(
        [&] { heard.push_back("object sees " + model.title.get() + "/" + std::to_string(model.count.get())); });
    Cancellable titleSink = model.title.publisher().sink(
        [&](const std::string &next) { heard.push_back("title " + model.title.get() + " -> " + next); });

    model.title.set("Drawn");
    model.title.set("Drawn"); // an equal value is announced too
    model.count.modify([](int &n) { n += 5; });
    EXPECT_EQ(model.title.get(), "Drawn");
    EXPECT_EQ(model.count.get(), 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"object sees untitled/0", "title untitled -> Drawn",
                                               "object sees Drawn/0", "title Drawn -> Drawn", "object sees Drawn/0"}));

    Published<int> standalone(7); // a property without an owning object
    std::vector<int> values;
    Cancellable standaloneSink = standalone.publisher().sink([&](int n) { values.push_back(n); });
    standalone.set(8);
    EXPECT_EQ(values, std::vector<int>{8});
}

// Without an application, main-thread deliveries wait for the loop to turn
// (MainLoop::runPending) and so see the value that was announced.
TEST(PublisherTest, MainThreadDeliveryWithoutAnEventLoopWaitsForTheNextTurn)
{
    Platform::MainLoop::runPending(); // nothing left over from elsewhere
    Model model;
    std::vector<std::string> seen;
    Cancellable later = model.objectWillChange().sink([&] { seen.push_back(model.title.get()); }, Delivery::mainThread);
    Cancellable cancelled = model.title.publisher().sink([&](const std::string &s) { seen.push_back("gone " + s); },
                                                         Delivery::mainThread);
    auto owner = std::make_shared<Listener>();
    Cancellable weak = model.title.publisher().sink(
        owner, [](Listener &self, const std::string &s) { self.heard.push_back(s); }, Delivery::mainThread);

    model.title.set("first");
    EXPECT_TRUE(seen.empty());
    cancelled.cancel(); // ended before the turn: its queued value is not delivered
    EXPECT_EQ(Platform::MainLoop::runPending(), 3u);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(owner->heard, std::vector<std::string>{"first"});

    model.title.set("second");
    std::weak_ptr<Listener> watch = owner;
    owner.reset(); // the weak subscriber goes between the send and the turn
    EXPECT_TRUE(watch.expired());
    Platform::MainLoop::runPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

// A view that follows a model reads it once, after the last of a batch of
// announcements, and not at all once it is gone.
TEST(PublisherTest, ALaterUpdateReadsTheModelOnceAfterItsAnnouncements)
{
    Platform::MainLoop::runPending();
    Model model;
    std::vector<std::string> read;
    auto update = std::make_unique<Platform::LaterUpdate>([&] { read.push_back(model.title.get()); });
    update->follow(model.objectWillChange());
    model.title.set("a");
    model.title.set("b");
    update->schedule();
    EXPECT_TRUE(update->isScheduled());
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(Platform::MainLoop::runPending(), 1u);
    EXPECT_EQ(read, std::vector<std::string>{"b"});

    model.title.set("c");
    update.reset(); // gone with its update queued
    Platform::MainLoop::runPending();
    model.title.set("d");
    EXPECT_EQ(Platform::MainLoop::runPending(), 0u) << "nobody follows the model any more";
    EXPECT_EQ(read, std::vector<std::string>{"b"});
}

// The one test with an event loop: values sent on a worker thread reach a
// main-thread subscriber on the application's thread, once the loop turns,
// after work posted before the application existed.
TEST(PublisherTest, MainThreadDeliveryRunsOnTheApplicationThread)
{
    Platform::MainLoop::runPending();
    std::vector<std::string> order;
    Platform::MainLoop::post([&] { order.push_back("posted before"); });

    int argc = 1;
    char name[] = "platform_app_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    Subject<int> subject;
    std::vector<std::thread::id> threads;
    std::vector<std::thread::id> synchronousThreads;
    Cancellable onMain = subject.sink(
        [&](int n) {
            order.push_back(std::to_string(n));
            threads.push_back(std::this_thread::get_id());
        },
        Delivery::mainThread);
    Cancellable onSender = subject.sink([&](int) { synchronousThreads.push_back(std::this_thread::get_id()); });

    std::thread::id workerThread;
    std::thread worker([&] {
        workerThread = std::this_thread::get_id();
        for (int n = 1; n <= 3; ++n)
            subject.send(n);
    });
    worker.join();
    EXPECT_EQ(synchronousThreads, std::vector<std::thread::id>(3, workerThread));
    EXPECT_TRUE(order.empty()); // queued until the loop turns
    EXPECT_EQ(Platform::MainLoop::runPending(), 0u); // the application's loop runs the work

    QElapsedTimer clock;
    clock.start();
    while (order.size() < 4 && clock.elapsed() < 5 * 60 * 1000) // only a hang ends it
        QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"posted before", "1", "2", "3"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}
