#pragma once
// Whether a scene's nodes form one tree below node 0, as every walk over a scene (posing, drawing,
// bounds) assumes: each walk follows the children from node 0 and visits each node once only in a
// tree. A child listed twice, or under two parents, doubles the work at every level it occurs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/objects3d/node.h"

// The first fault found, in words ("node 3 is listed as a child twice"), or none for a tree: node
// i has this_index i, node 0 has no parent, every other node is listed as a child exactly once,
// by the node its parent index names, and is reached from node 0. No nodes at all is a tree.
std::optional<std::string> node_tree_fault(const std::vector<std::unique_ptr<Node>>& nodes);
