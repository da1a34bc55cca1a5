#pragma once
// Writes a score as a Standard MIDI File, format 1: a conductor track (title, time and key
// signature, tempo) and one track per score track. Only note on/off, control change, pitch bend
// and the meta events track name, tempo, time signature, key signature and end of track are
// written, every channel event with its own status byte.
#include <cstdint>
#include <vector>

#include "score.h"

// Appends `value` (at most 0x0FFFFFFF, four bytes) as a variable-length quantity.
void append_vlq(std::vector<uint8_t>& out, uint32_t value);

std::vector<uint8_t> write_midi_file(const Score& score);
