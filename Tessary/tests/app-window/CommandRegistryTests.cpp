// The commands of a window by name: registered once, carried out by name
// (a name nobody registered is refused and said once), items made from their
// values and validated by their rules.
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/window/CommandRegistry.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace Tessary;

// The messages of the application's log, while it lives.
class LogCapture {
public:
    // Qt hands back the handler it replaces, which is kept for the destructor. Until then messages
    // are collected here and not passed on.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::capture); }
    // Puts the earlier handler back, so captures that overlap must end in the reverse order of
    // their making.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    // Counts messages, not occurrences within one. The list is never emptied, so messages of an
    // earlier capture count as well, and the text looked for should be particular to its test.
    static int containing(const QString &text)
    {
        return static_cast<int>(std::count_if(messages().begin(), messages().end(),
                                              [&text](const QString &message) { return message.contains(text); }));
    }

private:
    // Static because a Qt message handler is a plain function pointer and carries no object; the
    // list is made on first use.
    static std::vector<QString> &messages()
    {
        static std::vector<QString> kept;
        return kept;
    }
    static void capture(QtMsgType, const QMessageLogContext &, const QString &message) { messages().push_back(message); }
    QtMessageHandler previous_;
};

// GoogleTest makes a new fixture for each test, so each starts with an empty registry and nothing
// performed.
class CommandRegistryTest : public AppTest {
protected:
    // The override has to call the base's set-up itself. The application is asked for here because
    // the tests make menus, which need one.
    void SetUp() override
    {
        AppTest::SetUp();
        AppTest::application();
    }

    // A command whose title counts the selection and which is enabled only when something is
    // selected. Its action records the sender's tag in performed, so a test can see whether and
    // with what it ran.
    Command counting(std::string name)
    {
        // The plain title is what a new item shows; the counted one appears once the rule has run.
        // The fields must stay in the order in which Command declares them, as designated
        // initialisers require.
        Command command{.name = std::move(name), .title = "Copy",
                        .countedTitle = CountedText{"Copy %lu Symbol", "Copy %lu Symbols"},
                        .shortcut = QKeySequence::Copy, .image = "folder"};
        // The title is set even when the result is false, so a disabled item is still titled by
        // its count.
        command.rule = [](const Command &self, ValidatedItem &item, const ValidationState &state) {
            item.title = self.counted(state);
            return !state.selection.empty();
        };
        command.action = [this](const CommandSender &sender) { performed.push_back(sender.tag); };
        return command;
    }

    CommandRegistry registry;
    std::vector<int> performed;
};

TEST_F(CommandRegistryTest, ANameNobodyRegisteredIsRefusedAndSaidOnce)
{
    // Capturing starts before the first refusal, since the message comes only once and would
    // otherwise be missed.
    LogCapture log;
    ASSERT_TRUE(registry.add(counting("copy:")));
    EXPECT_FALSE(registry.add(counting("copy:"))) << "a name is registered once";
    EXPECT_TRUE(registry.perform("copy:", {7, {}}));
    EXPECT_EQ(performed, std::vector<int>{7});

    // Each attempt must return false, yet the three together leave one message.
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_FALSE(registry.perform("rm -rf /:"));
    EXPECT_EQ(LogCapture::containing("rm -rf /:"), 1) << "refused every time, said once";
    EXPECT_EQ(performed.size(), 1u);
}

TEST_F(CommandRegistryTest, ACommandWithoutItsActionIsShownDisabledUntilItGetsOne)
{
    Command pending = counting("createCustomSymbols:");
    // The rule stays while the action goes, so the title and the enabled state can be told apart
    // below.
    pending.action = nullptr;
    registry.add(std::move(pending));
    QMenu menu;
    // The menu as parent owns the item and deletes it; addAction then lists it in the menu without
    // taking ownership.
    QAction *item = registry.makeItem("createCustomSymbols:", &menu);
    menu.addAction(item);
    ValidationState state;
    // Two null symbols are enough, because the rule only looks at how many there are.
    state.selection = {nullptr, nullptr};
    registry.validate(menu, state);
    EXPECT_EQ(item->text(), "Copy 2 Symbols") << "titled by its rule";
    EXPECT_FALSE(item->isEnabled()) << "but nothing carries it out yet";
    EXPECT_FALSE(registry.perform("createCustomSymbols:"));

    // The item made earlier is not made again: the next validation enables it and triggering it
    // reaches the new action.
    EXPECT_TRUE(registry.setAction("createCustomSymbols:", [this](const CommandSender &) { performed.push_back(1); }));
    EXPECT_FALSE(registry.setAction("createCustomSymbols:", [](const CommandSender &) {})) << "an action is given once";
    EXPECT_FALSE(registry.setAction("noSuchCommand:", [](const CommandSender &) {}));
    registry.validate(menu, state);
    EXPECT_TRUE(item->isEnabled());
    // QAction ignores trigger() while disabled, so this works only after the validation above. The
    // recorded 1 also shows that the refused second action did not replace the first.
    item->trigger();
    EXPECT_EQ(performed, std::vector<int>{1});
}

TEST_F(CommandRegistryTest, ItemsTakeTheValuesAndTheRulesOfTheirCommands)
{
    registry.add(counting("copy:"));
    std::vector<std::pair<std::string, int>> sent;
    // Once a sender is set, a triggered item goes to it with its name and tag. The name arrives as
    // a view, so it is copied into a string to be kept.
    registry.setSender([&sent](std::string_view name, const CommandSender &sender) {
        sent.emplace_back(std::string(name), sender.tag);
    });
    QMenu menu;
    QAction *item = registry.makeItem("copy:", &menu);
    // The tag is set on the finished item and must still reach the sender when it is triggered.
    setCommandTag(*item, 4);
    menu.addAction(item);
    // An unknown name still gives an item, with the fallback title and disabled, rather than none.
    QAction *unknown = registry.makeItem("noSuchCommand:", &menu, "Fallback");
    menu.addAction(unknown);
    EXPECT_EQ(item->text(), "Copy");
    EXPECT_EQ(item->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_FALSE(item->icon().isNull()) << "its image loads";
    EXPECT_EQ(commandName(*item), "copy:");
    EXPECT_EQ(unknown->text(), "Fallback");
    EXPECT_FALSE(unknown->isEnabled());

    struct Case {
        std::size_t selected;
        bool isMenuItem;
        const char *title;
        bool enabled;
    };
    // The cases share one item, so their order matters. With nothing selected the title still says
    // 1, but the item is disabled. The last case is validated as a toolbar item: it keeps "Copy 3
    // Symbols" from the case before, and stays enabled with an empty selection because the rule is
    // not applied.
    for (const Case &c : {Case{0, true, "Copy 1 Symbol", false}, Case{1, true, "Copy 1 Symbol", true},
                          Case{3, true, "Copy 3 Symbols", true}, Case{0, false, "Copy 3 Symbols", true}}) {
        SCOPED_TRACE(std::to_string(c.selected) + (c.isMenuItem ? " in a menu" : " in a toolbar"));
        ValidationState state;
        state.selection.resize(c.selected);
        registry.validate(*item, c.isMenuItem, state);
        EXPECT_EQ(item->text(), c.title) << "toolbar items keep their title";
        EXPECT_EQ(item->isEnabled(), c.enabled) << "the rule is for menu items only";
    }
    // The last case left the item enabled, without which nothing would be sent.
    item->trigger();
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, int>>{{"copy:", 4}})) << "items send through the window";
}

TEST_F(CommandRegistryTest, AMenuListsThePlacedItemsGroupByGroupInTheirOrder)
{
    // Registered in another order than they are listed; one command of
    // three choices, one only in some states, one placed elsewhere only.
    Command last{.name = "last:", .title = "Last", .placements = {{.menu = MenuID::edit, .group = 2},
                                                                  {.menu = MenuID::file, .group = 0}}};
    // This shortcut serves the placements that have none of their own.
    Command choice{.name = "choose:", .title = "Choose", .shortcut = QKeySequence::Copy};
    // Order runs against the tags: tag 0 gets order 2 and tag 2 gets order 0, so the choices are
    // listed 2, 1, 0. Only tag 1 has its own shortcut, Ctrl+1; the other two show the command's.
    for (int tag = 0; tag < 3; ++tag)
        choice.placements.push_back({.menu = MenuID::edit, .group = 1, .order = 2 - tag, .tag = tag,
                                     .title = "Choice " + std::to_string(tag),
                                     .shortcut = tag == 1 ? std::optional(QKeySequence(Qt::CTRL | Qt::Key_1))
                                                          : std::nullopt});
    // Order 5 puts it behind "first:" with -1 in the same group, although it is registered
    // earlier.
    Command sometimes{.name = "sometimes:", .title = "Sometimes",
                      .placements = {{.menu = MenuID::edit, .group = 0, .order = 5,
                                      .shown = [](const ValidationState &state) { return state.canUndo; }}}};
    Command first{.name = "first:", .title = "First",
                  .placements = {{.menu = MenuID::edit, .group = 0, .order = -1, .role = ItemRole::quit}}};
    // Pointers let the loop move from the commands themselves; a list of values would hold
    // constant copies. The four variables are not to be read afterwards.
    for (Command *command : {&last, &choice, &sometimes, &first})
        registry.add(std::move(*command));

    // Fills a new edit menu and gives a line of text for each entry: name, title, tag, shortcut
    // and the quit role. The menu ends with the call, so only strings leave it. An empty shortcut
    // still leaves its space, hence the two spaces in "First 0  quit".
    const auto listed = [this](const ValidationState *state) {
        QMenu menu;
        registry.fillMenu(menu, MenuID::edit, state);
        std::vector<std::string> lines;
        for (QAction *item : menu.actions())
            lines.push_back(item->isSeparator() ? "-"
                                                : commandName(*item) + " " + item->text().toStdString() + " " +
                                                      std::to_string(commandSender(*item).tag) + " " +
                                                      item->shortcut().toString().toStdString() +
                                                      (item->menuRole() == QAction::QuitRole ? " quit" : ""));
        return lines;
    };
    // Separators stand between groups only, not at either end. "last:" appears once, since its
    // other placement belongs to the file menu.
    const std::vector<std::string> always = {"first: First 0  quit", "sometimes: Sometimes 0 ", "-",
                                             "choose: Choice 2 2 Ctrl+C", "choose: Choice 1 1 Ctrl+1",
                                             "choose: Choice 0 0 Ctrl+C", "-", "last: Last 0 "};
    EXPECT_EQ(listed(nullptr), always) << "without a state every item is listed";
    ValidationState state;
    state.canUndo = true;
    EXPECT_EQ(listed(&state), always);
    // Now the shown condition fails and "sometimes:" drops out. Its group still holds "first:", so
    // the separator after it stays.
    state.canUndo = false;
    EXPECT_EQ(listed(&state), (std::vector<std::string>{"first: First 0  quit", "-", "choose: Choice 2 2 Ctrl+C",
                                                        "choose: Choice 1 1 Ctrl+1", "choose: Choice 0 0 Ctrl+C", "-",
                                                        "last: Last 0 "}));

    QMenu help;
    registry.fillMenu(help, MenuID::help);
    EXPECT_TRUE(help.actions().isEmpty()) << "a menu nothing is placed in stays empty";
}

TEST_F(CommandRegistryTest, TheContextCarriesTheGraphAndANewSessionPerWindow)
{
    // Both windows live at the same time, so their session identifiers have to differ while both
    // are in use.
    AppTestSupport::AreaHarness first;
    AppTestSupport::AreaHarness second;
    EXPECT_NE(first.context->sessionID(), second.context->sessionID());
    // Addresses are compared here and below: the context must hand out the very same model and
    // undo manager, not equal ones.
    EXPECT_EQ(&first.context->navigationModel(), first.context->models().navigationModel.get());
    EXPECT_EQ(first.context->collections().undoManager(), &first.context->undoManager());
    EXPECT_EQ(first.context->customSymbols().undoManager(), &first.context->undoManager());

    // The selection is the visible browser's once one reports it.
    NavigationModel &navigation = first.navigation();
    // With no source set yet, the selection comes from the navigation model, which holds one
    // symbol.
    navigation.setSelectedSymbols({first.named("trash")});
    EXPECT_EQ(first.context->selection().size(), 1u);
    // From here the source's two symbols count, though the model still has its one. The function
    // refers to the harness, which must therefore live as long as the source is asked.
    first.context->setSelectionSource([&first] {
        return std::vector<TskSymbolPtr>{first.named("circle"), first.named("heart")};
    });
    // The validation state takes its count from the same selection, so titles would say 2.
    EXPECT_EQ(first.context->validationState().titleCount(), 2u);
}

} // namespace
