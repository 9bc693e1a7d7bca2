// The library's kept index of its collections: a start takes a record from
// it while the record's file is as it was, reads the file otherwise, and
// gives the collections a start without an index gives, whatever the index
// holds.
#include "LibraryFixture.h"

#include "Tessary/library/CollectionsIndex.h"
#include "Tessary/library/LibraryUserSymbolCollectionsManager.h"
#include "platform/app/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

using namespace LibraryTest;
using Platform::Uuid;
using Tessary::CollectionsIndex;
using Tessary::LibraryUserSymbolCollectionsManager;
using Tessary::UserSymbolCollection;

namespace {

const Uuid first = *Uuid::fromString("11111111-1111-4111-8111-111111111111");
const Uuid second = *Uuid::fromString("22222222-2222-4222-8222-222222222222");
const Uuid third = *Uuid::fromString("33333333-3333-4333-8333-333333333333");

class CollectionsIndexTest : public LibraryFolder {
protected:
    fs::path record(const Uuid &uuid) const { return library() / "Collections" / (uuid.uuidString() + ".json"); }
    fs::path index() const { return CollectionsIndex::fileURL(library()); }

    static UserSymbolCollection named(const std::string &name, std::vector<Uuid> children = {})
    {
        UserSymbolCollection collection(name);
        collection.childCollectionUUIDs = std::move(children);
        collection.symbolIDs.insert(Tessary::TskSymbol::Identifier::systemName("star." + name));
        return collection;
    }
    void putRecord(const Uuid &uuid, const UserSymbolCollection &collection)
    {
        writeText(record(uuid), collection.toJSON().dump());
    }

    // What a start shows: the top-level collections in order with their
    // records, the damaged items' names.
    struct Shown {
        std::vector<std::pair<Uuid, std::optional<UserSymbolCollection>>> collections;
        std::vector<std::string> damaged;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    Shown open()
    {
        LibraryUserSymbolCollectionsManager manager(library(), defaults);
        Shown shown;
        for (const Uuid &uuid : manager.rootCollectionIDs()) {
            shown.collections.emplace_back(uuid, manager.collection(uuid));
            if (shown.collections.back().second)
                for (const Uuid &child : shown.collections.back().second->childCollectionUUIDs)
                    shown.collections.emplace_back(child, manager.collection(child));
        }
        for (const auto &item : manager.damagedItems().items())
            shown.damaged.push_back(item.name);
        manager.waitForPendingWrites();
        return shown;
    }
    // The index's text with the record of one entry renamed.
    void renameInIndex(const Uuid &uuid, const std::string &name)
    {
        nlohmann::json json = nlohmann::json::parse(readText(index()));
        json["collections"][uuid.uuidString()]["record"]["displayName"] = name;
        writeText(index(), json.dump());
    }

    QTemporaryDir settings;
    Platform::UserDefaults defaults{fs::path(settings.path().toStdString()), "Prefs"};
};

TEST_F(CollectionsIndexTest, UnchangedRecordsComeFromTheIndexChangedOnesFromTheirFiles)
{
    putRecord(first, named("One", {third}));
    putRecord(second, named("Two"));
    putRecord(third, named("Three"));
    const Shown read = open();
    ASSERT_EQ(read.collections.size(), 3u);
    ASSERT_TRUE(fs::is_regular_file(index())) << "the first start keeps what it read";
    EXPECT_EQ(open(), read) << "a start from the index shows what reading every file shows";

    // An entry whose file is unchanged is taken as the index has it: the
    // files are not read again.
    renameInIndex(second, "Kept");
    Shown shown = open();
    ASSERT_EQ(shown.collections.size(), 3u);
    for (const auto &[uuid, collection] : shown.collections) {
        ASSERT_TRUE(collection);
        EXPECT_EQ(collection->displayName, uuid == second ? "Kept" : (uuid == first ? "One" : "Three"));
    }

    // Files changed, gone or new since the index was written are read.
    putRecord(second, named("Two, changed"));
    fs::remove(record(third));
    putRecord(*Uuid::fromString("44444444-4444-4444-8444-444444444444"), named("Four"));
    const std::string stale = readText(index());
    fs::remove(index());
    const Shown fresh = open();
    writeText(index(), stale);
    EXPECT_EQ(open(), fresh) << "what changed behind the index is read from the files";
}

// A record that does not read has no entry: it is named at every start,
// once, and the others still come from the index.
TEST_F(CollectionsIndexTest, ADamagedRecordIsNamedAtEveryStart)
{
    putRecord(first, named("One"));
    writeText(record(second), "{ not json");
    const Shown read = open();
    EXPECT_EQ(read.damaged, std::vector<std::string>{second.uuidString()});
    const Shown again = open();
    EXPECT_EQ(again, read);
    EXPECT_EQ(nlohmann::json::parse(readText(index()))["collections"].size(), 1u);
}

// An index that cannot serve is passed over with one log line, and the
// start reads the records.
TEST_F(CollectionsIndexTest, AnIndexThatCannotServeIsIgnoredWithOneLogLine)
{
    putRecord(first, named("One", {second}));
    putRecord(second, named("Two"));
    const Shown fresh = open();
    const std::string saved = readText(index());
    const struct {
        const char *what;
        std::function<void()> make;
        bool keptAsItIs;
    } cases[] = {
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(index().c_str(), 0600), 0); }, true},
        {"a link", [this, &saved] {
             writeText(library() / "elsewhere.json", saved);
             fs::create_symlink(library() / "elsewhere.json", index());
         }, true},
        {"no JSON", [this] { writeText(index(), "{\"version\": 1, \"collections\": {"); }, false},
        {"another version", [this, &saved] {
             nlohmann::json json = nlohmann::json::parse(saved);
             json["version"] = 7;
             writeText(index(), json.dump());
         }, false},
    };
    for (const auto &c : cases) {
        fs::remove(index());
        fs::remove(library() / "elsewhere.json");
        c.make();
        const LoggedWarnings warnings;
        EXPECT_EQ(open(), fresh) << c.what;
        const std::size_t lines = warnings.containing("collections' index").size();
        if (c.keptAsItIs) {
            EXPECT_EQ(lines, 2u) << c.what << ": one when it is not read, one when it is not written";
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(index()))) << c.what << " is left as it is";
        } else {
            EXPECT_EQ(lines, 1u) << c.what << ": not read, then written anew";
            EXPECT_EQ(readText(index()), saved) << c.what;
        }
    }
}

} // namespace
