#pragma once
// One 1280-pixel-wide GL window for the program; each test starts from a black frame with blending
// off and the datafile reading loose files from the build's data folder.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "util/text/text.h"

constexpr const char* MONO_FONT = "data/common/fonts/courier_new.ttf";
constexpr const char* DISPLAY_FONT = "data/common/fonts/dreadlox-rasta.ttf";

// The pixels of one channel whose value passes a threshold: their bounding box and count.
struct Ink {
    int count = 0;
    int min_x = 0, max_x = -1, min_y = 0, max_y = -1;
    int width() const { return max_x - min_x + 1; }
    int height() const { return max_y - min_y + 1; }
    float middle_x() const { return (min_x + max_x + 1) * 0.5f; }
};

class TextTest : public testing::Test {
protected:
    static constexpr int WINDOW_WIDTH = 1280, WINDOW_HEIGHT = 360;
    static constexpr std::array<float, 4> WHITE{1, 1, 1, 1};
    static constexpr std::array<float, 4> RED{1, 0, 0, 1};
    static constexpr std::array<float, 4> GREEN{0, 1, 0, 1};

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Reshapes, sets the text state and moves the baseline `y` pixels up, `x` right.
    static void prepare(Text& text, int width, float x, float y);
    // The frame's RGBA bytes, bottom row first.
    static std::vector<unsigned char> read_frame();
    // Channel 0 red, 1 green, 2 blue.
    static Ink ink(const std::vector<unsigned char>& frame, int channel, int threshold = 128);
    static unsigned char pixel(const std::vector<unsigned char>& frame, int x, int y, int channel);
};
