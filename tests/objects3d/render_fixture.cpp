/*
 * Opens one GL window and one shader library per suite, and before each test puts GL back into a
 * fixed state. Tests then prepare a scene, draw it, find where world points land on screen and
 * save the frame. SetUpTestSuite must run before prepare, because prepare hands the static library
 * to the scene. SetUp undoes matrix pushes and state an earlier test left behind, and TearDown
 * fails any test that leaves a GL error queued. project rebuilds the camera's projection itself,
 * so a test can tell where a world point should show without asking the renderer.
 */
#include "render_fixture.h"

#include <SDL/SDL.h>

#include <utility>

#include "gl_test_window.h"
#include "screenshot_artifact.h"
#include "util/data/data.h"
#include "util/math/view_matrices.h"

// The window comes first, since it provides the GL context in which the library's programs are
// built.
void RenderTest::SetUpTestSuite() {
    open_test_window(WIDTH, HEIGHT);
    reset_datafile_for_tests();  // loose files from the build's data folder
    library = new ShaderLibrary;
}

// The GL objects of the programs stay, as they do in the show.
void RenderTest::TearDownTestSuite() {
    delete library;
    library = nullptr;
    // Resetting again means a later suite does not inherit this suite's data source.
    reset_datafile_for_tests();
}

void RenderTest::SetUp() {
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, WIDTH, HEIGHT);
    // A fatal report thrown out of a render leaves its pushes behind.
    const std::pair<GLenum, GLenum> stacks[] = {{GL_TEXTURE, GL_TEXTURE_STACK_DEPTH},
                                                {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                                                {GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH}};
    // depth starts at 1 in case the query writes nothing. Popping while it exceeds 1 leaves just
    // the base entry: a depth of 3 pops twice, a depth of 1 pops never.
    for (const auto& [matrix, depth_name] : stacks) {
        glMatrixMode(matrix);
        GLint depth = 1;
        glGetIntegerv(depth_name, &depth);
        while (depth-- > 1) glPopMatrix();
        glLoadIdentity();
    }
    ShaderProgram::unbind();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // These are the eight lights GL_LIGHT0 to GL_LIGHT0 + 7.
    for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    // A grey of 0.2 is GL's initial global ambient, so each test starts from it even if an earlier
    // test changed it.
    const GLfloat default_ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, default_ambient);
    glActiveTexture(GL_TEXTURE0);
    // Drains every queued error flag, so TearDown's check sees only errors raised during the test
    // itself.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void RenderTest::TearDown() { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the test left a GL error"; }

void RenderTest::prepare(Objects3D& scene) {
    scene.set_shaders(*library);
    // An aspect of 1.0 fits the square 256 by 256 window, and project assumes the same.
    scene.set_viewport(WIDTH, HEIGHT, 1.0f);
}

void RenderTest::draw(Objects3D& scene, bool shadows) {
    // The viewport and clear are set on every draw, so each frame fills the whole window whatever
    // the last render left.
    glViewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0, 0, 0, 1);
    // glClear leaves the depth buffer alone while the depth mask is off, so the mask is forced on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.render(shadows);
    // glFinish makes the frame complete before a test reads back pixels or saves a picture.
    glFinish();
}

ScreenPoint RenderTest::project(const Objects3D& scene, const Vector& world) {
    // With cur_cam still at -1, size_t turns it into a huge index, so at throws rather than
    // reading out of bounds.
    const Camera& camera = *scene.master->cameras.at(size_t(scene.master->cur_cam));
    // A negative yfov counts as unset, and 45 degrees is used in its place.
    const float yfov = camera.yfov >= 0 ? camera.yfov : 45.0f;
    const Matrix to_clip = perspective_matrix(yfov, 1.0f, camera.znear, camera.zfar) * camera.get_matrix();
    const Vector device = to_clip.transform_point(world);
    // Device coordinates in -1..1 map to 0..256, so a point at device x = 0 lands on pixel 128; y
    // counts up from the bottom, as GL's does.
    const int x = int((device.x + 1.0f) * 0.5f * WIDTH), y = int((device.y + 1.0f) * 0.5f * HEIGHT);
    // inside keeps a two-pixel margin: for a 256-pixel window x and y must lie in 2..253.
    return {x, y, x >= 2 && y >= 2 && x < WIDTH - 2 && y < HEIGHT - 2};
}

void RenderTest::keep_picture(const std::string& name) {
    save_screenshot_artifact("objects3d_render/" + name + ".png", WIDTH, HEIGHT);
}
