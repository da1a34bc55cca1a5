#pragma once
// The effects on one 640x360 window with the build's data folder as loose files. Every box is
// answered (a fatal report is thrown out of it), and the pictures the tests keep go to
// test-artifacts/effects_gl_test/.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "box_recorder.h"

class Texture;

class EffectsTest : public testing::Test {
public:
    static constexpr int WIDTH = 640, HEIGHT = 360;

    // A clean frame: the window's viewport, identity matrices, nothing enabled, cleared to `rgb`.
    static void clear_window(float r, float g, float b);
    // The window's pixels, RGBA, rows bottom first.
    static std::vector<uint8_t> window_frame();
    // A texture's level 0 as RGBA bytes, rows bottom first.
    static std::vector<uint8_t> texture_pixels(const Texture& texture);
    // Writes the window's frame as test-artifacts/effects_gl_test/<name>.png.
    static void keep_window(const std::string& name);

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<BoxesUntilFatal> boxes;
};

// A picture read back, with the measures the tests make of it.
struct Frame {
    int width;
    int height;
    std::vector<uint8_t> rgba;  // rows bottom first

    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Fire-coloured: bright enough to see, red leading green leading blue.
bool warm(const uint8_t* p);

// Statistics of the warm pixels of a frame.
struct WarmMass {
    int count = 0;
    double mean_height = 0;  // rows from the bottom, 0..1
    int above(double height) const;
    std::vector<int> per_row;  // count of warm pixels in each row
};
WarmMass warm_mass(const Frame& frame);
