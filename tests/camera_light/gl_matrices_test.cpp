// The math types and the cameras' and lights' matrices against the matrices the GL and its utility
// library build themselves, read back with glGetFloatv.
#include <GL/glew.h>
#include <GL/glu.h>

#include "gl_fixture.h"
#include "matrix_near.h"
#include "util/camera/camera.h"
#include "util/light/light.h"
#include "util/math/view_matrices.h"

namespace {

// Uses the shared fixture unchanged, so each test starts with an identity modelview that is the
// current matrix, which the GL calls below multiply onto.
class GlMatrices : public CameraLightGlTest {};

TEST_F(GlMatrices, TranslationScaleRotationAndProductsMatchTheGl) {
    struct Step {
        char op;  // 't'ranslate, 's'cale, 'r'otate
        float a, b, c, d;
    };
    // Each case is a sequence of steps applied in order to both the GL and a Matrix; it mixes
    // negative angles, angles over 360, axes that are not unit length and a negative scale.
    const std::vector<std::vector<Step>> cases = {
        {{'r', 90, 0, 0, 1}},
        {{'r', -33.5f, 1, 2, 3}},
        {{'r', 270, 0, 5, 0}, {'r', 12, 1, 0, 0}},
        {{'t', 1, -2, 3, 0}, {'r', 45, 1, 1, 0}, {'s', 2, 0.5f, 3, 0}},
        {{'s', -1, 1, 1, 0}, {'t', 10, 20, -30, 0}, {'r', 179, -0.3f, 0.2f, 0.9f}, {'t', -4, 0, 7, 0}},
        {{'r', 400, 0.1f, -0.7f, 0.2f}, {'s', 0.25f, 4, 1, 0}, {'r', -10, 3, 3, -3}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        // Needed on every case because the previous case left its product and inverse in the
        // modelview.
        glLoadIdentity();
        Matrix ours;
        // The GL multiplies each new transform on the right of the current matrix, so the
        // comparison passes only if Matrix::translate, scale and rotate compose in that same
        // order.
        for (const Step& step : cases[i]) {
            switch (step.op) {
            case 't':
                glTranslatef(step.a, step.b, step.c);
                ours.translate(step.a, step.b, step.c);
                break;
            case 's':
                glScalef(step.a, step.b, step.c);
                ours.scale(step.a, step.b, step.c);
                break;
            // Any op other than 't' or 's' is treated as a rotation.
            default:
                glRotatef(step.a, step.b, step.c, step.d);
                ours.rotate(step.a, step.b, step.c, step.d);
            }
        }
        // glGetFloatv fills m.m in the GL's column-major order, so this also checks that Matrix
        // keeps the same element layout.
        EXPECT_TRUE(matrix_near(ours, gl_matrix(GL_MODELVIEW_MATRIX), 1e-4f));

        // The product and the inverse as the GL multiplies them.
        const Matrix other = Matrix::rotation(20, 1, 0, 1).translate(3, 4, 5);
        // The GL computes current * other, so this pins Matrix::operator* to the GL's
        // left-to-right order.
        glMultMatrixf(other.data());
        EXPECT_TRUE(matrix_near(ours * other, gl_matrix(GL_MODELVIEW_MATRIX), 1e-4f));
        // Loading ours and multiplying by its inverse must give the identity; this holds even for
        // the rotations of 400 and 179 degrees and the scales of 0.25 and 4.
        glLoadMatrixf(ours.data());
        glMultMatrixf(ours.inverse().data());
        EXPECT_TRUE(matrix_near(gl_matrix(GL_MODELVIEW_MATRIX), Matrix(), 1e-4f));
    }
}

TEST_F(GlMatrices, LookAtIsTheMatrixOfGluLookAt) {
    struct Case {
        float eye[3], target[3], up[3];
    };
    // The last two cases have no proper basis, so look_at is required to produce whatever
    // gluLookAt builds there, not just the well-formed cases.
    const Case cases[] = {
        {{0, 10, -150}, {0, 0, 0}, {0, 0, -1}},  // the camera's defaults
        {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
        {{3, -4, 12}, {1, 2, -3}, {0, 0, 1}},
        {{-20, 7, 0.5f}, {4, 4, 4}, {0.3f, 1, -0.2f}},  // an up vector that is not unit or square
        {{1, 2, 3}, {1, 2, -10}, {1, 0, 0}},
        {{0, 0, 5}, {0, 0, 0}, {0, 0, 1}},  // up along the view: no side vector
        {{2, 2, 2}, {2, 2, 2}, {0, 1, 0}},  // eye on the target: no forward vector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "eye (" << c.eye[0] << ", " << c.eye[1] << ", " << c.eye[2] << ")");
        glLoadIdentity();
        // gluLookAt multiplies onto the identity loaded just above, so the modelview holds exactly
        // its matrix.
        gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0], c.up[1],
                  c.up[2]);
        Camera camera;
        camera.look_at(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], c.up[0], c.up[1],
                       c.up[2]);
        EXPECT_TRUE(matrix_near(camera.get_matrix(), gl_matrix(GL_MODELVIEW_MATRIX), 1e-4f));
    }
}

TEST_F(GlMatrices, PerspectiveAndTheShadowProjectionAreTheMatricesOfGluPerspective) {
    struct Case {
        float fovy, aspect, z_near, z_far;
    };
    const Case cases[] = {
        {45, 16.0f / 9.0f, 1, 1000}, {90, 1, 0.01f, 20}, {30, 0.5f, 2.5f, 7}, {120, 2, 0.1f, 1e4f}};
    // gluPerspective multiplies onto the current matrix, so the projection stack is selected and
    // reset for each case.
    glMatrixMode(GL_PROJECTION);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fovy " << c.fovy << ", far " << c.z_far);
        glLoadIdentity();
        gluPerspective(c.fovy, c.aspect, c.z_near, c.z_far);
        EXPECT_TRUE(matrix_near(perspective_matrix(c.fovy, c.aspect, c.z_near, c.z_far),
                                gl_matrix(GL_PROJECTION_MATRIX), 1e-5f));
        // Only the 90-degree, aspect-1 case is compared with the light's shadow projection, since
        // light_test pins that projection to perspective_matrix(90, 1, near, far).
        if (c.fovy == 90 && c.aspect == 1) {
            Light light;
            light.set_shadow_range(c.z_near, c.z_far);
            EXPECT_TRUE(matrix_near(light.get_shadow_projection(), gl_matrix(GL_PROJECTION_MATRIX), 1e-5f));
        }
    }
    // Puts the modelview back as the current matrix, as the fixture's SetUp leaves it.
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace
