// The loading screen's bar, read back from the picture it draws.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "box_recorder.h"
#include "fake_clock.h"
#include "gl_test_window.h"
#include "util/data/data.h"
#include "util/data/loading_screen.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 360;  // 16:9: the picture fills the window

struct Rgb {
    int r, g, b;
};

class LoadingScreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }
    void SetUp() override {
        reset_datafile_for_tests();
        reset_loading_screen_for_tests();
    }
    void TearDown() override {
        reset_datafile_for_tests();
        reset_loading_screen_for_tests();
        std::remove(container.c_str());
    }

    // A container of `count` entries, read back in read mode.
    void read_container_of(int count) {
        set_datafile_mode(DATAFILE_MODE_WRITE);
        for (int i = 0; i < count; ++i) {
            const std::string bytes = "entry " + std::to_string(i);
            add_data("data/entry" + std::to_string(i), int(bytes.size()), bytes.data());
        }
        write_datafile(container);
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_READ);
        read_datafile(container);
    }

    // The picture last drawn, at picture coordinates. Mesa's software renderer copies the back
    // buffer on a swap, so it still holds the frame just shown.
    static Rgb pixel_at(float x, float y) {
        unsigned char rgb[3] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(int(x * WIDTH), int(y * HEIGHT), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool black(Rgb c) { return c.r < 10 && c.g < 10 && c.b < 10; }

    // Right end of the bar's fill along its middle line, in picture units.
    static float fill_end() {
        float end = 0.1f;
        for (int px = int(0.1f * WIDTH) + 2; px < int(0.9f * WIDTH) - 1; ++px)
            if (white(pixel_at(float(px) / WIDTH, 0.075f))) end = float(px + 1) / WIDTH;
        return end;
    }

    const std::string container = "/tmp/tms-loading-" + std::to_string(getpid()) + ".trv";
    BoxRecorder answer_ok;
};

TEST_F(LoadingScreenTest, TheFillFollowsTheEntriesHandedOut) {
    read_container_of(10);
    init_loading_screen(WIDTH, HEIGHT, 16.0f / 9.0f);
    draw_loading_screen(1.0f, true);
    // An empty outline: all four edges, nothing inside.
    EXPECT_TRUE(white(pixel_at(0.5f, 0.1f - 0.002f)));
    EXPECT_TRUE(white(pixel_at(0.5f, 0.05f + 0.002f)));
    EXPECT_TRUE(white(pixel_at(0.097f, 0.075f)));
    EXPECT_TRUE(white(pixel_at(0.903f, 0.075f)));
    EXPECT_TRUE(black(pixel_at(0.5f, 0.075f)));
    EXPECT_TRUE(black(pixel_at(0.5f, 0.5f)));

    for (int used : {3, 10}) {
        for (int i = 0; i < used; ++i) std::free(get_data("data/entry" + std::to_string(i), nullptr));
        draw_loading_screen(1.0f, true);
        EXPECT_NEAR(fill_end(), 0.1f + 0.8f * float(used) / 10.0f, 2.0f / WIDTH) << used;
    }
}

TEST_F(LoadingScreenTest, UnforcedDrawsWaitFortyMilliseconds) {
    read_container_of(4);
    init_loading_screen(WIDTH, HEIGHT, 16.0f / 9.0f);  // draws once
    std::free(get_data("data/entry0", nullptr));
    std::free(get_data("data/entry1", nullptr));
    draw_loading_screen(1.0f, false);  // within 40 ms of the first draw: skipped
    EXPECT_TRUE(black(pixel_at(0.3f, 0.075f)));
    SDL_Delay(45);
    draw_loading_screen(1.0f, false);
    EXPECT_TRUE(white(pixel_at(0.3f, 0.075f)));
}

TEST_F(LoadingScreenTest, TheFadeEndsOnBlackAndLaterDrawsShowNothing) {
    read_container_of(2);
    init_loading_screen(WIDTH, HEIGHT, 16.0f / 9.0f);
    std::free(get_data("data/entry0", nullptr));
    std::free(get_data("data/entry1", nullptr));
    const uint32_t start = SDL_GetTicks();
    finish_loading_screen();
    EXPECT_GE(SDL_GetTicks() - start, 500u);
    for (float x : {0.097f, 0.3f, 0.5f, 0.85f}) EXPECT_TRUE(black(pixel_at(x, 0.075f))) << x;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    draw_loading_screen(1.0f, true);  // finished: no effect
    EXPECT_EQ(pixel_at(0.5f, 0.5f).b, 255);
    glClearColor(0, 0, 0, 0);
}

// Tools, tests and benchmarks that start a show without a loading screen have nothing to fade.
TEST_F(LoadingScreenTest, WithoutALoadingScreenTheFadeReturnsAtOnce) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    glClearColor(0, 0, 0, 0);
    FakeClock clock;
    clock.move_every(1, 1000000);  // 1 ms a reading: a fade that ran would end after 500 of them
    finish_loading_screen();
    EXPECT_EQ(clock.reads(), 0);
    EXPECT_EQ(pixel_at(0.5f, 0.075f).b, 255);  // nothing drawn
}

TEST_F(LoadingScreenTest, WithoutAContainerTheBarCyclesEvery150Draws) {
    init_loading_screen(WIDTH, HEIGHT, 16.0f / 9.0f);  // first draw: 1 of 150
    for (int i = 0; i < 74; ++i) draw_loading_screen(1.0f, true);
    EXPECT_NEAR(fill_end(), 0.1f + 0.8f * 75 / 150, 2.0f / WIDTH);
    for (int i = 0; i < 75; ++i) draw_loading_screen(1.0f, true);  // 150 → 0
    EXPECT_TRUE(black(pixel_at(0.2f, 0.075f)));
}

// The test runs where there is no data folder, so the logo is missing; the texture's own load
// reports it before the loading screen's check.
TEST_F(LoadingScreenTest, AMissingLogoIsFatal) {
    EXPECT_EXIT(load_logo(), testing::ExitedWithCode(1),
                "Failed to load texture data/common/images/tarvolin_logo_16_9.png");
}

}  // namespace
