/*
 * Checks the generic tree functions of TreeNode (lookup, walk, removal, insertion and move) on a
 * tiny tree whose nodes are single letters. A node is just a name and a pointer to a shared table
 * that maps each name to the letters of its children, so a test writes a whole tree as a few
 * strings and reads the outcome back as strings. The functions reach the table through id(),
 * children() and setChildren(). Because the table is keyed by name, a letter placed under two
 * parents is one node with one list of children, which is how shared nodes and cycles are made.
 */
#include "Tessary/library/TreeNode.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using Tessary::IndexPath;
namespace TreeNode = Tessary::TreeNode;

namespace {

// Nodes named by a letter; the children lists live in one shared table, so
// every copy sees every change. "" is the root.
struct Node {
    std::shared_ptr<std::map<std::string, std::string>> table;
    std::string name;

    std::string id() const { return name; }
    // Looking up a name the table lacks adds an empty entry, so a letter without an entry is a
    // leaf. With "a" mapped to "cd" this gives the nodes c and d, both on the same table.
    std::vector<Node> children() const
    {
        std::vector<Node> nodes;
        for (const char letter : (*table)[name])
            nodes.push_back(Node{table, std::string(1, letter)});
        return nodes;
    }
    // The names are joined without a separator and children() splits them again letter by letter,
    // so each child's name must be exactly one letter.
    void setChildren(std::vector<Node> nodes)
    {
        std::string letters;
        for (const Node &node : nodes)
            letters += node.name;
        (*table)[name] = letters;
    }
};

// Each call makes a table of its own, so trees of different cases share nothing.
Node tree(std::map<std::string, std::string> table)
{
    return Node{std::make_shared<std::map<std::string, std::string>>(std::move(table)), ""};
}

std::string childrenOf(const Node &root, const std::string &name) { return (*root.table)[name]; }

TEST(TreeNodeTest, NodesAreFoundBreadthFirstOnceEach)
{
    // a and b both hold c; c holds a (a cycle); e is deeper than the
    // second c.
    const Node root = tree({{"", "ab"}, {"a", "cd"}, {"b", "c"}, {"c", "a"}, {"d", "e"}});
    // The empty path is the root itself. {0, 1, 0} goes to a, then to its second child d, then to
    // e.
    EXPECT_EQ(TreeNode::node(root, {})->name, "");
    EXPECT_EQ(TreeNode::node(root, {0, 1, 0})->name, "e");
    EXPECT_FALSE(TreeNode::node(root, {2}));
    EXPECT_FALSE(TreeNode::node(root, {0, 5}));

    std::string order;
    std::vector<IndexPath> paths;
    TreeNode::forEachUniqueDescendant(root, [&](const std::string &id, const IndexPath &path) {
        order += id;
        paths.push_back(path);
        return true;
    });
    // The walk takes a and b, then c and d under a; the c under b and the a under c are skipped as
    // already seen, and e comes last. So c is reported at {0, 0} and not at {1, 0}.
    EXPECT_EQ(order, "abcde");
    EXPECT_EQ(paths[2], (IndexPath{0, 0}));
    EXPECT_EQ(TreeNode::indexPathForDescendant(root, std::string("c")), (IndexPath{0, 0}));
    EXPECT_EQ(TreeNode::indexPathForDescendant(root, std::string("e")), (IndexPath{0, 1, 0}));
    // The root is not a descendant of itself, so its own id is not found, just like an unknown
    // one.
    EXPECT_FALSE(TreeNode::indexPathForDescendant(root, std::string("")));
    EXPECT_FALSE(TreeNode::indexPathForDescendant(root, std::string("z")));
    // The first argument is the node looked for and the second the one searched. From a the walk
    // reaches c, d and e, but never b, and the cycle through c must not keep it running.
    EXPECT_TRUE(TreeNode::isDescendant(Node{root.table, "e"}, Node{root.table, "a"}));
    EXPECT_FALSE(TreeNode::isDescendant(Node{root.table, "b"}, Node{root.table, "a"}));
}

TEST(TreeNodeTest, RemovalTakesTheOffsetsAsTheyStoodBefore)
{
    Node root = tree({{"", "abc"}, {"a", "xyz"}, {"c", "uvw"}});
    // The offsets are unsorted and span two parents. Taking x out of "xyz" first would leave z at
    // offset 1, yet {0, 2} still has to mean z.
    EXPECT_TRUE(TreeNode::removeDescendants(root, {{2, 2}, {0, 0}, {0, 2}, {2, 0}}));
    EXPECT_EQ(childrenOf(root, "a"), "y");
    EXPECT_EQ(childrenOf(root, "c"), "v");
    // A path that leaves the tree refuses the whole removal.
    EXPECT_FALSE(TreeNode::removeDescendants(root, {{0}, {1, 7}}));
    EXPECT_FALSE(TreeNode::removeDescendants(root, {{9}}));
    EXPECT_EQ(childrenOf(root, ""), "abc");
}

TEST(TreeNodeTest, InsertionPlacesNodesInOrderAndRefusesPlacesOutsideTheTree)
{
    Node root = tree({{"", "ab"}, {"a", ""}});
    // The last number of the path is the offset in the parent and the ones before it lead to that
    // parent: {1} puts x and y between a and b, in the order given.
    EXPECT_TRUE(TreeNode::insertDescendants(root, {Node{root.table, "x"}, Node{root.table, "y"}}, {1}));
    EXPECT_EQ(childrenOf(root, ""), "axyb");
    EXPECT_TRUE(TreeNode::insertDescendants(root, {Node{root.table, "z"}}, {0, 0}));
    EXPECT_EQ(childrenOf(root, "a"), "z");
    // The root has four children by now, so 4 would be the last valid offset and 5 is refused.
    EXPECT_FALSE(TreeNode::insertDescendants(root, {Node{root.table, "q"}}, {5}));
    EXPECT_FALSE(TreeNode::insertDescendants(root, {Node{root.table, "q"}}, {7, 0}));
    EXPECT_EQ(childrenOf(root, ""), "axyb");
}

TEST(TreeNodeTest, MovesFollowTheDestinationOffsetAndRefuseCycles)
{
    struct Case {
        const char *what;
        std::string top, a;               // children of the root and of a before
        std::vector<IndexPath> sources;
        IndexPath destination;
        bool moved;
        std::string topAfter, aAfter;
    };
    // The destination counts places before anything is lifted out. In the first case b and d leave
    // "ace", and as both stood before offset 4 the place becomes 4 - 2 = 2, giving "acbde". Moved
    // nodes keep the order of the sources, not of the tree: {3}, {1} to the front gives d before
    // b.
    const std::vector<Case> cases = {
        {"the worked example", "abcde", "", {{1}, {3}}, {4}, true, "acbde", ""},
        {"to the front", "abcde", "", {{3}, {1}}, {0}, true, "dbace", ""},
        {"to the end", "abcde", "", {{0}}, {5}, true, "bcdea", ""},
        {"into another parent", "abc", "x", {{1}, {2}}, {0, 1}, true, "a", "xbc"},
        {"out of a parent", "ab", "xy", {{0, 1}}, {1}, true, "ayb", "x"},
        {"no sources", "abc", "", {}, {1}, true, "abc", ""},
        {"into itself", "abc", "x", {{0}}, {0, 0}, false, "abc", "x"},
        {"into its own descendant", "abc", "x", {{0}}, {0, 0, 0}, false, "abc", "x"},
        {"to the empty path", "abc", "", {{1}}, {}, false, "abc", ""},
        {"from outside the tree", "abc", "", {{7}}, {0}, false, "abc", ""},
        {"to an offset past the end", "abc", "", {{0}}, {9}, false, "abc", ""},
        {"under a parent outside the tree", "abc", "", {{0}}, {8, 0}, false, "abc", ""},
    };
    for (const Case &c : cases) {
        // The entry for x makes {0, 0, 0} a place inside x, below a, so that case is refused for
        // the cycle and not for a missing parent.
        Node root = tree({{"", c.top}, {"a", c.a}, {"x", ""}});
        EXPECT_EQ(TreeNode::moveDescendants(root, c.sources, c.destination), c.moved) << c.what;
        EXPECT_EQ(childrenOf(root, ""), c.topAfter) << c.what;
        EXPECT_EQ(childrenOf(root, "a"), c.aAfter) << c.what;
    }
}

} // namespace
