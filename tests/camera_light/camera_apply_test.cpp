// Camera::apply on the GL: viewport, projection and modelview as GL holds them afterwards, and its
// fatal checks.
#include <GL/glew.h>
#include <GL/glu.h>

#include "gl_fixture.h"
#include "matrix_near.h"
#include "report_capture.h"
#include "util/camera/camera.h"

namespace {

const char* const CAMERA_SOURCE = "src\\util\\camera\\camera.cpp";
const float WIDE = 16.0f / 9.0f;

class CameraApply : public CameraLightGlTest {
protected:
    // The projection gluPerspective makes of these values, read back from the GL.
    static Matrix glu_perspective(double fovy, double aspect, double z_near, double z_far) {
        // The projection is pushed and popped around gluPerspective, so the GL state under test is
        // left as found, and modelview is selected again afterwards.
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(fovy, aspect, z_near, z_far);
        const Matrix m = gl_matrix(GL_PROJECTION_MATRIX);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        return m;
    }
};

TEST_F(CameraApply, SetsTheLetterboxedViewportThePerspectiveAndTheView) {
    struct Case {
        const char* name;
        float xfov;
        int fixed_size;  // viewport_width and viewport_height, with viewport_aspect 1
        int width, height;
        float aspect, scale;
        std::array<GLint, 4> viewport;
        float fovy, perspective_aspect, z_near, z_far;
    };
    // The viewports follow from the aspect. At 1280x1024 with 16:9, the height is 1280 / (16/9) =
    // 720, centred at (1024 - 720) / 2 = 152. At 1000x400, the width is 400 × 16/9 ≈ 711, centred
    // at 144. With a scale of 2.5, the near and far planes 1 and 1000 become 2.5 and 2500.
    const Case cases[] = {
        {"bars above and below", -1, -1, 1280, 1024, WIDE, 1, {0, 152, 1280, 720}, 45, WIDE, 1, 1000},
        {"horizontal field of view", 90, -1, 800, 400, 2, 1, {0, 0, 800, 400}, 45, 2, 1, 1000},
        {"fixed viewport", -1, 512, 1920, 1080, WIDE, 1, {0, 0, 512, 512}, 45, 1, 1, 1000},
        {"bars at the sides", -1, -1, 1000, 400, WIDE, 1, {144, 0, 711, 400}, 45, WIDE, 1, 1000},
        {"scaled depth range",
         60,
         -1,
         640,
         480,
         4.0f / 3.0f,
         2.5f,
         {0, 0, 640, 480},
         45,
         4.0f / 3.0f,
         2.5f,
         2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.look_at(3, 4, 5, 0, 1, 0, 0, 1, 0);
        camera.set_xfov(c.xfov);
        if (c.fixed_size > 0) {
            camera.viewport_width = camera.viewport_height = c.fixed_size;
            camera.viewport_aspect = 1.0f;
        }
        // Leave the other matrix selected and something on both, as a scene might.
        glMatrixMode(GL_PROJECTION);
        // A foreign projection is loaded and the texture matrix is left selected, so apply must
        // replace the projection completely and select the modelview matrix itself.
        glLoadMatrixf(Matrix::translation(7, 7, 7).data());
        glMatrixMode(GL_TEXTURE);

        camera.apply(c.width, c.height, c.aspect, c.scale);

        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(viewport(), c.viewport);
        // The modelview must equal the camera's matrix exactly. The projection only has to match
        // gluPerspective within 1e-6.
        EXPECT_TRUE(matrix_near(gl_matrix(GL_MODELVIEW_MATRIX), camera.get_matrix(), 0));
        EXPECT_TRUE(matrix_near(gl_matrix(GL_PROJECTION_MATRIX),
                                glu_perspective(c.fovy, c.perspective_aspect, c.z_near, c.z_far), 1e-6f));
    }
}

TEST_F(CameraApply, ImpossibleSizesAndNegativeDepthsAreFatal) {
    Camera camera;
    // A width of 10001 fails the sanity check, while a height of 720 is accepted.
    FatalReport report = capture_report([&] { camera.apply(10001, 720, WIDE, 1.0f); });
    EXPECT_EQ(report_message(report), "Sanity check failed on width/height 10001/720");
    EXPECT_TRUE(reported_from(report, CAMERA_SOURCE)) << report.caption;

    // A negative far plane fails with the default near plane of 1 shown in the message.
    camera.set_zfar(-5.0f);
    report = capture_report([&] { camera.apply(640, 480, WIDE, 1.0f); });
    EXPECT_EQ(report_message(report), "Invalid znear/zfar of 1/-5");
    // Modelview is selected again here, since apply ended in a fatal report.
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace
