// The tree of collections worked through the manager's own operations:
// places, insertion, removal with everything nested, duplicates' names, moves
// with renames, and records that cannot be read or that list each other.
#include "Tessary/tests/support/TestCollections.h"

#include <gtest/gtest.h>

using namespace Tessary;
using Platform::Uuid;

namespace {

// Joins a collection manager to an undo manager and lets the tests build and read the tree by
// name, while the identifiers returned by `add` stay usable for the manager's own calls.
struct Tree {
    TestCollections manager;
    Platform::UndoManager undo;

    Tree() { manager.setUndoManager(&undo); }

    // Appends at the end: the path is the parent's path followed by its number of children, so the
    // first child of the collection at {0} goes to {0, 0}. The results are dereferenced unchecked,
    // so the parent must be in the tree and readable, and this helper does not suit insertions
    // that are meant to fail.
    Uuid add(const std::string &name, const std::optional<Uuid> &parent = std::nullopt)
    {
        IndexPath path;
        if (parent) {
            path = *manager.collectionIDPath(*parent);
            path.push_back(manager.collection(*parent)->childCollectionUUIDs.size());
        } else {
            path = {manager.rootCollectionIDs().size()};
        }
        return *manager.insertCollection(UserSymbolCollection(name), path);
    }
    std::vector<std::string> names(const std::vector<Uuid> &uuids) const
    {
        std::vector<std::string> result;
        for (const Uuid &uuid : uuids) {
            const auto record = manager.collection(uuid);
            result.push_back(record ? record->displayName : "<none>");
        }
        return result;
    }
    std::vector<std::string> roots() const { return names(manager.rootCollectionIDs()); }
    std::vector<std::string> children(const Uuid &uuid) const
    {
        return names(manager.collection(uuid)->childCollectionUUIDs);
    }
};

using Names = std::vector<std::string>;

} // namespace

// Builds A > B > C with D beside A, so each index in a path picks a child one level further down:
// C is at {0, 0, 0} and D at {1}.
TEST(CollectionTree, PlacesInsertionAndRemovalWithEverythingNested)
{
    Tree tree;
    const Uuid a = tree.add("A");
    const Uuid b = tree.add("B", a);
    const Uuid c = tree.add("C", b);
    const Uuid d = tree.add("D");
    EXPECT_EQ(tree.manager.collectionIDPath(c), (IndexPath{0, 0, 0}));
    EXPECT_EQ(tree.manager.collectionIDPath(d), (IndexPath{1}));
    EXPECT_EQ(tree.manager.collectionIDPath(Uuid::random()), std::nullopt);
    // The path names the parent whose children are returned, so {0} gives A's list and not the
    // top-level one.
    EXPECT_EQ(tree.manager.siblingCollections({0}), (std::vector<Uuid>{b}));
    EXPECT_TRUE(tree.manager.siblingCollections({7, 1}).empty()) << "a path that leads nowhere has no children";

    // Insertion clamps the offset to the parent's list.
    const Uuid e = *tree.manager.insertCollection(UserSymbolCollection("E"), {0, 99});
    EXPECT_EQ(tree.children(a), (Names{"B", "E"}));
    // Only the last index is clamped. The 5 before it must lead to an existing parent, and with
    // two top-level collections it does not, so nothing is inserted.
    EXPECT_EQ(tree.manager.insertCollection(UserSymbolCollection("F"), {5, 0}), std::nullopt);
    // Closes the undo step that holds the insertions, so the removal below becomes a step of its
    // own and a single undo does not take the insertions back too.
    tree.undo.endOfEvent();

    tree.manager.removeCollection({0});
    EXPECT_EQ(tree.roots(), (Names{"D"}));
    for (const Uuid &gone : {a, b, c, e})
        EXPECT_EQ(tree.manager.records.count(gone), 0u) << "nested records go with their ancestor";
    tree.undo.endOfEvent();
    tree.undo.undo();
    EXPECT_EQ(tree.roots(), (Names{"A", "D"}));
    // Looked up by the old identifiers, so undo must restore the same records with their nesting
    // and not new ones with equal names.
    EXPECT_EQ(tree.children(a), (Names{"B", "E"}));
    EXPECT_EQ(tree.children(b), (Names{"C"}));
}

TEST(CollectionTree, DuplicatesTakeTheFirstFreeNumberAmongSiblings)
{
    Tree tree;
    const Uuid a = tree.add("A");
    const Uuid nested = tree.add("Inner", a);
    // Takes the number 2 in advance, so the copy of "A" has to become "A 3".
    tree.add("A 2");
    // The function is called on the spot to pass a changed copy of the record; the added symbol
    // gives the duplicate something to carry over.
    tree.manager.setCollection(a, [&] {
        auto record = *tree.manager.collection(a);
        record.symbolIDs.insert(TskSymbol::Identifier::systemName("trash"));
        return record;
    }());

    const Uuid copy = *tree.manager.duplicateCollectionID(a);
    EXPECT_EQ(tree.roots(), (Names{"A", "A 3", "A 2"})) << "placed directly after its source";
    EXPECT_EQ(tree.manager.collection(copy)->symbolIDs, tree.manager.collection(a)->symbolIDs);
    EXPECT_TRUE(tree.manager.collection(copy)->childCollectionUUIDs.empty()) << "nested collections are not copied";
    tree.manager.duplicateCollectionID(nested);
    EXPECT_EQ(tree.children(a), (Names{"Inner", "Inner 2"}));

    // Done last, because from here on A no longer reads as a record and a duplicate has no source
    // to copy.
    tree.manager.unreadable.insert(a);
    EXPECT_EQ(tree.manager.duplicateCollectionID(a), std::nullopt);
}

TEST(CollectionTree, MovesRenameNewcomersAndRefuseMovesIntoThemselves)
{
    Tree tree;
    const Uuid a = tree.add("A");
    const Uuid b = tree.add("B", a);
    const Uuid c = tree.add("C");
    const Uuid b2 = tree.add("B", c);
    const Uuid d = tree.add("D");

    // Both collections are called "B". The one that arrives is renamed to "B 2", and the one
    // already there keeps its name although it now comes second.
    EXPECT_TRUE(tree.manager.moveCollectionIDs({b2}, a, 0));
    EXPECT_EQ(tree.children(a), (Names{"B 2", "B"})) << "a collection from another parent avoids its new siblings' names";
    EXPECT_TRUE(tree.manager.moveCollectionIDs({d}, std::nullopt, 0));
    EXPECT_EQ(tree.roots(), (Names{"D", "A", "C"})) << "moving among its siblings keeps the name";
    // Offset 3 is the end of D, A, C as it stands before the move. Taking D out shifts the rest
    // down by one, so it lands at index 2.
    EXPECT_TRUE(tree.manager.moveCollectionIDs({d}, std::nullopt, 3));
    EXPECT_EQ(tree.roots(), (Names{"A", "C", "D"})) << "the offset counts the list before the move";

    // A full copy of the records, compared after the four refused moves to show that none of them
    // left a partial change or a rename behind.
    const auto before = tree.manager.records;
    EXPECT_FALSE(tree.manager.moveCollectionIDs({a}, a, 0)) << "into itself";
    EXPECT_FALSE(tree.manager.moveCollectionIDs({a}, b, 0)) << "below itself";
    EXPECT_FALSE(tree.manager.moveCollectionIDs({a}, Uuid::random(), 0)) << "a parent outside the tree";
    EXPECT_FALSE(tree.manager.moveCollectionIDs({Uuid::random()}, std::nullopt, 0));
    EXPECT_EQ(tree.manager.records, before);
    EXPECT_EQ(tree.roots(), (Names{"A", "C", "D"}));
}

TEST(CollectionTree, RecordsThatListEachOtherAreWalkedOnce)
{
    Tree tree;
    const Uuid a = tree.add("A");
    const Uuid b = tree.add("B", a);
    auto record = *tree.manager.collection(b);
    // Makes a loop: B lists its own parent and itself as children. A walk that did not remember
    // where it had been would never end.
    record.childCollectionUUIDs = {a, b};
    tree.manager.setCollection(b, record);

    EXPECT_EQ(tree.manager.collectionIDPath(b), (IndexPath{0, 0}));
    // Looking for an identifier that is absent forces the search through the whole tree, loop
    // included, before it can give up.
    EXPECT_EQ(tree.manager.collectionIDPath(Uuid::random()), std::nullopt);
    tree.manager.removeCollection({0});
    // Removing A reaches B, which leads back to both; each record must still be deleted and the
    // removal must finish.
    EXPECT_TRUE(tree.manager.records.empty());
    EXPECT_TRUE(tree.manager.rootCollectionIDs().empty());
}

TEST(CollectionTree, ARecordThatCannotBeReadIsNeverWrittenOrDeletedByAChange)
{
    Tree tree;
    const Uuid a = tree.add("A");
    tree.manager.unreadable.insert(a);
    // Adding A may already have written its record, so the count is compared with this starting
    // value rather than with zero.
    const int writes = tree.manager.writes[a];
    EXPECT_FALSE(tree.manager.modifyCollection(a, [](UserSymbolCollection &record) {
        record.symbolIDs.insert(TskSymbol::Identifier::systemName("trash"));
    }));
    EXPECT_EQ(tree.manager.writes[a], writes);
    // The record is still stored: being unreadable must not be treated as being absent.
    EXPECT_EQ(tree.manager.records.count(a), 1u);
    EXPECT_EQ(tree.manager.insertCollection(UserSymbolCollection("X"), {0, 0}), std::nullopt)
        << "nothing is placed into a parent that cannot be read";
}

TEST(CollectionTree, NamesAreNormalizedAndNewNamesAreFree)
{
    // Whitespace at the ends is trimmed and a run of line breaks becomes one space, so "x\r\ny"
    // gives "x y". A tab also becomes a space, while other control characters vanish without
    // leaving one. Repeated plain spaces inside the name and multi-byte characters are kept, and a
    // name of whitespace alone ends up empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  Two\n\nWords  ", "Two Words"},
        {"Plain", "Plain"},
        {"\n \n\t", ""},
        {"x\r\ny", "x y"},
        {"tab\there", "tab here"},
        {std::string("bell\x07") + "ring\x7f", "bellring"},
        {"inner  spaces stay", "inner  spaces stay"},
        {"Caf\xc3\xa9 & Bar", "Caf\xc3\xa9 & Bar"},
    };
    for (const auto &[typed, kept] : cases)
        EXPECT_EQ(normalizedCollectionName(typed), kept) << typed;

    Tree tree;
    EXPECT_EQ(tree.manager.newCollectionName(), "New Collection");
    const Uuid first = tree.add("New Collection");
    tree.add("New Collection", first);
    EXPECT_EQ(tree.manager.newCollectionName(), "New Collection 2");
    tree.add("New Collection 2");
    EXPECT_EQ(tree.manager.newCollectionName(), "New Collection 3") << "nested names do not count";
    // With no names taken, the wanted name comes back without a number; numbering starts at 2.
    EXPECT_EQ(tree.manager.firstFreeName("A", {}), "A");
}
