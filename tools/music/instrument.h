#pragma once
// The synthesizer's instruments. Each plays one note at a time into a stereo buffer, adding to
// what is there; every note starts and ends at silence, so no note clicks.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio_buffer.h"
#include "score.h"

// A track's pitch bend in semitones as a step function of the frame.
class PitchBendCurve {
public:
    explicit PitchBendCurve(const std::vector<PitchBend>& bends);
    float semitones_at(size_t frame) const;

private:
    std::vector<size_t> frames_;
    std::vector<float> semitones_;
};

struct NoteContext {
    size_t start;                // first frame of the note in the output buffer
    size_t held;                 // frames until the key is let go
    double pitch;                // MIDI pitch, 69 = 440 Hz
    float velocity;              // 0..1
    uint32_t seed;               // for the note's noise; differs from note to note
    double glide_from;           // pitch to slide from (a legato line), or `pitch`
    const PitchBendCurve* bend;  // the track's bend, or null
};

class Instrument {
public:
    virtual ~Instrument() = default;
    // Adds the note to `out` from frame `note.start` on; what would fall past the end is left out.
    virtual void play(const NoteContext& note, StereoBuffer& out) const = 0;
    // Whether a note that starts as the previous one ends glides from its pitch.
    virtual bool glides() const { return false; }
};

std::unique_ptr<Instrument> make_instrument(InstrumentKind kind);

std::unique_ptr<Instrument> make_drum_kit();
std::unique_ptr<Instrument> make_bass_synth();
std::unique_ptr<Instrument> make_skank_guitar();
std::unique_ptr<Instrument> make_organ();
std::unique_ptr<Instrument> make_melodica();
std::unique_ptr<Instrument> make_dub_siren();

// Adds a mono sound at `start`, panned with constant power (-1 left, +1 right, centre at unity).
void add_panned(StereoBuffer& out, size_t start, const std::vector<float>& sound, float gain, float pan);
