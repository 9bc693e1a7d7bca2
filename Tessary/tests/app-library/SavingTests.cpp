// What the disk refuses is kept, told by name and saved once it can be: a
// full disk, a read-only one, a library that goes away while it is open.
// And one process at a time writes a library.
#include "LibraryFixture.h"

#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "Tessary/library/UnsavedChanges.h"
#include "platform/app/UserDefaults.h"

#include <functional>
#include <set>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace LibraryTest;
using Platform::Uuid;
using Tessary::LibraryCustomSymbolManager;
using Tessary::LibraryUserSymbolCollectionsManager;
using Tessary::UnsavedLibraryChanges;

namespace {

class SavingTest : public LibraryFolder {
protected:
    // The library of the test: on a disk of its own when one can be mounted.
    fs::path libraryOnDisk() const { return library() / "disk" / "Library"; }

    void openLibrary()
    {
        fs::create_directories(libraryOnDisk());
        collections = std::make_shared<LibraryUserSymbolCollectionsManager>(libraryOnDisk(), defaults);
        symbols = LibraryCustomSymbolManager::make(libraryOnDisk(), namedBuilders());
        // What a first start writes (the empty top level) is on disk before
        // a test changes the disk: a read of it no longer waits for it.
        collections->waitForPendingWrites();
        symbols->waitForPendingWrites();
    }
    void closeLibrary()
    {
        collections.reset();
        symbols.reset();
    }
    UnsavedLibraryChanges save() { return Tessary::saveLibrary(*symbols, *collections); }

    // The names of the symbols and collections a fresh start of the library finds.
    std::set<std::string> symbolNamesOnDisk()
    {
        std::set<std::string> names;
        for (const auto &symbol : LibraryCustomSymbolManager::make(libraryOnDisk(), namedBuilders())->allSymbols())
            names.insert(symbol->name());
        return names;
    }
    std::set<std::string> collectionNamesOnDisk()
    {
        std::set<std::string> names;
        auto reopened = std::make_shared<LibraryUserSymbolCollectionsManager>(libraryOnDisk(), defaults);
        for (const Uuid &uuid : reopened->rootCollectionIDs())
            if (const auto collection = reopened->collection(uuid))
                names.insert(collection->displayName);
        return names;
    }

    // Symbols with a template of some size, and collections, as a user makes them.
    std::set<std::string> addSymbols(int count, std::size_t templateBytes)
    {
        std::set<std::string> names;
        for (int index = 0; index < count; ++index) {
            const std::string name = "Symbol " + std::to_string(index);
            symbols->makeNewDrawnSymbol(name, std::nullopt, "<svg>" + std::string(templateBytes, 'x') + "</svg>", true,
                                        std::nullopt);
            names.insert(name);
        }
        return names;
    }
    std::set<std::string> addCollections(int count)
    {
        std::set<std::string> names;
        for (int index = 0; index < count; ++index)
            names.insert(collections->collection(collections->makeCollection())->displayName);
        return names;
    }

    SmallDisk disk;
    QTemporaryDir settings;
    Platform::UserDefaults defaults{fs::path(settings.path().toStdString()), "Prefs"};
    std::shared_ptr<LibraryUserSymbolCollectionsManager> collections;
    std::shared_ptr<LibraryCustomSymbolManager> symbols;
};

std::set<std::string> operator+(std::set<std::string> a, const std::vector<std::string> &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

TEST_F(SavingTest, AFullDiskKeepsWhatItRefusesTellsItByNameAndSavesItOnceThereIsRoom)
{
    std::string why;
    if (!disk.mount(library() / "disk", 200 * 1024, why))
        GTEST_SKIP() << "a full disk needs a small file system of its own: " << why;
    std::vector<std::string> failures;
    const Platform::Cancellable told = Tessary::libraryWriteFailures().sink(
        [&failures](const std::string &text) { failures.push_back(text); }, Platform::Delivery::mainThread);

    openLibrary();
    const std::set<std::string> symbolNames = addSymbols(25, 20 * 1024);
    const std::set<std::string> collectionNames = addCollections(8);
    const UnsavedLibraryChanges unsaved = save();
    ASSERT_FALSE(unsaved.empty()) << "200 KB cannot hold 500 KB of templates";
    turnMainLoop();
    EXPECT_FALSE(failures.empty());
    EXPECT_EQ(unsaved.count(), unsaved.symbols.size() + unsaved.collections.size() + (unsaved.topLevelList ? 1 : 0));

    // Exactly what a fresh start would miss is what is told as not saved,
    // collections that never reached the disk among them.
    const std::set<std::string> symbolsOnDisk = symbolNamesOnDisk();
    EXPECT_EQ(symbolsOnDisk + unsaved.symbols, symbolNames);
    EXPECT_EQ(symbolsOnDisk.size() + unsaved.symbols.size(), symbolNames.size());
    // A record on disk is found by the next start even where the list of
    // collections could not be written.
    EXPECT_EQ(collectionNamesOnDisk() + unsaved.collections, collectionNames);

    // Still refused: still told, nothing lost.
    EXPECT_EQ(save().count(), unsaved.count());

    disk.resize(16 * 1024 * 1024);
    EXPECT_TRUE(save().empty());
    closeLibrary();
    EXPECT_EQ(symbolNamesOnDisk(), symbolNames);
    EXPECT_EQ(collectionNamesOnDisk(), collectionNames);
}

TEST_F(SavingTest, AReadOnlyLibraryKeepsItsChangesUntilItCanBeWritten)
{
    std::string why;
    const bool mounted = disk.mount(library() / "disk", 16 * 1024 * 1024, why);
    if (!mounted && ::geteuid() == 0)
        GTEST_SKIP() << "no file system of its own (" << why << "), and folder rights do not bind this user";
    openLibrary();
    const auto setReadOnly = [&](bool readOnly) {
        if (mounted)
            disk.setReadOnly(readOnly);
        else
            for (const char *folder : {"Collections", "Custom Symbols"})
                fs::permissions(libraryOnDisk() / folder, fs::perms::owner_write,
                                readOnly ? fs::perm_options::remove : fs::perm_options::add);
    };
    setReadOnly(true);
    const std::set<std::string> symbolNames = addSymbols(2, 100);
    const std::set<std::string> collectionNames = addCollections(2);
    const UnsavedLibraryChanges unsaved = save();
    EXPECT_EQ(std::set<std::string>(unsaved.symbols.begin(), unsaved.symbols.end()), symbolNames);
    EXPECT_EQ(std::set<std::string>(unsaved.collections.begin(), unsaved.collections.end()), collectionNames);
    EXPECT_TRUE(unsaved.topLevelList);

    setReadOnly(false);
    EXPECT_TRUE(save().empty());
    closeLibrary();
    EXPECT_EQ(symbolNamesOnDisk(), symbolNames);
    EXPECT_EQ(collectionNamesOnDisk(), collectionNames);
}

TEST_F(SavingTest, ALibraryThatGoesAwayWhileOpenKeepsItsChangesUnsaved)
{
    openLibrary();
    addCollections(1);
    EXPECT_TRUE(save().empty());
    fs::remove_all(libraryOnDisk());

    const std::set<std::string> symbolNames = addSymbols(1, 100);
    const std::set<std::string> collectionNames = addCollections(1);
    const UnsavedLibraryChanges unsaved = save();
    EXPECT_EQ(std::set<std::string>(unsaved.symbols.begin(), unsaved.symbols.end()), symbolNames);
    EXPECT_EQ(std::set<std::string>(unsaved.collections.begin(), unsaved.collections.end()), collectionNames);
    EXPECT_TRUE(unsaved.topLevelList);
    EXPECT_FALSE(fs::exists(libraryOnDisk())) << "a library that went away is not made again behind the user's back";
}

// One process at a time opens a library; a second is refused before it
// writes anything, and a library whose process was killed opens again.
TEST_F(SavingTest, ASecondProcessCannotOpenTheLibraryUntilTheFirstIsGone)
{
    fs::create_directories(libraryOnDisk());
    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t owner = ::fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        // The other process: takes the library and keeps it until killed.
        const auto lock = Tessary::LibraryLock::acquire(libraryOnDisk());
        const char byte = lock->isHeld() ? 1 : 0;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        char ignored;
        [[maybe_unused]] const ssize_t read = ::read(hold[0], &ignored, 1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);

    for (const auto &openOne : std::vector<std::function<void()>>{
             [&] { LibraryUserSymbolCollectionsManager(libraryOnDisk(), defaults); },
             [&] { LibraryCustomSymbolManager::make(libraryOnDisk(), namedBuilders()); }}) {
        try {
            openOne();
            ADD_FAILURE() << "opened a library another process has open";
        } catch (const Tessary::LibraryError &error) {
            EXPECT_NE(std::string(error.what()).find("is in use by another Tessary"), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(libraryOnDisk().string()), std::string::npos) << error.what();
        }
    }
    EXPECT_FALSE(fs::exists(libraryOnDisk() / "Collections" / "Folders.json")) << "nothing was written";

    ::kill(owner, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(owner, &status, 0), owner);
    EXPECT_NO_THROW(openLibrary());
    EXPECT_TRUE(save().empty());
    EXPECT_TRUE(fs::exists(libraryOnDisk() / "Collections" / "Folders.json"));
    for (const int fd : {ready[0], ready[1], hold[0], hold[1]})
        ::close(fd);
}

TEST_F(SavingTest, AFolderOfTheLibraryThatIsAFileIsNamedInTheError)
{
    for (const char *folder : {"Collections", "Custom Symbols"}) {
        SCOPED_TRACE(folder);
        fs::remove_all(libraryOnDisk());
        fs::create_directories(libraryOnDisk());
        writeText(libraryOnDisk() / folder, "not a folder");
        try {
            openLibrary();
            ADD_FAILURE() << "opened";
        } catch (const Tessary::LibraryError &error) {
            EXPECT_EQ(std::string(error.what()), "The symbol library cannot be opened: “" +
                                                     (libraryOnDisk() / folder).string() +
                                                     "” is a file, not a folder.");
        }
        closeLibrary();
    }
}

} // namespace
