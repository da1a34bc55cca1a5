#pragma once
// One element of a scene's node tree: a local transform and what hangs on it.
#include <string>

#include "util/math/matrix.h"
#include "util/objects3d/index_list.h"

struct Node {
    Node() = default;
    explicit Node(int parent_index) : parent(parent_index) {}

    std::string name;  // lower case, as the loaders store every id
    Matrix matrix;     // relative to the parent
    int joint_depth = -1;
    int parent = -1;  // -1 for the root
    int this_index = -1;
    IndexList children;     // into the scene's nodes
    IndexList objects;      // into geom_objects
    IndexList controllers;  // into controllers
    IndexList animations;   // into animations, applied in this order
    IndexList cameras;      // into cameras
    IndexList lights;       // into lights
    // This node's own objects are drawn; its children do not inherit the flag.
    bool visible = true;
};
