#pragma once
// One GL window for the whole program; every test starts unbound, on texture unit 0, with the
// window's viewport.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "util/fbo/fbo.h"

class FboTest : public testing::Test {
protected:
    static constexpr int WIDTH = 320, HEIGHT = 180;

    static void SetUpTestSuite();
    void SetUp() override;

    static GLint integer(GLenum name);
    static std::array<GLint, 4> viewport();
    // An attachment parameter of the framebuffer bound to GL_FRAMEBUFFER.
    static GLint attachment_parameter(GLenum attachment, GLenum name);
    static GLint level_parameter(const Texture& texture, GLenum name);
    // Fills the viewport with one flat colour, untextured.
    static void fill_viewport(float r, float g, float b, float a);
    // Level 0 of a texture as RGBA floats, at the size the texture holds for itself.
    static std::vector<float> read_back(const Texture& texture);
};
