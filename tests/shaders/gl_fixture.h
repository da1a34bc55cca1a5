#pragma once
// One small GL window for the whole test program, the build's data folder as loose files, a folder
// for each test's own sources, and drawing a full-viewport quad (read back with read_pixel).
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "gl_test_window.h"
#include "read_back.h"
#include "temp_folder.h"
#include "util/data/data.h"
#include "util/shaderprogram/shaderprogram.h"

class GlFixture : public testing::Test {
protected:
    static constexpr int WIDTH = 64, HEIGHT = 64;

    static void SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }

    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        reset_datafile_for_tests();  // loose files from the build's data folder
        glViewport(0, 0, WIDTH, HEIGHT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        ShaderProgram::unbind();
        glDisable(GL_LIGHTING);
        reset_datafile_for_tests();
    }

    // Writes a source file in this test's folder and returns its path.
    std::string write_source(const std::string& name, const std::string& text) const {
        return temp_dir.write(name, text);
    }

    // A quad over the whole viewport (identity matrices) facing the viewer.
    static void draw_quad(const float normal[3] = nullptr) {
        glBegin(GL_QUADS);
        if (normal != nullptr) glNormal3fv(normal);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
    }

    static GLhandleARB current_program() { return glGetHandleARB(GL_PROGRAM_OBJECT_ARB); }

    TempFolder temp_dir{"tms-shaders-test"};
};

// Colour channels equal within `tolerance` steps of 255 (alpha is not compared: the window may
// have no alpha channel).
inline testing::AssertionResult rgb_near(const std::array<int, 4>& actual, const std::array<int, 4>& expected,
                                         int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(actual[c] - expected[c]) > tolerance)
            return testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << "), expected ("
                   << expected[0] << ", " << expected[1] << ", " << expected[2] << ") within " << tolerance;
    return testing::AssertionSuccess();
}
