/*
 * Assembles the score: tempo, length, key and the nine composed tracks. Each track is started with
 * default controllers at tick 0 and is finished only after all composers have run.
 */
#include "composition.h"

#include "form.h"
#include "harmony.h"
#include "parts.h"

Track start_track(const char* name, uint8_t channel, InstrumentKind instrument) {
    Track track{name, channel, instrument, {}, {}, {}};
    // Each of the three controllers starts at its default at tick 0.
    track.controls = {{0, CONTROLLER_VOLUME, CONTROLLER_VOLUME_DEFAULT},
                      {0, CONTROLLER_BRIGHTNESS, CONTROLLER_BRIGHTNESS_DEFAULT},
                      {0, CONTROLLER_ECHO_SEND, CONTROLLER_ECHO_SEND_DEFAULT}};
    return track;
}

Score compose_score() {
    Score score;
    score.title = "Moth Dub";
    score.microseconds_per_beat = tempo_microseconds_per_beat(SCORE_BEATS_PER_MINUTE);
    score.length_ticks = beats_to_ticks(SECTION_END);
    score.key_sharps = KEY_SHARPS;
    score.minor_key = true;
    score.tracks = {compose_intro_drums(), compose_skullsnaps(), compose_drums(),
                    compose_percussion(),  compose_bass(),       compose_chords(),
                    compose_organ(),       compose_lead(),       compose_siren()};
    // This runs after every track is composed, so finish_track sees each track's whole content.
    for (Track& track : score.tracks) finish_track(track);
    return score;
}
