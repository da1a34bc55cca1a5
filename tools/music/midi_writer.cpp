/*
 * Serializes a Score as a format-1 Standard MIDI File. Each track's notes, controllers and bends
 * become TimedEvents that hold a tick, a tie-break order and raw bytes. append_track_chunk sorts
 * them, delta-encodes them and wraps them in an MTrk chunk, and write_midi_file puts the MThd
 * header, the conductor chunk and one chunk per track together. Every chunk ends with an
 * end-of-track event at the score's length or at its last event, whichever is later.
 */
#include "midi_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The largest value that four 7-bit groups can hold (28 bits).
constexpr uint32_t VLQ_MAX = 0x0FFFFFFF;

// Events that share a tick are written releases first, so that a note struck again on the tick
// its previous stroke ends is read as release then press, then controller moves, which must be in
// place when the notes after them sound.
enum EventOrder { ORDER_META = 0, ORDER_NOTE_OFF = 1, ORDER_CONTROL = 2, ORDER_NOTE_ON = 3 };

struct TimedEvent {
    uint32_t tick;
    EventOrder order;
    std::vector<uint8_t> bytes;
};

// Writes the low `bytes` bytes of `value`, most significant first: 6 over 4 bytes gives 00 00 00
// 06.
void append_be(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// The layout is FF, the type, the data length as a variable-length quantity, then the data.
std::vector<uint8_t> meta_event(uint8_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {0xFF, type};
    append_vlq(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

std::vector<uint8_t> track_name_event(const std::string& name) {
    if (name.empty()) throw std::invalid_argument("a MIDI track needs a name");
    return meta_event(0x03, std::vector<uint8_t>(name.begin(), name.end()));
}

// Delta-encodes the events in time order and wraps them, with the end of track at `end_tick` or
// at the last event, in an "MTrk" chunk.
void append_track_chunk(std::vector<uint8_t>& file, std::vector<TimedEvent> events, uint32_t end_tick) {
    // The sort is stable, so events with the same tick and order keep the order they were added
    // in.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const TimedEvent& event : events) {
        // Deltas are never negative because the events are sorted by tick.
        append_vlq(body, event.tick - now);
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
        now = event.tick;
    }
    // The max keeps the last delta from wrapping when an event lies past end_tick.
    append_vlq(body, std::max(end_tick, now) - now);
    const std::vector<uint8_t> end_of_track = meta_event(0x2F, {});
    body.insert(body.end(), end_of_track.begin(), end_of_track.end());

    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length counts only the body, not the 8-byte chunk header.
    append_be(file, uint32_t(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

std::vector<TimedEvent> conductor_events(const Score& score) {
    // A negative count (flats) becomes its two's-complement byte, which is how the key signature
    // event stores it.
    const uint8_t key_sharps = uint8_t(score.key_sharps);
    // Only the low 24 bits of the tempo are written, high byte first, into the three bytes the
    // tempo event holds.
    const uint32_t tempo = score.microseconds_per_beat;
    return {
        {0, ORDER_META, track_name_event(score.title)},
        // 4/4, a click every quarter note, eight 32nd notes per quarter note.
        {0, ORDER_META, meta_event(0x58, {4, 2, 24, 8})},
        {0, ORDER_META, meta_event(0x59, {key_sharps, uint8_t(score.minor_key ? 1 : 0)})},
        {0, ORDER_META, meta_event(0x51, {uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)})},
    };
}

std::vector<TimedEvent> track_events(const Track& track) {
    // Only the low four bits select a channel; any higher bits are dropped.
    const uint8_t channel = track.channel & 0x0F;
    std::vector<TimedEvent> events = {{0, ORDER_META, track_name_event(track.name)}};
    for (const Note& note : track.notes) {
        events.push_back({note.tick, ORDER_NOTE_ON, {uint8_t(0x90 | channel), note.pitch, note.velocity}});
        events.push_back(
            {note.tick + note.length, ORDER_NOTE_OFF, {uint8_t(0x80 | channel), note.pitch, 64}});
    }
    for (const ControlChange& control : track.controls)
        events.push_back(
            {control.tick, ORDER_CONTROL, {uint8_t(0xB0 | channel), control.controller, control.value}});
    for (const PitchBend& bend : track.bends) {
        // The signed bend is shifted to 0..16383 with 8192 as the centre, then sent as the low 7
        // bits followed by the high 7 bits: a bend of 0 gives 0x00, 0x40.
        const uint32_t value = uint32_t(bend.value + 8192);
        events.push_back({bend.tick,
                          ORDER_CONTROL,
                          {uint8_t(0xE0 | channel), uint8_t(value & 0x7F), uint8_t((value >> 7) & 0x7F)}});
    }
    return events;
}

}  // namespace

void append_vlq(std::vector<uint8_t>& out, uint32_t value) {
    if (value > VLQ_MAX) throw std::out_of_range("value too large for a MIDI variable-length quantity");
    uint8_t groups[4];
    int count = 0;
    // Collects the 7-bit groups lowest first. The do-while makes 0 produce one byte.
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(uint8_t(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

std::vector<uint8_t> write_midi_file(const Score& score) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    append_be(file, 6, 4);
    append_be(file, 1, 2);  // format 1: simultaneous tracks
    // The conductor track counts as one more track.
    append_be(file, uint32_t(score.tracks.size() + 1), 2);
    // The division field: ticks per quarter note.
    append_be(file, SCORE_TICKS_PER_BEAT, 2);
    append_track_chunk(file, conductor_events(score), score.length_ticks);
    for (const Track& track : score.tracks) append_track_chunk(file, track_events(track), score.length_ticks);
    return file;
}
