// The smoking picture's arithmetic without a display: how many credit lines show at a beat, where
// the picture stands as it slides in, and on which frames the flame and the smoke column step.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "scenes/scene_mocasrasta/credits.h"
#include "scenes/scene_mocasrasta/schedule.h"

// Failures name the step, not its bytes.
void PrintTo(TextureStep step, std::ostream* out) {
    *out << (step == TextureStep::Clear ? "Clear" : step == TextureStep::Advance ? "Advance" : "Keep");
}

namespace {

TEST(Credits, OneMoreLineEveryTwoBeatsFromBeat132UpToSix) {
    const struct {
        float beat;
        int lines;
    } cases[] = {
        {116.0f, 0}, {131.99f, 0}, {132.0f, 1},  {133.99f, 1}, {134.0f, 2}, {139.9f, 4},
        {141.5f, 5}, {142.0f, 6},  {147.99f, 6}, {148.0f, 6},  {1.0e9f, 6}, {-1.0e9f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(credit_line_count(c.beat), c.lines) << "beat " << c.beat;
}

TEST(Credits, ThreeRolesEachFollowedByAnIndentedHandle) {
    EXPECT_STREQ(CREDITS[0], "Code");
    EXPECT_STREQ(CREDITS[2], "Graphics");
    EXPECT_STREQ(CREDITS[4], "Music");
    std::set<std::string> handles;
    for (std::size_t k = 1; k < CREDITS.size(); k += 2) {
        const std::string handle = CREDITS[k];
        ASSERT_GT(handle.size(), 1u);
        EXPECT_EQ(handle[0], ' ') << handle;
        EXPECT_NE(handle[1], ' ') << handle;
        handles.insert(handle);
    }
    EXPECT_EQ(handles.size(), 3u);
}

TEST(PictureSlide, OutOfViewUntil3AndAHalfThenInFromTheLeftByFourAndAHalf) {
    const struct {
        float local_beat, x;
    } cases[] = {
        {0.0f, -3.0f},   {3.49f, -3.0f}, {3.5f, -1.0f}, {4.0f, -0.5f},
        {4.25f, -0.25f}, {4.5f, 0.0f},   {10.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(picture_slide_x(c.local_beat), c.x) << "local beat " << c.local_beat;
}

// Which frames of a run of counter values step an effect, from the first past `from` on.
TEST(EffectSchedule, TheFlameStepsOnEvenFramesPastBeat8AndTheSmokeOnOddOnesPast16) {
    const struct {
        TextureStep (*step)(float, std::uint8_t);
        float from;
        int stepping_parity;
    } effects[] = {{flame_step, FLAME_FROM_BEAT, 0}, {smoke_step, SMOKE_FROM_BEAT, 1}};
    for (const auto& e : effects) {
        for (int frame = 0; frame < 256; ++frame) {
            const auto counter = std::uint8_t(frame);
            // None up to its beat, the beat itself included, whatever the frame.
            EXPECT_EQ(e.step(0.0f, counter), TextureStep::Clear);
            EXPECT_EQ(e.step(e.from, counter), TextureStep::Clear) << e.from << " frame " << frame;
            const TextureStep after = e.step(e.from + 0.001f, counter);
            EXPECT_EQ(after, frame % 2 == e.stepping_parity ? TextureStep::Advance : TextureStep::Keep)
                << e.from << " frame " << frame;
            EXPECT_EQ(e.step(31.9f, counter), after);
        }
    }
}

TEST(EffectSchedule, TheTwoEffectsNeverStepInTheSameFrame) {
    for (int frame = 0; frame < 256; ++frame) {
        const auto counter = std::uint8_t(frame);
        const bool flame = flame_step(20.0f, counter) == TextureStep::Advance;
        const bool smoke = smoke_step(20.0f, counter) == TextureStep::Advance;
        EXPECT_NE(flame, smoke) << "frame " << frame;
    }
}

// A run of frames as the scene draws them: the texture is cleared, stepped or kept; frame f
// shows local beat `first_beat` + f * `beats_per_frame` with the counter at `first_counter` + f.
// Returns the frame whose texture is set first, or -1.
int first_frame_with_texture(TextureStep (*step)(float, std::uint8_t), float first_beat,
                             std::uint8_t first_counter) {
    constexpr float BEATS_PER_FRAME = 145.0f / 60.0f / 30.0f;  // 145 bpm at 30 frames a second
    bool texture = false;
    for (int f = 0; f < 10; ++f) {
        const TextureStep s = step(first_beat + float(f) * BEATS_PER_FRAME, std::uint8_t(first_counter + f));
        texture = s == TextureStep::Advance || (s == TextureStep::Keep && texture);
        if (texture) return f;
    }
    return -1;
}

TEST(EffectSchedule, EachTextureFirstShowsOnTheFirstFrameOfItsParityPastItsBeat) {
    // Frame 0 lands exactly on the effect's beat (no texture yet); frame 1 is past it. With the
    // counter at 255 the wrap to 0 falls on frame 1.
    const struct {
        TextureStep (*step)(float, std::uint8_t);
        float from;
        std::uint8_t counter;
        int first;
    } cases[] = {
        {flame_step, FLAME_FROM_BEAT, 1, 1},   {flame_step, FLAME_FROM_BEAT, 0, 2},
        {flame_step, FLAME_FROM_BEAT, 255, 1}, {smoke_step, SMOKE_FROM_BEAT, 0, 1},
        {smoke_step, SMOKE_FROM_BEAT, 1, 2},   {smoke_step, SMOKE_FROM_BEAT, 254, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(first_frame_with_texture(c.step, c.from, c.counter), c.first)
            << "from beat " << c.from << ", counter " << int(c.counter);
}

}  // namespace
