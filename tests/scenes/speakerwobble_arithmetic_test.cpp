// The sound-system shot's arithmetic: its one model, the framing cameras, the camera choice and
// the jolt that pulses three times a beat and stops after beat 181.5.
#include <gtest/gtest.h>

#include <cmath>

#include "report_capture.h"
#include "scenes/scene_speakerwobble/wobble.h"

namespace {

TEST(SpeakerWobbleArithmetic, OnlyIndex40HasAModel) {
    EXPECT_EQ(speakerwobble_model_file(40),
              "data/common/models/Tarvolin Sound System/Tarvolin Sound System.dae");
    for (int index : {0, 7, 39, 41, -1}) {
        const FatalReport report = capture_report([&] { speakerwobble_model_file(index); });
        EXPECT_EQ(report_message(report), "Undefined SpeakerWobble scene!") << index;
    }
}

TEST(SpeakerWobbleArithmetic, JoltDiesAwayEachThirdOfABeatAndStopsAfter181AndAHalf) {
    const float start = 2.0f / 27.0f;  // 2 (1/3)^3 at each third's start
    // The third is the float 0.33333334, a little over a third: whole beats fall just before the
    // end of a third (180 is 539 thirds and 0.3333330 of one), and the next third starts with
    // the next float.
    const float just_after_180 = std::nextafter(180.0f, 181.0f);
    struct Case {
        float beat;
        float amplitude;
    };
    const Case cases[] = {
        {180.0f, 0.0f},
        {just_after_180, start},
        {180.0f + 1.0f / 6.0f, 2.0f / 216.0f},  // half of the third left: 2 (1/6)^3
        {180.5f, 2.0f / 216.0f},
        {181.5f, 2.0f / 216.0f},  // the last beat that still pulses
    };
    for (const Case& c : cases) {
        const auto amplitude = speakerwobble_jolt_amplitude(c.beat);
        ASSERT_TRUE(amplitude.has_value()) << c.beat;
        EXPECT_NEAR(*amplitude, c.amplitude, 2e-4f) << c.beat;
    }
    EXPECT_NEAR(*speakerwobble_jolt_amplitude(just_after_180), 0.074f, 0.0005f);
    for (float beat : {181.51f, 182.0f, 184.0f}) EXPECT_FALSE(speakerwobble_jolt_amplitude(beat)) << beat;
}

TEST(SpeakerWobbleArithmetic, JoltMovesTheBaseCameraAlongAUnitDirection) {
    for (const auto& [z, angle] : {std::pair{0.0f, 0.0f}, {0.6f, 1.0f}, {-1.0f, -3.1f}, {0.3f, 2.5f}}) {
        const Vector d = speakerwobble_jolt_direction(z, angle);
        EXPECT_NEAR(length(d), 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(d.z, z);
        if (std::fabs(z) < 1) {
            EXPECT_NEAR(std::atan2(d.y, d.x), angle, 1e-5f);
        }
    }
    // Moved in the camera's own frame: a turned base turns the offset with it.
    const Matrix base = Matrix::rotation(90, 0, 0, 1);
    const Matrix moved = speakerwobble_jolted_camera(base, {1, 0, 0, 1}, 0.5f);
    EXPECT_NEAR(moved[12], 0.0f, 1e-6f);
    EXPECT_NEAR(moved[13], 0.5f, 1e-6f);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(moved[k], base[k]);
}

TEST(SpeakerWobbleArithmetic, FramingCamerasAndTheCameraChosen) {
    const auto eyes = speakerwobble_camera_eyes({1, 2, 3, 1}, 10);
    EXPECT_FLOAT_EQ(eyes[0].x, 1 + 8.25f);
    EXPECT_FLOAT_EQ(eyes[0].y, 2 - 8.25f);
    EXPECT_FLOAT_EQ(eyes[0].z, 3 + 8.25f);
    EXPECT_FLOAT_EQ(eyes[1].y, 2 - 11.0f);
    EXPECT_FLOAT_EQ(eyes[1].x, 1.00001f);
    EXPECT_FLOAT_EQ(eyes[2].z, 3 + 11.0f);
    EXPECT_FLOAT_EQ(eyes[2].y, 2.00001f);
    // Index 3: with three cameras of the model's own and three generated, the first generated one;
    // with none of its own, the last generated one.
    EXPECT_EQ(speakerwobble_camera_index(3, 6), 3u);
    EXPECT_EQ(speakerwobble_camera_index(3, 3), 2u);
    EXPECT_EQ(speakerwobble_camera_index(3, 4), 3u);
    EXPECT_EQ(report_message(capture_report([] { speakerwobble_camera_index(3, 0); })),
              "Failed assert count > 0");
}

}  // namespace
