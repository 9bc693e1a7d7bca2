/*
 * Runs the collections manager against a real folder on disk, where a collection is one JSON
 * record named by its UUID and Folders.json gives the order of the top level. Tests either build
 * the state through the manager's own calls or write the files by hand and then open a manager on
 * them; both kinds compare what the manager reports with what lies on disk. Managers opened
 * through the fixture share its folder, defaults and undo stack, so a second open() in a test
 * plays the part of the next start. Writes are queued, so a test waits for them before it reads
 * files back or opens the folder again.
 */
#include "LibraryFixture.h"

#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "platform/app/UndoManager.h"
#include "platform/app/UserDefaults.h"

#include <set>

using namespace LibraryTest;
using Platform::Uuid;
using Tessary::IndexPath;
using Tessary::LibraryUserSymbolCollectionsManager;
using Tessary::UserSymbolCollection;

namespace {

// Fixed values whose order is known: first sorts before second, so a sorted listing can be
// compared with {first, second}.
const Uuid first = *Uuid::fromString("11111111-1111-4111-8111-111111111111");
const Uuid second = *Uuid::fromString("22222222-2222-4222-8222-222222222222");

class CollectionsTest : public LibraryFolder {
protected:
    fs::path collections() const { return library() / "Collections"; }
    fs::path record(const Uuid &uuid) const { return collections() / (uuid.uuidString() + ".json"); }

    // Gives a new manager on the same folder with each call, not a shared one. The manager gets
    // the address of the fixture's undo stack, which outlives managers local to a test body.
    std::shared_ptr<LibraryUserSymbolCollectionsManager> open()
    {
        auto manager = std::make_shared<LibraryUserSymbolCollectionsManager>(library(), defaults);
        manager->setUndoManager(&undo);
        return manager;
    }
    // Writes the record past any manager, in the form a collection serialises to, so a test can
    // prepare a folder before the start or damage it afterwards.
    static void putRecord(const fs::path &file, const UserSymbolCollection &collection)
    {
        writeText(file, collection.toJSON().dump());
    }
    // The children are just listed by UUID; their records need not exist, which lets a test build
    // a cycle or a dangling child.
    static UserSymbolCollection named(const std::string &name, std::vector<Uuid> children = {})
    {
        UserSymbolCollection collection(name);
        collection.childCollectionUUIDs = std::move(children);
        return collection;
    }
    // The display names of the children of a place.
    static std::vector<std::string> names(LibraryUserSymbolCollectionsManager &manager, const IndexPath &place)
    {
        // An empty place means the top level. A child whose record does not read shows as "?", so
        // the result keeps one entry for each listed child and a comparison fails visibly instead
        // of skipping it.
        std::vector<std::string> result;
        for (const Uuid &uuid : manager.siblingCollections(place))
            result.push_back(manager.collection(uuid) ? manager.collection(uuid)->displayName : "?");
        return result;
    }

    Platform::UndoManager undo;
    // Must stay ahead of defaults, which is built from its path; members are destroyed in reverse,
    // so the folder goes after the defaults.
    QTemporaryDir settings;
    Platform::UserDefaults defaults{fs::path(settings.path().toStdString()), "Prefs"};
};

TEST_F(CollectionsTest, AFirstStartWritesAnEmptyRoot)
{
    auto manager = open();
    manager->waitForPendingWrites();
    EXPECT_TRUE(manager->rootCollectionIDs().empty());
    // The text is compared whole, so added whitespace or another key order fails here too.
    EXPECT_EQ(readText(collections() / "Folders.json"), R"({"root":{"children":[],"displayName":"Root"}})");
}

TEST_F(CollectionsTest, AMissingOrUnreadableFoldersFileIsRebuiltFromTheRecords)
{
    putRecord(record(first), named("Travel"));
    putRecord(record(second), named("Food"));
    // Neither file may turn up as a collection: the first has no UUID for a stem, the second has
    // one but the wrong extension.
    writeText(collections() / "notes.json", "{}");
    writeText(collections() / (first.uuidString() + ".txt"), "{}");
    writeText(collections() / "Folders.json", "{\"root\": garbage");

    auto manager = open();
    manager->waitForPendingWrites();
    std::vector<Uuid> listed = manager->rootCollectionIDs();
    // The rebuilt order is not part of what is checked, so the list is sorted before the
    // comparison.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<Uuid>{first, second}));
    // The damaged text is set aside byte for byte, while the new file names its entries with the
    // prefix "item:".
    EXPECT_EQ(readText(collections() / "Folders.json.corrupt"), "{\"root\": garbage");
    EXPECT_NE(readText(collections() / "Folders.json").find("item:" + first.uuidString()), std::string::npos);
}

// What the folders file holds at start, and what the top level lists then.
// A file that does not read, or reads without its folder "root", is kept as
// "Folders.json.corrupt" and made anew; every record that nothing names is
// listed, whatever the file said.
TEST_F(CollectionsTest, TheFoldersFileIsReadRepairedOrMadeAnewAndNoRecordIsLeftUnlisted)
{
    // nested is named just by the record of first, and absent gets no record in any case.
    const Uuid nested = *Uuid::fromString("33333333-3333-4333-8333-333333333333");
    const Uuid absent = *Uuid::fromString("44444444-4444-4444-8444-444444444444");
    // Builds a folders file that reads: {second, first} gives the children "item:2222…" and
    // "item:1111…" in that order.
    const auto folders = [](const std::vector<Uuid> &items) {
        nlohmann::json children = nlohmann::json::array();
        for (const Uuid &uuid : items)
            children.push_back("item:" + uuid.uuidString());
        return nlohmann::json{{"root", {{"children", children}, {"displayName", "Root"}}}}.dump();
    };
    // listedFirst fixes the start of the list and listed its whole content. With "a record left
    // out" the file names second alone, so second leads and first is added behind it. A listed
    // UUID without a record keeps its place and is reported under the file name its record would
    // have.
    const struct {
        const char *what;
        std::optional<std::string> file;
        std::vector<Uuid> listedFirst; // in this order, then the rest in listing order
        std::set<Uuid> listed;
        std::vector<std::string> damaged;
    } cases[] = {
        {"no file", std::nullopt, {}, {first, second}, {}},
        {"every record listed", folders({second, first}), {second, first}, {first, second}, {}},
        {"a record left out", folders({second}), {second}, {first, second}, {}},
        {"no folder root", R"({"other":{"children":[],"displayName":"Other"}})", {}, {first, second}, {"Folders.json"}},
        {"no JSON", "{\"root\": garbage", {}, {first, second}, {"Folders.json"}},
        {"a JSON array", "[]", {}, {first, second}, {"Folders.json"}},
        {"a listed record that is missing", folders({absent, first}), {absent, first}, {absent, first, second},
         {absent.uuidString() + ".json"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the records, the ".corrupt" copy and the collection the previous case made at its
        // end; any of them would change what this case lists.
        fs::remove_all(collections());
        // "first" holds "nested": that one stays where it is, never at the top.
        putRecord(record(first), named("Travel", {nested}));
        putRecord(record(second), named("Food"));
        putRecord(record(nested), named("Trains"));
        if (c.file)
            writeText(collections() / "Folders.json", *c.file);

        std::vector<Uuid> listed;
        {
            // The manager lives in this block alone, so it is gone before the files are examined
            // and the folder is opened again.
            auto manager = open();
            manager->waitForPendingWrites();
            listed = manager->rootCollectionIDs();
            std::vector<std::string> damaged;
            for (const Tessary::DamagedItem &item : manager->damagedItems().items())
                damaged.push_back(item.path.filename().string());
            EXPECT_EQ(damaged, c.damaged);
            ASSERT_TRUE(manager->collectionIDPath(nested));
            // Two steps, the place of first and the place within it, show that nested was not
            // lifted to the top level.
            EXPECT_EQ(manager->collectionIDPath(nested)->size(), 2u);
        }
        // The size catches what the set hides: {first, first, second} would make the same set as
        // {first, second}.
        EXPECT_EQ(listed.size(), c.listed.size());
        EXPECT_EQ(std::set<Uuid>(listed.begin(), listed.end()), c.listed);
        // Compares as many entries as listedFirst holds, so listed must be at least that long; an
        // empty listedFirst asks for no particular order.
        EXPECT_TRUE(std::equal(c.listedFirst.begin(), c.listedFirst.end(), listed.begin()));
        // A damaged record alone leaves the folders file in place, so the case with the absent
        // record expects no ".corrupt" copy.
        const bool keptAsCorrupt = c.damaged == std::vector<std::string>{"Folders.json"};
        EXPECT_EQ(fs::exists(collections() / "Folders.json.corrupt"), keptAsCorrupt);
        if (keptAsCorrupt) {
            // The file has a value here: the case without one expects no damaged items and does
            // not reach this line.
            EXPECT_EQ(readText(collections() / "Folders.json.corrupt"), *c.file);
        }

        // What the start wrote lists them all: a collection made now is there
        // after the next start, behind them.
        auto again = open();
        const Uuid made = again->makeCollection();
        again->waitForPendingWrites();
        // Lets go of the manager first, so the next open() has to take the new collection from
        // disk.
        again.reset();
        std::vector<Uuid> expected = listed;
        expected.push_back(made);
        EXPECT_EQ(open()->rootCollectionIDs(), expected);
    }
}

TEST_F(CollectionsTest, NewCollectionsTakeTheFirstFreeTopLevelName)
{
    auto manager = open();
    const Uuid plain = manager->makeCollection();
    const Uuid two = manager->makeCollection();
    EXPECT_EQ(manager->collection(plain)->displayName, "New Collection");
    EXPECT_EQ(manager->collection(two)->displayName, "New Collection 2");
    // Frees the bare name at the top level, so the next new collection can take it again.
    manager->modifyCollection(plain, [](UserSymbolCollection &c) { c.displayName = "Renamed"; });
    // Nested names do not count.
    manager->insertCollection(named("New Collection"), {1, 0});
    EXPECT_EQ(manager->collection(manager->makeCollection())->displayName, "New Collection");
    // The top level now holds "Renamed", "New Collection 2" and "New Collection", which makes 3
    // the first free number.
    EXPECT_EQ(manager->collection(manager->makeCollection())->displayName, "New Collection 3");

    // The list and the records are on disk for the next window.
    manager->waitForPendingWrites();
    auto reopened = open();
    EXPECT_EQ(names(*reopened, {}),
              (std::vector<std::string>{"Renamed", "New Collection 2", "New Collection", "New Collection 3"}));
    // Place {1} is "New Collection 2", the parent of the collection inserted at {1, 0}.
    EXPECT_EQ(names(*reopened, {1}), (std::vector<std::string>{"New Collection"}));
}

TEST_F(CollectionsTest, ADuplicateLandsAfterItsSourceWithAFreeName)
{
    auto manager = open();
    const Uuid parent = *manager->insertCollection(named("Parent"), {0});
    UserSymbolCollection icons = named("Icons");
    icons.symbolIDs = {Tessary::TskSymbol::Identifier::systemName("star")};
    const Uuid source = *manager->insertCollection(icons, {0, 0});
    manager->insertCollection(named("Icons 2"), {0, 1});
    manager->insertCollection(named("Nested"), {0, 0, 0});

    const auto copy = manager->duplicateCollectionID(source);
    ASSERT_TRUE(copy);
    // "Icons 2" is taken by a sibling, so the copy becomes "Icons 3". It goes in at index 1,
    // straight after its source, and pushes "Icons 2" to index 2.
    EXPECT_EQ(names(*manager, {0}), (std::vector<std::string>{"Icons", "Icons 3", "Icons 2"}));
    EXPECT_EQ(manager->collection(*copy)->symbolIDs, icons.symbolIDs);
    // The copy takes the symbols but not the children: "Nested" stays under the source alone.
    EXPECT_TRUE(manager->collection(*copy)->childCollectionUUIDs.empty());
    EXPECT_FALSE(manager->duplicateCollectionID(Uuid::random()));
    EXPECT_EQ(manager->collectionIDPath(parent), (IndexPath{0}));
}

TEST_F(CollectionsTest, MovesRenameArrivalsAndRefuseCycles)
{
    auto manager = open();
    const Uuid folder = *manager->insertCollection(named("Folder"), {0});
    manager->insertCollection(named("Icons"), {0, 0});
    const Uuid icons = *manager->insertCollection(named("Icons"), {1});
    const Uuid other = *manager->insertCollection(named("Other"), {2});

    // No target means the top level. The moved ones land in the order of the argument, not their
    // old one: Folder, Icons, Other becomes Other, Icons, Folder.
    EXPECT_TRUE(manager->moveCollectionIDs({other, icons}, std::nullopt, 0));
    EXPECT_EQ(names(*manager, {}), (std::vector<std::string>{"Other", "Icons", "Folder"}));
    EXPECT_TRUE(manager->moveCollectionIDs({icons}, folder, 1));
    // With icons gone from the top level, Folder stands at {1}. It already holds an "Icons", so
    // the arrival is renamed "Icons 2".
    EXPECT_EQ(names(*manager, {1}), (std::vector<std::string>{"Icons", "Icons 2"}));
    EXPECT_FALSE(manager->moveCollectionIDs({folder}, icons, 0)) << "into its own nested collection";
    // Further refusals: a collection into itself, a target nobody knows, and an index past the
    // end. The listing after them shows that a refused move changes nothing.
    EXPECT_FALSE(manager->moveCollectionIDs({folder}, folder, 0));
    EXPECT_FALSE(manager->moveCollectionIDs({other}, Uuid::random(), 0));
    EXPECT_FALSE(manager->moveCollectionIDs({other}, std::nullopt, 99));
    EXPECT_EQ(names(*manager, {}), (std::vector<std::string>{"Other", "Folder"}));
}

TEST_F(CollectionsTest, UndoingARemovalRestoresTheWholeSubtreeInOneStep)
{
    auto manager = open();
    const Uuid top = *manager->insertCollection(named("Top"), {0});
    const Uuid middle = *manager->insertCollection(named("Middle"), {0, 0});
    const Uuid bottom = *manager->insertCollection(named("Bottom"), {0, 0, 0});
    const Uuid keep = *manager->insertCollection(named("Keep"), {1});
    // Closes the undo step of the four insertions; without it the removal would join them and one
    // undo would take back everything.
    undo.endOfEvent();
    manager->waitForPendingWrites();

    manager->removeCollectionID(top);
    undo.endOfEvent();
    manager->waitForPendingWrites();
    EXPECT_EQ(manager->rootCollectionIDs(), std::vector<Uuid>{keep});
    for (const Uuid &uuid : {top, middle, bottom})
        EXPECT_FALSE(fs::exists(record(uuid)));

    // One undo has to bring back three records under their old UUIDs, and the nesting with them,
    // since bottom is looked up at {0, 0, 0} again.
    undo.undo();
    manager->waitForPendingWrites();
    EXPECT_EQ(manager->rootCollectionIDs(), (std::vector<Uuid>{top, keep}));
    EXPECT_EQ(manager->collectionIDPath(bottom), (IndexPath{0, 0, 0}));
    for (const Uuid &uuid : {top, middle, bottom})
        EXPECT_TRUE(fs::exists(record(uuid)));
    EXPECT_TRUE(undo.canUndo()) << "the insertions are a step of their own";

    undo.redo();
    EXPECT_EQ(manager->rootCollectionIDs(), std::vector<Uuid>{keep});
}

TEST_F(CollectionsTest, AnUnreadableRecordIsNeitherRewrittenNorDeleted)
{
    auto manager = open();
    const Uuid parent = *manager->insertCollection(named("Parent"), {0});
    // The insertion must be on disk before the record is overwritten, or its late write would
    // replace the damage. The loop gets its turn before the subscription below, which is to see
    // the refused calls alone.
    manager->waitForPendingWrites();
    turnMainLoop();
    writeText(record(parent), "{not json");

    // Declared ahead of the subscription, whose handler writes into it, so that it outlives the
    // handler.
    std::vector<Uuid> published;
    const Platform::Cancellable subscription =
        manager->collectionDidChange().sink([&published](const Uuid &uuid) { published.push_back(uuid); });
    EXPECT_FALSE(manager->modifyCollection(parent, [](UserSymbolCollection &c) { c.displayName = "X"; }));
    // Refused as well, because the list of children is kept in the parent's record, which cannot
    // be read and so cannot be extended.
    EXPECT_FALSE(manager->insertCollection(named("Child"), {0, 0}));
    manager->waitForPendingWrites();
    EXPECT_EQ(readText(record(parent)), "{not json");
    EXPECT_TRUE(published.empty());
    EXPECT_TRUE(manager->siblingCollections({0}).empty());
    EXPECT_FALSE(manager->duplicateCollectionID(parent));
}

TEST_F(CollectionsTest, HostileRecordsGiveNothingAndNeverLoop)
{
    // Two records listing each other, an empty record and a 0-byte one.
    putRecord(record(first), named("A", {second}));
    putRecord(record(second), named("B", {first}));
    const Uuid empty = Uuid::random(), wrong = Uuid::random();
    writeText(record(empty), "");
    // Valid JSON of the wrong shape: a number for the name and a path where a child's UUID
    // belongs.
    writeText(record(wrong), R"({"displayName":3,"symbolIDs":[],"childCollectionUUIDs":["../../x"]})");
    writeText(collections() / "Folders.json",
              R"({"root":{"children":["item:)" + first.uuidString() + R"(","item:)" + empty.uuidString() + R"(","item:)"
                  + wrong.uuidString() + R"(","folder:x","item:nonsense"],"displayName":"Root"}})");

    auto manager = open();
    // Records that do not read keep their places, while "folder:x" and "item:nonsense" are
    // dropped. second is not listed at the top because first names it as a child.
    EXPECT_EQ(manager->rootCollectionIDs(), (std::vector<Uuid>{first, empty, wrong}));
    EXPECT_FALSE(manager->collection(empty));
    EXPECT_FALSE(manager->collection(wrong));
    // The cycle is cut on the way down: first is at {0}, second at {0, 0}, and the step back to
    // first is not followed.
    EXPECT_EQ(manager->collectionIDPath(second), (IndexPath{0, 0}));
    // Removing the subtree has to end despite the cycle and still delete both records.
    manager->removeCollection({0});
    manager->waitForPendingWrites();
    EXPECT_FALSE(fs::exists(record(first)));
    EXPECT_FALSE(fs::exists(record(second)));
    EXPECT_EQ(manager->rootCollectionIDs(), (std::vector<Uuid>{empty, wrong}));
    EXPECT_EQ(entries(library()), (std::vector<std::string>{"Collections", "Collections Index.json"}))
        << "nothing but the library's own items";
}

// The legacy array of older versions, as user defaults hold it.
nlohmann::json legacy(const Uuid &uuid, const std::string &name, std::vector<std::string> symbolNames)
{
    return {{"uuid", uuid.uuidString()}, {"displayName", name}, {"symbolNames", symbolNames}};
}

TEST_F(CollectionsTest, LegacyCollectionsMoveOnceWithoutOverwriting)
{
    // flagAfter is the migrated flag once the manager is made. It stays unset when there is no
    // array, and when an entry in it does not read.
    struct Case {
        const char *what;
        std::optional<nlohmann::json> array;
        bool alreadyMigrated;
        bool flagAfter;
        std::vector<std::string> rootNames; // after the existing "Mine"
    };
    // One bad entry holds back the whole array: the valid "Old" beside it is not taken either. An
    // unknown extra member does no harm, and a UUID that already has a record keeps it, so
    // "Clobber" does not replace "Mine".
    const std::vector<Case> cases = {
        {"no legacy array", std::nullopt, false, false, {}},
        {"an empty array", nlohmann::json::array(), false, true, {}},
        {"one collection", nlohmann::json::array({legacy(second, "Old", {"star", "star", "moon"})}), false, true, {"Old"}},
        {"a repeated UUID: the later wins",
         nlohmann::json::array({legacy(second, "Early", {"a"}), legacy(second, "Late", {"b"})}), false, true, {"Late"}},
        {"an extra member", nlohmann::json::array({[] { auto r = legacy(second, "Old", {}); r["x"] = 1; return r; }()}),
         false, true, {"Old"}},
        {"already migrated", nlohmann::json::array({legacy(second, "Old", {})}), true, true, {}},
        {"a record without symbol names", nlohmann::json::array({legacy(second, "Old", {}), {{"uuid", first.uuidString()}, {"displayName", "X"}}}),
         false, false, {}},
        {"a UUID that does not read", nlohmann::json::array({legacy(second, "Old", {}), {{"uuid", "nope"}, {"displayName", "X"}, {"symbolNames", nlohmann::json::array()}}}),
         false, false, {}},
        {"an existing record and a listed UUID stay",
         nlohmann::json::array({legacy(first, "Clobber", {"x"}), legacy(second, "Old", {})}), false, true, {"Old"}},
    };
    for (const Case &c : cases) {
        // Each case gets its own folder and defaults, since a flag or record left by an earlier
        // one would decide its outcome. Both are declared before the manager and so outlive it.
        QTemporaryDir folder, prefs;
        Platform::UserDefaults store(fs::path(prefs.path().toStdString()), "Prefs");
        const fs::path library(folder.path().toStdString());
        // There is a record but no folders file, so "Mine" is listed because nothing names it, and
        // the migrated collections follow it.
        putRecord(library / "Collections" / (first.uuidString() + ".json"), named("Mine"));
        if (c.array)
            store.set(LibraryUserSymbolCollectionsManager::legacyCollectionsKey, *c.array);
        if (c.alreadyMigrated)
            store.set(LibraryUserSymbolCollectionsManager::migratedKey, true);

        auto manager = std::make_shared<LibraryUserSymbolCollectionsManager>(library, store);
        std::vector<std::string> expected{"Mine"};
        expected.insert(expected.end(), c.rootNames.begin(), c.rootNames.end());
        EXPECT_EQ(names(*manager, {}), expected) << c.what;
        // A flag that was not set at all counts as false.
        EXPECT_EQ(store.boolean(LibraryUserSymbolCollectionsManager::migratedKey).value_or(false), c.flagAfter) << c.what;
        // Picked by the text of the case, so renaming the case would silently drop this check. Its
        // names star, star and moon leave two symbols.
        if (std::string(c.what) == "one collection") {
            EXPECT_EQ(manager->collection(second)->symbolIDs.size(), 2u) << "repeated names collapse";
        }
        EXPECT_FALSE(undo.canUndo()) << c.what;
        // The queued writes must finish before the case's temporary folder is deleted.
        manager->waitForPendingWrites();
    }
}

} // namespace
