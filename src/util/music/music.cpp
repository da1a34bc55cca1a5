/*
 * Loads the show's track and serves as its clock. load_stream reads the file into `stream_bytes_`,
 * opens a play stream on those bytes in place, and decodes a second stream in full into
 * `float_buffer`, plus `u16_buffer` in capture mode, before freeing that second stream. The clock
 * comes from the play stream's byte position, turned into seconds and then into beats at `bpm`
 * plus `beat_offset`. update_tempo_stats keeps a ten-entry beat history whose span gives
 * `beat_step`, and rewind_carried_state resets it and the score's triggers.
 */
#include "util/music/music.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "util/data/data.h"
#include "util/error/error.h"
#include "util/music/midi.h"

namespace audio = platform::audio;

namespace {

using u16 = uint16_t;

// The audio layer's major and minor version this code is written against.
constexpr uint32_t EXPECTED_AUDIO_VERSION = 0x0204;
// The output device is opened at this rate before any stream is created.
constexpr int OUTPUT_FREQUENCY = 44100;
// Set in a stream's flags when its source holds 8-bit samples.
constexpr int BASS_SAMPLE_8BITS = 1;

std::string lower_case_extension(const std::string& file_name) {
    // Takes the last four characters, or the whole name when it is shorter. "song.MP3" gives
    // ".mp3", while a five-character extension such as ".flac" gives "flac" and is rejected.
    std::string extension = file_name.size() >= 4 ? file_name.substr(file_name.size() - 4) : file_name;
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

Music::Music(const std::string& file_name, float bpm_, float beat_offset_, bool capture_)
    : bpm(bpm_), beat_offset(beat_offset_), capture(capture_) {
    const std::string extension = lower_case_extension(file_name);
    if (extension == ".mp3" || extension == ".ogg")
        load_stream(file_name);
    else if (extension == ".xml")
        load_description(file_name);
    else
        report_fatal_error("Music format " << extension << " not supported");
}

Music::~Music() {
    audio::close_output();  // frees both streams before the bytes they read go
    std::free(stream_bytes_);
}

void Music::load_stream(const std::string& file_name) {
    if ((audio::version() >> 16) != EXPECTED_AUDIO_VERSION)
        report_fatal_error("An incorrect version of BASS was loaded");
    if (!audio::open_output(OUTPUT_FREQUENCY)) report_fatal_error("Can't initialize device");

    int size = 0;
    stream_bytes_ = load_file(file_name, "rb", &size, false);
    if (stream_bytes_ == nullptr) report_fatal_error("Failed to read music data from " << file_name);

    play_channel = audio::create_stream(stream_bytes_, size_t(size), audio::StreamKind::Play, true);
    decode_channel = audio::create_stream(stream_bytes_, size_t(size), audio::StreamKind::DecodeOnly, false);
    const uint64_t length = audio::length_bytes(decode_channel);
    // Halving the byte length counts 16-bit values over all channels; an unknown length gives 0.
    num_samples = length == audio::NO_BYTES ? 0 : uint32_t(length) / 2;

    // A stream that failed to open reports no channels, and stops at the channel check.
    audio::StreamInfo stream_info{};
    audio::get_info(decode_channel, stream_info);
    struct {
        int freq, chans, flags;
    } info{stream_info.frequency, stream_info.channels, stream_info.eight_bit ? BASS_SAMPLE_8BITS : 0};
    wave_format.channels = uint16_t(info.chans);
    wave_format.samples_per_second = uint32_t(info.freq);
    wave_format.bits_per_sample = (info.flags & BASS_SAMPLE_8BITS) ? 8 : 16;
    // A frame spans all channels: 2 channels of 16 bits give 4 bytes, and at 44100 Hz that is
    // 176400 bytes per second.
    wave_format.block_align = uint16_t(wave_format.channels * wave_format.bits_per_sample / 8);
    wave_format.average_bytes_per_second = wave_format.block_align * wave_format.samples_per_second;

    fatal_assert_equal(info.chans, 2);
    // The report quotes this check as written, spaces included.
    // clang-format off
    fatal_assert_equal(( info.flags & BASS_SAMPLE_8BITS ), false);
    // clang-format on

    float_buffer.reset(new (std::nothrow) float[std::max<uint32_t>(num_samples, 1)]);
    fatal_null_check(float_buffer);
    // Decodes the whole track in one call; anything short of the requested byte count is fatal.
    size_t c = audio::decode_float(decode_channel, float_buffer.get(), num_samples * sizeof(float));
    fatal_assert_equal(c, num_samples * sizeof(float));

    if (capture) {
        // The float decode left the stream at its end, so it is rewound before the 16-bit decode.
        audio::set_position_bytes(decode_channel, 0);
        u16_buffer.reset(new (std::nothrow) int16_t[std::max<uint32_t>(num_samples, 1)]);
        fatal_null_check(u16_buffer);
        c = audio::decode_s16(decode_channel, u16_buffer.get(), num_samples * sizeof(u16));
        fatal_assert_equal(c, num_samples * sizeof(u16));
    }
    // The decode stream is needed only while loading; resetting the handle leaves no stale stream
    // behind.
    audio::free_stream(decode_channel);
    decode_channel = audio::NO_STREAM;
}

void Music::load_midi(const std::string& file_name) {
    midi = std::make_unique<MidiFile>(file_name);
    if (!midi->valid()) report_fatal_error("Failed to load " << file_name);
    // The score's tempo replaces the `bpm` given to the constructor.
    bpm = midi->bpm;
}

void Music::set_volume(float volume) { audio::set_volume(play_channel, volume); }

void Music::start() {
    // The history is cleared first, so the first beat_step after starting measures from
    // `beat_offset`.
    rewind_carried_state();
    // The show ends with the track, so the track must not loop.
    audio::set_loop(play_channel, false);
    audio::play(play_channel);
    // Because is_playing also counts a pause, a play call that fails to start is the only thing
    // caught here.
    if (!is_playing()) report_fatal_error("Failed to start the music!");
}

void Music::toggle_pause() {
    if (paused)
        audio::play(play_channel);
    else
        audio::pause(play_channel);
    paused = !paused;
}

// Counting a pause as playing keeps a paused show from being taken for one whose track has ended.
bool Music::is_playing() const { return paused || audio::activity(play_channel) == audio::Activity::Playing; }

uint64_t Music::get_position_bytes() const { return audio::position_bytes(play_channel); }

float Music::get_seconds() const {
    return float(audio::bytes_to_seconds(play_channel, get_position_bytes()));
}

float Music::get_beat() const {
    const double seconds = audio::bytes_to_seconds(play_channel, get_position_bytes());
    // Beats are seconds x bpm / 60 plus the offset: 30 s at 120 bpm with offset 0 gives beat 60.
    return float(bpm * (seconds / 60.0) + beat_offset);
}

void Music::seek_seconds(double seconds) {
    // A negative time is clamped to the start of the track.
    if (seconds < 0) seconds = 0;
    audio::set_position_bytes(play_channel, audio::seconds_to_bytes(play_channel, seconds));
}

void Music::set_position_bytes(uint32_t bytes) { audio::set_position_bytes(play_channel, bytes); }

void Music::update_tempo_stats() {
    const float oldest = beat_history[0];
    std::copy(std::begin(beat_history) + 1, std::end(beat_history), std::begin(beat_history));
    beat_history[9] = get_beat();
    // The new value and the one dropped are ten calls apart, so this is the mean beat advance per
    // call. If the beat grows 0.1 per call, the span is 1.0 and the step is 0.1.
    beat_step = (beat_history[9] - oldest) / 10.0f;
}

void Music::rewind_carried_state() {
    // Filling with `beat_offset` makes the first steps after a start near 0 instead of one large
    // jump.
    std::fill(std::begin(beat_history), std::end(beat_history), beat_offset);
    beat_step = 0.0f;
    if (midi) midi->rewind_triggers();
}

void Music::get_samples(float* destination, int count) const {
    if (destination == nullptr) report_fatal_error("Invalid buffer");
    if (count <= 0) return;
    // The byte position halved is the 16-bit sample index: 8820 bytes gives sample 4410.
    const int32_t first = int32_t(uint32_t(get_position_bytes())) / 2;
    // Past the end of the track (or before its start) there is only silence.
    for (int i = 0; i < count; ++i) {
        const int64_t index = int64_t(first) + i;
        destination[i] = (index >= 0 && index < int64_t(num_samples)) ? float_buffer[size_t(index)] : 0.0f;
    }
}
