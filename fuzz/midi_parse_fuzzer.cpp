// Any byte string as a MIDI file: the parser either builds a score whose notes alternate between
// presses and releases, or ends in a fatal report, and never reads outside the bytes.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "util/music/midi.h"

namespace {

// Thrown by the fatal report's box, so that a refused input ends this input instead of the process.
struct InputRefused {};

bool alternates(const std::vector<float>& events) {
    for (size_t i = 1; i < events.size(); ++i) {
        // A release follows anything but a release (-0, a release at beat 0, counts as a press);
        // a press follows only a release.
        const bool previous_is_release = events[i - 1] < 0.0f;
        if (std::signbit(events[i]) == previous_is_release) return false;
    }
    return true;
}

void check(MidiFile& midi) {
    if (!midi.valid() || !std::isfinite(midi.bpm) || !(midi.bpm > 0.0f)) __builtin_trap();
    for (MidiTrack& track : midi.tracks) {
        if (track.notes.empty()) __builtin_trap();
        for (const MidiNote& note : track.notes) {
            if (note.events.empty() || note.name != note_name(note.number) || !alternates(note.events))
                __builtin_trap();
            for (float event : note.events)
                if (!std::isfinite(event)) __builtin_trap();
        }
        for (float now : {0.5f, 1.0f, 100.0f, 1e9f})
            if (track.get_note_states(now).size() != track.notes.size()) __builtin_trap();
    }
}

}  // namespace

// The fatal report shows its box through here; the harness links none of the platform layer.
namespace platform {
int show_message_box(const std::string&, const std::string&, unsigned) { throw InputRefused{}; }
int show_final_message_box(const std::string&, const std::string&, unsigned) { throw InputRefused{}; }
}  // namespace platform

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        MidiFile midi(data, size, "fuzz.mid");
        check(midi);
    } catch (const InputRefused&) {
    }
    return 0;
}
