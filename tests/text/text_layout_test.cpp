// Size and placement: the 1280-unit layout scale and centring, measured on the rendered pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "text_fixture.h"

namespace {

class TextLayoutTest : public TextTest {
protected:
    // The ink of `string` at 48 points, drawn white with its baseline at (x, 120).
    static Ink draw(const char* font_file, int width, float x, bool center, const char* string) {
        glClear(GL_COLOR_BUFFER_BIT);
        Text text(font_file, 48);
        prepare(text, width, x, 120);
        text.print(center, 0, WHITE.data(), WHITE.data(), 1, "%s", string);
        return ink(read_frame(), 0);
    }
};

TEST_F(TextLayoutTest, HalfTheWindowWidthDrawsHalfTheSize) {
    for (const char* font_file : {MONO_FONT, DISPLAY_FONT}) {
        SCOPED_TRACE(font_file);
        const Ink full = draw(font_file, 1280, 20, false, "HMH");
        const Ink half = draw(font_file, 640, 10, false, "HMH");
        ASSERT_GT(full.count, 0);
        ASSERT_GT(half.count, 0);
        // 48 points at 72 dpi: capitals are tens of pixels high in the full-size layout.
        EXPECT_GT(full.height(), 25);
        EXPECT_NEAR(half.width(), full.width() / 2.0, 2.0);
        EXPECT_NEAR(half.height(), full.height() / 2.0, 2.0);
        // The layout origin scales too: the ink starts at half the distance from the left edge.
        EXPECT_NEAR(half.min_x, full.min_x / 2.0, 2.0);
    }
}

struct CentringCase {
    const char* font_file;
    int width;
    float caller_x;
    const char* string;
};

// Centring moves the pen so that the string's box, scaled, is centred, and the ink keeps the first
// glyph's bearing: its middle lies that bearing right of the window's middle (plus the caller's own
// translation). The bearing is measured on the same string drawn uncentred with its pen at x 300.
TEST_F(TextLayoutTest, CentringCentresTheBoxAndKeepsTheFirstGlyphsBearing) {
    const CentringCase cases[] = {
        {MONO_FONT, 1280, 0, "Tarvolin"},   {MONO_FONT, 1280, 100, "Tarvolin"},
        {MONO_FONT, 640, 0, "Moth System"}, {DISPLAY_FONT, 1280, 0, "jungle"},
        {DISPLAY_FONT, 1280, -200, "Wj"},   {DISPLAY_FONT, 640, 40, "Jah"},
    };
    constexpr float PEN_X = 300;
    float widest_bearing = 0;
    for (const CentringCase& c : cases) {
        SCOPED_TRACE(std::string(c.font_file) + " width " + std::to_string(c.width) + " x " +
                     std::to_string(c.caller_x) + " \"" + c.string + "\"");
        const Ink uncentred = draw(c.font_file, c.width, PEN_X, false, c.string);
        const Ink centred = draw(c.font_file, c.width, c.caller_x, true, c.string);
        ASSERT_GT(uncentred.count, 0);
        ASSERT_GT(centred.count, 0);
        const float bearing = float(uncentred.min_x) - PEN_X;
        EXPECT_NEAR(centred.middle_x(), c.width / 2.0 + c.caller_x + bearing, 2.0);
        EXPECT_NEAR(centred.width(), uncentred.width(), 1.0);
        widest_bearing = std::max(widest_bearing, std::abs(bearing));
    }
    // Some string's bearing is wide enough to tell this from centring the ink itself.
    EXPECT_GE(widest_bearing, 4.0f);
}

}  // namespace
