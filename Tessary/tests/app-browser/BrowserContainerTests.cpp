// The browser container over the fixture catalogue: the user's requests
// scroll the shown browser (once per request), type-to-select timing, the
// empty state, the weight and the list's sort around a search.
#include "BrowserFixture.h"

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/shell/gallery/GalleryArea.h"
#include "Tessary/shell/grid/GridArea.h"
#include "Tessary/shell/list/GlyphListViewController.h"
#include "Tessary/shell/list/ListArea.h"
#include "Tessary/shell/SymbolBrowserViewController.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

using namespace Tessary;
using Request = NavigationModel::UserRequest;

// Puts a real container on top of the fixture's models. Tests change the models, call settle(),
// then read what the container and its browsers show.
class ContainerTest : public BrowserTest {
protected:
    void makeContainer()
    {
        // build() has to come first: windowContext() hands out the font and navigation models that
        // build() makes.
        build();
        container = std::make_unique<SymbolBrowserViewController>(windowContext());
        // The display modes' areas register their browsers with it, as in a window.
        areas.push_back(std::make_unique<GridArea>(windowContext()));
        areas.push_back(std::make_unique<ListArea>(windowContext()));
        areas.push_back(std::make_unique<GalleryArea>(windowContext()));
        // Small enough that the fixture's symbols scroll.
        container->resize(260, 200);
        container->show();
        AppTestSupport::pumpEvents();
    }

    void TearDown() override
    {
        // The container and the areas were made with the window context, so they go before the
        // base class resets it.
        container.reset();
        areas.clear();
        BrowserTest::TearDown();
    }

    void settle() { AppTestSupport::pumpEvents(); }

    // Asks whichever browser is current, so the same check works before and after a change of
    // display mode. "(none)" lets an empty browser fail a comparison instead of dereferencing
    // null.
    std::string firstVisibleName() const
    {
        const TskSymbolPtr symbol = container->currentBrowser().firstVisibleSymbol();
        return symbol ? symbol->name() : std::string("(none)");
    }

    // Counts in the model's present filtered order, so the same position can name another symbol
    // after a search or sidebar change. The position must hold a symbol object, as the result is
    // dereferenced unchecked.
    std::string nameAt(std::size_t position) const { return navigation->symbol(static_cast<std::ptrdiff_t>(position))->name(); }

    std::unique_ptr<SymbolBrowserViewController> container;
    std::vector<std::unique_ptr<WindowArea>> areas;
};

TEST_F(ContainerTest, ADisplayModeRequestKeepsTheTopSymbolAndStaleRequestsAreIgnored)
{
    makeContainer();
    // Keeps position 8 inside the list, with symbols after it.
    ASSERT_GT(navigation->filteredKeys().size(), 12u);
    const std::string anchor = nameAt(8);
    container->gridViewController()->scrollToSymbol(named(anchor));
    // Holds only when position 8 begins a grid row; another container size may stop the test here.
    ASSERT_EQ(firstVisibleName(), anchor);

    navigation->setDisplayMode(DisplayMode::list);
    navigation->recordUserRequest({Request::Case::changeDisplayMode, {}});
    settle();
    EXPECT_EQ(container->previousDisplayMode(), DisplayMode::list);
    EXPECT_EQ(container->currentWidget(), container->listViewController());
    EXPECT_EQ(firstVisibleName(), container->listViewController()->firstVisibleSymbol()->name());
    EXPECT_EQ(firstVisibleName(), anchor);

    // The same request again (no fresh identifier) does not scroll.
    container->listViewController()->scrollToTop();
    // Goes to the grid and back without recording a request, so the last one is still the one
    // already served. With the list now at its top, serving it twice would bring the anchor back
    // and fail the last check.
    navigation->setDisplayMode(DisplayMode::grid);
    settle();
    navigation->setDisplayMode(DisplayMode::list);
    settle();
    EXPECT_EQ(container->currentWidget(), container->listViewController());
    EXPECT_NE(firstVisibleName(), anchor);
}

TEST_F(ContainerTest, NavigationRequestsScrollToTheFirstShownKeyOnly)
{
    makeContainer();
    const std::string target = nameAt(10);
    // Mixes a shown key with one that is not shown; the latter must not keep the request from
    // scrolling.
    navigation->recordUserRequest({Request::Case::navigateToSymbols, {key(target), SymbolKey::systemPrivateScalar(0x10FFFD)}});
    settle();
    EXPECT_EQ(firstVisibleName(), target);

    // Keys that are all filtered out leave the position alone.
    navigation->recordUserRequest({Request::Case::navigateToSymbols, {SymbolKey::systemPrivateScalar(0x10FFFD)}});
    settle();
    EXPECT_EQ(firstVisibleName(), target);

    navigation->setSidebarSelection(SidebarSelection::systemCategory("shapes"));
    navigation->recordUserRequest({Request::Case::changeSidebar, {}});
    settle();
    // nameAt(0) is read after the sidebar change, so it is the first symbol of the new category.
    EXPECT_EQ(firstVisibleName(), nameAt(0));
}

TEST_F(ContainerTest, ASearchGoesToTheTopAndClearingItBringsTheOldTopBack)
{
    makeContainer();
    settle();
    container->gridViewController()->scrollToSymbol(named(nameAt(9)));
    // The first symbol of the row at the top.
    const std::string anchor = firstVisibleName();
    // Were the anchor already the first symbol, the return to it at the end would prove nothing.
    ASSERT_NE(anchor, nameAt(0));
    navigation->setUserSearchString("c");
    settle();
    EXPECT_EQ(container->stashedUnsearchAnchorSymbol()->name(), anchor);
    EXPECT_EQ(firstVisibleName(), nameAt(0));
    navigation->setUserSearchString("");
    settle();
    EXPECT_EQ(firstVisibleName(), anchor);
    // The stash is given up once the old position has been restored.
    EXPECT_EQ(container->stashedUnsearchAnchorSymbol(), nullptr);
}

TEST_F(ContainerTest, TheListSetsItsSortAsideWhileASearchRuns)
{
    makeContainer();
    GlyphListViewController &list = *container->listViewController();
    list.sortByColumn(GlyphListViewController::nameColumn);
    const auto sorted = list.sortDescriptors();
    navigation->setUserSearchString("ar");
    settle();
    EXPECT_TRUE(list.sortDescriptors().empty());
    // A second search while the first still runs: if the sort were saved again at this point, the
    // empty one would overwrite it and the last check would fail.
    navigation->setUserSearchString("arr");
    settle();
    EXPECT_TRUE(list.sortDescriptors().empty());
    navigation->setUserSearchString("");
    settle();
    EXPECT_EQ(list.sortDescriptors(), sorted);
}

TEST_F(ContainerTest, TypeToSelectAccumulatesWithinOneSecond)
{
    makeContainer();
    // Times are passed in as seconds, so nothing waits. "c" comes exactly 1.0 after "a" and starts
    // over; "i" comes 0.99 after "c" and joins it. 10.8 and 11.8 round alike as doubles, so their
    // difference is exactly 1; other values may miss the boundary.
    const struct {
        const char *characters;
        double time;
        const char *typed;
    } steps[] = {
        {"t", 10.0, "t"},
        {"r", 10.4, "tr"},
        {"a", 10.8, "tra"},
        {"c", 11.8, "c"}, // exactly one second later: a new name
        {"i", 12.79, "ci"},
        {"x", 20.0, "x"},
    };
    for (const auto &step : steps) {
        container->selectByTyping(QString::fromLatin1(step.characters), step.time);
        EXPECT_EQ(container->typedString(), step.typed) << step.characters << " at " << step.time;
    }
    // "tra" selected trash; "ci" circle; "x" matches nothing and keeps it.
    EXPECT_EQ(navigation->selectedKeys(), SymbolKeySet{key("circle")});
}

TEST_F(ContainerTest, PlainKeysSelectAndCommandsDeleteAndBackspaceGoOn)
{
    makeContainer();
    // Backspace, Delete and Escape carry control characters as text, so a check for empty text
    // alone would not turn them away.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool taken;
    } cases[] = {
        {Qt::Key_T, Qt::NoModifier, QStringLiteral("t"), true},
        {Qt::Key_T, Qt::ShiftModifier, QStringLiteral("T"), true},
        {Qt::Key_T, Qt::ControlModifier, QStringLiteral("t"), false},
        {Qt::Key_T, Qt::AltModifier, QStringLiteral("t"), false},
        {Qt::Key_T, Qt::MetaModifier, QStringLiteral("t"), false},
        {Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)), false},
        {Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), false},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), false},
    };
    for (const auto &c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // Every event gets the same timestamp, so the two accepted keys fall into one typed name.
        event.setTimestamp(100000);
        QCoreApplication::sendEvent(container.get(), &event);
        // A key event starts out accepted; false means the container ignored it and let it go on.
        EXPECT_EQ(event.isAccepted(), c.taken) << c.text.toStdString() << " " << c.modifiers.toInt();
    }
    // Keys that were passed on left nothing behind, and the case of the typed letters is kept.
    EXPECT_EQ(container->typedString(), "tT");
}

TEST_F(ContainerTest, TheEmptyStateSaysWhyAndOffersImportOnlyForCustomSymbols)
{
    makeContainer();
    NoSymbolsView &empty = *container->noSymbolsView();
    navigation->setUserSearchString("zzzz no such symbol");
    settle();
    EXPECT_EQ(container->currentWidget(), &empty);
    EXPECT_EQ(empty.imageName(), "magnifyingglass");
    EXPECT_EQ(empty.titleLabel()->text(), "No Symbols");
    EXPECT_EQ(empty.messageLabel()->text(), "No search results for zzzz no such symbol");
    // isHidden() reads the button's own state, whether or not its parents are on screen.
    EXPECT_TRUE(empty.importButton()->isHidden());

    // The failing search stays set, so the sidebar alone accounts for the new image and the import
    // button.
    navigation->setSidebarSelection(SidebarSelection::allCustomSymbols());
    settle();
    EXPECT_EQ(empty.imageName(), "folder");
    EXPECT_FALSE(empty.importButton()->isHidden());
    navigation->setUserSearchString("zzzz");
    settle();
    EXPECT_FALSE(empty.importButton()->isHidden()) << "the sidebar's choice decides, not the search";

    navigation->setUserSearchString("");
    UserSymbolCollection travel("Travel");
    const Platform::Uuid uuid = Platform::Uuid::random();
    // The collection is stored before it is selected, so that its name can be found for the
    // message. It has no symbols, which brings up the empty state without a search.
    collections->setCollection(uuid, travel);
    navigation->setSidebarSelection(SidebarSelection::collection(uuid));
    settle();
    EXPECT_EQ(empty.messageLabel()->text(), "No symbols in collection Travel");
    EXPECT_TRUE(empty.importButton()->isHidden());

    // Symbols again: the browser comes back.
    navigation->setSidebarSelection(SidebarSelection::allSystemSymbols());
    settle();
    EXPECT_EQ(container->currentWidget(), container->gridViewController());
}

TEST_F(ContainerTest, ADropOnTheEmptyStateIsTakenOnlyWithFilesAndAnImporter)
{
    makeContainer();
    NoSymbolsView &empty = *container->noSymbolsView();
    QMimeData nothing;
    nothing.setText(QStringLiteral("not a file"));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/a.svg"))});
    QMimeData local;
    // The test never writes this file: a local URL is enough for the drop to be taken.
    local.setUrls({QUrl::fromLocalFile(QString::fromStdString((home() / "a.svg").string()))});
    // Without a window that imports, nothing is taken.
    EXPECT_FALSE(empty.acceptDrop(nothing));
    EXPECT_FALSE(empty.acceptDrop(remote));
    EXPECT_FALSE(empty.acceptDrop(local));

    std::vector<std::filesystem::path> handed;
    empty.dropAction = [&](const std::vector<std::filesystem::path> &files) {
        handed = files;
        return true;
    };
    EXPECT_FALSE(empty.acceptDrop(nothing));
    EXPECT_FALSE(empty.acceptDrop(remote));
    // Refused drops must not reach the action at all, not merely return false.
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(empty.acceptDrop(local));
    EXPECT_EQ(handed, std::vector<std::filesystem::path>{home() / "a.svg"});
}

TEST_F(ContainerTest, AWeightChangeReachesEveryBrowserOnce)
{
    makeContainer();
    fonts->setSelectedWeight(TessaryShared::HaldenWeight::bold);
    settle();
    // Both browsers must follow the font model, though only one of them is shown at a time.
    EXPECT_EQ(container->gridViewController()->currentWeight(), TessaryShared::HaldenWeight::bold);
    EXPECT_EQ(container->listViewController()->currentWeight(), TessaryShared::HaldenWeight::bold);
}

TEST_F(ContainerTest, LongAndOddSearchesDoNotStopTheBrowsers)
{
    makeContainer();
    navigation->setDisplayMode(DisplayMode::list);
    settle();
    const std::string privateUse = "\xee\x80\x80\xf3\xb0\x80\x80\xf4\x8f\xbf\xbd";
    // Covers a very long search, private-use characters, bytes that are not valid UTF-8, and a
    // plain search after them.
    for (const std::string &search : {std::string(10000, 'a'), privateUse, std::string("\xff\xfe"), std::string("a")}) {
        navigation->setUserSearchString(search);
        settle();
        // repaint() draws a visible widget at once rather than queueing, so a failure in drawing
        // falls within the search that caused it.
        container->listViewController()->outlineView()->viewport()->repaint();
        container->gridViewController()->collectionView()->viewport()->repaint();
    }
    navigation->setUserSearchString("");
    settle();
    // With the search cleared, the list must be back in place of any empty state.
    EXPECT_EQ(container->currentWidget(), container->listViewController());
}

} // namespace
