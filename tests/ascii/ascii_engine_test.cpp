// The ASCII engine on a private X server: its chart read from the data folder and drawn back, its
// render target, its initial screen and viewport, and its fatal reports.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "gl_test_window.h"
#include "read_back.h"
#include "report_capture.h"
#include "screenshot_artifact.h"
#include "temp_folder.h"
#include "util/ascii/asciiengine.h"
#include "util/data/data.h"

namespace {

class AsciiEngineTest : public testing::Test {
protected:
    static constexpr int WIDTH = 320, HEIGHT = 240;

    static void SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }
    void SetUp() override {
        reset_datafile_for_tests();  // loose files from the build's data folder
        glViewport(0, 0, WIDTH, HEIGHT);
        glActiveTexture(GL_TEXTURE0);
    }
    void TearDown() override { reset_datafile_for_tests(); }

    static GLint texture_parameter(GLenum name) {
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    BoxRecorder answer_ok;
};

TEST_F(AsciiEngineTest, StartsWithASharpChartATextScreenTargetAndABlankScreen) {
    AsciiEngine engine;
    ASSERT_NE(engine.chart.get_id(), 0u);
    EXPECT_EQ(engine.chart.get_width(), uint32_t(ASCII_CHART_WIDTH));
    EXPECT_EQ(engine.chart.get_height(), uint32_t(ASCII_CHART_HEIGHT));
    engine.chart.bind(0);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

    ASSERT_NE(engine.target, nullptr);
    EXPECT_EQ(engine.target->width, 640);
    EXPECT_EQ(engine.target->height, 600);
    // Type 1: a depth renderbuffer and one mipmapped RGBA8 colour texture.
    EXPECT_NE(engine.target->depth_buffer, 0u);
    EXPECT_EQ(engine.target->depth_texture, nullptr);
    ASSERT_EQ(engine.target->textures.size(), 1u);
    EXPECT_EQ(engine.target->textures[0]->internal_format, GL_RGBA8);
    EXPECT_TRUE(engine.target->textures[0]->mipmap);
    EXPECT_EQ(engine.target->textures[0]->get_width(), 640u);
    EXPECT_EQ(engine.target->textures[0]->get_height(), 600u);

    EXPECT_EQ(sizeof engine.cells, 12000u);
    for (unsigned char byte : engine.cells) ASSERT_EQ(byte, 0);
    EXPECT_EQ(std::memcmp(engine.palette, ASCII_PALETTE, sizeof engine.palette), 0);
    EXPECT_EQ(engine.view_x, 1);
    EXPECT_EQ(engine.view_y, 1);
    EXPECT_EQ(engine.view_width, 1);
    EXPECT_EQ(engine.view_height, 1);
    for (int row = 0; row < ASCII_PICTURE_ROW_COUNT; ++row)
        ASSERT_EQ(engine.pictures[row], ASCII_PICTURE_ROWS[row]);
}

TEST_F(AsciiEngineTest, TheViewportFollowsEveryWindowSize) {
    struct Case {
        int width, height;
        float aspect;
        int x, y, view_width, view_height;
    };
    const Case cases[] = {
        {1920, 1080, 16.0f / 9, 0, 0, 1920, 1080},
        {1280, 1024, 16.0f / 9, 0, 152, 1280, 720},
        {1000, 400, 16.0f / 9, 144, 0, 711, 400},
        {1280, 720, 4.0f / 3, 160, 0, 960, 720},
    };
    AsciiEngine engine;
    for (const Case& c : cases) {
        engine.set_viewport(c.width, c.height, c.aspect);
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(engine.view_x, c.x) << where;
        EXPECT_EQ(engine.view_y, c.y) << where;
        EXPECT_EQ(engine.view_width, c.view_width) << where;
        EXPECT_EQ(engine.view_height, c.view_height) << where;
    }
}

// The chart drawn pixel for pixel into the window's corner and read back.
class AsciiChartTest : public AsciiEngineTest {
protected:
    void SetUp() override {
        AsciiEngineTest::SetUp();
        engine = std::make_unique<AsciiEngine>();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, ASCII_CHART_WIDTH, ASCII_CHART_HEIGHT);
        glColor4f(1, 1, 1, 1);
        engine->chart.draw(0, 0, 1, 1);
        glViewport(0, 0, WIDTH, HEIGHT);
        pixels = read_rgba_frame(ASCII_CHART_WIDTH, ASCII_CHART_HEIGHT);
        save_screenshot_artifact("ascii_engine_test/chart.png", ASCII_CHART_WIDTH, ASCII_CHART_HEIGHT);
    }

    // Lit pixels of the glyph of `code` in rows [first_row, end_row) of its cell, counted from the
    // cell's top. The chart's first row of glyphs is at its top, the read-back's first row at the
    // bottom.
    int ink(int code, int first_row = 0, int end_row = ASCII_CELL_HEIGHT) const {
        const int left = code % ASCII_CHART_GLYPHS_PER_ROW * ASCII_CELL_WIDTH;
        const int top = ASCII_CHART_HEIGHT - 1 - code / ASCII_CHART_GLYPHS_PER_ROW * ASCII_CELL_HEIGHT;
        int lit = 0;
        for (int row = first_row; row < end_row; ++row)
            for (int x = left; x < left + ASCII_CELL_WIDTH; ++x)
                lit += pixels[(size_t(top - row) * ASCII_CHART_WIDTH + x) * 4] > 96;
        return lit;
    }

    std::unique_ptr<AsciiEngine> engine;
    std::vector<uint8_t> pixels;
};

TEST_F(AsciiChartTest, GlyphCellsHaveInkWhereTheirCharactersDo) {
    EXPECT_GT(ink('#'), 2 * ink('.'));
    EXPECT_GT(ink('.'), 0);
    for (int blank : {0, int(' '), 255}) EXPECT_EQ(ink(blank), 0) << blank;
    for (int code = '!'; code <= '~'; ++code) EXPECT_GT(ink(code), 0) << char(code);
    // The full block fills its cell; the half blocks sit where their names say.
    EXPECT_EQ(ink(219), ASCII_CELL_WIDTH * ASCII_CELL_HEIGHT);
    EXPECT_EQ(ink(223, 0, 5), 5 * ASCII_CELL_WIDTH);  // upper half
    EXPECT_EQ(ink(223, 7), 0);
    EXPECT_EQ(ink(220, 0, 5), 0);  // lower half
    EXPECT_EQ(ink(220, 7), 5 * ASCII_CELL_WIDTH);
    // A descender reaches below the line of the capitals; a capital does not.
    EXPECT_GT(ink('g', 9), 0);
    EXPECT_EQ(ink('E', 10), 0);
    EXPECT_GT(ink('E', 0, 10), 0);
}

TEST_F(AsciiEngineTest, AMissingOrUndecodableChartIsFatal) {
    struct Case {
        const char* what;
        const char* bytes;  // the chart's contents; null for no file
    };
    const Case cases[] = {{"missing", nullptr}, {"undecodable", "not a PNG at all"}};
    for (const Case& c : cases) {
        TempFolder folder("tms-ascii-test");
        if (c.bytes) folder.write(ASCII_CHART_FILE, std::string(c.bytes));
        const CurrentFolder inside(folder.path());
        const FatalReport report = capture_report([] { AsciiEngine engine; });
        EXPECT_TRUE(reported_from(report, "src\\util\\texture\\texture.cpp"))
            << c.what << ": " << report.caption;
        EXPECT_EQ(report_message(report), "Failed to load texture data/common/images/asciichart.png")
            << c.what;
    }
}

}  // namespace
