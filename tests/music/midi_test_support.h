#pragma once
// Parsing hand-built MIDI files from buffers of exactly their size, so that AddressSanitizer
// catches any read past the end.
#include <cstring>
#include <memory>

#include "midi_bytes.h"
#include "util/music/midi.h"

inline MidiFile parse_midi(const midi_bytes::Bytes& bytes, const std::string& name = "score.mid") {
    const std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    return MidiFile(exact.get(), bytes.size(), name);
}

// A file of one track holding `events`, at 96 ticks per beat.
inline midi_bytes::Bytes one_track(std::initializer_list<midi_bytes::Bytes> events) {
    return midi_bytes::file(96, {midi_bytes::join(events)});
}
