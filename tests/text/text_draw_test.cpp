// What one print draws: nothing for a null format, the shadow under the text at its offset, and
// the common alpha on both.
#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <string>

#include "text_fixture.h"

namespace {

// With the texture unit set to 3 and a colour set beforehand, a print with a null format must
// leave the modelview matrix, current colour and active unit as they were, and the frame must have
// no pixel of value 1 or more in red, green or blue.
TEST_F(TextTest, NullFormatDrawsNothingAndChangesNoState) {
    Text text(MONO_FONT, 48);
    prepare(text, WINDOW_WIDTH, 100, 100);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    glActiveTexture(GL_TEXTURE3);
    std::array<float, 16> modelview_before{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_before.data());

    const char* none = nullptr;
    // Centring and a nonzero shadow offset are both asked for, so the check covers a call whose
    // other arguments would otherwise lead to drawing.
    text.print(true, 4, WHITE.data(), RED.data(), 1, none);

    std::array<float, 16> modelview_after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_after.data());
    std::array<float, 4> colour{};
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    GLint active_unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active_unit);
    // The fixture's SetUp does not reset the active unit, so unit 0 is restored here for the tests
    // that follow.
    glActiveTexture(GL_TEXTURE0);

    EXPECT_EQ(modelview_after, modelview_before);
    EXPECT_EQ(colour, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(active_unit, GL_TEXTURE3);
    const std::vector<unsigned char> frame = read_frame();
    // A threshold of 1 counts even the faintest antialiased pixel.
    for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(ink(frame, channel, 1).count, 0);
}

TEST_F(TextTest, ShadowIsDrawnUnderTheTextAtTheOffset) {
    struct Case {
        int width;
        float offset;  // layout units
    };
    // A positive and a negative offset at full width, and a half-width window where 8 layout units
    // become 4 pixels.
    for (const Case c : {Case{1280, 6}, Case{1280, -6}, Case{640, 8}}) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " offset " + std::to_string(c.offset));
        glClear(GL_COLOR_BUFFER_BIT);
        Text text(MONO_FONT, 48);
        prepare(text, c.width, 100, 100);
        text.print(false, c.offset, GREEN.data(), RED.data(), 1, "%s", "HH");
        const std::vector<unsigned char> frame = read_frame();

        const Ink text_ink = ink(frame, 1);
        const Ink shadow_ink = ink(frame, 0);
        ASSERT_GT(text_ink.count, 0);
        ASSERT_GT(shadow_ink.count, 0);
        // Offsets are in 1280-unit layout space: 6 units at width 1280 are 6 pixels, 8 units at
        // width 640 are 4.
        const float pixels = c.offset * c.width / 1280.0f;
        // Where the shadow isn't covered it shows on the side away from the offset.
        if (c.offset > 0) {
            // Rows count from the bottom, so a positive offset leaves the shadow's left and bottom
            // edges that many pixels before the text's.
            EXPECT_NEAR(text_ink.min_x - shadow_ink.min_x, pixels, 1.0);
            EXPECT_NEAR(text_ink.min_y - shadow_ink.min_y, pixels, 1.0);
        } else {
            // A negative offset puts the shadow right and above, so the right and top edges are
            // compared instead.
            EXPECT_NEAR(shadow_ink.max_x - text_ink.max_x, -pixels, 1.0);
            EXPECT_NEAR(shadow_ink.max_y - text_ink.max_y, -pixels, 1.0);
        }
        // The text is on top: its solid pixels show no shadow colour.
        int solid = 0, tinted = 0;
        for (int y = text_ink.min_y; y <= text_ink.max_y; ++y)
            for (int x = text_ink.min_x; x <= text_ink.max_x; ++x) {
                // Only nearly full green pixels count, because antialiased edges blend with the
                // shadow beneath them.
                if (pixel(frame, x, y, 1) < 250) continue;
                ++solid;
                // Red above 5 inside a solid text pixel would mean the shadow was drawn over the
                // text.
                if (pixel(frame, x, y, 0) > 5) ++tinted;
            }
        // Requiring more than 50 solid pixels keeps the no-tint check from passing on an empty
        // sample.
        EXPECT_GT(solid, 50);
        EXPECT_EQ(tinted, 0);
    }
}

TEST_F(TextTest, AlphaAppliesToTextAndShadowWhateverTheColoursCarry) {
    // Colours whose own alpha is zero: only the alpha argument counts.
    const float clear_green[4] = {0, 1, 0, 0};
    const float clear_red[4] = {1, 0, 0, 0};
    for (const float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        glClear(GL_COLOR_BUFFER_BIT);
        Text text(MONO_FONT, 48);
        prepare(text, WINDOW_WIDTH, 100, 100);
        // Blending must be on for alpha to change the stored value; it is turned off again before
        // the frame is read.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // A 12-unit offset leaves part of the shadow uncovered, so its peak red can be read apart
        // from the green.
        text.print(false, 12, clear_green, clear_red, alpha, "%s", "II");
        glDisable(GL_BLEND);
        const std::vector<unsigned char> frame = read_frame();

        int brightest_green = 0, brightest_red = 0;
        for (int y = 0; y < WINDOW_HEIGHT; ++y)
            for (int x = 0; x < WINDOW_WIDTH; ++x) {
                brightest_green = std::max<int>(brightest_green, pixel(frame, x, y, 1));
                brightest_red = std::max<int>(brightest_red, pixel(frame, x, y, 0));
            }
        // Over the black clear colour, alpha 0.5 gives a peak near 127.5, within 3.
        EXPECT_NEAR(brightest_green, 255 * alpha, 3);
        EXPECT_NEAR(brightest_red, 255 * alpha, 3);
    }
}

TEST_F(TextTest, TextLongerThanTheBufferIsCutNotOverrun) {
    const std::string long_text(4 * Text::FORMAT_BUFFER_SIZE, 'W');
    Text text(MONO_FONT, 4);
    prepare(text, WINDOW_WIDTH, 0, 100);
    // The string is four times the format buffer, so it cannot all be formatted.
    text.print(false, 0, WHITE.data(), WHITE.data(), 1, "%s", long_text.c_str());
    // Threshold 1 on red catches every inked pixel of the white text.
    const Ink cut = ink(read_frame(), 0, 1);

    glClear(GL_COLOR_BUFFER_BIT);
    // FORMAT_BUFFER_SIZE - 1 characters is the most the buffer holds beside the terminating zero;
    // equal ink widths show the long string was cut to exactly that many.
    const std::string fitting(Text::FORMAT_BUFFER_SIZE - 1, 'W');
    text.print(false, 0, WHITE.data(), WHITE.data(), 1, "%s", fitting.c_str());
    const Ink full_buffer = ink(read_frame(), 0, 1);

    ASSERT_GT(full_buffer.count, 0);
    EXPECT_EQ(cut.width(), full_buffer.width());
}

}  // namespace
