#pragma once
// The show's sound track and its clock. Built from a sound file (".mp3", ".ogg") or from a music
// description document (".xml") that names the sound file, the MIDI score and the modulators.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/wave_format.h"

class MidiFile;
class Modulator;

// The decoded track's format, as the video writer stores it.
using WaveFormat = platform::WaveFormat;

class Music {
public:
    Music(const std::string& file_name, float bpm, float beat_offset, bool capture);
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Loading (during construction).
    void load_stream(const std::string& file_name);
    void load_midi(const std::string& file_name);
    void load_description(const std::string& path);
    void load_template(const std::string& path, Modulator* modulator);

    // Playback and clock.
    void set_volume(float volume);
    void start();
    void toggle_pause();
    bool is_playing() const;
    uint64_t get_position_bytes() const;
    float get_seconds() const;
    float get_beat() const;
    void seek_seconds(double seconds);
    void set_position_bytes(uint32_t bytes);
    void update_tempo_stats();
    // Forgets what the clock and the score carried from frame to frame (the tempo history, the
    // notes' trigger flags), as at start: a show that starts over from here steps as the first time.
    void rewind_carried_state();
    float get_beat_step() const { return beat_step; }
    void get_samples(float* destination, int count) const;

    // Note states of the score.
    std::vector<bool> get_note_states(const std::string& track_name, float beat_offset);
    std::vector<float> get_note_events(const std::string& track_name, const std::string& note_name);

    WaveFormat wave_format;
    std::unique_ptr<float[]> float_buffer;  // the whole track, channels interleaved
    std::unique_ptr<int16_t[]> u16_buffer;  // the same as 16-bit PCM, in capture mode only
    uint32_t num_samples = 0;               // 16-bit samples over all channels
    std::unique_ptr<MidiFile> midi;         // null when built from a sound file
    float bpm;
    float beat_offset;
    float beat_history[10] = {};
    float beat_step = 0.0f;
    platform::audio::Stream play_channel = platform::audio::NO_STREAM;
    platform::audio::Stream decode_channel = platform::audio::NO_STREAM;
    bool paused = false;
    bool capture;

private:
    char* stream_bytes_ = nullptr;  // the sound file; the playing stream reads it in place
};
