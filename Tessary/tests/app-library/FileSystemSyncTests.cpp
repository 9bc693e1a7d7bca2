#include "LibraryFixture.h"

#include "Tessary/library/FileSystemSync.h"
#include "Tessary/library/SymbolCollectionManager.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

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

// A child writes packages and collection records in a loop and is killed at
// random moments: every item then reads as one of its complete contents, and
// no temporary survives the next start.
TEST(FileSystemSyncKillTest, KilledWritersLeaveOldOrNewContentNeverAHalf)
{
    QTemporaryDir temporary;
    const fs::path folder(temporary.path().toStdString());
    const auto uuid = *Platform::Uuid::fromString("0F4C3A52-8E5B-4C61-9D2A-3B7E6F1A2C4D");
    std::mt19937 random(40);
    std::uniform_int_distribution<int> delay(500, 12000); // microseconds
    int written = 0;

    for (int round = 0; round < 50; ++round) {
        int firstWrite[2];
        ASSERT_EQ(pipe(firstWrite), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(firstWrite[0]);
            FileSystemSync<PairHandler> packages(PairHandler{}, folder);
            FileSystemSync<Tessary::CollectionSyncHandler> records(Tessary::CollectionSyncHandler{}, folder);
            for (int edit = 0;; ++edit) {
                const std::string text(1000 + edit % 4000, static_cast<char>('a' + edit % 26));
                packages.write(text, "star");
                records.write(Tessary::UserSymbolCollection(text), uuid);
                packages.waitForPendingWrites();
                records.waitForPendingWrites();
                if (edit == 0 && round == 0) {
                    [[maybe_unused]] const auto sent = write(firstWrite[1], "w", 1);
                }
            }
        }
        close(firstWrite[1]);
        // The first round kills only after one whole write, so that later
        // rounds find files to check however slow the machine is.
        if (round == 0) {
            char byte;
            ASSERT_EQ(read(firstWrite[0], &byte, 1), 1);
        }
        close(firstWrite[0]);
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        Tessary::removeLeftoverTemporaries(folder);
        for (const std::string &name : entries(folder))
            EXPECT_NE(name.front(), '.') << "round " << round << " left " << name;
        FileSystemSync<PairHandler> packages(PairHandler{}, folder);
        FileSystemSync<Tessary::CollectionSyncHandler> records(Tessary::CollectionSyncHandler{}, folder);
        if (packages.fileExists("star")) {
            EXPECT_NO_THROW(packages.read("star")) << "round " << round;
        }
        if (records.fileExists(uuid)) {
            EXPECT_NO_THROW(records.read(uuid)) << "round " << round;
            ++written;
        }
    }
    EXPECT_GT(written, 0) << "the writer never got to write";
}

} // namespace
