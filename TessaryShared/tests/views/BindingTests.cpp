#include "TessaryShared/views/Binding.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace TessaryShared;

namespace {

[[maybe_unused]] const bool widgetApplication = WidgetTesting::installWidgetApplication();

using WidgetTesting::runMainLoopTurn;

struct Colour {
    std::string name = "black";
    double opacity = 1;
    friend bool operator==(const Colour &, const Colour &) = default;
};

struct Look {
    Colour primary;
    std::optional<Colour> secondary;
};

// A model as the application has them: published properties behind getters
// and setters.
class LookModel final : public Platform::ObservableObject {
public:
    const Look &look() const { return look_.get(); }
    void setLook(Look look) { look_.set(std::move(look)); }

private:
    Platform::Published<Look> look_{*this};
};

TEST(Binding, ReadsAndWritesItsSourceAndDerivedParts)
{
    LookModel model;
    const Binding<Look> look = Binding<Look>::property(model, &LookModel::look, &LookModel::setLook);
    EXPECT_EQ(look.changes(), &model.objectWillChange());

    // A field of a field: the write goes back through the whole value, the
    // other fields keep theirs.
    model.setLook(Look{{"red", 0.5}, Colour{"blue", 1}});
    const Binding<std::string> primaryName = look.member(&Look::primary).member(&Colour::name);
    EXPECT_EQ(primaryName.get(), "red");
    primaryName.set("green");
    EXPECT_EQ(model.look().primary, (Colour{"green", 0.5}));
    EXPECT_EQ(model.look().secondary, (Colour{"blue", 1}));
    EXPECT_EQ(primaryName.changes(), &model.objectWillChange());

    // A derived binding that translates: an absent colour is written as none.
    const Binding<std::string> secondaryName = look.derived(
        [](const Look &value) { return value.secondary ? value.secondary->name : std::string("none"); },
        [](Look &value, std::string name) {
            if (name == "none") {
                value.secondary.reset();
                return;
            }
            if (!value.secondary)
                value.secondary.emplace();
            value.secondary->name = std::move(name);
        });
    secondaryName.set("none");
    EXPECT_FALSE(model.look().secondary);
    EXPECT_EQ(secondaryName.get(), "none");
    secondaryName.set("teal");
    EXPECT_EQ(model.look().secondary, (Colour{"teal", 1}));
    EXPECT_EQ(model.look().primary, (Colour{"green", 0.5}));

    // A constant reads its value whatever is written, and announces nothing.
    const Binding<double> fixed = Binding<double>::constant(1);
    fixed.set(0.25);
    EXPECT_EQ(fixed.get(), 1);
    EXPECT_EQ(fixed.changes(), nullptr);

    // Plain closures over a local value.
    int stored = 3;
    const Binding<int> local([&] { return stored; }, [&](int value) { stored = value; });
    local.set(7);
    EXPECT_EQ(local.get(), 7);
    EXPECT_EQ(local.changes(), nullptr);
}

TEST(Binding, StateAnnouncesBeforeItStores)
{
    State<int> state(1);
    const Binding<int> binding = state.binding();
    std::vector<int> seenInAnnouncement;
    const auto subscription = state.changes().sink([&] { seenInAnnouncement.push_back(binding.get()); });
    binding.set(2);
    state.set(3);
    EXPECT_EQ(seenInAnnouncement, (std::vector<int>{1, 2}));
    EXPECT_EQ(state.get(), 3);
    EXPECT_EQ(binding.changes(), &state.changes());
}

TEST(ModelWatcher, RereadsOnTheNextTurnOnceForManyAnnouncements)
{
    LookModel model;
    const Binding<std::string> name =
        Binding<Look>::property(model, &LookModel::look, &LookModel::setLook).member(&Look::primary).member(&Colour::name);
    std::vector<std::string> reads;
    ModelWatcher watcher([&] { reads.push_back(name.get()); });
    watcher.watch(name);

    // Nothing happens inside the announcement, where the old value still
    // stands; the next turn reads the last value once.
    name.set("red");
    name.set("green");
    watcher.setNeedsReread(); // a widget's own write joins the same re-read
    EXPECT_TRUE(reads.empty());
    EXPECT_TRUE(watcher.needsReread());
    runMainLoopTurn();
    EXPECT_EQ(reads, (std::vector<std::string>{"green"}));
    EXPECT_FALSE(watcher.needsReread());
    runMainLoopTurn();
    EXPECT_EQ(reads.size(), 1u);

    // Watching a source that announces nothing is allowed and does nothing.
    watcher.watch(Binding<int>::constant(0));

    // A pending re-read can be brought forward; the turn then has nothing to do.
    name.set("blue");
    watcher.rereadIfNeeded();
    runMainLoopTurn();
    EXPECT_EQ(reads, (std::vector<std::string>{"green", "blue"}));

    watcher.stopWatching();
    name.set("teal");
    runMainLoopTurn();
    EXPECT_EQ(reads.size(), 2u);
}

TEST(ModelWatcher, EndsWithItsWidgetAndRereadsOnTheMainThread)
{
    // A watcher gone before its turn comes leaves nothing behind; a model gone
    // before its watcher is harmless.
    auto model = std::make_unique<LookModel>();
    int rereads = 0;
    {
        ModelWatcher watcher([&] { ++rereads; });
        watcher.watch(model->objectWillChange());
        model->setLook(Look{});
        model.reset();
        runMainLoopTurn();
        EXPECT_EQ(rereads, 1);
        watcher.setNeedsReread();
    }
    runMainLoopTurn();
    EXPECT_EQ(rereads, 1);

    // An announcement from another thread is re-read on the main thread.
    Platform::Subject<> announcements;
    std::vector<QThread *> threads;
    ModelWatcher watcher([&] { threads.push_back(QThread::currentThread()); });
    watcher.watch(announcements);
    std::thread worker([&] { announcements.send(); });
    worker.join();
    runMainLoopTurn();
    EXPECT_EQ(threads, (std::vector<QThread *>{QCoreApplication::instance()->thread()}));
}

} // namespace
