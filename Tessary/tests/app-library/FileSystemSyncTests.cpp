#include "LibraryFixture.h"

#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/SymbolCollectionManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>

#include <functional>
#include <future>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>

using namespace LibraryTest;
using Tessary::FileSystemSync;
using Tessary::FileWrapper;

namespace {

class FileSystemSyncTest : public LibraryFolder {
protected:
    PairHandler handler;
    FileSystemSync<PairHandler> store{handler, library()};
    fs::path item(const std::string &name) const { return library() / (name + ".pair"); }
};

TEST_F(FileSystemSyncTest, ReadsWhatWasWrittenOnceTheQueueIsDone)
{
    EXPECT_THROW(store.read("star"), Tessary::FileDoesNotExistError);
    store.write("one", "star");
    EXPECT_EQ(store.read("star"), "one"); // from the memory cache, after the write
    store.waitForPendingWrites();
    EXPECT_EQ(readText(item("star") / "a"), "one");
    EXPECT_EQ(readText(item("star") / "b"), "one");

    // Once the write's change reaction ran, the next read decodes the file.
    turnMainLoop();
    writeText(item("star") / "a", "two");
    writeText(item("star") / "b", "two");
    EXPECT_EQ(store.read("star"), "two");
    EXPECT_EQ(store.read("star", true), "two");
}

// A store whose writes wait until the test lets them go.
struct HeldPairHandler : PairHandler {
    std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    Tessary::FileWrapper encode(const FileContent &content, const std::optional<Tessary::FileWrapper> &existing) const
    {
        released.wait();
        return PairHandler::encode(content, existing);
    }
};

TEST_F(FileSystemSyncTest, AReadOfWhatTheStoreHoldsDoesNotWaitForTheQueuedWrites)
{
    HeldPairHandler held;
    FileSystemSync<HeldPairHandler> waiting{held, library()};
    waiting.write("one", "star");
    waiting.write("two", "moon");
    // Both writes are held on the queue: a read that waited for them would never return.
    EXPECT_EQ(waiting.read("star"), "one");
    EXPECT_EQ(waiting.read("moon"), "two");
    EXPECT_FALSE(fs::exists(library() / "star.pair"));
    EXPECT_EQ(waiting.unsavedIdentifiers().size(), 2u);
    held.release->set_value();
    waiting.waitForPendingWrites();
    EXPECT_EQ(readText(library() / "star.pair" / "a"), "one");
    EXPECT_TRUE(waiting.unsavedIdentifiers().empty());
    // What it does not hold is read from the disk, after the writes asked for before.
    EXPECT_THROW(waiting.read("sun"), Tessary::FileDoesNotExistError);
}

// A read handed to another thread reads what read() reads, failing as it
// fails, and what it read is kept as a read keeps it, one copy in both
// caches. None is handed out for what the store knows already, nor while
// writes wait on the queue (a read waits for them), whatever item they write.
TEST_F(FileSystemSyncTest, AReadOnAnotherThreadIsTheReadOfTheMainThread)
{
    HeldPairHandler held;
    FileSystemSync<HeldPairHandler> waiting{held, library()};
    for (const auto &[name, a, b] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"star", "one", "one"}, {"moon", "two", "two"}, {"odd", "one", "two"}}) {
        fs::create_directories(item(name));
        writeText(item(name) / "a", a);
        writeText(item(name) / "b", b);
    }
    const auto onAnotherThread = [](const auto &read) {
        std::shared_ptr<const std::string> content;
        std::string failure;
        std::thread([&] {
            try {
                content = read();
            } catch (const std::exception &error) {
                failure = error.what();
            }
        }).join();
        return std::pair(content, failure);
    };
    const auto star = waiting.detachedRead("star");
    ASSERT_TRUE(star);
    const auto [read, failure] = onAnotherThread(star);
    ASSERT_TRUE(read) << failure;
    EXPECT_EQ(*read, "one");
    waiting.adopt("star", read);
    EXPECT_EQ(waiting.cachedContent("star"), read.get()) << "the copy read, kept";
    EXPECT_EQ(waiting.readShared("star"), read);
    EXPECT_FALSE(waiting.detachedRead("star")) << "known already";

    const auto odd = waiting.detachedRead("odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(onAnotherThread(odd).second, "not a pair");
    EXPECT_FALSE(waiting.cachedContent("odd"));
    EXPECT_THROW(waiting.read("odd"), std::runtime_error);
    const auto missing = waiting.detachedRead("sun");
    ASSERT_TRUE(missing);
    EXPECT_THROW(missing(), Tessary::FileDoesNotExistError);

    waiting.write("three", "sun"); // held on the queue
    EXPECT_FALSE(waiting.detachedRead("moon")) << "a write is queued";
    EXPECT_FALSE(waiting.detachedRead("sun"));
    held.release->set_value();
    waiting.waitForPendingWrites();
    const auto moon = waiting.detachedRead("moon");
    ASSERT_TRUE(moon);
    EXPECT_EQ(*onAnotherThread(moon).first, "two");
    EXPECT_EQ(waiting.read("sun"), "three");
}

TEST_F(FileSystemSyncTest, AnEqualWriteIsSkippedAndAChangeOnDiskIsNoticed)
{
    store.write("one", "star");
    store.waitForPendingWrites();
    EXPECT_EQ(store.read("star"), "one");
    // Known to be on disk: an equal write touches nothing, so the file
    // removed behind the store's back stays removed.
    fs::remove_all(item("star"));
    store.write("one", "star");
    store.waitForPendingWrites();
    EXPECT_FALSE(fs::exists(item("star")));
    // A forced write goes to disk anyway.
    store.write("one", "star", true);
    store.waitForPendingWrites();
    EXPECT_TRUE(fs::exists(item("star")));

    // After the change reaction the entry is gone and an equal write is
    // carried out once more.
    turnMainLoop();
    fs::remove_all(item("star"));
    store.write("one", "star");
    store.waitForPendingWrites();
    EXPECT_TRUE(fs::exists(item("star")));
}

// Changes another process makes reach the presenters of the items that
// changed, and only those, whatever else the folder holds.
TEST_F(FileSystemSyncTest, ChangesOnDiskReachThePresentersOfWhatChangedOnly)
{
    std::map<std::string, int> told;
    std::vector<std::shared_ptr<Tessary::FilePresenter>> presenters;
    const auto present = [&](const std::string &name) {
        auto presenter = std::make_shared<Tessary::FilePresenter>(library() / name, [&told, name] { ++told[name]; });
        Tessary::FileCoordination::addPresenter(presenter);
        presenters.push_back(presenter);
    };
    for (int index = 0; index < 200; ++index) {
        const std::string name = "item " + std::to_string(index);
        writeText(library() / name / "a", "one");
        present(name);
    }
    writeText(library() / "file", "one");
    present("file");
    present("not yet there");
    const struct {
        const char *what;
        std::string item;
        std::function<void()> change;
    } cases[] = {
        {"a folder replaced whole", "item 3", [&] {
             writeText(library() / ".new" / "a", "two");
             fs::remove_all(library() / "item 3");
             fs::rename(library() / ".new", library() / "item 3");
         }},
        {"a folder removed", "item 5", [&] { fs::remove_all(library() / "item 5"); }},
        {"a file written over", "file", [&] { writeText(library() / "file", "three"); }},
        {"an item made", "not yet there", [&] { writeText(library() / "not yet there", "four"); }},
        {"a file of a folder renamed over, the folder's times kept (as sync tools keep them)", "item 7", [&] {
             struct stat before {};
             ::stat((library() / "item 7").c_str(), &before);
             writeText(library() / "item 7" / ".a.tmp", "six");
             fs::rename(library() / "item 7" / ".a.tmp", library() / "item 7" / "a");
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, (library() / "item 7").c_str(), times, 0);
         }},
        {"the replaced folder replaced again", "item 3", [&] {
             writeText(library() / ".new" / "a", "five");
             fs::remove_all(library() / "item 3");
             fs::rename(library() / ".new", library() / "item 3");
         }},
    };
    for (const auto &c : cases) {
        told.clear();
        c.change();
        QEventLoop loop;
        for (int turn = 0; told[c.item] == 0 && turn < 20000; ++turn)
            loop.processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(told[c.item], 1) << c.what;
        told.erase(c.item);
        for (const auto &[name, count] : told)
            EXPECT_EQ(count, 0) << c.what << ": " << name << " did not change";
    }
    for (const auto &presenter : presenters)
        Tessary::FileCoordination::removePresenter(*presenter);
}

TEST_F(FileSystemSyncTest, DeletingWhileAWriteIsQueuedLeavesNothing)
{
    for (int round = 0; round < 20; ++round)
        store.write("v" + std::to_string(round), "star");
    store.remove("star");
    store.waitForPendingWrites();
    EXPECT_FALSE(fs::exists(item("star")));
    EXPECT_THROW(store.read("star"), Tessary::FileDoesNotExistError);
    EXPECT_NO_THROW(store.remove("never written"));
}

TEST_F(FileSystemSyncTest, AFailedWriteKeepsTheOldItemIsReportedOnceAndRetried)
{
    std::vector<std::string> reports;
    const Platform::Cancellable subscription =
        Tessary::libraryWriteFailures().sink([&reports](const std::string &text) { reports.push_back(text); });
    store.write("old", "star");
    store.waitForPendingWrites();

    *handler.failEncoding = true;
    store.write("new", "star");
    store.write("newer", "moon");
    store.waitForPendingWrites();
    EXPECT_EQ(readText(item("star") / "a"), "old");
    EXPECT_FALSE(fs::exists(item("moon")));
    EXPECT_TRUE(store.hasFailedWrite("star"));
    EXPECT_EQ(store.read("star"), "new"); // the application still shows the edit
    ASSERT_EQ(reports.size(), 1u) << "a lasting failure is reported once";
    EXPECT_NE(reports[0].find("encoding refused"), std::string::npos);

    *handler.failEncoding = false;
    store.retryFailedWrites();
    store.waitForPendingWrites();
    EXPECT_EQ(readText(item("star") / "a"), "new");
    EXPECT_EQ(readText(item("moon") / "a"), "newer");
    EXPECT_FALSE(store.hasFailedWrite("star"));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(FileSystemSyncTest, APackageIsReplacedWholeWithoutStrayFilesOrTemporaries)
{
    store.write("one", "star");
    store.waitForPendingWrites();
    writeText(item("star") / "stray.svg", "left over");
    turnMainLoop();
    store.write("two", "star");
    store.waitForPendingWrites();
    EXPECT_EQ(entries(item("star")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(entries(library()), (std::vector<std::string>{"star.pair"}));
}

TEST_F(FileSystemSyncTest, LinksAreNeverFollowed)
{
    const fs::path outside = library() / "outside";
    writeText(outside / "a", "secret");
    writeText(outside / "b", "secret");
    fs::create_directory_symlink(outside, item("linked"));
    EXPECT_THROW(store.read("linked"), Tessary::FileWrapperError);

    fs::create_directories(item("half"));
    writeText(item("half") / "a", "x");
    fs::create_symlink(outside / "b", item("half") / "b");
    EXPECT_THROW(store.read("half"), std::runtime_error);

    // A write replaces the link itself, never what it points to.
    store.write("mine", "linked");
    store.waitForPendingWrites();
    EXPECT_FALSE(fs::is_symlink(item("linked")));
    EXPECT_EQ(readText(outside / "a"), "secret");
}

// A guarded store never writes over an item that changed on disk since it
// read or wrote it: the write leaves the other program's item as it is and
// hands its content back as a conflict; once the store has taken what is
// there now, the next write goes through. Its own writes in a row build on
// each other.
TEST_F(FileSystemSyncTest, AGuardedWriteNeverReplacesAnItemThatChangedSinceTheStoreSawIt)
{
    std::unique_ptr<FileSystemSync<PairHandler>> store;
    const auto outside = [&](const std::string &name, const std::string &text) {
        // A whole item made aside and renamed over the old one.
        writeText(library() / ".aside" / "a", text);
        writeText(library() / ".aside" / "b", text);
        fs::remove_all(item(name));
        fs::rename(library() / ".aside", item(name));
    };
    const struct {
        const char *what;
        std::function<void(FileSystemSync<PairHandler> &)> before; // the store's history of "star", then another program's change
        std::string onDisk;           // "" for no item
    } cases[] = {
        {"replaced after a read",
         [&](auto &guarded) {
             outside("star", "mine");
             (void)guarded.read("star");
             outside("star", "theirs");
         },
         "theirs"},
        {"replaced after a write",
         [&](auto &guarded) {
             guarded.write("mine", "star");
             guarded.waitForPendingWrites();
             outside("star", "theirs");
         },
         "theirs"},
        {"deleted after a read",
         [&](auto &guarded) {
             outside("star", "mine");
             (void)guarded.read("star");
             fs::remove_all(item("star"));
         },
         ""},
        {"made where the store saw none",
         [&](auto &guarded) {
             EXPECT_THROW(guarded.read("star"), Tessary::FileDoesNotExistError);
             outside("star", "theirs");
         },
         "theirs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(item("star"));
        turnMainLoop();
        store = std::make_unique<FileSystemSync<PairHandler>>(handler, library());
        FileSystemSync<PairHandler> &guarded = *store;
        guarded.guardWrites();
        std::vector<std::string> told;
        const Platform::Cancellable conflicts =
            guarded.conflicts().sink([&](const std::string &name) { told.push_back(name); });
        c.before(guarded);
        guarded.write("window", "star");
        guarded.waitForPendingWrites();
        turnMainLoop();
        EXPECT_EQ(fs::exists(item("star")) ? readText(item("star") / "a") : "", c.onDisk) << "written over";
        EXPECT_EQ(told, std::vector<std::string>{"star"});
        EXPECT_EQ(guarded.unsavedIdentifiers(), std::vector<std::string>{"star"}) << "the window's content waits";
        const auto content = guarded.takeConflict("star");
        ASSERT_TRUE(content);
        EXPECT_EQ(*content, "window");
        EXPECT_TRUE(guarded.unsavedIdentifiers().empty());
        if (c.onDisk.empty())
            continue;
        // Taken in as read under its stamp, the item is written over by the next write.
        guarded.adoptRead("star", std::make_shared<const std::string>(c.onDisk), Tessary::itemStampOf(item("star")));
        guarded.write("merged", "star");
        guarded.write("merged again", "star");
        guarded.waitForPendingWrites();
        turnMainLoop();
        EXPECT_EQ(readText(item("star") / "a"), "merged again");
        EXPECT_EQ(told.size(), 1u) << "the store's own writes in a row do not clash";
    }

    // What was made of nothing the store read it writes over what is there,
    // as a store that does not guard its writes does.
    outside("moon", "theirs");
    store->write("window", "moon");
    store->waitForPendingWrites();
    EXPECT_EQ(readText(item("moon") / "a"), "window");
}

// A listing takes an item's UUID whatever the case of its digits, each UUID
// once, and names the entries it cannot take.
TEST_F(FileSystemSyncTest, AListingFindsItemsInEitherCaseAndNamesWhatItCannotTake)
{
    const Platform::Uuid upper = Platform::Uuid::random(), lower = Platform::Uuid::random(),
                         twice = Platform::Uuid::random();
    const auto lowerCase = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const std::string &name : {upper.uuidString() + ".json", lowerCase(lower.uuidString()) + ".json",
                                    lowerCase(twice.uuidString()) + ".json", twice.uuidString() + ".json",
                                    std::string("Star.json"), std::string("notes.txt"), std::string(".hidden.json")})
        writeText(library() / name, "{}");
    const Tessary::LibraryListing listing = Tessary::libraryItems(library(), ".json");
    EXPECT_EQ(std::set<Platform::Uuid>(listing.uuids.begin(), listing.uuids.end()),
              (std::set<Platform::Uuid>{upper, lower, twice}));
    EXPECT_EQ(listing.uuids.size(), 3u);
    ASSERT_EQ(listing.otherNames.size(), 1u) << "the canonical spelling of a UUID found twice is the item";
    EXPECT_EQ(listing.otherNames.front(), std::make_pair(lower, lowerCase(lower.uuidString()) + ".json"));
    std::map<std::string, std::string> unusable;
    for (const auto &entry : listing.unusable)
        unusable[entry.name] = entry.reason;
    EXPECT_EQ(unusable.size(), 2u);
    EXPECT_NE(unusable["Star.json"].find("holds no UUID"), std::string::npos);
    EXPECT_NE(unusable[lowerCase(twice.uuidString()) + ".json"].find(twice.uuidString() + ".json"), std::string::npos)
        << "names the item that holds the UUID";

    // The store finds the item under its listed name, and writes it there.
    FileSystemSync<Tessary::CollectionSyncHandler> records{Tessary::CollectionSyncHandler{}, library()};
    records.nameItem(lower, listing.otherNames.front().second);
    EXPECT_TRUE(records.fileExists(lower));
    records.write(Tessary::UserSymbolCollection("Lower"), lower);
    records.waitForPendingWrites();
    EXPECT_NE(readText(library() / listing.otherNames.front().second).find("Lower"), std::string::npos);
    EXPECT_FALSE(fs::exists(library() / (lower.uuidString() + ".json")));
}

TEST(FileWrapperTest, ChildNamesThatLeaveTheFolderAreRefused)
{
    QTemporaryDir temporary;
    const fs::path folder = fs::path(temporary.path().toStdString()) / "inner";
    fs::create_directory(folder);
    for (const std::string name : {"../x", "a/b", ".hidden", "..", ""}) {
        EXPECT_THROW(Tessary::writeFileWrapperAtomically(
                         folder / "item", FileWrapper::directory({{name, FileWrapper::file("x")}})),
                     Tessary::FileWrapperError)
            << name;
        EXPECT_EQ(entries(folder), std::vector<std::string>{}) << name;
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x"));
}

TEST(FileWrapperTest, LeftoversOfDeadWritersGoAndAnItemMovedAsideComesBack)
{
    QTemporaryDir temporary;
    const fs::path folder(temporary.path().toStdString());
    // A process id that runs no process: a child that has ended.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string pid = std::to_string(dead);
    writeText(folder / (".star.pair." + pid + ".tmp-ABCDEF12") / "a", "half");
    writeText(folder / (".moon.pair." + pid + ".old-ABCDEF12") / "a", "old moon");
    writeText(folder / (".sun.pair." + pid + ".old-ABCDEF12") / "a", "old sun");
    writeText(folder / "sun.pair" / "a", "new sun");
    const std::string mine = ".own.pair." + std::to_string(getpid()) + ".tmp-ABCDEF12";
    writeText(folder / mine, "in progress");
    writeText(folder / ".hidden.tmp-notours", "user's");

    Tessary::removeLeftoverTemporaries(folder);
    EXPECT_EQ(entries(folder), (std::vector<std::string>{".hidden.tmp-notours", mine, "moon.pair", "sun.pair"}));
    EXPECT_EQ(readText(folder / "moon.pair" / "a"), "old moon");
    EXPECT_EQ(readText(folder / "sun.pair" / "a"), "new sun");
}

// The text of a writer's edit: its number, then a filler whose length and
// letter follow from it, so a text cut short or mixed from two edits is seen.
std::string editText(int edit)
{
    return std::to_string(edit) + ":" + std::string(1000 + edit % 4000, static_cast<char>('a' + edit % 26));
}

bool isWholeEdit(const std::string &text)
{
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon == std::string::npos || colon > 9)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return text == editText(std::stoi(text.substr(0, colon)));
}

// A child writes packages and collection records in a loop, telling the test
// through a pipe when a pair of writes is under way ('i') and when it has
// completed ('w'), and is killed after a random number of completed pairs,
// either right then or once the next pair is under way: every item then reads
// as one of its complete contents, and no temporary survives the next start.
// The kill point only varies where the writer is cut; what is checked holds
// for any.
TEST(FileSystemSyncKillTest, KilledWritersLeaveOldOrNewContentNeverAHalf)
{
    QTemporaryDir temporary;
    const fs::path folder(temporary.path().toStdString());
    const auto uuid = *Platform::Uuid::fromString("0F4C3A52-8E5B-4C61-9D2A-3B7E6F1A2C4D");
    std::mt19937 random(40);
    std::uniform_int_distribution<int> writesBeforeKill(1, 4);
    std::bernoulli_distribution intoTheNextPair(0.5);

    for (int round = 0; round < 50; ++round) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            FileSystemSync<PairHandler> packages(PairHandler{}, folder);
            FileSystemSync<Tessary::CollectionSyncHandler> records(Tessary::CollectionSyncHandler{}, folder);
            for (int edit = round * 100000;; ++edit) {
                const std::string text = editText(edit);
                packages.write(text, "star");
                records.write(Tessary::UserSymbolCollection(text), uuid);
                const char started = 'i';
                if (write(done[1], &started, 1) != 1)
                    _exit(1);
                packages.waitForPendingWrites();
                records.waitForPendingWrites();
                const char completedMark = 'w';
                if (write(done[1], &completedMark, 1) != 1)
                    _exit(1);
            }
        }
        close(done[1]);
        const int wanted = writesBeforeKill(random);
        int completed = 0;
        char mark = 0;
        while (completed < wanted && read(done[0], &mark, 1) == 1) {
            if (mark == 'w')
                ++completed;
        }
        if (intoTheNextPair(random)) // the next pair's writes are under way
            (void)read(done[0], &mark, 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(done[0]);
        ASSERT_EQ(completed, wanted) << "round " << round << ": the writer stopped before it was killed";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        // As a start tidies and lists the folder: from one listing, the record
        // listed even when the kill left it moved aside.
        EXPECT_EQ(Tessary::tidiedLibraryItems(folder, ".json").uuids, std::vector<Platform::Uuid>{uuid}) << "round " << round;
        for (const std::string &name : entries(folder))
            EXPECT_NE(name.front(), '.') << "round " << round << " left " << name;
        FileSystemSync<PairHandler> packages(PairHandler{}, folder);
        FileSystemSync<Tessary::CollectionSyncHandler> records(Tessary::CollectionSyncHandler{}, folder);
        // At least one pair of writes completed, so both items are there.
        ASSERT_TRUE(packages.fileExists("star")) << "round " << round;
        ASSERT_TRUE(records.fileExists(uuid)) << "round " << round;
        std::string package;
        EXPECT_NO_THROW(package = packages.read("star")) << "round " << round;
        EXPECT_TRUE(isWholeEdit(package)) << "round " << round << ": " << package.substr(0, 20);
        Tessary::UserSymbolCollection record;
        EXPECT_NO_THROW(record = records.read(uuid)) << "round " << round;
        EXPECT_TRUE(isWholeEdit(record.displayName)) << "round " << round << ": " << record.displayName.substr(0, 20);
    }
}

} // namespace
