// The commands on the library as an area of a window, without the rest of
// the window: Delete is for custom symbols only, a new collection is shown
// and named, and the commands that make custom symbols wait for their action.
// A long deletion shows its progress; what the disk refuses is counted, and
// named before quitting; what does not read is named once.
#include "Tessary/shell/collections/CollectionsArea.h"
#include "Tessary/library/CustomSymbolInfoSyncHandler.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "Tessary/tests/support/AreaHarness.h"
#include "Tessary/tests/support/FakeLibrary.h"
#include "Tessary/tests/support/SmallDisk.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace Tessary;
namespace fs = std::filesystem;

// The area is built on a fake library in memory that the test shares, so a test can add symbols to
// it or hold a deletion back and watch the area react.
class CollectionsAreaTest : public AppTestSupport::AreaTest<CollectionsArea> {
protected:
    WindowModels::Makers makers() override { return AppTestSupport::inMemoryMakers(library); }

    // Validates the action against a copy of the current state with the selection swapped in; the
    // window's own selection is not changed.
    bool enabled(const char *action, std::vector<TskSymbolPtr> selection)
    {
        ValidationState state = harness->context->validationState();
        state.selection = std::move(selection);
        ValidatedItem item;
        item.action = action;
        // Asked as something other than a menu item, so the answer comes from the command's rule
        // on the selection.
        item.isMenuItem = false;
        return harness->context->commands().validate(item, state);
    }

    // Shared between the fixture and the makers, so that what a test adds here is what the area
    // finds.
    std::shared_ptr<AppTestSupport::FakeCustomSymbolManager> library =
        std::make_shared<AppTestSupport::FakeCustomSymbolManager>();
};

// Clicks the button of that title in the dialog.
void click(QWidget *dialog, const QString &title)
{
    ASSERT_NE(dialog, nullptr);
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if (button->text() == title && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            // Lets the dialog's answer take effect before the caller looks at the result.
            AppTestSupport::pumpEvents();
            return;
        }
    ADD_FAILURE() << "no button " << title.toStdString();
}

// Turns the main loop until the condition holds, woken by events only.
template <class Condition>
void waitFor(Condition condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(CollectionsAreaTest, DeleteIsForCustomSymbolsOnlyOnEveryItem)
{
    const auto mine = AppTestSupport::FakeCustomSymbol::make("Mine");
    library->add(mine);
    EXPECT_FALSE(enabled("delete:", {harness->named("trash")})) << "a system symbol";
    // One system symbol among the selection is enough to disable the command; it does not fall
    // back to deleting the custom ones.
    EXPECT_FALSE(enabled("delete:", {mine, harness->named("trash")}));
    EXPECT_TRUE(enabled("delete:", {mine}));
    // With no symbols selected the command stays enabled.
    EXPECT_TRUE(enabled("delete:", {}));

    // Asked for with a system symbol anyway, it asks nothing.
    harness->navigation().setSelectedSymbols({harness->named("trash")});
    // Performing reports success because the command exists and ran; that no confirmation appears
    // is what shows nothing will be deleted.
    ASSERT_TRUE(harness->context->commands().perform("delete:"));
    EXPECT_EQ(area->deleteConfirmation(), nullptr);
}

TEST_F(CollectionsAreaTest, ANewCollectionIsShownAndOneUndoTakesItBack)
{
    UserSymbolCollectionsManager &collections = harness->context->collections();
    ASSERT_TRUE(harness->context->commands().perform("addNewUserCollection:"));
    ASSERT_EQ(collections.rootCollectionIDs().size(), 1u);
    const Platform::Uuid made = collections.rootCollectionIDs().front();
    EXPECT_EQ(collections.collection(made)->displayName, "New Collection");
    // The manager remembers the new collection's identifier, which marks the one whose name is to
    // be edited.
    EXPECT_EQ(collections.newCollectionUUID(), made) << "its name is edited next";
    EXPECT_EQ(harness->navigation().sidebarSelection(), SidebarSelection::collection(made));
    // Making the collection must be a single undo step: after one undo the list is empty again.
    harness->context->undoManager().undo();
    EXPECT_TRUE(collections.rootCollectionIDs().empty());
}

// Making custom symbols is the template sheets' command, rule and action.
TEST_F(CollectionsAreaTest, CustomSymbolsAreNotMadeHere)
{
    for (const char *action : {"createCustomSymbols:", "createDerivedSymbols:"}) {
        SCOPED_TRACE(action);
        // The command is not merely disabled but unknown to this area, so performing it returns
        // false.
        EXPECT_EQ(harness->context->commands().command(action), nullptr);
        EXPECT_FALSE(harness->context->commands().perform(action));
    }
}

TEST_F(CollectionsAreaTest, ALongDeletionShowsItsProgressWithCancelWhileTheWindowAnswers)
{
    const auto mine = AppTestSupport::FakeCustomSymbol::make("Mine");
    library->add(mine);
    // The fake hands out this deletion instead of finishing at once. Its total is 3 although one
    // symbol is deleted, and the dialog's maximum and label follow that total.
    const auto held = std::make_shared<SymbolDeletion>(3);
    library->heldDeletion = held;
    harness->navigation().setSidebarSelection(SidebarSelection::allCustomSymbols());
    area->deleteSymbols({mine});
    click(area->deleteConfirmation(), "Delete");
    // The area must run the very object the library returned, since the test drives it by hand
    // from here on.
    ASSERT_EQ(area->runningDeletion(), held.get());
    EXPECT_EQ(area->deletionProgress(), nullptr) << "a deletion over within a second shows nothing";

    // The step is made before the dialog exists; when the dialog appears it must already stand at
    // 1 and not at 0.
    held->advance();
    // The window goes on answering: a collection is made meanwhile, and a
    // second deletion is not started over the first.
    ASSERT_TRUE(harness->context->commands().perform("addNewUserCollection:"));
    EXPECT_EQ(harness->context->collections().rootCollectionIDs().size(), 1u);
    // With a deletion running, the second request is dropped before it even asks for confirmation.
    area->deleteSymbols({mine});
    EXPECT_EQ(area->deleteConfirmation(), nullptr);

    // The dialog comes up after a delay, so the test waits for it to be visible and not just
    // created.
    waitFor([&] { return area->deletionProgress() != nullptr && area->deletionProgress()->isVisible(); });
    QProgressDialog *progress = area->deletionProgress();
    EXPECT_EQ(progress->maximum(), 3);
    EXPECT_EQ(progress->value(), 1);
    EXPECT_EQ(progress->labelText(), "Deleting 3 symbols…");
    held->advance();
    // Progress reaches the dialog through the event loop, so the events are turned before the
    // value is read.
    AppTestSupport::pumpEvents();
    EXPECT_EQ(progress->value(), 2);

    click(progress, "Cancel");
    // Cancel is a request: it sets the flag on the deletion, and the area keeps the deletion as
    // running until the library reports the end.
    EXPECT_TRUE(held->isCancelRequested());
    EXPECT_EQ(area->runningDeletion(), held.get()) << "it runs until the library has stopped";
    // The result may name symbols deleted before the cancel took hold, here the one; a cancelled
    // deletion still ends with a result.
    held->finish({.deleted = {mine->uuid()}, .failed = {}, .cancelled = true});
    AppTestSupport::pumpEvents();
    EXPECT_EQ(area->runningDeletion(), nullptr);
    EXPECT_EQ(area->deletionProgress(), nullptr);
}

// The library on a disk of its own, which the test fills or makes read-only.
class LibraryOnDiskTest : public AppTestSupport::AreaTest<CollectionsArea> {
protected:
    fs::path libraryFolder() const { return home() / "disk" / "Tessary Library.tessarylibrary"; }
    // The disk is mounted before the library is filled: files written earlier would lie hidden
    // beneath the mount. Both happen before the area opens the library, so it starts on what
    // fillLibrary wrote.
    void beforeArea() override
    {
        // The disk holds 16 * 1024 * 1024 = 16777216 bytes, small enough to fill in a test. When
        // mounting fails, the reason is kept for the skip message, and tests that need no special
        // disk run in the plain folder.
        mounted = disk.mount(home() / "disk", 16 * 1024 * 1024, whyNotMounted);
        fillLibrary();
    }
    // Empty here; the fixtures below override it to lay out their library before the area starts.
    virtual void fillLibrary() {}
    WindowModels::Makers makers() override
    {
        WindowModels::Makers makers = AppTestSupport::testMakers();
        // The folder is captured by value, so the maker does not depend on the fixture when it is
        // called.
        makers.libraryURL = [folder = libraryFolder()] { return WindowModels::makeLibraryPackage(folder); };
        return makers;
    }
    UnsavedLibraryChanges unsaved()
    {
        return unsavedLibraryChanges(harness->context->customSymbols(), harness->context->collections());
    }
    // Opens a second manager on the same folder, so the names come from the files and not from the
    // memory of the window's manager. It reads the top level only, and equal names fall together
    // in the set.
    std::set<std::string> collectionNamesOnDisk()
    {
        Platform::UserDefaults defaults;
        auto reopened = std::make_shared<LibraryUserSymbolCollectionsManager>(libraryFolder(), defaults);
        std::set<std::string> names;
        for (const Platform::Uuid &uuid : reopened->rootCollectionIDs())
            if (const auto collection = reopened->collection(uuid))
                names.insert(collection->displayName);
        return names;
    }
    std::vector<std::string> makeCollections(int count)
    {
        std::vector<std::string> names;
        UserSymbolCollectionsManager &collections = harness->context->collections();
        // The names are read back from the records, so the tests compare with whatever name the
        // manager gave each new collection.
        for (int index = 0; index < count; ++index)
            names.push_back(collections.collection(collections.makeCollection())->displayName);
        return names;
    }

    AppTestSupport::SmallDisk disk;
    bool mounted = false;
    std::string whyNotMounted;
};

TEST_F(LibraryOnDiskTest, QuittingWithRefusedChangesAsksRetryQuitAnywayOrCancel)
{
    if (!mounted)
        GTEST_SKIP() << "a read-only disk needs a file system of its own: " << whyNotMounted;
    makeCollections(1);
    // Everything is saved first, so that what is unsaved later comes from the changes made after
    // the disk refuses writes.
    ASSERT_TRUE(saveLibrary(harness->context->customSymbols(), harness->context->collections()).empty());
    // From here each write fails while the collections still change in memory.
    disk.setReadOnly(true);
    const std::vector<std::string> refused = makeCollections(2);

    int quits = 0;
    const auto quit = [&quits] { ++quits; };
    area->confirmQuit(quit);
    EXPECT_EQ(quits, 0);
    QMessageBox *alert = area->quitConfirmation();
    ASSERT_NE(alert, nullptr);
    // Two new collection records and the one list that names them: 2 + 1 = 3.
    EXPECT_EQ(unsaved().count(), 3u) << "two records and the list";
    EXPECT_EQ(alert->text(), "3 changes to your symbol library could not be saved.");
    for (const std::string &name : refused)
        EXPECT_TRUE(alert->informativeText().contains(QString::fromStdString("“" + name + "”"))) << name;
    EXPECT_TRUE(alert->informativeText().contains("The list of your collections"));

    // Each answer, as the user gives it; the disk takes writes again before the last.
    const struct {
        const char *button;
        bool writable;
        int quits;
        bool asksAgain;
    } answers[] = {
        {"Cancel", false, 0, false},
        {"Retry", false, 0, true},
        {"Retry", true, 1, false},
    };
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.button);
        // Asks only when the last answer left no alert, otherwise the alert of the failed retry
        // would not be the one clicked.
        if (!area->quitConfirmation())
            area->confirmQuit(quit);
        // The disk is set before the click, because Retry saves as part of the answer.
        disk.setReadOnly(!answer.writable);
        click(area->quitConfirmation(), answer.button);
        EXPECT_EQ(quits, answer.quits);
        EXPECT_EQ(area->quitConfirmation() != nullptr, answer.asksAgain);
        // The quit is confirmed exactly when the callback has run.
        EXPECT_EQ(area->isQuitConfirmed(), answer.quits > 0);
    }
    EXPECT_TRUE(unsaved().empty());
    // Read from the disk again, since an empty list of unsaved changes is only what the managers
    // in memory say.
    const std::set<std::string> onDisk = collectionNamesOnDisk();
    for (const std::string &name : refused)
        EXPECT_TRUE(onDisk.contains(name)) << name << " is saved by the retry";
}

TEST_F(LibraryOnDiskTest, TheSaveFailureAlertCountsWhatIsNotSavedAndQuitAnywayLosesWhatWasNamed)
{
    if (!mounted)
        GTEST_SKIP() << "a full disk needs a file system of its own: " << whyNotMounted;
    // This collection is saved while there is room, and must survive both the full disk and the
    // quit.
    const std::vector<std::string> kept = makeCollections(1);
    ASSERT_TRUE(saveLibrary(harness->context->customSymbols(), harness->context->collections()).empty());
    {
        // Whatever room is left goes to one file: nothing more fits.
        std::ofstream filler(home() / "disk" / "filler");
        const std::string block(64 * 1024, 'x');
        // Flushing after each block of 64 KiB brings the refusal to light at once instead of
        // leaving it in the stream's buffer; the loop ends with the first write that fails.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    const std::vector<std::string> refused = makeCollections(3);
    // Saving must fail here, or the counts below would not be about a full disk.
    ASSERT_FALSE(saveLibrary(harness->context->customSymbols(), harness->context->collections()).empty());
    // Three new records and the list: 3 + 1 = 4, the number the alert must show.
    ASSERT_EQ(unsaved().count(), 4u) << "three records and the list";

    // The message is handed in as the library would word it; the count in the alert's further text
    // comes from the unsaved changes and not from this message.
    area->showLibraryWriteFailure("The symbol library could not save “Folders.json”: No space left on device");
    ASSERT_NE(area->libraryWriteFailureAlert(), nullptr);
    EXPECT_EQ(area->libraryWriteFailureAlert()->informativeText(),
              "4 changes are not saved. They are kept and saved again with the next change.");
    // The alert is answered before quitting is tried, so the next dialog stands alone.
    click(area->libraryWriteFailureAlert(), "OK");

    int quits = 0;
    area->confirmQuit([&quits] { ++quits; });
    click(area->quitConfirmation(), "Quit Anyway");
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(area->isQuitConfirmed());
    area->confirmQuit([&quits] { ++quits; });
    // The second callback runs within the call, with no dialog in between.
    EXPECT_EQ(quits, 2) << "once agreed, quitting asks nothing more";
    // Quitting anyway saves nothing more: the disk still holds the one collection from before it
    // was full, and that one is undamaged.
    EXPECT_EQ(collectionNamesOnDisk(), std::set<std::string>(kept.begin(), kept.end()));
}

// The custom symbols the window's collections hold, as the records on disk
// say once every write is done.
std::set<std::string> symbolIDsOnDisk(const fs::path &library, const Platform::Uuid &collection)
{
    Platform::UserDefaults defaults;
    const auto reopened = std::make_shared<LibraryUserSymbolCollectionsManager>(library, defaults);
    std::set<std::string> ids;
    if (const auto record = reopened->collection(collection))
        for (const TskSymbol::Identifier &id : record->symbolIDs)
            ids.insert(nlohmann::json(id).get<std::string>());
    return ids;
}

// Edit ▸ Delete of a custom symbol that two collections hold (one nested in
// the other), confirmed: it leaves both, the other symbols stay, and one undo
// brings it back into both.
TEST_F(LibraryOnDiskTest, ADeletedCustomSymbolLeavesEveryCollectionAndUndoPutsItBack)
{
    CustomSymbolManager &symbols = harness->context->customSymbols();
    UserSymbolCollectionsManager &collections = harness->context->collections();
    Platform::UndoManager &undo = harness->context->undoManager();
    const Platform::Uuid star = symbols.makeNewDrawnSymbol("Star", std::nullopt, "<svg/>", false, std::nullopt);
    const Platform::Uuid kept = symbols.makeNewDrawnSymbol("Kept", std::nullopt, "<svg/>", false, std::nullopt);
    const Platform::Uuid outer = collections.makeCollection();
    // The path {0, 0} is the first place inside the first top-level collection, which puts the
    // inner collection into the outer one.
    const Platform::Uuid inner = *collections.insertCollection(UserSymbolCollection("Inner"), IndexPath{0, 0});
    // Both collections get the same three symbols, so each must lose the star by itself and not
    // through the other.
    for (const Platform::Uuid &collection : {outer, inner})
        collections.modifyCollection(collection, [&](UserSymbolCollection &record) {
            record.symbolIDs = {TskSymbol::Identifier::customUUID(star), TskSymbol::Identifier::customUUID(kept),
                                TskSymbol::Identifier::systemName("trash")};
        });
    // Closes the undo step of the preparation; without it the undo below could take back the
    // collections along with the deletion.
    undo.endOfEvent();
    const std::string starID = "custom:" + star.uuidString(), keptID = "custom:" + kept.uuidString();
    const std::set<std::string> everything{starID, keptID, "trash"}, withoutStar{keptID, "trash"};

    harness->navigation().setSidebarSelection(SidebarSelection::collection(outer));
    // The sidebar shows the outer collection, yet the deletion concerns the library: the star must
    // leave the inner collection too.
    area->deleteSymbols({symbols.symbol(star)});
    click(area->deleteConfirmation(), "Delete");
    // The deletion goes on after the click, so its end is awaited before anything is checked.
    waitFor([&] { return area->runningDeletion() == nullptr; });
    // Ends the step here, so that the deletion and the changes to both collections are undone
    // together.
    undo.endOfEvent();
    EXPECT_FALSE(symbols.knownUUIDs().contains(star));
    // The collections are written in the background; reading the disk earlier could still find the
    // old records.
    collections.waitForPendingWrites();
    for (const Platform::Uuid &collection : {outer, inner})
        EXPECT_EQ(symbolIDsOnDisk(libraryFolder(), collection), withoutStar);

    // A single undo must bring back the symbol and its place in both collections; the waits that
    // follow let the symbol's package and the records reach the disk.
    undo.undo();
    symbols.waitForPendingWrites();
    collections.waitForPendingWrites();
    EXPECT_TRUE(symbols.knownUUIDs().contains(star));
    for (const Platform::Uuid &collection : {outer, inner})
        EXPECT_EQ(symbolIDsOnDisk(libraryFolder(), collection), everything) << "one undo step";
}

// A library whose collection names a custom symbol that has no package any
// more, one whose package is there, and one whose package does not read.
class StaleReferencesTest : public LibraryOnDiskTest {
protected:
    void fillLibrary() override
    {
        const fs::path symbols = libraryFolder() / "Custom Symbols";
        fs::create_directories(symbols);
        // Written through the same encoder the library uses, so this package is one it can read.
        writeFileWrapperAtomically(symbols / (present.uuidString() + ".customsymbol"),
                                   CustomSymbolInfoSyncHandler{}.encode(
                                       CustomSymbolPackage::drawn(DrawnSymbolInfo::defaultInfo("Present"), "<svg/>"), {}));
        // The folder exists but is empty: the symbol cannot be read, though its package is not
        // gone.
        fs::create_directories(symbols / (unreadable.uuidString() + ".customsymbol"));
        Platform::UserDefaults defaults;
        const auto collections = std::make_shared<LibraryUserSymbolCollectionsManager>(libraryFolder(), defaults);
        collection = collections->makeCollection();
        collections->modifyCollection(collection, [&](UserSymbolCollection &record) {
            record.symbolIDs = {TskSymbol::Identifier::customUUID(gone), TskSymbol::Identifier::customUUID(present),
                                TskSymbol::Identifier::customUUID(unreadable), TskSymbol::Identifier::systemName("trash")};
        });
        // The records must be on disk before this manager goes away and the area opens the same
        // folder.
        collections->waitForPendingWrites();
    }

    // The identifiers are made with the fixture, before the library is filled, so the files and
    // the expectations use the same ones.
    const Platform::Uuid gone = Platform::Uuid::random(), present = Platform::Uuid::random(),
                         unreadable = Platform::Uuid::random();
    Platform::Uuid collection;
};

TEST_F(StaleReferencesTest, AStartDropsOnlyTheSymbolsWhosePackageIsGone)
{
    harness->context->collections().waitForPendingWrites();
    // Four references become three. The unreadable symbol keeps its place, because dropping it
    // would lose the reference for good should its package be readable again.
    EXPECT_EQ(symbolIDsOnDisk(libraryFolder(), collection),
              (std::set<std::string>{"custom:" + present.uuidString(), "custom:" + unreadable.uuidString(), "trash"}));
    // The tidying at the start is not recorded for undo, so the user's first undo cannot bring
    // back a dead reference.
    EXPECT_FALSE(harness->context->undoManager().canUndo()) << "no step of the user's";
}

// A library with packages that do not read, and one that does.
class DamagedLibraryTest : public LibraryOnDiskTest {
protected:
    void fillLibrary() override
    {
        const fs::path symbols = libraryFolder() / "Custom Symbols";
        fs::create_directories(symbols / (notJSON.uuidString() + ".customsymbol"));
        std::ofstream(symbols / (notJSON.uuidString() + ".customsymbol") / "CustomSymbol.json") << "{not json";
        fs::create_directories(symbols / (empty.uuidString() + ".customsymbol"));
        // A record whose annotation nests deeper than any reader's stack.
        const fs::path deepPackage = symbols / (deep.uuidString() + ".customsymbol");
        fs::create_directories(deepPackage);
        // The record is well-formed JSON with a name and a template; its 100000 nested arrays are
        // what makes it unreadable. A reader that calls itself for each level would run out of
        // stack, so the library has to refuse it and go on.
        std::ofstream(deepPackage / "CustomSymbol.json")
            << R"({"annotations":{"unifiedTree":)" << std::string(100000, '[') << std::string(100000, ']')
            << R"(},"displayName":"Deep","template":"customsymbol.svg"})";
        std::ofstream(deepPackage / "customsymbol.svg") << "<svg/>";
    }
    // Takes a picture of the symbols folder as paths with their contents, to compare before and
    // after.
    std::map<fs::path, std::string> files()
    {
        std::map<fs::path, std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(libraryFolder() / "Custom Symbols"))
            if (entry.is_regular_file()) {
                std::stringstream text;
                text << std::ifstream(entry.path()).rdbuf();
                found[entry.path()] = text.str();
            } else {
                // Folders are recorded with empty text, so the removal of an empty package shows
                // in the comparison too.
                found[entry.path()] = "";
            }
        return found;
    }

    const Platform::Uuid notJSON = Platform::Uuid::random();
    const Platform::Uuid empty = Platform::Uuid::random();
    const Platform::Uuid deep = Platform::Uuid::random();
};

TEST_F(DamagedLibraryTest, OneAlertPerStartNamesWhatDoesNotReadAndLeavesItsFiles)
{
    // Taken before the alert is shown, so the comparison at the end covers the alert, its answer
    // and the second request.
    const std::map<fs::path, std::string> before = files();
    AppTestSupport::pumpEvents();
    // Turning the events is not enough to bring the alert up: it waits for the area to be told
    // that the window has started.
    EXPECT_EQ(area->damagedItemsAlert(), nullptr) << "not before the window is up";
    // As the window's frame tells its areas after its first paint.
    area->windowDidStart();
    AppTestSupport::pumpEvents();
    QMessageBox *alert = area->damagedItemsAlert();
    ASSERT_NE(alert, nullptr) << "shown on a turn after the window is up";
    // The three packages share one alert that names each of them, instead of one alert apiece.
    EXPECT_EQ(alert->text(), "3 items of your symbol library could not be read.");
    for (const Platform::Uuid &uuid : {notJSON, empty, deep})
        EXPECT_TRUE(alert->informativeText().contains(QString::fromStdString(uuid.uuidString() + ".customsymbol")))
            << alert->informativeText().toStdString();
    // The detailed text gives the library's folder, so the user can find the packages named above.
    EXPECT_TRUE(alert->detailedText().contains(QString::fromStdString(libraryFolder().string())));
    click(alert, "OK");

    // A direct second request shows nothing, although the three packages are as unreadable as
    // before.
    area->showDamagedItems();
    EXPECT_EQ(area->damagedItemsAlert(), nullptr) << "once per start";
    EXPECT_EQ(files(), before) << "nothing is changed, moved or deleted";
}

} // namespace
