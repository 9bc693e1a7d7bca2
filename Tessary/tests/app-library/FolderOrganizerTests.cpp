/*
 * Checks how a folder tree is read from JSON, written back, compared and rearranged. Folders sit
 * in one flat map by key, and the tree exists only in their child lists, where a string such as
 * "folder:f" or "item:a:b" names each child. Nothing in that form rules out a folder that contains
 * itself, so the tests cover both the check made before a move and searches over a tree that is
 * already cyclic.
 */
#include "Tessary/library/FolderOrganizer.h"

#include <gtest/gtest.h>

using Tessary::FolderOrganizer;
using FolderKey = FolderOrganizer::FolderKey;
using ItemKey = FolderOrganizer::ItemKey;
using Folder = FolderOrganizer::Folder;

namespace {

TEST(FolderOrganizerTest, TheDefaultOrganizerHoldsAnEmptyRoot)
{
    // The JSON library sorts object keys by default, so comparing dumped text is stable:
    // "children" comes before "displayName".
    EXPECT_EQ(FolderOrganizer().toJSON().dump(), R"({"root":{"children":[],"displayName":"Root"}})");
}

TEST(FolderOrganizerTest, ChildStringsReadByTheirFirstColon)
{
    struct Case {
        std::string text;
        std::optional<Folder::Child> child; // none: refused
    };
    // Only the first colon separates kind from key, so "item:a:b::c" gives the key "a:b::c" and
    // "folder::" gives ":". An empty key is accepted, while a missing colon or a kind in another
    // case is refused.
    const std::vector<Case> cases = {
        {"item:E621E1F8-C36C-495A-93FC-0C247A3E6E5F", ItemKey{"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}},
        {"folder:travel", FolderKey{"travel"}},
        {"item:", ItemKey{""}},
        {"item:a:b::c", ItemKey{"a:b::c"}},
        {"folder::", FolderKey{":"}},
        {"folder", std::nullopt},
        {"Item:x", std::nullopt},
        {"FOLDER:x", std::nullopt},
        {":x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        if (c.child) {
            EXPECT_EQ(FolderOrganizer::parseChildString(c.text), *c.child) << c.text;
            // Writing the child back must restore the exact text, so that saving a file that was
            // read leaves its child strings unchanged.
            EXPECT_EQ(FolderOrganizer::childString(*c.child), c.text) << c.text;
            continue;
        }
        try {
            FolderOrganizer::parseChildString(c.text);
            // Reached only when nothing was thrown; without it a bad string that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "read: " << c.text;
        } catch (const FolderOrganizer::DecodingError &error) {
            EXPECT_EQ(error.childString(), c.text);
        }
    }
}

TEST(FolderOrganizerTest, FilesReadWholeOrNotAtAll)
{
    // The unknown member "extra" is tolerated on reading and is gone from the JSON written below.
    const auto organizer = FolderOrganizer::fromJSON(nlohmann::json::parse(
        R"({"root":{"children":["folder:f","item:a:b"],"displayName":"Root","extra":1},"f":{"children":[],"displayName":"F"}})"));
    EXPECT_EQ(organizer.folders.at(FolderKey::root()).children,
              (std::vector<Folder::Child>{FolderKey{"f"}, ItemKey{"a:b"}}));
    EXPECT_EQ(organizer.toJSON().dump(),
              R"({"f":{"children":[],"displayName":"F"},"root":{"children":["folder:f","item:a:b"],"displayName":"Root"}})");

    // One bad child refuses the whole file: in the last text "item:x" is valid, yet "bad" beside
    // it makes the read throw.
    for (const char *bad : {R"([])", R"("root")", R"({"root":{"children":[]}})", R"({"root":{"displayName":"R"}})",
                            R"({"root":{"children":"item:x","displayName":"R"}})",
                            R"({"root":{"children":[1],"displayName":"R"}})",
                            R"({"root":{"children":["item:x","bad"],"displayName":"R"}})"})
        EXPECT_ANY_THROW(FolderOrganizer::fromJSON(nlohmann::json::parse(bad))) << bad;
}

TEST(FolderOrganizerTest, EqualityIgnoresFolderOrderButNotChildOrder)
{
    FolderOrganizer a, b;
    a.folders[FolderKey{"x"}] = Folder{"X", {ItemKey{"1"}, ItemKey{"2"}}};
    a.folders[FolderKey{"y"}] = Folder{"Y", {}};
    b.folders[FolderKey{"y"}] = Folder{"Y", {}};
    b.folders[FolderKey{"x"}] = Folder{"X", {ItemKey{"1"}, ItemKey{"2"}}};
    EXPECT_EQ(a, b);
    // Same children, other order: child order is content, so the two now differ.
    b.folders[FolderKey{"x"}] = Folder{"X", {ItemKey{"2"}, ItemKey{"1"}}};
    EXPECT_NE(a, b);
}

TEST(FolderOrganizerTest, FolderMovesNeverCreateCyclesAndSearchesEndOnCyclicFiles)
{
    FolderOrganizer organizer;
    const FolderKey a = organizer.makeNewFolder("A");
    const FolderKey b = organizer.makeNewFolder("B");
    const FolderKey c = organizer.makeNewFolder("C");
    // The root plus three new folders. Making a folder adds it to the map but to no child list, so
    // the caller has to place it.
    EXPECT_EQ(organizer.folders.size(), 4u);
    EXPECT_TRUE(organizer.folders.at(FolderKey::root()).children.empty());
    // Builds root > a > b with c beside a, so b lies two levels below the root.
    organizer.folders.at(FolderKey::root()).children = {a, c};
    organizer.folders.at(a).children = {b, ItemKey{"i"}};

    EXPECT_FALSE(organizer.canMoveFolder(a, a));
    // b lies inside a, so this move would cut both off from the root and close a loop.
    EXPECT_FALSE(organizer.canMoveFolder(a, b));
    EXPECT_TRUE(organizer.canMoveFolder(b, FolderKey::root()));
    EXPECT_TRUE(organizer.canMoveFolder(b, c));
    EXPECT_TRUE(organizer.isFolder(b, FolderKey::root()));
    EXPECT_FALSE(organizer.isFolder(FolderKey::root(), FolderKey::root()));

    // Closes the loop a > b > a by hand, as a damaged file could. a now counts as inside itself,
    // and the search for c, which is not in the loop, must still end.
    organizer.folders.at(b).children = {a};
    EXPECT_TRUE(organizer.isFolder(a, a));
    EXPECT_FALSE(organizer.isFolder(c, a));
}

} // namespace
