#pragma once
// One small GL window (16:9) for the whole test program, on the test's private X server; each
// test also gets the decoder tests' folder and notice recorder.
#include <GL/glew.h>

#include "decoder_fixture.h"

class GlWindowTest : public DecoderTest {
protected:
    static constexpr int WIDTH = 320, HEIGHT = 180;

    static void SetUpTestSuite();
    void SetUp() override;

    // A texture parameter of the texture bound to `target` on the active unit.
    static GLint parameter(GLenum name, GLenum target = GL_TEXTURE_2D);
    static GLint level_parameter(GLenum name, GLint level = 0, GLenum target = GL_TEXTURE_2D);
};
