// The bass: deep lines that follow the chords, leaving the one open in the one drop and driving
// the steppers. Steps count scale steps above the chord's root: 2 is the third, 4 the fifth.
#include "form.h"
#include "harmony.h"
#include "parts.h"
#include "patterns.h"
#include "track_names.h"

namespace {

constexpr uint8_t BASS_CHANNEL = 0;
// Roots lie from E2 (41 Hz) up, so the A sits at 55 Hz.
const int LOWEST_ROOT = pitch_from_name("E2");

// Rests on the one, root, root, third, the fifth on the drop, up to the octave and back.
const std::vector<ChordStep> ONE_DROP_LINE = {
    {0.5, 0.45, 0, 100}, {1, 0.45, 0, 90}, {1.5, 0.45, 2, 96},
    {2, 0.95, 4, 110},   {3, 0.45, 7, 92}, {3.5, 0.45, 4, 96},
};

const std::vector<ChordStep> STEPPERS_LINE = {
    {0, 0.9, 0, 112}, {1, 0.45, 0, 96}, {1.5, 0.9, 4, 104}, {2.5, 0.45, 2, 96}, {3, 0.9, 0, 108},
};

// Long notes that leave the echoes room.
const std::vector<ChordStep> DUB_LINE = {{0, 1.9, 0, 112}, {2, 0.9, 4, 100}, {3, 0.9, 2, 96}};

const std::vector<ChordStep> SMOKE_LINE = {{0, 1.9, 0, 108}, {2.5, 0.45, 2, 92}, {3, 0.9, 4, 100}};

}  // namespace

Track compose_bass() {
    Track track = start_track(TRACK_BASS, BASS_CHANNEL, InstrumentKind::bass);
    repeat_chord_steps(track, ONE_DROP_LINE, 4, SECTION_GROOVE, SECTION_STEPPERS, LOWEST_ROOT);
    repeat_chord_steps(track, STEPPERS_LINE, 4, SECTION_STEPPERS, SECTION_DUB, LOWEST_ROOT);
    repeat_chord_steps(track, DUB_LINE, 4, SECTION_DUB, SECTION_RETURN, LOWEST_ROOT);
    repeat_chord_steps(track, STEPPERS_LINE, 4, SECTION_RETURN, SECTION_BREAK, LOWEST_ROOT);
    repeat_chord_steps(track, {{0, 1, 0, 116}}, 4, SECTION_BREAK, SECTION_SMOKE, LOWEST_ROOT);
    repeat_chord_steps(track, SMOKE_LINE, 4, SECTION_SMOKE, SECTION_BALLS, LOWEST_ROOT);
    repeat_chord_steps(track, ONE_DROP_LINE, 4, SECTION_BALLS, SECTION_WOBBLE, LOWEST_ROOT);

    // The speaker shot: the root in triplets while the camera jolts three times a beat, then a
    // long note sliding into the echo.
    repeat_chord_steps(track, {{0, 0.25, 0, 120}}, 1.0 / 3.0, SECTION_WOBBLE, SECTION_WOBBLE + 1.5,
                       LOWEST_ROOT);
    repeat_chord_steps(track, {{0, 1.5, 0, 116}}, 4, SECTION_WOBBLE + 2, SECTION_WOBBLE + 3, LOWEST_ROOT);

    repeat_chord_steps(track, STEPPERS_LINE, 4, SECTION_SCREENS, SECTION_OUTRO, LOWEST_ROOT);
    repeat_chord_steps(track, ONE_DROP_LINE, 4, SECTION_OUTRO, SECTION_ENDING, LOWEST_ROOT);
    // The cadence: one root per chord, the last held to the end.
    repeat_chord_steps(track, {{0, 1.9, 0, 116}}, 2, SECTION_ENDING, SECTION_ENDING + 4, LOWEST_ROOT);
    repeat_chord_steps(track, {{0, 3.5, 0, 120}}, 4, SECTION_ENDING + 4, SECTION_END, LOWEST_ROOT);
    humanize_velocities(track, 0xBA55, 4);
    return track;
}
