// Loading the fonts, and the fatal reports of a missing or unreadable font and of drawing before
// the window size is known.
#include <cstdio>
#include <functional>
#include <string>

#include "report_capture.h"
#include "text_fixture.h"

namespace {

// Each font must draw more than 200 bright red pixels for "Tarvolin 7".
TEST_F(TextTest, BothShowFontsLoadAndDraw) {
    for (const char* file : {MONO_FONT, DISPLAY_FONT}) {
        SCOPED_TRACE(file);
        glClear(GL_COLOR_BUFFER_BIT);
        Text text(file, 48);
        prepare(text, WINDOW_WIDTH, 100, 100);
        text.print(false, 0, WHITE.data(), WHITE.data(), 1, "Tarvolin %d", 7);
        EXPECT_GT(ink(read_frame(), 0).count, 200);
    }
}

TEST_F(TextTest, MissingFontFileIsFatal) {
    const FatalReport report = capture_report([] { Text text("data/common/fonts/missing.ttf", 24); });
    EXPECT_EQ(report_message(report), "Failed to open font file data/common/fonts/missing.ttf");
    // The caption names the source with backslash separators.
    EXPECT_TRUE(reported_from(report, "src\\util\\text\\text.cpp")) << report.caption;
}

TEST_F(TextTest, BytesThatAreNoFontAreFatal) {
    // TempDir ends with a separator, so the file name is appended directly; the file is removed
    // after the check.
    const std::string file = testing::TempDir() + "not_a_font.ttf";
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("these bytes are no TrueType face", out);
    std::fclose(out);

    const FatalReport report = capture_report([&] { Text text(file, 24); });
    EXPECT_EQ(report_message(report), "Failed to create font from " + file);
    std::remove(file.c_str());
}

// Each case pairs a call made on an unreshaped Text with the fatal message it must give.
struct BeforeReshapeCase {
    const char* name;
    std::function<void(Text&)> call;
    const char* message;
};

TEST_F(TextTest, DrawingBeforeReshapeIsFatal) {
    const BeforeReshapeCase cases[] = {
        {"print", [](Text& t) { t.print(false, 0, WHITE.data(), WHITE.data(), 1, "x"); },
         "Can't print before calling Text::Reshape() at least once!"},
        {"print with null format",
         [](Text& t) {
             const char* none = nullptr;
             t.print(false, 0, WHITE.data(), WHITE.data(), 1, none);
         },
         "Can't print before calling Text::Reshape() at least once!"},
        {"set_gl_state", [](Text& t) { t.set_gl_state(); },
         "Can't set gl state before calling Text::Reshape() at least once!"},
        {"print after a zero-height reshape",
         [](Text& t) {
             // A zero-height reshape still counts as no reshape, so printing gives the same
             // message.
             t.Reshape(WINDOW_WIDTH, 0);
             t.print(false, 0, WHITE.data(), WHITE.data(), 1, "x");
         },
         "Can't print before calling Text::Reshape() at least once!"},
    };
    Text text(MONO_FONT, 24);
    for (const BeforeReshapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a Reshape with negative size, which the expected messages treat as
        // not yet reshaped.
        text.Reshape(-1, -1);
        EXPECT_EQ(report_message(capture_report([&] { c.call(text); })), c.message);
    }
}

// The font needs the GL context, so the child runs the fixture's window set-up too.
using TextDeathTest = TextTest;

TEST_F(TextDeathTest, PrintBeforeReshapeEndsTheRun) {
    // The threadsafe style runs the child by executing the test program again rather than by
    // forking.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            BoxRecorder answer_ok;
            Text text(MONO_FONT, 24);
            text.print(false, 0, WHITE.data(), WHITE.data(), 1, "x");
        },
        testing::ExitedWithCode(1), "Can't print before calling Text::Reshape\\(\\) at least once!");
}

}  // namespace
