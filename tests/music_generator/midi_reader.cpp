/*
 * Parses Standard MIDI File bytes into the header fields and one list of events per track chunk,
 * with helpers that read a track's name and pair presses with releases. A bounded Cursor does all
 * byte reads and throws std::runtime_error on any read past its end. read_midi checks the MThd
 * header, then opens a second Cursor limited to each MTrk chunk's declared length, so read_track
 * cannot run into the next chunk; afterwards it steps the file cursor past that chunk. read_track
 * turns delta times into absolute ticks and fills in running status; track_name and read_notes
 * only look at the parsed events.
 */
#include "midi_reader.h"

#include <map>
#include <stdexcept>

namespace {

// Holds a reference to the byte vector, so the vector must outlive the cursor; reads are allowed
// only in [at, end).
class Cursor {
public:
    // Only the end is checked against the file size; a start past the end simply leaves the cursor
    // done.
    Cursor(const std::vector<uint8_t>& bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {
        if (end > bytes.size()) throw std::runtime_error("chunk runs past the end of the file");
    }

    bool done() const { return at_ >= end_; }
    size_t at() const { return at_; }

    uint8_t byte() {
        if (at_ >= end_) throw std::runtime_error("read past the end of the chunk");
        return bytes_[at_++];
    }
    uint8_t peek() const {
        if (at_ >= end_) throw std::runtime_error("read past the end of the chunk");
        return bytes_[at_];
    }
    // Reads count bytes, high byte first; count must stay at most 4 to fit, e.g. 00 00 00 06 gives
    // 6.
    uint32_t big_endian(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | byte();
        return value;
    }
    // Each byte adds its low seven bits, and a set top bit means another byte follows, so 0x81
    // 0x00 gives 0x80; four bytes at most caps the value at 0x0FFFFFFF.
    uint32_t quantity() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t next = byte();
            value = (value << 7) | (next & 0x7F);
            if ((next & 0x80) == 0) return value;
        }
        throw std::runtime_error("variable-length quantity longer than four bytes");
    }
    std::string tag() {
        std::string text;
        for (int i = 0; i < 4; ++i) text += char(byte());
        return text;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_, end_;
};

// Status kinds 0xC and 0xD carry one data byte, every other channel kind two.
int data_bytes(uint8_t status) {
    const int kind = status >> 4;
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

// running holds the last channel status byte, with 0 meaning none seen yet; meta and
// system-exclusive events leave it as it was.
MidiTrackChunk read_track(Cursor& chunk) {
    MidiTrackChunk track;
    uint32_t tick = 0;
    uint8_t running = 0;
    while (!chunk.done()) {
        tick += chunk.quantity();
        MidiEvent event{tick, 0, 0, {}};
        // A byte with the top bit set is a new status and is consumed; otherwise it is the first
        // data byte and stays unread while the running status is reused.
        if (chunk.peek() & 0x80)
            event.status = chunk.byte();
        else if (running != 0)
            event.status = running;
        else
            throw std::runtime_error("data byte without a status");
        // Meta event: a type byte, a variable-length size, then that many payload bytes.
        if (event.status == 0xFF) {
            event.meta_type = chunk.byte();
            const uint32_t length = chunk.quantity();
            for (uint32_t i = 0; i < length; ++i) event.data.push_back(chunk.byte());
        } else if (event.status == 0xF0 || event.status == 0xF7) {
            const uint32_t length = chunk.quantity();
            for (uint32_t i = 0; i < length; ++i) event.data.push_back(chunk.byte());
        } else {
            running = event.status;
            for (int i = 0; i < data_bytes(event.status); ++i) event.data.push_back(chunk.byte());
        }
        track.events.push_back(event);
    }
    return track;
}

}  // namespace

// declared_tracks is taken from the header as written and never compared with the number of chunks
// read.
MidiContents read_midi(const std::vector<uint8_t>& bytes) {
    Cursor file(bytes, 0, bytes.size());
    if (file.tag() != "MThd" || file.big_endian(4) != 6)
        throw std::runtime_error("no MThd header of 6 bytes");
    MidiContents contents{int(file.big_endian(2)), int(file.big_endian(2)), int(file.big_endian(2)), {}};
    while (!file.done()) {
        if (file.tag() != "MTrk") throw std::runtime_error("chunk other than MTrk");
        const uint32_t length = file.big_endian(4);
        // The chunk cursor's constructor throws if the declared length runs past the file.
        Cursor chunk(bytes, file.at(), file.at() + length);
        contents.tracks.push_back(read_track(chunk));
        // read_track advanced only its own cursor, so the file cursor is moved across the chunk
        // here, byte by byte.
        for (uint32_t i = 0; i < length; ++i) file.byte();
    }
    return contents;
}

// Returns the first 0x03 meta event, so a name event with an empty payload also yields "".
std::string track_name(const MidiTrackChunk& track) {
    for (const MidiEvent& event : track.events)
        if (event.status == 0xFF && event.meta_type == 0x03)
            return std::string(event.data.begin(), event.data.end());
    return "";
}

// Notes come out in order of their presses; a press never released keeps length 0. Pitches are
// matched without regard to channel.
std::vector<ReadNote> read_notes(const MidiTrackChunk& track) {
    std::vector<ReadNote> notes;
    std::map<int, size_t> sounding;  // pitch -> index in `notes`
    for (const MidiEvent& event : track.events) {
        const int kind = event.status >> 4;
        if (kind != 0x8 && kind != 0x9) continue;
        const int pitch = event.data[0];
        // A note-on with velocity 0 counts as a release.
        const bool press = kind == 0x9 && event.data[1] != 0;
        if (press) {
            // A second press of a sounding pitch moves the pairing to the new note, so the earlier
            // one keeps length 0.
            sounding[pitch] = notes.size();
            notes.push_back({event.tick, 0, pitch});
        } else if (sounding.count(pitch)) {
            ReadNote& note = notes[sounding[pitch]];
            note.length = event.tick - note.tick;
            sounding.erase(pitch);
        }
    }
    return notes;
}
