#include "platform/app/MainLoop.h"
#include "platform/app/UndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Platform::Cancellable;
using Platform::UndoManager;

namespace {

// An edited object as the models write them: the setter registers a handler
// that assigns the old value back through the same setter, which registers
// the opposite handler in turn.
struct Document : std::enable_shared_from_this<Document> {
    explicit Document(UndoManager &undo) : undo(undo) {}

    void setText(std::string value)
    {
        undo.registerUndo(shared_from_this(), [old = text](Document &self) { self.setText(old); }, mergeKey, &text);
        text = std::move(value);
    }
    void setTitle(std::string value)
    {
        undo.registerUndo(shared_from_this(), [old = title](Document &self) { self.setTitle(old); }, mergeKey, &title);
        title = std::move(value);
    }

    UndoManager &undo;
    std::string text;
    std::string title;
    // The series the edits continue, as a drag names it while it runs.
    std::string mergeKey;
};

// Adding and deleting register each other, as a library of symbols does.
struct Library : std::enable_shared_from_this<Library> {
    explicit Library(UndoManager &undo) : undo(undo) {}

    void add(const std::string &name)
    {
        names.push_back(name);
        undo.registerUndo(shared_from_this(), [name](Library &self) { self.remove(name); });
    }
    void remove(const std::string &name)
    {
        std::erase(names, name);
        undo.registerUndo(shared_from_this(), [name](Library &self) { self.add(name); });
    }

    UndoManager &undo;
    std::vector<std::string> names;
};

class UndoManagerTest : public testing::Test {
protected:
    void SetUp() override { Platform::MainLoop::runPending(); }

    // One user event: the edits, then the loop turns.
    template <typename Edits>
    void event(Edits &&edits)
    {
        edits();
        undo.endOfEvent();
    }

    UndoManager undo;
    std::shared_ptr<Document> document = std::make_shared<Document>(undo);
};

} // namespace

TEST_F(UndoManagerTest, HandlersRegisteredWhileUndoingBecomeTheRedoSteps)
{
    event([&] { document->setText("a"); });
    event([&] { document->setText("b"); });
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());

    const std::vector<std::pair<void (UndoManager::*)(), std::string>> steps = {
        {&UndoManager::undo, "a"}, {&UndoManager::undo, ""}, {&UndoManager::undo, ""}, // nothing left
        {&UndoManager::redo, "a"}, {&UndoManager::redo, "b"}, {&UndoManager::redo, "b"}, // nothing left
        {&UndoManager::undo, "a"}, {&UndoManager::redo, "b"},
    };
    for (const auto &[step, expected] : steps) {
        (undo.*step)();
        EXPECT_EQ(document->text, expected);
    }
    EXPECT_TRUE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());

    // A handler that registers nothing leaves no redo step.
    auto plain = std::make_shared<int>(0);
    event([&] { undo.registerUndo(plain, [](int &value) { value = 42; }); });
    undo.undo();
    EXPECT_EQ(*plain, 42);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, AddingAndDeletingUndoEachOtherAcrossManyRounds)
{
    auto library = std::make_shared<Library>(undo);
    event([&] { library->add("star"); });
    event([&] { library->remove("star"); });
    for (int round = 0; round < 3; ++round) {
        undo.undo();
        EXPECT_EQ(library->names, std::vector<std::string>{"star"});
        undo.undo();
        EXPECT_TRUE(library->names.empty());
        undo.redo();
        undo.redo();
        EXPECT_TRUE(library->names.empty());
    }
}

TEST_F(UndoManagerTest, ARegistrationOutsideUndoAndRedoClearsTheRedoSteps)
{
    event([&] { document->setText("a"); });
    event([&] { document->setText("b"); });
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    event([&] { document->setText("c"); });
    EXPECT_FALSE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(document->text, "c");
    undo.undo();
    EXPECT_EQ(document->text, "a");
}

TEST_F(UndoManagerTest, RegistrationsOfOneEventFormOneStepClosedWhenTheLoopTurns)
{
    document->setText("a");
    document->setText("b");
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_TRUE(undo.canUndo()); // undoable within its own event
    Platform::MainLoop::runPending(); // the turn the manager asked for
    EXPECT_EQ(undo.groupingLevel(), 0);

    document->setText("c");
    document->setText("d");
    undo.undo(); // closes the open event's step first
    EXPECT_EQ(document->text, "b");
    undo.undo(); // both edits of the first event, newest first
    EXPECT_EQ(document->text, "");
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(document->text, "b");
}

// A drag writes its value at every move, one event each: under one merge
// key the writes are one step back to the value before the first move, whose
// undo makes the redo of the last value; nothing is written back in between.
TEST_F(UndoManagerTest, ChangesOfOneSeriesMergeIntoOneStep)
{
    for (const bool byEvent : {true, false}) {
        SCOPED_TRACE(byEvent ? "grouped by event" : "one step per registration");
        UndoManager manager;
        manager.setGroupsByEvent(byEvent);
        auto doc = std::make_shared<Document>(manager);
        auto other = std::make_shared<Document>(manager);
        const auto step = [&](auto &&edits) {
            edits();
            manager.endOfEvent();
        };
        step([&] { doc->setText("start"); });

        doc->mergeKey = other->mergeKey = "drag 1";
        for (const char *value : {"m1", "m2", "m3", "end"})
            step([&] {
                doc->setText(value);
                other->setText(std::string("other ") + value); // the same key on another target: its own reversal
                if (std::string(value) == "m2")
                    doc->setTitle("moved"); // a part first changed late in the series joins its step
            });
        doc->mergeKey = other->mergeKey = "drag 2";
        step([&] { doc->setText("second"); });
        step([&] { doc->setText("second end"); });
        doc->mergeKey = other->mergeKey = "";

        manager.undo();
        EXPECT_EQ(doc->text, "end") << "the next series is a step of its own";
        manager.undo();
        EXPECT_EQ(doc->text, "start") << "one undo back to the value before the series";
        EXPECT_EQ(other->text, "") << "each target of the series is put back";
        EXPECT_EQ(doc->title, "");
        manager.redo();
        EXPECT_EQ(doc->text, "end") << "the redo makes the value the series ended with";
        EXPECT_EQ(other->text, "other end");
        EXPECT_EQ(doc->title, "moved");
        manager.undo();
        manager.undo();
        EXPECT_EQ(doc->text, "");
        EXPECT_FALSE(manager.canUndo());
    }

    // A series goes on after something else was registered, or after an
    // undo, as a step of its own: it never merges into an older step.
    auto plain = std::make_shared<int>(0);
    document->mergeKey = "drag";
    event([&] { document->setText("a"); });
    event([&] { undo.registerUndo(plain, [](int &value) { value = 7; }); });
    event([&] { document->setText("b"); });
    undo.undo();
    EXPECT_EQ(document->text, "a");
    event([&] { document->setText("c"); });
    undo.undo();
    EXPECT_EQ(document->text, "a");
    undo.undo();
    EXPECT_EQ(*plain, 7);
    undo.undo();
    EXPECT_EQ(document->text, "");
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoManagerTest, ExplicitGroupsNestInTheEventOrStandAlone)
{
    event([&] {
        undo.beginUndoGrouping();
        document->setText("a");
        undo.beginUndoGrouping();
        document->setText("b");
        undo.endUndoGrouping();
        undo.endUndoGrouping();
        document->setText("c"); // same event: same step
        EXPECT_EQ(undo.groupingLevel(), 1);
    });
    undo.undo();
    EXPECT_EQ(document->text, "");
    EXPECT_FALSE(undo.canUndo());

    undo.setGroupsByEvent(false);
    document->setText("x"); // outside any group: a step of its own
    undo.beginUndoGrouping();
    document->setText("y");
    document->setText("z");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    undo.undo();
    EXPECT_EQ(document->text, "x");
    undo.undo();
    EXPECT_EQ(document->text, "");
}

TEST_F(UndoManagerTest, MisuseIsIgnoredWithoutLosingSteps)
{
    event([&] { document->setText("a"); });
    undo.endUndoGrouping(); // nothing open
    undo.enableUndoRegistration(); // nothing disabled
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());

    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    document->setText("b");
    undo.undo(); // a nested group is open
    EXPECT_EQ(document->text, "b");
    undo.endOfEvent(); // the inner groups stay open past the event
    EXPECT_EQ(undo.groupingLevel(), 3); // two explicit groups inside the event's own

    undo.endUndoGrouping();
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(document->text, "a");

    // A handler that undoes again is refused.
    event([&] { undo.registerUndo(document, [this](Document &) { undo.undo(); }); });
    undo.undo();
    EXPECT_EQ(document->text, "a");
    EXPECT_FALSE(undo.isUndoing());
}

TEST_F(UndoManagerTest, DisabledRegistrationRecordsNothingAndNests)
{
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    event([&] { document->setText("a"); });
    undo.enableUndoRegistration();
    event([&] { document->setText("b"); });
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    undo.enableUndoRegistration();
    event([&] { document->setText("c"); });
    undo.undo();
    EXPECT_EQ(document->text, "b");
    EXPECT_FALSE(undo.canUndo());

    // Disabled while undoing: the step leaves no redo.
    event([&] { document->setText("d"); });
    undo.disableUndoRegistration();
    undo.undo();
    undo.enableUndoRegistration();
    EXPECT_EQ(document->text, "b");
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, RemovingTheActionsOfATargetKeepsTheOthers)
{
    auto other = std::make_shared<Document>(undo);
    event([&] { document->setText("a"); });
    event([&] {
        document->setText("b");
        other->setText("x");
    });
    event([&] { other->setText("y"); });
    undo.undo();
    EXPECT_EQ(other->text, "x");
    ASSERT_TRUE(undo.canRedo());

    undo.removeAllActions(other);
    EXPECT_FALSE(undo.canRedo()); // the redo step held only its actions
    undo.undo();
    EXPECT_EQ(document->text, "a");
    EXPECT_EQ(other->text, "x");
    undo.undo();
    EXPECT_EQ(document->text, "");
    EXPECT_FALSE(undo.canUndo());

    event([&] { document->setText("again"); });
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(UndoManagerTest, HandlersOfTargetsThatAreGoneDoNotRun)
{
    auto gone = std::make_shared<Document>(undo);
    event([&] {
        gone->setText("lost");
        document->setText("kept");
    });
    std::weak_ptr<Document> watch = gone;
    gone.reset();
    EXPECT_TRUE(watch.expired()); // the manager holds its targets weakly
    undo.undo();
    EXPECT_EQ(document->text, "");
    undo.redo();
    EXPECT_EQ(document->text, "kept");
}

TEST_F(UndoManagerTest, ActionNamesFollowTheirSteps)
{
    event([&] {
        document->setText("bold");
        undo.setActionName("Rename");
    });
    EXPECT_EQ(undo.undoActionName(), "Rename");
    undo.setActionName("Rename Symbol"); // no group open: names the last step
    EXPECT_EQ(undo.undoActionName(), "Rename Symbol");
    undo.undo();
    EXPECT_EQ(undo.undoActionName(), "");
    EXPECT_EQ(undo.redoActionName(), "Rename Symbol");
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), "Rename Symbol");
    EXPECT_EQ(undo.redoActionName(), "");
}

TEST_F(UndoManagerTest, LevelsOfUndoKeepTheNewestSteps)
{
    for (const char *text : {"a", "b", "c", "d"})
        event([&] { document->setText(text); });
    undo.setLevelsOfUndo(2);
    event([&] { document->setText("e"); });
    int undone = 0;
    while (undo.canUndo()) {
        undo.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(document->text, "c");
}

TEST_F(UndoManagerTest, ChangesAreAnnouncedAfterTheyHappen)
{
    std::vector<std::string> seen;
    Cancellable watching = undo.didChange().sink([&] {
        seen.push_back(std::string(undo.canUndo() ? "U" : "-") + (undo.canRedo() ? "R" : "-"));
    });
    event([&] { document->setText("a"); });
    undo.undo();
    undo.redo();
    EXPECT_EQ(seen, (std::vector<std::string>{"U-", "U-", "-R", "U-"})); // registration, close, undo, redo
}
