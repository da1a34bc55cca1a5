#pragma once
// One GL window for the whole program; every test starts on the window's framebuffer with its
// viewport, identity matrices, the modelview selected, lighting off and all eight lights off.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "gl_test_window.h"
#include "util/math/matrix.h"

class CameraLightGlTest : public testing::Test {
protected:
    static constexpr int WIDTH = 256, HEIGHT = 256;

    static void SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }

    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
        glActiveTexture(GL_TEXTURE0);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the test left a GL error"; }

    static Matrix gl_matrix(GLenum which) {
        Matrix m;
        glGetFloatv(which, m.m);
        return m;
    }
    static GLint integer(GLenum name) {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }
    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        return box;
    }
};
