// The chords: the guitar's skank on the off-beats and the organ's swells and bubble. Filter
// sweeps (brightness) open the builds; echo sends turn the dub sections into dub.
#include "form.h"
#include "harmony.h"
#include "parts.h"
#include "patterns.h"
#include "track_names.h"

namespace {

constexpr uint8_t CHORDS_CHANNEL = 1;
constexpr uint8_t ORGAN_CHANNEL = 2;
// A downstroke: about 4 ms from string to string.
constexpr uint32_t STRUM_TICKS = 5;
// Between two inversions the lower wins; the centre sits between the scale's tones to keep the
// chops high.
const int SKANK_CENTER = pitch_from_name("G#5");
const int ORGAN_CENTER = pitch_from_name("C5");
const int BUBBLE_CENTER = pitch_from_name("A4");

// Short chops on the second and fourth beat.
const std::vector<Stroke> SKANK = {{1, 0.3, 100}, {3, 0.3, 104}};
// The steppers double the chop on the second beat.
const std::vector<Stroke> DOUBLE_SKANK = {{1, 0.25, 100}, {1.5, 0.2, 72}, {3, 0.3, 104}};
const std::vector<Stroke> LONE_SKANK = {{3, 0.25, 100}};

// The organ's bubble: short off-beat chords between the chops.
const std::vector<Stroke> BUBBLE = {{0.5, 0.22, 70}, {1.5, 0.22, 62}, {2.5, 0.22, 72}, {3.5, 0.22, 62}};
const std::vector<Stroke> SWELL = {{0, 3.95, 84}};

}  // namespace

Track compose_chords() {
    Track track = start_track(TRACK_CHORDS, CHORDS_CHANNEL, InstrumentKind::skank_guitar);
    const auto skank = [&](const std::vector<Stroke>& strokes, double from, double to) {
        repeat_strokes(track, strokes, 4, from, to, SKANK_CENTER, STRUM_TICKS);
    };
    skank(SKANK, SECTION_GROOVE, SECTION_STEPPERS);
    ramp_control(track, CONTROLLER_BRIGHTNESS, SECTION_BUILD, SECTION_STEPPERS, 36, 127);
    skank(DOUBLE_SKANK, SECTION_STEPPERS, SECTION_DUB);
    // The dub: a lone chop each bar, every one into the echo.
    skank(LONE_SKANK, SECTION_DUB, SECTION_RETURN);
    set_control(track, SECTION_DUB, CONTROLLER_ECHO_SEND, 90);
    set_control(track, SECTION_RETURN, CONTROLLER_ECHO_SEND, 0);
    skank(DOUBLE_SKANK, SECTION_RETURN, SECTION_BREAK);

    // The smoke: darker lone chops with a long echo until the drums return.
    skank(LONE_SKANK, SECTION_SMOKE, SECTION_SMOKE_DRUMS);
    set_control(track, SECTION_SMOKE, CONTROLLER_BRIGHTNESS, 80);
    set_control(track, SECTION_SMOKE, CONTROLLER_ECHO_SEND, 70);
    set_control(track, SECTION_SMOKE_DRUMS, CONTROLLER_ECHO_SEND, 0);
    skank(SKANK, SECTION_SMOKE_DRUMS, SECTION_WOBBLE);
    ramp_control(track, CONTROLLER_BRIGHTNESS, SECTION_SMOKE_DRUMS, SECTION_SMOKE_BUILD, 80, 96);
    ramp_control(track, CONTROLLER_BRIGHTNESS, SECTION_SMOKE_BUILD, SECTION_BALLS, 40, 127);

    skank(DOUBLE_SKANK, SECTION_SCREENS, SECTION_OUTRO);
    skank(SKANK, SECTION_OUTRO, SECTION_ENDING);
    // The cadence: one chop per chord, the last let ring into the echo.
    repeat_strokes(track, {{0, 0.4, 108}}, 2, SECTION_ENDING, SECTION_ENDING + 4, SKANK_CENTER, STRUM_TICKS);
    repeat_strokes(track, {{0, 2, 112}}, 4, SECTION_ENDING + 4, SECTION_END, SKANK_CENTER, 3 * STRUM_TICKS);
    set_control(track, SECTION_ENDING + 4, CONTROLLER_ECHO_SEND, 80);
    humanize_velocities(track, 0xC40, 5);
    return track;
}

Track compose_organ() {
    Track track = start_track(TRACK_ORGAN, ORGAN_CHANNEL, InstrumentKind::organ);
    const auto play = [&](const std::vector<Stroke>& strokes, int center, double from, double to) {
        repeat_strokes(track, strokes, 4, from, to, center, 0);
    };
    // The intro: held chords opening from dark to bright.
    play(SWELL, ORGAN_CENTER, SECTION_INTRO, SECTION_GROOVE);
    ramp_control(track, CONTROLLER_BRIGHTNESS, SECTION_INTRO, SECTION_GROOVE, 16, 127, 0.5);
    play(BUBBLE, BUBBLE_CENTER, SECTION_GROOVE, SECTION_BREAK);
    ramp_control(track, CONTROLLER_BRIGHTNESS, SECTION_BUILD, SECTION_STEPPERS, 30, 127);
    play(SWELL, ORGAN_CENTER, SECTION_BREAK, SECTION_SMOKE);
    // The smoke: held chords again, dark, clearing as the build rises.
    play(SWELL, ORGAN_CENTER, SECTION_SMOKE, SECTION_SMOKE_BUILD);
    set_control(track, SECTION_SMOKE, CONTROLLER_BRIGHTNESS, 64);
    play(BUBBLE, BUBBLE_CENTER, SECTION_SMOKE_BUILD, SECTION_WOBBLE);
    ramp_control(track, CONTROLLER_BRIGHTNESS, SECTION_SMOKE_BUILD, SECTION_BALLS, 40, 127);
    play(BUBBLE, BUBBLE_CENTER, SECTION_SCREENS, SECTION_ENDING);
    // The cadence: one held chord each, the last fading with the picture.
    repeat_strokes(track, {{0, 1.95, 84}}, 2, SECTION_ENDING, SECTION_ENDING + 4, ORGAN_CENTER, 0);
    repeat_strokes(track, {{0, 4, 88}}, 4, SECTION_ENDING + 4, SECTION_END, ORGAN_CENTER, 0);
    ramp_control(track, CONTROLLER_VOLUME, SECTION_ENDING + 4, SECTION_END, 100, 20);
    humanize_velocities(track, 0x0A6, 3);
    return track;
}
