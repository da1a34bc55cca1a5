// The intro scenes' arithmetic without a display: the slide with its two pauses, the flag's grid,
// the greeting and its colour at a beat, and which subtitle shows at a moment of the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scenes/scene_mothtext/subtitles.h"
#include "scenes/scene_mothtro/greetings.h"
#include "scenes/scene_rudidediroruvozir/flag_grid.h"
#include "scenes/scene_rudidediroruvozir/slide.h"
#include "util/music/voice_phrases.h"

namespace {

constexpr float TOLERANCE = 1e-5f;

TEST(Slide, MovesAWidthEvery24BeatsAndHoldsTwice) {
    const struct {
        float beat, x;
    } cases[] = {
        {0.0f, 1.4f},      {9.6f, 1.0f},                                          // enters the viewport
        {24.3f, 0.3875f},  {26.0f, 0.3875f}, {27.3f, 0.3875f},                    // first hold, 3 beats
        {30.0f, 0.275f},   {34.5f, 0.0875f}, {36.0f, 0.0875f}, {37.0f, 0.0875f},  // second, 2.5 beats
        {40.0f, -0.0375f}, {63.1f, -1.0f},                                        // gone past the left edge
    };
    for (const auto& c : cases) EXPECT_NEAR(slide_x(c.beat), c.x, TOLERANCE) << "beat " << c.beat;
}

TEST(Slide, NeverMovesRightAndNeverJumps) {
    float previous = slide_x(0);
    for (float beat = 0.01f; beat < 80; beat += 0.01f) {
        const float x = slide_x(beat);
        EXPECT_LE(x, previous + TOLERANCE) << beat;
        EXPECT_LT(previous - x, 0.01f / 24 + TOLERANCE) << beat;
        previous = x;
    }
}

TEST(FlagGrid, OneStripSnakesThroughTheRows) {
    const std::vector<uint32_t> indices = flag_strip_indices();
    ASSERT_EQ(indices.size(), 2112u);
    // Row 0 runs left to right, pairing each vertex with the one above it.
    EXPECT_EQ((std::vector<uint32_t>(indices.begin(), indices.begin() + 4)),
              (std::vector<uint32_t>{0, 33, 1, 34}));
    EXPECT_EQ(indices[64], 32u);
    EXPECT_EQ(indices[65], 65u);
    // Row 1 comes back from the right edge.
    EXPECT_EQ((std::vector<uint32_t>(indices.begin() + 66, indices.begin() + 70)),
              (std::vector<uint32_t>{65, 98, 64, 97}));
    EXPECT_EQ(indices.back(), 32u * 33u);  // row 31 is odd: it ends at the pole side of the top row
    for (uint32_t index : indices) EXPECT_LT(index, FLAG_VERTEX_COUNT);
}

TEST(FlagGrid, TextureCoordinatesSpanTheImage) {
    std::vector<float> st(FLAG_TEXCOORD_FLOATS, -1.0f);
    fill_flag_texcoords(st.data());
    const auto at = [&](unsigned i, unsigned j, unsigned c) { return st[(i * 33 + j) * 2 + c]; };
    EXPECT_FLOAT_EQ(at(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(at(0, 32, 0), 1.0f);
    EXPECT_FLOAT_EQ(at(32, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(at(8, 16, 0), 0.5f);
    EXPECT_FLOAT_EQ(at(8, 16, 1), 0.25f);
}

TEST(FlagGrid, ThePoleColumnStaysStillWhileTheClothWavesMoreFurtherFromIt) {
    std::vector<float> first(FLAG_POSITION_FLOATS), later(FLAG_POSITION_FLOATS);
    fill_flag_positions(0.0f, first.data());
    fill_flag_positions(1.7f, later.data());
    const auto at = [](const std::vector<float>& p, unsigned i, unsigned j, unsigned c) {
        return p[(i * 33 + j) * 3 + c];
    };
    for (unsigned i = 0; i < FLAG_GRID_SIZE; ++i) {
        for (const std::vector<float>* p : {&first, &later}) {
            EXPECT_NEAR(at(*p, i, 0, 0), float(i) / 33 * 0.785f, TOLERANCE) << i;
            EXPECT_NEAR(at(*p, i, 0, 1), float(i) / 32, TOLERANCE) << i;
            EXPECT_EQ(at(*p, i, 0, 2), 0.0f) << i;
        }
    }
    EXPECT_NE(at(first, 0, 32, 1), at(later, 0, 32, 1));

    // Over a little more than one cycle of the wave, every vertex stays within the ripple's
    // amplitude (0.05 across, 0.15 up, 0.02 in depth) times j / 33 of its place at rest, and each
    // column reaches nearly that far: further than the column nearer the pole.
    const float amplitude[3] = {0.05f, 0.15f, 0.02f};
    float reach[FLAG_GRID_SIZE][3] = {};
    std::vector<float> p(FLAG_POSITION_FLOATS);
    for (int k = 0; k < 64; ++k) {
        fill_flag_positions(float(k) * 0.1f, p.data());
        for (unsigned i = 0; i < FLAG_GRID_SIZE; ++i)
            for (unsigned j = 0; j < FLAG_GRID_SIZE; ++j) {
                const float rest[3] = {float(j) * 3 / 32 + float(i) / 33 * 0.785f, float(i) / 32, 0.0f};
                for (unsigned c = 0; c < 3; ++c) {
                    const float away = std::fabs(at(p, i, j, c) - rest[c]);
                    ASSERT_LE(away, amplitude[c] * float(j) / 33 + TOLERANCE)
                        << i << "," << j << " axis " << c;
                    reach[j][c] = std::max(reach[j][c], away);
                }
            }
    }
    for (unsigned j = 1; j < FLAG_GRID_SIZE; ++j)
        for (unsigned c = 0; c < 3; ++c) {
            EXPECT_GT(reach[j][c], reach[j - 1][c]) << "column " << j << " axis " << c;
            EXPECT_GT(reach[j][c], 0.95f * amplitude[c] * float(j) / 33) << "column " << j << " axis " << c;
        }
}

TEST(Greetings, TwoBeatsEachInColoursThatStepEveryBeat) {
    const struct {
        float beat;
        std::optional<std::size_t> index;
        std::size_t color;
    } cases[] = {
        {211.9f, std::nullopt, 211 % 3},
        {212.0f, 0, 2},  // the heading
        {213.9f, 0, 0},
        {214.5f, 1, 1},                   // the first name
        {247.9f, 17, 1},                  // the last name
        {248.0f, std::nullopt, 248 % 3},  // only the picture from here
        {255.5f, std::nullopt, 255 % 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(greeting_index(c.beat, GREETINGS.size()), c.index) << "beat " << c.beat;
        EXPECT_EQ(greeting_color_index(c.beat), c.color) << "beat " << c.beat;
    }
}

TEST(Greetings, AHeadingAndSeventeenDifferentNames) {
    EXPECT_STREQ(GREETINGS[0], "Greetz to");
    std::set<std::string> names(GREETINGS.begin() + 1, GREETINGS.end());
    EXPECT_EQ(names.size(), 17u);
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find('%'), std::string::npos) << name;
    }
}

class Subtitles : public testing::Test {
protected:
    void SetUp() override {
        for (const VoicePhrase& phrase : VOICE_PHRASES) {
            start_times.push_back(phrase.start_seconds);
            durations.push_back(phrase.duration_seconds);
        }
    }
    std::optional<std::size_t> at_music_seconds(float seconds) const {
        return subtitle_at(start_times, durations, subtitle_clock(seconds));
    }
    std::vector<float> start_times, durations;
};

TEST_F(Subtitles, EachLineShowsWhileItsPhraseIsHeard) {
    const struct {
        float seconds;
        std::optional<std::size_t> line;
    } cases[] = {
        {0.0f, std::nullopt},
        {4.6f, std::nullopt},  // the first phrase starts at 4.0 + 0.65
        {4.7f, 0},
        {5.7f, 1},              // the second replaces it
        {12.9f, std::nullopt},  // between the fourth and the fifth phrase
        {13.0f, 4},
        {13.6f, 4},  // the fifth runs 12.3 to 13.0 on the phrases' clock
        {13.7f, 5},
        {19.1f, 7},
        {19.2f, std::nullopt},  // the long gap before the smoke phrases
        {95.5f, 21},            // the last line, 93.0 + 0.65 to 95.65
        {95.7f, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(at_music_seconds(c.seconds), c.line) << c.seconds << " s";
}

TEST_F(Subtitles, NoTwoLinesOverlapSoEachMomentHasAtMostOne) {
    for (std::size_t k = 0; k + 1 < start_times.size(); ++k) {
        EXPECT_LE(start_times[k] + durations[k], start_times[k + 1]) << k;
        EXPECT_EQ(subtitle_at(start_times, durations, start_times[k]), k);
        EXPECT_EQ(subtitle_at(start_times, durations, start_times[k] + durations[k] - 0.01f), k);
    }
}

}  // namespace
