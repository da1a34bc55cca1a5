#pragma once
// A skin: which nodes move which vertices of one geometry, and by how much.
#include <string>
#include <vector>

#include "util/math/matrix.h"
#include "util/objects3d/index_list.h"

struct Controller {
    std::string id;
    std::string skin_source;  // geometry id of the mesh it deforms
    IndexList joints;         // per joint: the joint's node
    std::vector<float> weights;
    IndexList vcounts;  // per mesh vertex: number of (joint, weight) pairs
    // (index into joints, index into weights) pairs, vcounts[0] of them for vertex 0, and so on.
    IndexList v;
    std::vector<Matrix> inv_bind_matrices;  // per joint
    Matrix bind_shape_matrix;

    // Only the COLLADA loader reads these: joint names before they are resolved to nodes, the
    // document's source ids and the tuple offsets.
    std::vector<std::string> joint_strings;
    std::string joint_source;
    std::string weight_source;
    std::string bind_matrix_source;
    int joint_offset = -1;
    int weight_offset = -1;

    // The animations that move this skin's joints and the time each last moved at, so that a
    // skin whose joints stand still is not recomputed.
    IndexList cache_animations;
    std::vector<float> cache_times;
};
