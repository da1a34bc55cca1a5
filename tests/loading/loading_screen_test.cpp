// The loading screen's bar, read back from the picture it draws.
#include "util/data/loading_screen.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "box_recorder.h"
#include "fake_clock.h"
#include "gl_test_window.h"
#include "main/video.h"
#include "read_back.h"
#include "temp_folder.h"
#include "util/data/container_image.h"
#include "util/data/data.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 360;  // 16:9: the picture fills the window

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

    // The picture last drawn, at picture coordinates.
    static Rgb pixel_at(float x, float y) { return back_buffer_pixel(int(x * WIDTH), int(y * HEIGHT)); }
    static bool white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool black(Rgb c) { return c.r < 10 && c.g < 10 && c.b < 10; }

    // Marks `used` of the container's entries as handed out.
    static void use_entries(int used) {
        for (int i = 0; i < used; ++i) std::free(get_data("data/entry" + std::to_string(i), nullptr));
    }

    // Right end of the bar's fill along its middle line, in picture units.
    static float fill_end() {
        float end = 0.1f;
        for (int px = int(0.1f * WIDTH) + 2; px < int(0.9f * WIDTH) - 1; ++px)
            if (white(pixel_at(float(px) / WIDTH, 0.075f))) end = float(px + 1) / WIDTH;
        return end;
    }

    TempFolder folder{"tms-loading-test"};
    const std::string container = folder.path("data.trv");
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

// A container of no entries (which the build run never writes, but a reader takes) shows the
// bar's outline and no fill.
TEST_F(LoadingScreenTest, AnEmptyContainerShowsAnEmptyBar) {
    const std::vector<uint8_t> image = compress_container_body({});
    FILE* file = std::fopen(container.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(image.data(), 1, image.size(), file);
    std::fclose(file);
    set_datafile_mode(DATAFILE_MODE_READ);
    read_datafile(container);
    ASSERT_TRUE(datafile_entries().empty());
    init_loading_screen(WIDTH, HEIGHT, 16.0f / 9.0f);
    draw_loading_screen(1.0f, true);
    EXPECT_TRUE(white(pixel_at(0.5f, 0.1f - 0.002f)));
    EXPECT_TRUE(white(pixel_at(0.097f, 0.075f)));
    EXPECT_TRUE(white(pixel_at(0.903f, 0.075f)));
    for (const float x : {0.105f, 0.5f, 0.895f}) EXPECT_TRUE(black(pixel_at(x, 0.075f))) << x;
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

// The bar is white while at most half of the entries are handed out; past half it takes the
// brightness of the logo and fades with it.
TEST_F(LoadingScreenTest, PastHalfTheBarTakesTheFadingColour) {
    struct Case {
        int used, total;
        bool white;
    };
    const Case cases[] = {{5, 10, true}, {6, 10, false}, {5, 11, true}, {6, 11, false}};
    for (const Case& c : cases) {
        reset_datafile_for_tests();
        reset_loading_screen_for_tests();
        read_container_of(c.total);
        use_entries(c.used);
        init_loading_screen(WIDTH, HEIGHT, 16.0f / 9.0f);
        draw_loading_screen(0.4f, true);
        const Rgb fill = pixel_at(0.11f, 0.075f);
        const int expected = c.white ? 255 : 102;  // 0.4 of 255
        EXPECT_NEAR(fill.r, expected, 1) << c.used << " of " << c.total;
        EXPECT_NEAR(fill.g, expected, 1) << c.used << " of " << c.total;
        EXPECT_NEAR(fill.b, expected, 1) << c.used << " of " << c.total;
    }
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
// reports it before the loading screen's check. The show's fixed path is the picture the
// generator draws.
TEST_F(LoadingScreenTest, AMissingLogoIsFatalAndItsPathIsThePictureTheGeneratorDraws) {
    const std::string logo = "common/images/tarvolin_logo_16_9.png";
    EXPECT_EQ(LOGO_PICTURE, logo);
    EXPECT_EXIT(load_logo(), testing::ExitedWithCode(1),
                testing::HasSubstr("Failed to load texture data/" + logo + "\n"));
}

// The same loading screen in a 4:3 window: the 16:9 picture is letterboxed to 640x359 at y = 60
// (640 / (16/9) truncates), with black bands above and below.
class LetterboxedLoadingScreenTest : public LoadingScreenTest {
protected:
    static constexpr int WINDOW_WIDTH = 640, WINDOW_HEIGHT = 480;
    static constexpr int PICTURE_Y = 60, PICTURE_HEIGHT = 359;

    void SetUp() override {
        LoadingScreenTest::SetUp();
        open_plain_window(WINDOW_WIDTH, WINDOW_HEIGHT);  // SDL resizes the window, keeping the context
    }
    void TearDown() override {
        open_plain_window(WIDTH, HEIGHT);
        LoadingScreenTest::TearDown();
    }

    // The white runs along a line of `length` pixels, as [first, end) pairs.
    template <typename PixelAt>
    static std::vector<std::pair<int, int>> white_runs(int length, PixelAt pixel) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < length; ++i) {
            if (!white(pixel(i))) continue;
            if (runs.empty() || runs.back().second != i) runs.push_back({i, i});
            runs.back().second = i + 1;
        }
        return runs;
    }
};

TEST_F(LetterboxedLoadingScreenTest, TheBarKeepsItsPlaceAndThicknessInsideThePicture) {
    read_container_of(10);     // none handed out: an empty outline
    glClearColor(0, 0, 1, 1);  // the bands must be cleared by the loading screen itself
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    glClearColor(0, 0, 0, 0);
    init_loading_screen(WINDOW_WIDTH, WINDOW_HEIGHT, 16.0f / 9.0f);
    const BackBufferFrame frame(WINDOW_WIDTH, WINDOW_HEIGHT);

    int band_pixels_not_black = 0;
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        if (y >= PICTURE_Y && y < PICTURE_Y + PICTURE_HEIGHT) continue;
        for (int x = 0; x < WINDOW_WIDTH; ++x) band_pixels_not_black += black(frame.at(x, y)) ? 0 : 1;
    }
    EXPECT_EQ(band_pixels_not_black, 0);

    // Across the middle of the bar: the left and right edges; up the middle of the window: the
    // bottom and top edges. Each edge is 0.005 of the picture's width, 3.2 pixels here.
    const int middle_y = PICTURE_Y + int(0.075f * PICTURE_HEIGHT);
    const auto across = white_runs(WINDOW_WIDTH, [&](int x) { return frame.at(x, middle_y); });
    const auto up = white_runs(WINDOW_HEIGHT, [&](int y) { return frame.at(WINDOW_WIDTH / 2, y); });
    ASSERT_EQ(across.size(), 2u);
    ASSERT_EQ(up.size(), 2u);
    const auto picture_y = [](float v) { return PICTURE_Y + v * PICTURE_HEIGHT; };
    EXPECT_NEAR(across[0].first, 0.095f * WINDOW_WIDTH, 1.0f);
    EXPECT_NEAR(across[0].second, 0.1f * WINDOW_WIDTH, 1.0f);
    EXPECT_NEAR(across[1].first, 0.9f * WINDOW_WIDTH, 1.0f);
    EXPECT_NEAR(across[1].second, 0.905f * WINDOW_WIDTH, 1.0f);
    EXPECT_NEAR(up[0].first, picture_y(0.05f), 1.0f);
    EXPECT_NEAR(up[1].second, picture_y(0.1f), 1.0f);
    const int thickness = across[0].second - across[0].first;
    EXPECT_EQ(across[1].second - across[1].first, thickness);
    EXPECT_EQ(up[0].second - up[0].first, thickness);
    EXPECT_EQ(up[1].second - up[1].first, thickness);
}

}  // namespace
