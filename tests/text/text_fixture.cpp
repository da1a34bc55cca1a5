/*
 * Shared set-up and pixel readers for the text tests. The window opens once per suite; each test
 * resets the datafile before and after, and starts from a cleared black frame with blending off
 * and a full-window viewport. prepare gives a Text its window size and GL state before
 * translating, so the translation stacks on the state set_gl_state leaves. Frames come back as
 * RGBA bytes, and ink scans one channel of them for pixels at or above a threshold.
 */
#include "text_fixture.h"

#include <GL/glew.h>

#include <algorithm>

#include "gl_test_window.h"
#include "read_back.h"
#include "util/data/data.h"

void TextTest::SetUpTestSuite() { open_test_window(WINDOW_WIDTH, WINDOW_HEIGHT); }

void TextTest::SetUp() {
    reset_datafile_for_tests();
    glDisable(GL_BLEND);
    glViewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TextTest::TearDown() { reset_datafile_for_tests(); }

void TextTest::prepare(Text& text, int width, float x, float y) {
    text.Reshape(width, WINDOW_HEIGHT);
    text.set_gl_state();
    glTranslatef(x, y, 0);
}

std::vector<unsigned char> TextTest::read_frame() { return read_rgba_frame(WINDOW_WIDTH, WINDOW_HEIGHT); }

unsigned char TextTest::pixel(const std::vector<unsigned char>& frame, int x, int y, int channel) {
    // Rows are WINDOW_WIDTH pixels of 4 bytes: pixel (3, 2) channel 1 sits at (2 * 1280 + 3) * 4 +
    // 1 = 10253.
    return frame[(static_cast<size_t>(y) * WINDOW_WIDTH + x) * 4 + channel];
}

Ink TextTest::ink(const std::vector<unsigned char>& frame, int channel, int threshold) {
    Ink found;
    for (int y = 0; y < WINDOW_HEIGHT; ++y)
        for (int x = 0; x < WINDOW_WIDTH; ++x) {
            if (pixel(frame, x, y, channel) < threshold) continue;
            // The first hit seeds the box; with no hit the defaults stay, so width() and height()
            // are 0.
            if (found.count == 0) {
                found.min_x = found.max_x = x;
                found.min_y = found.max_y = y;
            }
            ++found.count;
            found.min_x = std::min(found.min_x, x);
            found.max_x = std::max(found.max_x, x);
            found.min_y = std::min(found.min_y, y);
            found.max_y = std::max(found.max_y, y);
        }
    return found;
}
