#pragma once
// The parts of the piece, one track each, written against the form (form.h). compose_score puts
// them together.
#include <cstdint>

#include "score.h"

// A track with its name, channel and instrument, its controllers at their defaults.
Track start_track(const char* name, uint8_t channel, InstrumentKind instrument);

Track compose_intro_drums();
Track compose_skullsnaps();
Track compose_drums();
Track compose_percussion();
Track compose_bass();
Track compose_chords();
Track compose_organ();
Track compose_lead();
Track compose_siren();

// Removes the notes that would sound while a voice phrase speaks, so that melodic parts leave it
// room.
void rest_during_voices(Track& track);
