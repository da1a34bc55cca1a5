/*
 * Drives the whole job. generate_music composes the score, speaks the phrases that start before
 * the cut, renders them together, dithers to 16-bit PCM, measures the peak, and packages the MIDI
 * file, the MP3, both documents and the limiter gain. write_music_files then writes the four byte
 * blocks.
 */
#include "generator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "composition.h"
#include "description_writer.h"
#include "midi_writer.h"
#include "mp3_encoder.h"
#include "pcm.h"
#include "renderer.h"
#include "speech.h"
#include "util/music/voice_phrases.h"

namespace {

constexpr uint32_t DITHER_SEED = 0x5EED;
// Each phrase ends this long before its subtitle goes.
constexpr double VOICE_FIT_MARGIN_SECONDS = 0.05;

void write_file(const std::string& path, const void* bytes, size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), std::streamsize(size));
    // The stream state is checked after writing, so a file that fails to open and a failed write
    // both throw.
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

double song_seconds() { return beats_to_seconds(SCORE_LENGTH_BEATS) + SONG_TAIL_SECONDS; }

std::vector<PlacedVoice> speak_phrases(const std::string& speech_program, double until_seconds) {
    const SpeechSettings speech = default_speech_settings(speech_program);
    std::vector<PlacedVoice> voices;
    for (const VoicePhrase& phrase : VOICE_PHRASES) {
        const double onset = phrase.start_seconds + VOICE_PHRASE_DELAY_SECONDS;
        // This breaks rather than skips: at the first phrase whose onset reaches the cut, every
        // phrase after it is dropped too.
        if (onset >= until_seconds) break;
        voices.push_back(
            {onset, speak_within(speech, phrase.text, phrase.duration_seconds - VOICE_FIT_MARGIN_SECONDS)});
    }
    return voices;
}

GeneratedMusic generate_music(const std::string& speech_program, double seconds) {
    const Score score = compose_score();
    const RenderedSong song = render_song(score, speak_phrases(speech_program, seconds), seconds);
    const std::vector<int16_t> pcm = to_pcm16(song.audio, DITHER_SEED);
    int peak = 0;
    // Converting to int before abs keeps -32768 from overflowing. That value divided by 32767
    // gives a peak slightly above 1.
    for (int16_t sample : pcm) peak = std::max(peak, std::abs(int(sample)));
    return {write_midi_file(score), encode_mp3(pcm, MP3_SETTINGS), write_music_description(),
            write_lfo_template(),   float(peak) / 32767.0f,        song.limiter_gain};
}

void write_music_files(const GeneratedMusic& music, const std::string& directory) {
    // A slash is appended unless the directory is empty or already ends in one. An empty directory
    // writes the bare file names.
    const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    write_file(folder + MUSIC_SCORE_FILE, music.score.data(), music.score.size());
    write_file(folder + MUSIC_STREAM_FILE, music.stream.data(), music.stream.size());
    write_file(folder + MUSIC_DESCRIPTION_FILE, music.description.data(), music.description.size());
    write_file(folder + MUSIC_LFO_TEMPLATE_FILE, music.lfo_template.data(), music.lfo_template.size());
}
