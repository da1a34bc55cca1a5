// The master limiter, the dub echo and the spring: what each does to simple signals.
#include <gtest/gtest.h>

#include <cmath>

#include "limiter.h"
#include "spring_reverb.h"
#include "tape_echo.h"

namespace {

float peak_of(const StereoBuffer& audio, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, audio.frames()); ++i)
        peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    return peak;
}

double energy(const std::vector<float>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return sum;
}

TEST(LimiterTest, HoldsPeaksAtTheCeilingAndLeavesQuietPassagesAlone) {
    // A quiet tone with two loud bursts, one a single sample.
    StereoBuffer audio(SAMPLE_RATE);
    for (size_t i = 0; i < audio.frames(); ++i) {
        const float tone = 0.3f * float(std::sin(0.03 * double(i)));
        const bool burst = i >= 20000 && i < 22000;
        audio.left[i] = burst ? 4.0f * tone : tone;
        audio.right[i] = tone;
    }
    audio.right[30000] = -2.5f;
    const StereoBuffer original = audio;
    const LimiterSettings settings = {0.8f, 0.003f, 0.05f};
    const float smallest = limit(audio, settings);

    EXPECT_LE(peak_of(audio), 0.8f + 1e-6f);
    EXPECT_NEAR(smallest, 0.8f / 2.5f, 0.01f);
    // Long before the first burst the signal passes untouched.
    for (size_t i = 0; i < 19000; ++i) ASSERT_EQ(audio.left[i], original.left[i]) << i;
    // The gain ramps down and back up without steps: it moves at most by the whole reduction
    // spread over the look-ahead (132 frames) per frame.
    float previous_gain = 1.0f;
    size_t previous = 19000;
    for (size_t i = 19000; i < 40000; ++i) {
        if (std::fabs(original.right[i]) < 0.05f) continue;  // too small to read the gain from
        const float gain = audio.right[i] / original.right[i];
        EXPECT_LE(std::fabs(gain - previous_gain), 0.0055f * float(i - previous)) << i;
        previous_gain = gain;
        previous = i;
    }
}

TEST(TapeEchoTest, RepeatsBounceBetweenTheSidesAndFade) {
    const TapeEchoSettings settings = {0.1f, 0.5f, 20.0f, 15000.0f, 0.0f, 0.5f};
    std::vector<float> impulse(SAMPLE_RATE, 0.0f);
    impulse[0] = 1.0f;
    StereoBuffer out(SAMPLE_RATE);
    TapeEcho(settings).process(impulse, out);

    const size_t delay = 4410;
    float previous = 2.0f;
    for (int repeat = 1; repeat <= 4; ++repeat) {
        const size_t at = delay * size_t(repeat);
        const StereoBuffer& sides = out;
        const std::vector<float>& loud = repeat % 2 == 1 ? sides.left : sides.right;
        const std::vector<float>& quiet = repeat % 2 == 1 ? sides.right : sides.left;
        const float level = float(std::sqrt(energy(loud, at - 200, at + 200)));
        EXPECT_GT(level, 0.05f) << "repeat " << repeat;
        EXPECT_LT(level, previous) << "repeat " << repeat;
        EXPECT_LT(std::sqrt(energy(quiet, at - 200, at + 200)), 0.01 * level) << "repeat " << repeat;
        previous = level;
    }
    // Nothing before the first repeat: the echo adds only repeats.
    EXPECT_EQ(energy(out.left, 0, delay - 10) + energy(out.right, 0, delay - 10), 0.0);
}

TEST(SpringReverbTest, TailDecaysAndDiffersBetweenTheSides) {
    const SpringReverbSettings settings = {0.037f, 0.043f, 0.78f, 3800.0f, 180.0f};
    std::vector<float> impulse(4 * SAMPLE_RATE, 0.0f);
    impulse[0] = 1.0f;
    StereoBuffer out(impulse.size());
    SpringReverb(settings).process(impulse, out);

    const size_t half_second = SAMPLE_RATE / 2;
    const double early = energy(out.left, 0, half_second);
    const double late = energy(out.left, 7 * half_second, 8 * half_second);
    EXPECT_GT(early, 1e-4);
    EXPECT_LT(late, early * 1e-6);  // 60 dB down within four seconds
    double difference = 0.0;
    for (size_t i = 0; i < half_second; ++i) difference += std::fabs(out.left[i] - out.right[i]);
    EXPECT_GT(difference, 1.0);
}

}  // namespace
