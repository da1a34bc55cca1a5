// The drum parts: the intro's drop, the steppers of the cube floor, the main kit and the
// cymbals and shakers. Patterns are grids (see `grid`), aligned so they read like a drum machine.
#include <algorithm>
#include <cmath>

#include "drum_map.h"
#include "form.h"
#include "parts.h"
#include "patterns.h"
#include "track_names.h"

namespace {

constexpr uint8_t DRUM_CHANNEL = 9;
constexpr double EIGHTH = 0.5;
constexpr double SIXTEENTH = 0.25;
// The opening scene flashes on the drop until it ends.
constexpr double INTRO_DRUMS_END = 80;

// A roll of `pitch` every `spacing` beats over [from, to), velocity rising from `from_velocity`.
void roll(Track& track, int pitch, double from, double to, double spacing, int from_velocity,
          int to_velocity) {
    const int strokes = int(std::lround((to - from) / spacing));
    for (int i = 0; i < strokes; ++i) {
        const int velocity = from_velocity + (to_velocity - from_velocity) * i / std::max(1, strokes - 1);
        add_note(track, from + spacing * i, spacing * 0.8, pitch, velocity);
    }
}

// Two bars in eighths                          1 + 2 + 3 + 4 + 1 + 2 + 3 + 4 +
//
// The classic one drop: nothing on the one, kick and rim together on the third beat, a pickup
// kick closing every second bar.
const std::vector<Hit> ONE_DROP =
    join({grid(DRUM_KICK, "....X.......X..o", EIGHTH), grid(DRUM_RIM, "....x.......x...", EIGHTH)});
// The intro's drop plays the same, kick and rim in one note.
const std::vector<Hit> INTRO_DROP = grid(DRUM_DROP, "....X.......X..o", EIGHTH);
// Steppers: a kick on every beat, the snare on the third, claps snapping into the next bar.
const std::vector<Hit> STEPPERS =
    join({grid(DRUM_KICK, "X.x.x.x.X.x.x.x.", EIGHTH), grid(DRUM_SNARE, "....X.......X...", EIGHTH),
          grid(DRUM_CLAP, ".......o.......x", EIGHTH)});

// One bar in eighths                           1 + 2 + 3 + 4 +
//
// Kick and snare entering alone, so they are the first two notes of the cube floor's track.
const std::vector<Hit> STEPPERS_ENTRY =
    join({grid(DRUM_KICK, "X.x.....", EIGHTH), grid(DRUM_SNARE, "....X.ox", EIGHTH)});
const std::vector<Hit> STEPPERS_HATS = grid(DRUM_HAT, ".o.o.o.o", EIGHTH);
// The dub: kick on one and three, the snare thrown into the echo.
const std::vector<Hit> DUB_KIT =
    join({grid(DRUM_KICK, "X...x...", EIGHTH), grid(DRUM_SNARE, "....x...", EIGHTH),
          grid(DRUM_HAT, "...o...o", EIGHTH), grid(DRUM_CLAP, ".......o", EIGHTH)});

// One bar in sixteenths                    1 . + . 2 . + . 3 . + . 4 . + .
//
// Off-beat hats over quieter down-beats, a ghost before the bar line.
const std::vector<Hit> HATS = grid(DRUM_HAT, "-.o.-.o.-.o.-.o,", SIXTEENTH);
// The break: one last kick, then toms falling into the smoke.
const std::vector<Hit> BREAK_FILL = join(
    {grid(DRUM_KICK, "X...............", SIXTEENTH), grid(DRUM_HIGH_TOM, "..........oo....", SIXTEENTH),
     grid(DRUM_MID_TOM, "............xx..", SIXTEENTH), grid(DRUM_LOW_TOM, "..............XX", SIXTEENTH)});

// Two beats in sixteenths                              1 . + . 2 . + .
//
// Kicks around a tom pickup, before the roll into the break.
const std::vector<Hit> BREAK_PICKUP =
    join({grid(DRUM_KICK, "X...x...", SIXTEENTH), grid(DRUM_LOW_TOM, "..o.....", SIXTEENTH),
          grid(DRUM_MID_TOM, "...o....", SIXTEENTH)});
// A kick and a tom run into the speaker shot.
const std::vector<Hit> WOBBLE_FILL =
    join({grid(DRUM_KICK, "x.......", SIXTEENTH), grid(DRUM_HIGH_TOM, "....o...", SIXTEENTH),
          grid(DRUM_MID_TOM, ".....oo.", SIXTEENTH), grid(DRUM_LOW_TOM, ".......x", SIXTEENTH)});

// The cadence, two bars in eighths: kick and snare on each chord, kick and rim on the last.
const std::vector<Hit> CADENCE =
    join({grid(DRUM_KICK, "X...X...X.......", EIGHTH), grid(DRUM_SNARE, "x...x...........", EIGHTH),
          grid(DRUM_RIM, "........x.......", EIGHTH)});

void add_hats(Track& track, double from, double to) {
    for (double bar = from; bar < to; bar += 4) {
        repeat_hits(track, HATS, 4, bar, std::min(to, bar + 4));
        // Every fourth bar the last off-beat opens up.
        if (std::fmod(bar - from, 16) == 12) add_note(track, bar + 3.5, 0.5, DRUM_OPEN_HAT, 80);
    }
}

}  // namespace

Track compose_intro_drums() {
    Track track = start_track(TRACK_INTRO_DRUMS, DRUM_CHANNEL, InstrumentKind::drum_kit);
    // Alone in the intro, the drop marks the third beat of every bar.
    repeat_hits(track, grid(DRUM_DROP, "....X...", EIGHTH), 4, SECTION_INTRO, SECTION_GROOVE);
    repeat_hits(track, INTRO_DROP, 8, SECTION_GROOVE, INTRO_DRUMS_END);
    humanize_velocities(track, 0x1D1, 4);
    return track;
}

Track compose_skullsnaps() {
    Track track = start_track(TRACK_SKULLSNAPS, DRUM_CHANNEL, InstrumentKind::drum_kit);
    // The cube floor hops on the track's first, second and fourth notes in order of appearance:
    // kick, snare, (hat), clap.
    repeat_hits(track, STEPPERS_ENTRY, 4, SECTION_STEPPERS, SECTION_STEPPERS + 4);
    // While the intro's drop still lands on the third beat, it carries the kick there.
    std::vector<Hit> under_drop;
    std::copy_if(STEPPERS.begin(), STEPPERS.end(), std::back_inserter(under_drop),
                 [](const Hit& hit) { return !(hit.pitch == DRUM_KICK && std::fmod(hit.beat, 4) == 2); });
    repeat_hits(track, under_drop, 8, SECTION_STEPPERS + 4, INTRO_DRUMS_END);
    repeat_hits(track, STEPPERS, 8, INTRO_DRUMS_END, SECTION_DUB);
    repeat_hits(track, STEPPERS_HATS, 4, SECTION_STEPPERS + 4, SECTION_DUB);

    repeat_hits(track, DUB_KIT, 4, SECTION_DUB, SECTION_RETURN);
    for (double beat = SECTION_DUB + 2; beat < SECTION_RETURN; beat += 4) {
        set_control(track, beat, CONTROLLER_ECHO_SEND, 100);
        set_control(track, beat + 0.5, CONTROLLER_ECHO_SEND, 0);
    }

    repeat_hits(track, STEPPERS, 8, SECTION_RETURN, SECTION_BREAK - 2);
    repeat_hits(track, STEPPERS_HATS, 4, SECTION_RETURN, SECTION_BREAK - 1);
    repeat_hits(track, BREAK_PICKUP, 2, SECTION_BREAK - 2, SECTION_BREAK - 1);
    roll(track, DRUM_SNARE, SECTION_BREAK - 1, SECTION_BREAK, SIXTEENTH, 76, 112);
    repeat_hits(track, BREAK_FILL, 4, SECTION_BREAK, SECTION_SMOKE);
    humanize_velocities(track, 0x5C0, 5);
    return track;
}

Track compose_drums() {
    Track track = start_track(TRACK_DRUMS, DRUM_CHANNEL, InstrumentKind::drum_kit);
    // The build into the steppers: a snare roll doubling its pace each bar.
    roll(track, DRUM_SNARE, SECTION_BUILD, SECTION_BUILD + 2, EIGHTH, 58, 84);
    roll(track, DRUM_SNARE, SECTION_BUILD + 2, SECTION_BUILD + 3, SIXTEENTH, 86, 100);
    roll(track, DRUM_SNARE, SECTION_BUILD + 3, SECTION_STEPPERS, SIXTEENTH / 2, 100, 122);

    // The smoke: only the rim knocks on the third beat, into the echo.
    repeat_hits(track, grid(DRUM_RIM, "....o...", EIGHTH), 4, SECTION_SMOKE, SECTION_SMOKE_DRUMS);
    set_control(track, SECTION_SMOKE, CONTROLLER_ECHO_SEND, 56);
    set_control(track, SECTION_SMOKE_DRUMS, CONTROLLER_ECHO_SEND, 0);
    repeat_hits(track, ONE_DROP, 8, SECTION_SMOKE_DRUMS, SECTION_SMOKE_BUILD + 4);
    // The build into the balls: four on the floor under a roll.
    repeat_hits(track, grid(DRUM_KICK, "x.x.x.x.", EIGHTH), 4, SECTION_SMOKE_BUILD + 4, SECTION_BALLS);
    roll(track, DRUM_SNARE, SECTION_SMOKE_BUILD + 4, SECTION_BALLS - 1, SIXTEENTH, 70, 104);
    roll(track, DRUM_SNARE, SECTION_BALLS - 1, SECTION_BALLS, SIXTEENTH / 2, 104, 124);

    repeat_hits(track, ONE_DROP, 8, SECTION_BALLS, SECTION_WOBBLE - 2);
    repeat_hits(track, WOBBLE_FILL, 2, SECTION_WOBBLE - 2, SECTION_WOBBLE);
    // The speaker shot: one kick, then a roll back in.
    add_note(track, SECTION_WOBBLE, 0.5, DRUM_KICK, 127);
    roll(track, DRUM_SNARE, SECTION_SCREENS - 1, SECTION_SCREENS, SIXTEENTH / 2, 90, 120);

    repeat_hits(track, STEPPERS, 8, SECTION_SCREENS, SECTION_OUTRO - 1);
    roll(track, DRUM_SNARE, SECTION_OUTRO - 1, SECTION_OUTRO, SIXTEENTH, 84, 112);
    repeat_hits(track, ONE_DROP, 8, SECTION_OUTRO, SECTION_ENDING);
    repeat_hits(track, CADENCE, 8, SECTION_ENDING, SECTION_END);
    humanize_velocities(track, 0xD2, 5);
    return track;
}

Track compose_percussion() {
    Track track = start_track(TRACK_PERCUSSION, DRUM_CHANNEL, InstrumentKind::drum_kit);
    // The shaker fades in over the second half of the intro.
    for (double beat = 8.5; beat < SECTION_GROOVE; beat += 1)
        add_note(track, beat, 0.3, DRUM_SHAKER, int(30 + (beat - 8) * 5));
    add_hats(track, SECTION_GROOVE, SECTION_STEPPERS);
    // One beat in sixteenths: a soft shaker under the steppers' hats; in the smoke, off-beats.
    repeat_hits(track, grid(DRUM_SHAKER, "-,-,", SIXTEENTH), 1, SECTION_STEPPERS, SECTION_BREAK);
    repeat_hits(track, grid(DRUM_SHAKER, "..,.", SIXTEENTH), 1, SECTION_SMOKE, SECTION_SMOKE_DRUMS);
    add_hats(track, SECTION_SMOKE_DRUMS, SECTION_WOBBLE);
    // The screens run on sixteenths.
    repeat_hits(track, grid(DRUM_HAT, "-,x,", SIXTEENTH), 1, SECTION_SCREENS, SECTION_OUTRO);
    add_hats(track, SECTION_OUTRO, SECTION_ENDING);

    // Crashes where scenes turn, the balls drop and the balls are thrown.
    for (double beat : {SECTION_THEME, SECTION_STEPPERS, 80.0, SECTION_RETURN, SECTION_BREAK,
                        SECTION_SMOKE_DRUMS, SECTION_BALLS, 164.0, SECTION_WOBBLE, SECTION_SCREENS, 188.0,
                        196.0, 204.0, SECTION_OUTRO, SECTION_ENDING + 4})
        add_note(track, beat, 2, DRUM_CRASH, 104);
    humanize_velocities(track, 0x9E7, 6);
    return track;
}
