// One tree below node 0, or the first thing that keeps the nodes from being one.
#include "util/objects3d/node_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One node as a case gives it: its parent index (-1 for the root in every case here) and the
// indices it lists as children. nodes_of gives each node its position in the list as its own
// index.
struct Shape {
    int parent;
    std::vector<int> children;
};

// Nodes with the given parents and children, each with its own index.
std::vector<std::unique_ptr<Node>> nodes_of(const std::vector<Shape>& shapes) {
    std::vector<std::unique_ptr<Node>> nodes;
    for (const Shape& shape : shapes) {
        auto node = std::make_unique<Node>(shape.parent);
        // The index always matches the node's place in the vector, so a wrong index appears only
        // when a test sets one, as ANodeMustCarryItsOwnIndex does.
        node->this_index = int(nodes.size());
        node->children.assign(shape.children.begin(), shape.children.end());
        nodes.push_back(std::move(node));
    }
    return nodes;
}

TEST(NodeTree, TreesPassAndEveryOtherShapeIsNamed) {
    const struct {
        const char* what;
        std::vector<Shape> shapes;
        const char* fault;  // nullptr: a tree
    } cases[] = {
        {"no nodes", {}, nullptr},
        {"a root alone", {{-1, {}}}, nullptr},
        {"a root with a chain and a sibling", {{-1, {1, 3}}, {0, {2}}, {1, {}}, {0, {}}}, nullptr},
        {"a root with a parent", {{2, {1}}, {0, {}}}, "node 0 has parent 2"},
        {"a child listed twice", {{-1, {1, 1}}, {0, {}}}, "node 1 is listed as a child twice"},
        {"a child under two parents", {{-1, {1, 2}}, {0, {2}}, {0, {}}}, "node 2 is listed as a child twice"},
        {"the root as a child", {{-1, {1}}, {0, {0}}}, "node 1 lists child 0"},
        {"a child past the end", {{-1, {7}}}, "node 0 lists child 7"},
        {"a child naming another parent",
         {{-1, {1, 2}}, {0, {}}, {1, {}}},
         "node 2 is listed by node 0 but names parent 1"},
        {"a node nobody lists", {{-1, {}}, {0, {}}}, "node 1 is nobody's child"},
        {"a loop beside the tree", {{-1, {}}, {2, {2}}, {1, {1}}}, "node 1 is not below node 0"},
    };
    for (const auto& c : cases) {
        // A shape may break more than one rule, and the expected text is the one fault
        // node_tree_fault reports. For example, node 2 listed by both nodes 0 and 1 is reported as
        // listed twice.
        const auto fault = node_tree_fault(nodes_of(c.shapes));
        if (c.fault == nullptr)
            EXPECT_FALSE(fault.has_value()) << c.what << ": " << fault.value_or("");
        else
            EXPECT_EQ(fault.value_or("a tree"), c.fault) << c.what;
    }
}

TEST(NodeTree, ANodeMustCarryItsOwnIndex) {
    auto nodes = nodes_of({{-1, {1}}, {0, {}}});
    // Without this change the nodes form a valid tree, a root with one child, so the wrong index
    // is the only fault.
    nodes[1]->this_index = 0;
    EXPECT_EQ(node_tree_fault(nodes).value_or("a tree"), "node 1 has index 0");
}

}  // namespace
