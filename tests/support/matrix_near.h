#pragma once
// Matrix and vector comparisons for the tests of the math types, cameras and lights: within a
// tolerance, naming the first element that differs.
#include <gtest/gtest.h>

#include <cmath>

#include "util/math/matrix.h"

inline testing::AssertionResult matrix_near(const Matrix& actual, const Matrix& expected, float tolerance) {
    for (int k = 0; k < 16; ++k)
        if (!(std::fabs(actual[k] - expected[k]) <= tolerance))
            return testing::AssertionFailure() << "element " << k << " (column " << k / 4 << ", row " << k % 4
                                               << ") is " << actual[k] << ", expected " << expected[k];
    return testing::AssertionSuccess();
}

inline testing::AssertionResult vector_near(const Vector& actual, const Vector& expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}
