// The Music built from a description document, and its score queries, end to end: a real
// sound file on the silent output, a score and a template read through the datafile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixtures.h"
#include "midi_test_support.h"
#include "platform/audio.h"
#include "report_capture.h"
#include "test_folder.h"
#include "util/music/modulators/adsr.h"
#include "util/music/music.h"

namespace {

using namespace midi_bytes;

// The Music is built with this tempo, but a loaded score's own tempo replaces it (120 in these
// tests).
constexpr float SHOW_BPM = 145.0f;
// Where the Music stands when it is at its start: get_beat() returns this value before any
// playback.
constexpr float BEAT_OFFSET = 0.0294f;

// Copies the bytes one for one into a string, so write_file can write binary sound and score data
// unchanged.
std::string as_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class MusicScoreTest : public TestFolder {
protected:
    static void SetUpTestSuite() {
        // No sound from tests: with no such driver the audio layer keeps time on its silent output.
        setenv("SDL_AUDIODRIVER", "none-for-tests", 1);
    }

    // Writes the sound, the score and a template into the fresh folder, in the data/music layout
    // that the descriptions name.
    void SetUp() override {
        TestFolder::SetUp();
        const audio_fixtures::Signal signal = audio_fixtures::music_like(44100, 2, 0.5);
        // Kept so the loaded Music's num_samples can be compared with what was encoded.
        samples = uint32_t(signal.samples.size());
        // 16-bit samples pass the stream's sample check, unlike the 8-bit track in the test that
        // expects the run to end.
        write_file("data/music/track.wav", as_text(audio_fixtures::encode_wav(signal, 16)));
        // A score at 120 beats per minute, not the 145 the Music is made with.
        write_file("data/music/score.mid",
                   as_text(file(96, {join({tempo(500000), time_signature()}),
                                     join({track_name("Drums"), note_on(96, 60), note_off(96, 60),
                                           note_on(96, 60), note_off(96, 60)}),
                                     join({track_name("Bass"), note_on(0, 36), note_off(384, 36)})})));
        // One controller range, 0 to 127, with a triplet eighth value; the template test reads
        // back its 127 as the range's max.
        write_file("data/music/cutoff.xml",
                   "<unit><template><range><min>0</min><max>127</max><value><numerator>1</numerator>"
                   "<denominator>8t</denominator></value></range></template></unit>");
    }

    void TearDown() override {
        platform::audio::close_output();  // left open by a report out of a Music under construction
        TestFolder::TearDown();
    }

    // Always writes to data/music/song.xml, the path that every test builds its Music from.
    void write_description(const std::string& modulators_element) {
        write_file("data/music/song.xml", modulators_element);
    }

    // The sound and score are named without folders and resolve beside the description, so
    // "none.mid" is looked for as data/music/none.mid.
    static std::string described(const std::string& children) {
        return R"(<modulators stream_filename="track.wav" mididata_filename="score.mid">)" + children +
               "</modulators>";
    }

    // Zero until SetUp has encoded the signal.
    uint32_t samples = 0;
};

TEST_F(MusicScoreTest, DescriptionLoadsStreamScoreAndModulatorsAtTheScoresTempo) {
    write_description(described(R"(<bass association="Bass"><envelope>
        <attack unit="s" slope="linear">0.5</attack><decay unit="s" slope="exp">1</decay>
        <sustain unit="percent">75</sustain><release unit="s" slope="linear">1.5</release></envelope></bass>)"));
    // Records message boxes; an empty record afterwards shows that the load raised none.
    BoxRecorder answer_ok;
    Music music("data/music/song.xml", SHOW_BPM, BEAT_OFFSET, false);
    EXPECT_EQ(music.num_samples, samples);
    EXPECT_EQ(music.bpm, 120.0f);
    ASSERT_NE(music.midi, nullptr);
    ASSERT_EQ(music.midi->tracks.size(), 2u);
    const auto& modulators = music.midi->find_track("Bass")->modulators;
    ASSERT_EQ(modulators.size(), 1u);
    // The envelope element must have produced an ADSR, not some other modulator kind.
    const auto* adsr = dynamic_cast<const ADSR*>(modulators[0].get());
    ASSERT_NE(adsr, nullptr);
    EXPECT_FLOAT_EQ(adsr->attack, 1.0f);  // 0.5 s at 120 beats per minute
    // 1.5 s at 120 beats per minute is 1.5 × 120 / 60 = 3 beats.
    EXPECT_FLOAT_EQ(adsr->release, 3.0f);
    EXPECT_TRUE(answer_ok.boxes.empty());
}

TEST_F(MusicScoreTest, NoteQueriesReadTheScoreAtTheMusicsBeat) {
    write_description(described(""));
    Music music("data/music/song.xml", SHOW_BPM, BEAT_OFFSET, false);
    // The music stands at its start, so the beat is the beat offset.
    ASSERT_FLOAT_EQ(music.get_beat(), BEAT_OFFSET);
    std::vector<bool> flags;
    // Subtracting the offset from the Music's current beat makes each query land on the absolute
    // beat: 0.9 is before the press at beat 1, 1.1 reports it, 1.2 does not report it again, and
    // 3.5 is the first query after the press at beat 3. Each press is reported once, to the first
    // query that passes it.
    for (float beat : {0.9f, 1.1f, 1.2f, 3.5f})
        flags.push_back(music.get_note_states("Drums", beat - BEAT_OFFSET).at(0));
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true}));
    // At 96 ticks a beat, the Drums deltas 96, 96, 96 and 96 put presses at beats 1 and 3 as
    // positive values and releases at 2 and 4 as negative ones; the Bass note goes from beat 0 to
    // 384 / 96 = 4.
    EXPECT_EQ(music.get_note_events("Drums", "C5"), (std::vector<float>{1.0f, -2.0f, 3.0f, -4.0f}));
    EXPECT_EQ(music.get_note_events("Bass", "C3"), (std::vector<float>{0.0f, -4.0f}));

    // An unknown track or note is a fatal report that capture_report can catch, because nothing
    // has been left half-built.
    EXPECT_EQ(report_message(capture_report([&] { music.get_note_states("Keys", 0); })),
              "Could not find track Keys");
    EXPECT_EQ(report_message(capture_report([&] { music.get_note_events("Keys", "C5"); })),
              "Could not find track Keys");
    EXPECT_EQ(report_message(capture_report([&] { music.get_note_events("Drums", "E7"); })),
              "Could not find note E7 in track Drums");
}

TEST_F(MusicScoreTest, QueriesWithoutAScoreAreFatal) {
    const audio_fixtures::Signal signal = audio_fixtures::music_like(44100, 2, 0.5);
    write_file("data/music/track.ogg", as_text(audio_fixtures::encode_ogg(signal, 0.4f)));
    // A sound file given directly, rather than through a description, loads no score, so midi
    // stays empty.
    Music music("data/music/track.ogg", SHOW_BPM, BEAT_OFFSET, false);
    const char* const message = "Attempted to get note states without a valid MIDI file loaded!";
    EXPECT_EQ(report_message(capture_report([&] { music.get_note_states("Drums", 0); })), message);
    EXPECT_EQ(report_message(capture_report([&] { music.get_note_events("Drums", "C5"); })), message);
}

TEST_F(MusicScoreTest, LoadTemplateFillsTheModulatorsRanges) {
    write_description(described(""));
    Music music("data/music/song.xml", SHOW_BPM, BEAT_OFFSET, false);
    // A default Modulator whose ranges load_template fills in from the template document.
    Modulator modulator;
    music.load_template("data/music/cutoff.xml", &modulator);
    EXPECT_EQ(modulator.ranges.max, (std::vector<uint8_t>{127}));
    EXPECT_EQ(report_message(capture_report([&] { music.load_template("data/music/cutoff.xml", nullptr); })),
              "modulator is NULL");
}

// label names the generated test case; an empty document means no description file is written at
// all.
struct BadDescription {
    const char* label;
    std::string document;
    const char* message;
};

class BadDescriptionTest : public MusicScoreTest, public ::testing::WithParamInterface<BadDescription> {};

// Each of these stops before any sound is loaded.
TEST_P(BadDescriptionTest, IsReportedWithItsMessage) {
    // Skipping the write leaves song.xml missing, which gives the "Failed to open file" report.
    if (!GetParam().document.empty()) write_description(GetParam().document);
    const FatalReport report =
        capture_report([] { Music("data/music/song.xml", SHOW_BPM, BEAT_OFFSET, false); });
    EXPECT_EQ(report_message(report), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BadDescriptionTest,
    ::testing::Values(
        BadDescription{"missing_document", "",
                       "Could not load data/music/song.xml. Error='Failed to open file'. Exiting.\n"},
        BadDescription{"no_modulators", "<music/>", "element is NULL"},
        BadDescription{"no_stream", R"(<modulators mididata_filename="score.mid"/>)",
                       "Element modulators has no stream_filename attribute"},
        BadDescription{"no_score", R"(<modulators stream_filename="track.wav"/>)",
                       "Element modulators has no mididata_filename attribute"}),
    [](const auto& info) { return std::string(info.param.label); });

// Unlike the bad descriptions, a missing score cannot be caught as a report: the process exits
// with code 1, so EXPECT_EXIT runs the construction in a child process.
TEST_F(MusicScoreTest, MissingScoreEndsTheRun) {
    write_description(R"(<modulators stream_filename="track.wav" mididata_filename="none.mid"/>)");
    EXPECT_EXIT(
        {
            BoxRecorder answer_ok;
            Music music("data/music/song.xml", SHOW_BPM, BEAT_OFFSET, false);
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr("Failed to load data/music/none.mid"));
}

// The stream check refuses 8-bit samples, whichever document names them. The report comes after
// the sound file was read, so the run really ends (caught, it would leave the file unowned).
TEST_F(MusicScoreTest, AnEightBitTrackEndsTheRunWithTheSampleCheck) {
    write_file("data/music/track8.wav",
               as_text(audio_fixtures::encode_wav(audio_fixtures::music_like(44100, 2, 0.5), 8)));
    write_description(R"(<modulators stream_filename="track8.wav" mididata_filename="score.mid"/>)");
    // The expected assertion text, exactly as the check in music.cpp reports it, 1 against 0.
    const std::string message =
        "Failed assert ( info.flags & BASS_SAMPLE_8BITS ) == false\n"
        " ( info.flags & BASS_SAMPLE_8BITS ) is 1\n"
        " false is 0";
    // Only the start of the report, up to the file name, and its end are matched, so the line
    // number inside music.cpp can change.
    EXPECT_EXIT(
        {
            BoxRecorder answer_ok;
            Music music("data/music/song.xml", SHOW_BPM, BEAT_OFFSET, false);
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::StartsWith("Error in file src\\util\\music\\music.cpp:"),
                         ::testing::EndsWith("\n\n" + message + "\n")));
}

}  // namespace
