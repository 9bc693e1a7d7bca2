/*
 * Tests Tree, which keeps parent links, child lists and contents by identifier, so a node can have
 * content without being attached and children without being reachable from the root. Most tests
 * edit a fresh sampleTree and then look at child lists through childrenOf, or compare the whole
 * tree with a copy taken earlier to prove that a refused or throwing call changed nothing. Index
 * paths count child positions downwards from the root, or from a node that is passed in.
 */
#include "TessaryShared/annotation/Tree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace TessaryShared;

namespace {

using StringTree = Tree<std::string, int>;
using IDs = std::vector<std::string>;
using Path = StringTree::IndexPath;

// root ─┬─ a ─┬─ a1
//       │     └─ a2 ── a2x
//       ├─ b
//       └─ c
StringTree sampleTree()
{
    StringTree t;
    t.rootID = "root";
    t.setContent(0, "root");
    t.setChildren({"a", "b", "c"}, "root");
    t.setChildren({"a1", "a2"}, "a");
    t.setChildren({"a2x"}, "a2");
    // Contents are numbered in pre-order: root 0, a 1, a1 2, a2 3, a2x 4, b 5, c 6. The search and
    // transform tests below depend on these numbers.
    int n = 1;
    for (const char *id : {"a", "a1", "a2", "a2x", "b", "c"})
        t.setContent(n++, id);
    return t;
}

// Gives an empty list both for a node without a child list and for one whose list is empty. Tests
// that must tell the two apart call children directly.
IDs childrenOf(const StringTree &t, const std::string &id)
{
    return t.children(id).value_or(IDs{});
}

} // namespace

TEST(TreeTest, EmptyTreeAnswersNothing)
{
    StringTree t;
    EXPECT_FALSE(t.rootID);
    EXPECT_FALSE(t.indexPath("x"));
    // The empty path stands for the root, and this tree has none.
    EXPECT_FALSE(t.idAt({}));
    EXPECT_FALSE(t.childAtIndexPath(Path{}));
    EXPECT_FALSE(t.idWhere([](int) { return true; }));
    EXPECT_FALSE(t.content("x"));
    EXPECT_FALSE(t.parent("x"));
    EXPECT_FALSE(t.children("x"));
}

TEST(TreeTest, IndexPathsAndLookupsAgree)
{
    const StringTree t = sampleTree();
    struct Case { const char *id; Path path; };
    // The path of a2x reads {0, 1, 0}: the root's first child a, then a's second child a2, then
    // its first child.
    for (const Case &c : std::vector<Case>{
             {"root", {}}, {"a", {0}}, {"a2", {0, 1}}, {"a2x", {0, 1, 0}}, {"c", {2}}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(t.indexPath(c.id), c.path);
        EXPECT_EQ(t.idAt(c.path), c.id);
    }
    EXPECT_FALSE(t.childAtIndexPath(Path{})) << "the empty path names no child";
    EXPECT_EQ(t.childAtIndexPath(Path{0, 1}), "a2");
    // With a start node the path is relative to it: from a, position 1 is a2 and position 0 below
    // that is a2x.
    EXPECT_EQ(t.childAtIndexPath(Path{1, 0}, "a"), "a2x");
    EXPECT_FALSE(t.childAtIndexPath(Path{}, "a"));
    EXPECT_FALSE(t.idAt({3}));
    EXPECT_FALSE(t.idAt({1, 0})) << "b has no children list";
    EXPECT_FALSE(t.indexPath("unknown"));
}

TEST(TreeTest, NodeUnderUnconnectedParentHasNoIndexPath)
{
    StringTree t = sampleTree();
    t.setChildren({"y"}, "island");
    // parent reads the direct link, while indexPath needs an unbroken chain up to the root, so the
    // first succeeds where the second cannot.
    EXPECT_EQ(t.parent("y"), "island");
    EXPECT_FALSE(t.indexPath("y"));
    t.removeIDFromParent("a");
    EXPECT_FALSE(t.indexPath("a2x")) << "a detached subtree is no longer reachable";
    // Detaching a cuts one link; contents further down remain and can still be read by identifier.
    EXPECT_EQ(t.content("a2x"), 4);
}

TEST(TreeTest, AncestryAndRefusedInsertions)
{
    StringTree t = sampleTree();
    EXPECT_TRUE(t.idIsAncestorOfID("root", "a2x"));
    EXPECT_TRUE(t.idIsAncestorOfID("a", "a2x"));
    // A node does not count as its own ancestor, so code that guards against cycles must test for
    // equality as well.
    EXPECT_FALSE(t.idIsAncestorOfID("a2x", "a2x"));
    EXPECT_FALSE(t.idIsAncestorOfID("b", "a2x"));

    const StringTree before = t;
    // Under itself or under a descendant: nothing happens.
    t.removeIDFromParent("a");
    // Insertion also refuses nodes that are still attached, so a had to be detached first for the
    // calls below to run into the cycle rule.
    const StringTree detached = t;
    EXPECT_FALSE(t.insertID("a", "a", 0));
    EXPECT_FALSE(t.prependID("a", "a2"));
    EXPECT_FALSE(t.appendID("a", "a2x"));
    EXPECT_EQ(t, detached);
    EXPECT_NE(t, before);
}

TEST(TreeTest, InsertPositionsFromDropsAreChecked)
{
    StringTree t = sampleTree();
    // With three children, positions 0 to 3 are valid and 3 means append; 4 would leave a gap.
    EXPECT_FALSE(t.insertID("n", "root", 4)) << "beyond the end";
    EXPECT_EQ(childrenOf(t, "root"), (IDs{"a", "b", "c"}));
    EXPECT_TRUE(t.insertID("n", "root", 3));
    EXPECT_TRUE(t.insertID("m", "root", 0));
    EXPECT_EQ(childrenOf(t, "root"), (IDs{"m", "a", "b", "c", "n"}));
    EXPECT_TRUE(t.appendID("x", "fresh")) << "a parent without a list gets one";
    EXPECT_EQ(childrenOf(t, "fresh"), IDs{"x"});
    EXPECT_EQ(t.parent("x"), "fresh");
}

TEST(TreeTest, AttachedNodeIsNotListedUnderASecondParent)
{
    StringTree t = sampleTree();
    EXPECT_FALSE(t.appendID("b", "c"));
    EXPECT_FALSE(t.insertID("b", "root", 0)) << "not even twice under the same parent";
    EXPECT_EQ(childrenOf(t, "root"), (IDs{"a", "b", "c"}));
    // Asks children itself, because childrenOf would hide an empty list left behind by the refused
    // call.
    EXPECT_FALSE(t.children("c"));
}

TEST(TreeTest, MoveTable)
{
    // The index counts positions in the list as it stands before the move. Moving A and B to 4
    // takes two nodes from before the drop point, so the block lands at 4 - 2 = 2 in {C, D},
    // giving C, D, A, B. Moving them to 2 lands at 0 and restores the old order, which still
    // counts as success.
    struct Case {
        const char *name;
        IDs moved;
        std::size_t index;
        IDs expected;
    };
    const std::vector<Case> cases = {
        {"A: block before the drop point", {"A", "B"}, 2, {"A", "B", "C", "D"}},
        {"B: block to the end", {"A", "B"}, 4, {"C", "D", "A", "B"}},
        {"C: last to the front", {"D"}, 0, {"D", "A", "B", "C"}},
        {"D: first to the end", {"A"}, 4, {"B", "C", "D", "A"}},
        {"block keeps its own order", {"C", "A"}, 4, {"B", "D", "C", "A"}},
        {"repeated ids count once", {"A", "A", "B", "A"}, 4, {"C", "D", "A", "B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StringTree t;
        t.rootID = "p";
        // No content is set: moving needs the structure alone.
        t.setChildren({"A", "B", "C", "D"}, "p");
        EXPECT_TRUE(t.moveIDs(c.moved, "p", c.index));
        EXPECT_EQ(childrenOf(t, "p"), c.expected);
        for (const std::string &id : c.expected)
            EXPECT_EQ(t.parent(id), "p");
    }
}

TEST(TreeTest, MoveAcrossParentsAndRefusals)
{
    StringTree t = sampleTree();
    // The block may come from several parents. a2 has one child, so position 1 is its end, and b
    // and a1 arrive in the order given, not in tree order.
    EXPECT_TRUE(t.moveIDs({"b", "a1"}, "a2", 1));
    EXPECT_EQ(childrenOf(t, "a2"), (IDs{"a2x", "b", "a1"}));
    EXPECT_EQ(childrenOf(t, "root"), (IDs{"a", "c"}));
    EXPECT_EQ(childrenOf(t, "a"), IDs{"a2"});
    EXPECT_EQ(t.parent("a1"), "a2");

    const StringTree before = t;
    // One node of the block cannot go there: nothing moves, not even the others.
    EXPECT_FALSE(t.moveIDs({"c", "a"}, "a2x", 0));
    // a2 cannot go below itself. c could, but the block is moved whole or not at all.
    EXPECT_FALSE(t.moveIDs({"c", "a2"}, "a2", 0));
    // Positions out of range are refused.
    EXPECT_FALSE(t.moveIDs({"c"}, "a2", 4));
    EXPECT_FALSE(t.moveIDs({"c"}, "a2x", 1)) << "a parent without children takes only 0";
    EXPECT_EQ(t, before);
    EXPECT_TRUE(t.moveIDs({"c"}, "a2x", 0));
    // a2 became a's first child when a1 left, so the path runs a, a2, a2x, c with position 0 at
    // each step.
    EXPECT_EQ(t.indexPath("c"), (Path{0, 0, 0, 0}));
}

TEST(TreeTest, DeleteRemovesWholeSubtree)
{
    StringTree t = sampleTree();
    t.deleteID("a");
    EXPECT_EQ(childrenOf(t, "root"), (IDs{"b", "c"}));
    for (const char *gone : {"a", "a1", "a2", "a2x"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(t.parent(gone));
        EXPECT_FALSE(t.content(gone));
        EXPECT_FALSE(t.children(gone));
    }
    // What remains is the root's own entry with b and c, which have no child lists.
    EXPECT_EQ(t.flattenedStructure().size(), 1u);
    t.deleteID("root");
    EXPECT_EQ(t.rootID, "root") << "the root identifier is left to the user";
    EXPECT_TRUE(t.flattenedStructure().empty());
}

TEST(TreeTest, SetChildrenDetachesOmittedNodes)
{
    StringTree t = sampleTree();
    t.setChildren({"c", "z"}, "root");
    EXPECT_FALSE(t.parent("a"));
    EXPECT_FALSE(t.parent("b"));
    EXPECT_EQ(t.parent("z"), "root");
    // The omitted node is detached, not deleted: it keeps its number and its children, and can be
    // attached again later.
    EXPECT_EQ(t.content("a"), 1);
    EXPECT_EQ(childrenOf(t, "a"), (IDs{"a1", "a2"}));

    const StringTree before = t;
    // std::nullopt means that no list was given and leaves the children alone, whereas a list
    // replaces them.
    t.setChildrenOfParentID("root", std::nullopt);
    EXPECT_EQ(t, before);
    t.setChildrenOfParentID("root", IDs{"b"});
    EXPECT_EQ(childrenOf(t, "root"), IDs{"b"});
}

TEST(TreeTest, IdWhereSearchesPreOrder)
{
    const StringTree t = sampleTree();
    // a (1) matches before its child a1 (2); a's subtree before b (5).
    EXPECT_EQ(t.idWhere([](int v) { return v >= 1; }), "a");
    // b is nearer to the root, yet a1 is found first, since a's subtree is finished before b is
    // looked at. A breadth-first search would return b.
    EXPECT_EQ(t.idWhere([](int v) { return v == 2 || v == 5; }), "a1");
    EXPECT_EQ(t.idWhere([](int v) { return v == 4 || v == 5; }), "a2x");
    EXPECT_FALSE(t.idWhere([](int v) { return v > 100; }));

    StringTree noContent;
    noContent.rootID = "r";
    noContent.setChildren({"x"}, "r");
    noContent.setContent(7, "x");
    EXPECT_EQ(noContent.idWhere([](int) { return true; }), "x") << "nodes without content are passed through";
}

TEST(TreeTest, ContentTransforms)
{
    StringTree t = sampleTree();
    t.removeIDFromParent("c");
    t.modifyContent([](int v) { return v * 10; });
    EXPECT_EQ(t.content("c"), 60) << "detached content is mapped too";

    t.recursivelyAdjustContent("a2", [](int v) { return v + 1; });
    // a2 held 3, became 30 and is now 31; a1 is its sibling, outside the subtree, and stays at 20.
    EXPECT_EQ(t.content("a2"), 31);
    EXPECT_EQ(t.content("a2x"), 41);
    EXPECT_EQ(t.content("a1"), 20);

    std::vector<std::string> visited;
    // The named node is visited too, ahead of its descendants. The callback returns the value
    // unchanged, so this call just records the order.
    t.modifyContentOfDescendantsOfID("a", [&](const std::string &id, int v) {
        visited.push_back(id);
        return v;
    });
    EXPECT_EQ(visited, (IDs{"a", "a1", "a2", "a2x"}));

    const StringTree before = t;
    // 41 is the content of a2x, so other nodes may already have been transformed when the
    // exception comes. Their new values must not be stored before the last call has succeeded.
    EXPECT_THROW(t.adjustContent([](int v) {
        if (v == 41)
            throw std::runtime_error("no");
        return -v;
    }),
                 std::runtime_error);
    EXPECT_EQ(t, before) << "a throwing transform leaves every content as it was";
    t.adjustContent([](int v) { return -v; });
    // b went from 5 to 50 to -50. Had the failed attempt left its sign change behind, this would
    // be 50.
    EXPECT_EQ(t.content("b"), -50);
}

TEST(TreeTest, CopyRenamesSubtreeAndReplacesDestinationChildren)
{
    const StringTree source = sampleTree();
    StringTree dest;
    dest.rootID = "r";
    dest.setChildren({"old"}, "r");
    // Gives r a parent of its own, so that the test can see whether the copy disturbs it.
    dest.setChildren({"r"}, "top");
    // r takes over a's content and children but keeps its own identifier; the renaming shows in
    // the nodes below it.
    dest.copy(source, "a", "r", [](const std::string &id) { return "copy-" + id; });

    EXPECT_EQ(dest.content("r"), 1);
    EXPECT_EQ(childrenOf(dest, "r"), (IDs{"copy-a1", "copy-a2"}));
    EXPECT_EQ(childrenOf(dest, "copy-a2"), IDs{"copy-a2x"});
    EXPECT_EQ(dest.content("copy-a2x"), 4);
    EXPECT_FALSE(dest.parent("old"));
    EXPECT_EQ(dest.parent("r"), "top") << "the destination's own link is kept";
    EXPECT_EQ(dest.childAtIndexPath(Path{1, 0}, "r"), "copy-a2x");
}

TEST(TreeTest, CopiesAreIndependent)
{
    StringTree a = sampleTree();
    StringTree b = a;
    EXPECT_EQ(a, b);
    // One change to a content and one to the structure, because sharing either between the copies
    // would show up in a.
    b.setContent(99, "b");
    b.deleteID("a");
    EXPECT_EQ(a.content("b"), 5);
    EXPECT_EQ(childrenOf(a, "root"), (IDs{"a", "b", "c"}));
    EXPECT_NE(a, b);
}
