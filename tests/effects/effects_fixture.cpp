/*
 * Opens one test window per suite and, for each test, loads loose data files, records shown boxes
 * and clears the frame. Tear-down fails the test for every box that was shown and restores the
 * data files. The helpers read pixels back from the window or a texture and save the window as a
 * PNG. warm_mass counts fire-coloured pixels row by row, with rows counted from the bottom.
 */
#include "effects_fixture.h"

#include <SDL/SDL.h>

#include "artifacts.h"
#include "gl_test_window.h"
#include "png_file.h"
#include "read_back.h"
#include "util/data/data.h"
#include "util/shaderprogram/shaderprogram.h"
#include "util/texture/texture.h"

namespace {

const std::string& artifacts_folder() {
    // A function-local static, so the folder is made once, on the first kept picture, and shared
    // by the whole run.
    static const std::string folder = fresh_artifacts_folder("effects_gl_test");
    return folder;
}

}  // namespace

void EffectsTest::SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }

void EffectsTest::SetUp() {
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    reset_datafile_for_tests();  // loose files from the build's data folder
    boxes = std::make_unique<BoxesUntilFatal>();
    clear_window(0, 0, 0);
}

void EffectsTest::TearDown() {
    ShaderProgram::unbind();
    // boxes is null when SetUp stopped at its assertion before creating it.
    if (boxes) {
        for (const ShownBox& box : boxes->boxes)
            ADD_FAILURE() << "a box was shown: " << box.caption << "\n" << box.text;
    }
    boxes.reset();
    reset_datafile_for_tests();
}

void EffectsTest::clear_window(float r, float g, float b) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<uint8_t> EffectsTest::window_frame() { return read_rgba_frame(WIDTH, HEIGHT); }

std::vector<uint8_t> EffectsTest::texture_pixels(const Texture& texture) {
    texture.bind(0);
    return bound_texture_rgba_bytes(int(texture.get_width()), int(texture.get_height()));
}

void EffectsTest::keep_window(const std::string& name) {
    write_rgb_png_from_gl(artifacts_folder() + "/" + name + ".png", WIDTH, HEIGHT, window_frame());
}

// For example (200, 150, 100) is warm, while (200, 190, 180) fails red > blue + 30.
bool warm(const uint8_t* p) { return p[0] >= 60 && p[0] >= p[1] && p[1] >= p[2] && p[0] > p[2] + 30; }

int WarmMass::above(double height) const {
    int total = 0;
    // Counting starts at the row that lies a fraction height up: above(0.25) on 360 rows counts
    // rows 90 to 359.
    for (size_t row = size_t(height * double(per_row.size())); row < per_row.size(); ++row)
        total += per_row[row];
    return total;
}

WarmMass warm_mass(const Frame& frame) {
    WarmMass mass;
    mass.per_row.assign(size_t(frame.height), 0);
    double height_sum = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (!warm(frame.at(x, y))) continue;
            ++mass.count;
            ++mass.per_row[size_t(y)];
            height_sum += double(y) / double(frame.height - 1);
        }
    }
    // With no warm pixels mean_height stays 0.
    if (mass.count > 0) mass.mean_height = height_sum / mass.count;
    return mass;
}
