// The frame's part in the window's commands: the menus validated as they
// open, and a second start that hands its files to the first.
#include "Tessary/tests/support/WindowCommandsFixture.h"

// Drives the fixture's window in one process: one test emits the Edit menu's aboutToShow and reads
// the titles and enabled states of its items, the other plays both the listening instance and the
// second start. Items are found by their "action" property, because their texts change with the
// selection. Files handed over come back through a callback, so events are pumped before the
// collected list is read.
TEST_F(WindowCommands, MenusAreValidatedAsTheyOpen)
{
    AppDelegate delegate(*harness->defaults, QApplication::palette());
    delegate.setWindow(&window());
    delegate.awake();
    QMenu *edit = nullptr;
    for (QAction *title : window().menuBar()->actions())
        if (title->text() == "&Edit")
            edit = title->menu();
    ASSERT_NE(edit, nullptr);
    auto item = [&](const char *action) -> QAction * {
        for (QAction *candidate : edit->actions())
            if (candidate->property("action").toString() == action)
                return candidate;
        return nullptr;
    };
    ASSERT_NE(item("copy:"), nullptr);
    // The signal is emitted by hand and the items are read right after it, with no pumping, so
    // validation has to finish inside the emit.
    emit edit->aboutToShow();
    EXPECT_EQ(item("copy:")->text(), "Copy 1 Symbol");
    EXPECT_FALSE(item("copy:")->isEnabled());
    EXPECT_FALSE(item("copyImageAs:")->isEnabled());

    harness->navigation().setSelectedSymbols({systemSymbol("circle"), systemSymbol("trash")});
    AppTestSupport::pumpEvents();
    ASSERT_EQ(window().visibleBrowserSelection().size(), 2u);
    emit edit->aboutToShow();
    EXPECT_EQ(item("copy:")->text(), "Copy 2 Symbols");
    EXPECT_TRUE(item("copy:")->isEnabled());
    EXPECT_EQ(item("copyImageAs:")->text(), "Copy 2 Symbol Images As");
}

TEST_F(WindowCommands, ASecondStartHandsItsFilesToTheFirst)
{
    const QString name = SingleInstance::serverName(home() / "config");
    std::vector<std::vector<fs::path>> received;
    SingleInstance instance(name, [&](const std::vector<fs::path> &files) { received.push_back(files); });
    ASSERT_TRUE(instance.isListening());
    auto handed = std::async(std::launch::async, [name] {
        // The relative name must be made absolute on the sending side, since a listening instance
        // drops relative paths found in a message.
        return SingleInstance::handOver(name, {QStringLiteral("relative.svg"), QStringLiteral("/abs/b.svg")});
    });
    // Pumping while the future is pending lets the callback run before or after the hand-over
    // returns; the pump after get() covers the second case.
    while (handed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        AppTestSupport::pumpEvents(1);
    EXPECT_TRUE(handed.get());
    AppTestSupport::pumpEvents();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].size(), 2u);
    EXPECT_TRUE(received[0][0].is_absolute());
    EXPECT_EQ(received[0][1], "/abs/b.svg");

    // Another settings folder is another instance: nobody answers.
    EXPECT_FALSE(SingleInstance::handOver(SingleInstance::serverName(home() / "other"), {}, 200));
}

