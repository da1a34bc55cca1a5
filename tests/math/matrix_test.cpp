// Matrix arithmetic: column-major layout, compositions on the right, the point and direction
// transforms, rotation, inverse and interpolation.
#include "util/math/matrix.h"

#include <gtest/gtest.h>

#include <random>

#include "matrix_near.h"

namespace {

constexpr float EPSILON = 1e-5f;

TEST(Matrix, IsColumnMajorAndComposesOnTheRight) {
    const Matrix t = Matrix::translation(1, 2, 3);
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t[14], 3.0f);

    // T * S scales first, then translates; S * T the other way round.
    const Vector p{1, 1, 1, 1};
    EXPECT_TRUE(vector_near((t * Matrix::scaling(2, 3, 4)).transform_point(p), {3, 5, 7, 1}, EPSILON));
    EXPECT_TRUE(vector_near((Matrix::scaling(2, 3, 4) * t).transform_point(p), {4, 9, 16, 1}, EPSILON));

    Matrix m = Matrix::rotation(30, 1, 2, 3);
    const Matrix before = m;
    m.translate(4, 5, 6).scale(2, 2, 2).rotate(10, 0, 0, 1);
    EXPECT_TRUE(matrix_near(
        m, before * Matrix::translation(4, 5, 6) * Matrix::scaling(2, 2, 2) * Matrix::rotation(10, 0, 0, 1),
        EPSILON));
}

TEST(Matrix, RotatesCounterClockwiseAboutTheNormalisedAxis) {
    struct Case {
        float degrees, x, y, z;
        Vector in, out;
    };
    const Case cases[] = {
        {90, 0, 0, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},       // x to y about z
        {90, 1, 0, 0, {0, 1, 0, 1}, {0, 0, 1, 1}},       // y to z about x
        {90, 0, 1, 0, {0, 0, 1, 1}, {1, 0, 0, 1}},       // z to x about y
        {-90, 0, 0, 7, {1, 0, 0, 1}, {0, -1, 0, 1}},     // the axis's length plays no part
        {120, 1, 1, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},      // a third of a turn about the diagonal
        {180, 0, 3, 0, {1, 2, 3, 1}, {-1, 2, -3, 1}},    // a half turn keeps the axis' component
        {45, 0, 0, 0, {1, 2, 3, 1}, {1, 2, 3, 1}},       // no axis: nothing turns
        {45, 0, 0, 1e-30f, {1, 2, 3, 1}, {1, 2, 3, 1}},  // no length left after squaring
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.degrees << " degrees about (" << c.x << ", " << c.y << ", " << c.z << ")");
        EXPECT_TRUE(
            vector_near(Matrix::rotation(c.degrees, c.x, c.y, c.z).transform_point(c.in), c.out, EPSILON));
    }
}

TEST(Matrix, PointsDivideByWAndDirectionsIgnoreTranslation) {
    Matrix m = Matrix::translation(10, 20, 30);
    m[15] = 2.0f;
    EXPECT_TRUE(vector_near(m.transform_point({2, 4, 6, 1}), {6, 12, 18, 1}, EPSILON));
    EXPECT_TRUE(vector_near(m.transform_direction({2, 4, 6, 1}), {2, 4, 6, 1}, EPSILON));

    const Matrix r = Matrix::rotation(90, 0, 0, 1).translate(5, 5, 5);
    EXPECT_TRUE(vector_near(r.transform_direction({1, 0, 0, 0}), {0, 1, 0, 1}, EPSILON));
}

TEST(Matrix, InverseUndoesTheMatrix) {
    Matrix projective;
    projective[11] = -1.0f;  // a perspective-like bottom row
    projective[15] = 0.5f;
    const Matrix cases[] = {
        Matrix::rotation(37, 1, -2, 0.5f).translate(3, -4, 12).scale(2, 0.5f, 3),
        Matrix::translation(-7, 8, 9) * Matrix::rotation(200, 0, 1, 0),
        projective * Matrix::translation(1, 2, 3),
    };
    for (const Matrix& m : cases) {
        EXPECT_TRUE(matrix_near(m * m.inverse(), Matrix(), 1e-5f));
        EXPECT_TRUE(matrix_near(m.inverse() * m, Matrix(), 1e-5f));
    }
}

TEST(Matrix, InverseUndoesRandomWellConditionedMatrices) {
    // Turns, scales between a half and two (mirrors included) and moves: condition numbers stay
    // small, so single precision keeps the products near the identity.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), angle(-360.0f, 360.0f), factor(0.5f, 2.0f),
        offset(-50.0f, 50.0f);
    auto scale = [&] { return unit(random) < 0 ? -factor(random) : factor(random); };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(testing::Message() << "matrix " << i);
        const Matrix m = Matrix::rotation(angle(random), unit(random), unit(random), unit(random))
                             .translate(offset(random), offset(random), offset(random))
                             .scale(scale(), scale(), scale())
                             .rotate(angle(random), unit(random), unit(random), unit(random));
        EXPECT_TRUE(matrix_near(m.inverse() * m, Matrix(), 1e-4f));
        EXPECT_TRUE(matrix_near(m * m.inverse(), Matrix(), 1e-4f));
    }
}

TEST(Matrix, ASingularMatrixInvertsToTheIdentityRatherThanInfinities) {
    EXPECT_EQ(Matrix::scaling(1, 0, 1).inverse(), Matrix());
    Matrix zero = Matrix::scaling(0, 0, 0);
    zero[15] = 0.0f;
    EXPECT_EQ(zero.inverse(), Matrix());
}

TEST(Matrix, InterpolatesElementByElement) {
    const Matrix a = Matrix::translation(0, 4, -8);
    const Matrix b = Matrix::scaling(5, 1, 3);
    const Matrix quarter = lerp(a, b, 0.25f);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(quarter[k], 0.75f * a[k] + 0.25f * b[k]) << "element " << k;
    EXPECT_EQ(lerp(a, b, 0.0f), a);
    EXPECT_EQ(lerp(a, b, 1.0f), b);
    EXPECT_FLOAT_EQ(lerp(2.0f, 10.0f, 0.75f), 8.0f);
}

}  // namespace
