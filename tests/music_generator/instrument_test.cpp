// Every instrument, one note at a time: it sounds, it starts and stops without a click, and it
// keeps to its span of the buffer.
#include "instrument.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drum_map.h"

namespace {

// label names the test instance, kind picks the instrument, pitch is the note played; for the drum
// kit it selects a drum sound.
struct InstrumentCase {
    const char* label;
    InstrumentKind kind;
    int pitch;
};

// Each row becomes its own instance of every InstrumentTest test through the instantiation below.
const InstrumentCase CASES[] = {
    {"kick", InstrumentKind::drum_kit, DRUM_KICK},
    {"rim", InstrumentKind::drum_kit, DRUM_RIM},
    {"snare", InstrumentKind::drum_kit, DRUM_SNARE},
    {"clap", InstrumentKind::drum_kit, DRUM_CLAP},
    {"hat", InstrumentKind::drum_kit, DRUM_HAT},
    {"open_hat", InstrumentKind::drum_kit, DRUM_OPEN_HAT},
    {"shaker", InstrumentKind::drum_kit, DRUM_SHAKER},
    {"tom", InstrumentKind::drum_kit, DRUM_LOW_TOM},
    {"crash", InstrumentKind::drum_kit, DRUM_CRASH},
    {"drop", InstrumentKind::drum_kit, DRUM_DROP},
    {"bass", InstrumentKind::bass, 33},
    {"skank", InstrumentKind::skank_guitar, 69},
    {"organ", InstrumentKind::organ, 60},
    {"melodica", InstrumentKind::melodica, 76},
    {"siren", InstrumentKind::dub_siren, 81},
};

class InstrumentTest : public ::testing::TestWithParam<InstrumentCase> {};

// A note starts half a second into a four-second buffer and is held a quarter of a second.
TEST_P(InstrumentTest, NoteStartsAndEndsInSilence) {
    const InstrumentCase& instrument_case = GetParam();
    const auto instrument = make_instrument(instrument_case.kind);
    StereoBuffer out(4 * SAMPLE_RATE);
    const size_t start = SAMPLE_RATE / 2;
    const size_t held = SAMPLE_RATE / 4;
    // The second bend raises by 4096 at tick 240; PitchBendCurveTest shows that 4096 reads as six
    // semitones.
    const std::vector<PitchBend> bends = {{0, 0}, {240, 4096}};
    const PitchBendCurve bend(bends);
    instrument->play(
        {start, held, double(instrument_case.pitch), 0.9f, 7u, double(instrument_case.pitch), &bend}, out);

    float peak = 0.0f;
    for (size_t i = 0; i < out.frames(); ++i) {
        for (const std::vector<float>* side : {&out.left, &out.right}) {
            const float sample = (*side)[i];
            // Only frames before the note start must be exactly zero.
            if (i < start) {
                ASSERT_EQ(sample, 0.0f) << "sound before the note at " << i;
            }
            peak = std::max(peak, std::fabs(sample));
        }
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_LT(peak, 1.5f);
    // It opens softly: the first samples are small against the peak.
    for (size_t i = start; i < start + 3; ++i)
        EXPECT_LT(std::max(std::fabs(out.left[i]), std::fabs(out.right[i])), 0.1f * peak) << i - start;
    // And it has died away well before the end of the buffer.
    float tail = 0.0f;
    // The window covers the last half second, which begins 2.75 s after the note's release at 0.75
    // s.
    for (size_t i = out.frames() - SAMPLE_RATE / 2; i < out.frames(); ++i)
        tail = std::max({tail, std::fabs(out.left[i]), std::fabs(out.right[i])});
    EXPECT_LT(tail, 1e-3f * peak);
}

// The note runs from frame 900 for 5000 frames, so a 1000-frame buffer holds only its first 100;
// those frames must equal the full render bit for bit, whatever the buffer length.
TEST_P(InstrumentTest, NoteCutShortByTheBufferEndMatchesTheFullNote) {
    const InstrumentCase& instrument_case = GetParam();
    const auto instrument = make_instrument(instrument_case.kind);
    const NoteContext note = {
        900, 5000, double(instrument_case.pitch), 1.0f, 3u, double(instrument_case.pitch), nullptr};
    StereoBuffer cut(1000), whole(SAMPLE_RATE);
    instrument->play(note, cut);
    instrument->play(note, whole);
    for (size_t i = 0; i < cut.frames(); ++i) {
        ASSERT_EQ(cut.left[i], whole.left[i]) << i;
        ASSERT_EQ(cut.right[i], whole.right[i]) << i;
    }
}

// Names each instance after its label, e.g.
// Instruments/InstrumentTest.NoteStartsAndEndsInSilence/kick.
INSTANTIATE_TEST_SUITE_P(Instruments, InstrumentTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.label); });

// Pitch 100 is expected to have no drum sound mapped to it.
TEST(DrumKitTest, RefusesANoteItHasNoSoundFor) {
    StereoBuffer out(1000);
    EXPECT_THROW(make_drum_kit()->play({0, 100, 100.0, 1.0f, 1u, 100.0, nullptr}, out),
                 std::invalid_argument);
}

// beat is one beat at 145 bpm in frames (18248 when SAMPLE_RATE is 44100), matching tick 480 at
// 480 ticks per beat; the curve steps exactly on that frame, and 8192 bend units read as 12
// semitones.
TEST(PitchBendCurveTest, StepsAtEachBendInSemitones) {
    const std::vector<PitchBend> bends = {{480, 4096}, {960, -8192}};
    const PitchBendCurve curve(bends);
    const size_t beat = size_t(std::lround(60.0 / 145.0 * SAMPLE_RATE));
    EXPECT_EQ(curve.semitones_at(0), 0.0f);
    EXPECT_EQ(curve.semitones_at(beat - 1), 0.0f);
    EXPECT_FLOAT_EQ(curve.semitones_at(beat), 6.0f);
    EXPECT_FLOAT_EQ(curve.semitones_at(2 * beat + 5), -12.0f);
}

}  // namespace
