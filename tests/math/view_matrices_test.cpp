// The look-at and perspective matrices by what they do to points; their agreement with the GL
// utility library itself is checked on a display (tests/camera_light).
#include "util/math/view_matrices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "matrix_near.h"

namespace {

constexpr float EPSILON = 1e-5f;

TEST(LookAt, PutsTheEyeAtTheOriginLookingDownMinusZWithUpOnTop) {
    struct Case {
        Vector eye, target, up;
    };
    const Case cases[] = {
        {{0, 0, 5, 1}, {0, 0, 0, 1}, {0, 1, 0, 1}},
        {{3, -4, 12, 1}, {1, 2, -3, 1}, {0, 0, 1, 1}},
        {{0, 10, -150, 1}, {0, 0, 0, 1}, {0, 0, -1, 1}},
    };
    for (const Case& c : cases) {
        const Matrix view = look_at_matrix(c.eye, c.target, c.up);
        const float distance = length(c.target - c.eye);
        EXPECT_TRUE(vector_near(view.transform_point(c.eye), {0, 0, 0, 1}, 1e-4f));
        EXPECT_TRUE(vector_near(view.transform_point(c.target), {0, 0, -distance, 1}, 1e-4f));
        // The up vector lands in the upper half of the y-z plane.
        const Vector up = view.transform_direction(c.up);
        EXPECT_NEAR(up.x, 0.0f, EPSILON);
        EXPECT_GT(up.y, 0.0f);
    }
    EXPECT_TRUE(matrix_near(look_at_matrix({0, 0, 5, 1}, {0, 0, 0, 1}, {0, 1, 0, 1}),
                            Matrix::translation(0, 0, -5), EPSILON));
}

TEST(LookAt, ADegenerateViewHasNoNaN) {
    // Up along the view direction: no side vector; eye on the target: no forward one.
    for (const Matrix& view : {look_at_matrix({0, 0, 5, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}),
                               look_at_matrix({1, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1})})
        for (int k = 0; k < 16; ++k) EXPECT_FALSE(std::isnan(view[k])) << "element " << k;
}

// The point at eye-space depth -z on the edge of the picture, in normalised device coordinates.
Vector device(const Matrix& projection, float x, float y, float z) {
    return projection.transform_point({x, y, z, 1});
}

TEST(Perspective, MapsNearAndFarToTheDepthRangeAndTheFieldOfViewToTheEdges) {
    const Matrix p = perspective_matrix(90.0f, 2.0f, 1.0f, 3.0f);
    EXPECT_TRUE(vector_near(device(p, 0, 0, -1), {0, 0, -1, 1}, EPSILON));
    EXPECT_TRUE(vector_near(device(p, 0, 0, -3), {0, 0, 1, 1}, EPSILON));
    // 45 degrees up and, at aspect 2, twice as far sideways are the picture's edges.
    EXPECT_TRUE(vector_near(device(p, 4, 2, -2), {1, 1, 0.5f, 1}, EPSILON));

    const Matrix narrow = perspective_matrix(45.0f, 1.0f, 0.5f, 100.0f);
    const float edge = std::tan(22.5f * float(M_PI) / 180.0f) * 10.0f;
    EXPECT_NEAR(device(narrow, 0, edge, -10).y, 1.0f, EPSILON);
}

TEST(Perspective, WhatTheUtilityLibraryRefusesGivesTheIdentity) {
    EXPECT_EQ(perspective_matrix(45, 1, 5, 5), Matrix());
    EXPECT_EQ(perspective_matrix(0, 1, 1, 10), Matrix());
    EXPECT_EQ(perspective_matrix(45, 0, 1, 10), Matrix());
}

}  // namespace
