/*
 * Turns a score and its placed voice phrases into the finished stereo mix. render_track plays each
 * note of one track through its instrument into a dry buffer. render_song sends every such buffer
 * through its channel strip into shared music, echo-send and reverb-send buses, adds the voice,
 * runs the tape echo, feeds part of the echo's return into the spring, and then sums dry, echo and
 * spring into a master that is low-cut, scaled, faded and limited. The echo has to run before the
 * spring, because the spring's send takes the echo's output.
 */
#include "renderer.h"

#include <algorithm>

#include "channel_strip.h"
#include "dsp.h"
#include "instrument.h"
#include "limiter.h"
#include "mix.h"
#include "spring_reverb.h"
#include "tape_echo.h"

namespace {

// Dotted eighths, the dub echo's classic time.
const TapeEchoSettings ECHO = {float(beats_to_seconds(0.75)), 0.5f, 320.0f, 2800.0f, 0.0007f, 0.6f};
const SpringReverbSettings SPRING = {0.037f, 0.043f, 0.78f, 3800.0f, 180.0f};
const LimiterSettings LIMITER = {MASTER_CEILING, 0.003f, 0.12f};
constexpr float MASTER_LOW_CUT_HZ = 28.0f;

// Ticks become seconds at the score's fixed tempo, and then whole frames.
size_t frame_at_tick(uint32_t tick) { return seconds_to_frames(ticks_to_seconds(tick)); }

}  // namespace

StereoBuffer render_track(const Track& track, size_t frames, uint32_t seed) {
    StereoBuffer audio(frames);
    const auto instrument = make_instrument(track.instrument);
    const PitchBendCurve bend(track.bends);
    const Note* previous = nullptr;
    for (size_t index = 0; index < track.notes.size(); ++index) {
        const Note& note = track.notes[index];
        const size_t start = frame_at_tick(note.tick);
        // Stopping here relies on the notes being sorted by tick, as finish_track leaves them.
        if (start >= frames) break;
        // A note that begins where the one before it still holds is played legato.
        const bool legato =
            instrument->glides() && previous && previous->tick + previous->length >= note.tick;
        // The note's length in frames comes from its end tick, so frame rounding never accumulates
        // across notes. The seed varies with both the track seed and the note's index. A legato
        // note starts from the previous note's pitch so the instrument can glide, and the bend
        // curve is passed only when the track has bends.
        const NoteContext context = {start,
                                     frame_at_tick(note.tick + note.length) - start,
                                     double(note.pitch),
                                     float(note.velocity) / 127.0f,
                                     seed * 7919u + uint32_t(index) * 104729u + 1u,
                                     legato ? double(previous->pitch) : double(note.pitch),
                                     track.bends.empty() ? nullptr : &bend};
        instrument->play(context, audio);
        previous = &note;
    }
    return audio;
}

RenderedSong render_song(const Score& score, const std::vector<PlacedVoice>& voices, double seconds) {
    const size_t frames = seconds_to_frames(seconds);
    const VoiceTrack voice = render_voice_track(voices, frames);
    MixBuses buses(frames);
    for (size_t index = 0; index < score.tracks.size(); ++index) {
        const Track& track = score.tracks[index];
        // Tracks are seeded 1, 2, 3 and so on by their position, so reordering the tracks changes
        // their noise.
        run_channel_strip(render_track(track, frames, uint32_t(index + 1)), strip_settings(track.name),
                          track.controls, voice.duck, buses);
    }
    // The mono voice goes to both sides at equal level, and into the echo send scaled by its
    // per-frame send amount.
    for (size_t frame = 0; frame < frames; ++frame) {
        buses.music.left[frame] += voice.audio[frame];
        buses.music.right[frame] += voice.audio[frame];
        buses.echo_send[frame] += voice.audio[frame] * voice.echo_send[frame];
    }

    StereoBuffer echo(frames);
    TapeEcho(ECHO).process(buses.echo_send, echo);
    // The echo's return is folded to mono, as the average of its sides, and added to the reverb
    // send, so the repeats also reach the spring.
    for (size_t frame = 0; frame < frames; ++frame)
        buses.reverb_send[frame] += MIX_ECHO_TO_REVERB * 0.5f * (echo.left[frame] + echo.right[frame]);
    StereoBuffer spring(frames);
    SpringReverb(SPRING).process(buses.reverb_send, spring);

    // The master: the dry mix (in place) with the effect returns, low cut, gain and the fade.
    StereoBuffer& master = buses.music;
    // Each side needs its own filter, because each filter keeps its own state.
    Biquad left_low_cut = Biquad::highpass(MASTER_LOW_CUT_HZ, 0.7f);
    Biquad right_low_cut = Biquad::highpass(MASTER_LOW_CUT_HZ, 0.7f);
    const float gain = db_to_gain(MIX_MASTER_GAIN_DB);
    // The fade is capped at the whole length, so a render shorter than the fade still fades from
    // its first frame.
    const size_t fade = std::min(frames, seconds_to_frames(MASTER_FADE_SECONDS));
    for (size_t frame = 0; frame < frames; ++frame) {
        // Over the last `fade` frames the gain falls linearly to 0 at the final frame: with fade =
        // 4 and frames = 10, frames 6 to 9 get 3/4, 2/4, 1/4 and 0.
        const float fade_gain = frame + fade >= frames ? float(frames - frame - 1) / float(fade) : 1.0f;
        const float left =
            master.left[frame] + MIX_ECHO_RETURN * echo.left[frame] + MIX_REVERB_RETURN * spring.left[frame];
        const float right = master.right[frame] + MIX_ECHO_RETURN * echo.right[frame] +
                            MIX_REVERB_RETURN * spring.right[frame];
        master.left[frame] = gain * fade_gain * left_low_cut.process(left);
        master.right[frame] = gain * fade_gain * right_low_cut.process(right);
    }
    // The limiter runs last, after the gain and the fade, on the whole master.
    const float limiter_gain = limit(master, LIMITER);
    return {std::move(master), limiter_gain};
}
