/*
 * Checks the node list in two passes and returns the first fault as text built by `words`, which
 * streams its parts into one string. The first pass checks each node's own index and each child
 * listing: in range, not node 0, not listed before, and naming the listing node as its parent.
 * After it every node but the root has exactly one listing, so the second pass, a walk from node
 * 0, can only miss nodes that sit on a loop of parents cut off from the root.
 */
#include "util/objects3d/node_tree.h"

#include <sstream>

namespace {

template <typename... Parts>
std::string words(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

}  // namespace

std::optional<std::string> node_tree_fault(const std::vector<std::unique_ptr<Node>>& nodes) {
    const int count = int(nodes.size());
    if (count == 0) return std::nullopt;
    if (nodes[0]->parent != -1) return words("node 0 has parent ", nodes[0]->parent);
    std::vector<bool> listed(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const Node& node = *nodes[size_t(i)];
        if (node.this_index != i) return words("node ", i, " has index ", node.this_index);
        for (int child : node.children) {
            // Zero is refused too, because the root must never be a child.
            if (child <= 0 || child >= count) return words("node ", i, " lists child ", child);
            if (listed[size_t(child)]) return words("node ", child, " is listed as a child twice");
            if (nodes[size_t(child)]->parent != i)
                return words("node ", child, " is listed by node ", i, " but names parent ",
                             nodes[size_t(child)]->parent);
            listed[size_t(child)] = true;
        }
    }
    for (int i = 1; i < count; ++i)
        if (!listed[size_t(i)]) return words("node ", i, " is nobody's child");
    // Every node but the root has one parent now; only a loop of parents can keep it from node 0.
    std::vector<bool> reached(size_t(count), false);
    // The walk needs no visited check: the first pass allows each node one listing and never lists
    // node 0, so no node is pushed twice.
    std::vector<int> pending{0};
    int reached_count = 0;
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        reached[size_t(index)] = true;
        ++reached_count;
        for (int child : nodes[size_t(index)]->children) pending.push_back(child);
    }
    // For example, nodes 1 and 2 listing each other as child and parent pass the first pass, but
    // the walk reaches only node 0, one of three.
    if (reached_count == count) return std::nullopt;
    for (int i = 1; i < count; ++i)
        if (!reached[size_t(i)]) return words("node ", i, " is not below node 0");
    return std::nullopt;
}
