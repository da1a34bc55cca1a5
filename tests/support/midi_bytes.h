/*
 * Builds Standard MIDI File bytes from small pieces. Every helper returns a fresh byte vector, and
 * join concatenates them in order, so a test composes events into a track and tracks into a file.
 * Fixed-size numbers are written big endian, while delta times and meta lengths are written as
 * variable-length quantities, as the format requires. The header's chunk length is always 6, and
 * file takes the track count from the tracks it is given.
 */
#pragma once
// Standard MIDI Files built byte by byte, for the score parser's tests and fuzz seeds.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midi_bytes {

using Bytes = std::vector<uint8_t>;

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes text(const std::string& characters) { return Bytes(characters.begin(), characters.end()); }

// Writes the low `count` bytes of value, most significant first, and drops any higher bytes;
// big_endian(0x1E0, 2) gives 0x01, 0xE0.
inline Bytes big_endian(uint32_t value, int count) {
    Bytes bytes;
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
    return bytes;
}

// A variable-length quantity, most significant group of seven bits first.
inline Bytes vlq(uint32_t value) {
    // The last byte holds the lowest seven bits with its top bit clear, and each higher group is
    // put in front with 0x80 set. For 200 the first byte is 0x48, then 200 >> 7 = 1 is inserted as
    // 0x81, giving 0x81, 0x48. Zero gives the single byte 0.
    Bytes bytes{uint8_t(value & 0x7F)};
    for (value >>= 7; value != 0; value >>= 7) bytes.insert(bytes.begin(), uint8_t(0x80 | (value & 0x7F)));
    return bytes;
}

inline Bytes header(uint16_t track_count, uint16_t division, uint16_t format = 1) {
    return join({text("MThd"), big_endian(6, 4), big_endian(format, 2), big_endian(track_count, 2),
                 big_endian(division, 2)});
}

inline Bytes track(const Bytes& events) {
    // The chunk length counts only the event bytes and is written as four bytes, big endian.
    return join({text("MTrk"), big_endian(uint32_t(events.size()), 4), events});
}

// A whole file: the header announces as many tracks as given.
inline Bytes file(uint16_t division, std::initializer_list<Bytes> tracks) {
    Bytes all = header(uint16_t(tracks.size()), division);
    for (const Bytes& events : tracks) {
        const Bytes chunk = track(events);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

// Events, each with its delta time in ticks.
inline Bytes event(uint32_t delta, const Bytes& message) { return join({vlq(delta), message}); }
inline Bytes note_on(uint32_t delta, uint8_t note, uint8_t velocity = 100, uint8_t channel = 0) {
    // The channel is ORed into the low nibble of the status byte, so it has to stay within 0 to
    // 15.
    return event(delta, {uint8_t(0x90 | channel), note, velocity});
}
inline Bytes note_off(uint32_t delta, uint8_t note, uint8_t channel = 0) {
    // A note off always carries a release velocity of 64.
    return event(delta, {uint8_t(0x80 | channel), note, 64});
}
inline Bytes meta(uint32_t delta, uint8_t type, const Bytes& data) {
    // A meta event is 0xFF, then its type, then the data length as a variable-length quantity,
    // then the data.
    return event(delta, join({{0xFF, type}, vlq(uint32_t(data.size())), data}));
}
inline Bytes track_name(const std::string& name, uint32_t delta = 0) { return meta(delta, 0x03, text(name)); }
inline Bytes tempo(uint32_t microseconds_per_beat, uint32_t delta = 0) {
    // Tempo data is exactly three bytes, so a value above 0xFFFFFF loses its top byte.
    return meta(delta, 0x51, big_endian(microseconds_per_beat, 3));
}
// The data is 4/4 time, with the denominator given as the power 2, plus 24 clocks per click and 8
// thirty-second notes per quarter.
inline Bytes time_signature(uint32_t delta = 0) { return meta(delta, 0x58, {4, 2, 24, 8}); }
inline Bytes end_of_track(uint32_t delta = 0) { return meta(delta, 0x2F, {}); }

}  // namespace midi_bytes
