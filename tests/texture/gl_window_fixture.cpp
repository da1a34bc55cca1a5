/*
 * Opens the shared window once per suite, and before each test runs the decoder set-up, checks
 * that SDL has a video surface and resets the viewport and active texture unit.
 */
#include "gl_window_fixture.h"

#include <SDL/SDL.h>

#include "gl_test_window.h"

void GlWindowTest::SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }

void GlWindowTest::SetUp() {
    DecoderTest::SetUp();
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    glViewport(0, 0, WIDTH, HEIGHT);
    glActiveTexture(GL_TEXTURE0);
}

GLint GlWindowTest::parameter(GLenum name, GLenum target) {
    // The -1 stays when GL writes nothing, as on an error.
    GLint value = -1;
    glGetTexParameteriv(target, name, &value);
    return value;
}

GLint GlWindowTest::level_parameter(GLenum name, GLint level, GLenum target) {
    GLint value = -1;
    glGetTexLevelParameteriv(target, level, name, &value);
    return value;
}
