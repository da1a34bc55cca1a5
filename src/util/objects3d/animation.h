#pragma once
// One animation channel acting on one node's transform: key times and one value per key.
#include <string>
#include <vector>

#include "util/math/matrix.h"
#include "util/math/vector.h"
#include "util/objects3d/index_list.h"

// anim_type.
constexpr int ANIM_TYPE_ROTATION = 1;  // rotation_amount degrees about axis
constexpr int ANIM_TYPE_TRANSLATION = 2;
constexpr int ANIM_TYPE_MATRIX = 3;

// Interpolation codes; bezier keys are sampled as linear ones.
constexpr int ANIM_INTERPOLATION_LINEAR = 1;
constexpr int ANIM_INTERPOLATION_BEZIER = 2;

struct Animation {
    // m <- m * (this channel's transform at time t, in seconds): the keys around t interpolated
    // linearly, held at the first key before it and at the last key after it. Records the pose
    // in last_matrix / last_time when it moved.
    void sample(float t, Matrix& m);

    std::string id = "uninitialized";      // quoted in messages
    std::string target = "uninitialized";  // as written in the document
    int anim_type = 0;                     // none until a loader sets it
    Vector axis{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<float> timeline;  // key times in seconds, ascending
    std::vector<float> rotation_amount;
    std::vector<Vector> translation;
    std::vector<Matrix> matrix;
    IndexList interpolation;
    // The code of key k is interpolation[k * interpolation_stride].
    int interpolation_stride = 1;
    // The last evaluation that changed the pose: skinning compares the time to skip unmoved skins.
    float last_time = 0.0f;
    Matrix last_matrix;
};
