/*
 * Opens one shared window for the FBO tests and gives them small GL helpers. State queries start
 * from -1, so a query that writes nothing is visible. A fill covers the viewport with a flat quad.
 * Texture read-backs first bind the texture to unit 0.
 */
#include "fbo_fixture.h"

#include <SDL/SDL.h>

#include "gl_test_window.h"
#include "read_back.h"

void FboTest::SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }

// Puts the window's framebuffer, full viewport and texture unit 0 back before each test, so a test
// that stopped half way does not leak its binding into the next.
void FboTest::SetUp() {
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, WIDTH, HEIGHT);
    glActiveTexture(GL_TEXTURE0);
}

GLint FboTest::integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

std::array<GLint, 4> FboTest::viewport() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    return box;
}

GLint FboTest::attachment_parameter(GLenum attachment, GLenum name) {
    GLint value = -1;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, attachment, name, &value);
    return value;
}

GLint FboTest::level_parameter(const Texture& texture, GLenum name) {
    texture.bind(0);
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

void FboTest::fill_viewport(float r, float g, float b, float a) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

std::vector<float> FboTest::read_back(const Texture& texture) {
    texture.bind(0);
    return bound_texture_rgba(0, int(texture.get_width()), int(texture.get_height()));
}
