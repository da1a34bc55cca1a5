#pragma once
// The show's shader library on the test window, and what the comparisons of a program with the
// fixed-function pipeline share: a grid of probes, a texture with one colour per quadrant, a
// coloured background to blend over.
#include <array>
#include <vector>

#include "gl_fixture.h"
#include "util/shaderprogram/shaderlibrary.h"

class ShaderRenderTest : public GlFixture {
protected:
    using Grid = std::vector<std::array<int, 4>>;

    static void SetUpTestSuite() {
        GlFixture::SetUpTestSuite();
        library = new ShaderLibrary;
    }
    // The GL objects stay: the show never deletes them either.
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }

    // Three by three pixels: near each corner, on both midlines and at the centre.
    static Grid probe_grid() {
        Grid pixels;
        for (int y = 8; y < HEIGHT; y += 24)
            for (int x = 8; x < WIDTH; x += 24) pixels.push_back(read_pixel(x, y));
        return pixels;
    }

    // A 2x2 texture on unit 0, sampled nearest: one colour per quadrant of the quad (bottom left,
    // bottom right, top left, top right), with unequal alphas so that blending shows them.
    static constexpr unsigned char QUADRANT_TEXELS[4][4] = {
        {200, 100, 50, 255}, {20, 240, 120, 200}, {255, 255, 255, 160}, {0, 60, 180, 255}};
    static GLuint quadrant_texture() {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, QUADRANT_TEXELS);
        return texture;
    }

    // Clears to BACKGROUND and blends what is drawn next over it by its alpha: the window may
    // keep no alpha, but a wrong alpha still shows in the colours read back.
    static constexpr std::array<int, 4> BACKGROUND = {51, 102, 153, 255};
    static void blend_over_background() {
        glClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // The program's grid equals the fixed-function one within `tolerance`. Each fixed-function
    // probe stands clear of black and of the background, and with `varied` the probes differ
    // among themselves, so that a program drawing nothing, black or one colour cannot pass.
    static void expect_same_grid(const Grid& shaded, const Grid& fixed_function, int tolerance, bool varied) {
        ASSERT_EQ(shaded.size(), fixed_function.size());
        bool differ = false;
        for (size_t i = 0; i < shaded.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "probe " << i);
            EXPECT_TRUE(rgb_near(shaded[i], fixed_function[i], tolerance));
            EXPECT_FALSE(rgb_near(fixed_function[i], {0, 0, 0, 255}, 20)) << "a dark probe proves little";
            EXPECT_FALSE(rgb_near(fixed_function[i], BACKGROUND, 20)) << "nothing drawn over the background";
            differ = differ || !rgb_near(fixed_function[i], fixed_function[0], 20);
        }
        if (varied) {
            EXPECT_TRUE(differ) << "one colour everywhere: the texture left no mark";
        }
    }

    static inline ShaderLibrary* library = nullptr;
};
