#include "scenes/capture_slice.h"

#include <gtest/gtest.h>

TEST(CaptureSlice, ValuesPerFrameAreChannelsTimesRateOverFramesPerSecond) {
    EXPECT_EQ(audio_values_per_frame(2, 44100, 30), 2940u);
    EXPECT_EQ(audio_values_per_frame(1, 44100, 30), 1470u);
    EXPECT_EQ(audio_values_per_frame(2, 22050, 30), 1470u);
    EXPECT_EQ(audio_values_per_frame(1, 11025, 30), 367u);  // truncated
}

TEST(CaptureSlice, SlicesFollowTheFrameAndNeverPassTheTrack) {
    constexpr uint32_t V = 2940;
    constexpr uint32_t TRACK = 100 * V + 1000;  // the last frame with sound carries 1000 values
    struct Case {
        int32_t frame;
        uint64_t offset;
        uint32_t count;
    };
    const Case cases[] = {
        {0, 0, V},                     // start
        {50, 50 * V, V},               // middle
        {99, 99 * V, V},               // the last full slice
        {100, 100 * V, 1000},          // what is left
        {101, 101 * V, 0},             // past the end: nothing
        {1000000, 1000000ull * V, 0},  // far past it, without overflow
    };
    for (const Case& c : cases) {
        const SoundSlice slice = sound_slice(V, c.frame, TRACK);
        EXPECT_EQ(slice.offset, c.offset) << "frame " << c.frame;
        EXPECT_EQ(slice.count, c.count) << "frame " << c.frame;
        if (slice.count > 0) {
            EXPECT_LE(slice.offset + slice.count, TRACK);
        }
    }
    // A track ending exactly on a frame boundary: the last frame is full, the next has none.
    EXPECT_EQ(sound_slice(V, 9, 10 * V).count, V);
    EXPECT_EQ(sound_slice(V, 10, 10 * V).count, 0u);
}
