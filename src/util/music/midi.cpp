/*
 * Parses a Standard MIDI File held in memory: the header gives the track count and the ticks per
 * quarter note, then each MTrk chunk is read event by event through a MidiCursor whose end is
 * narrowed to that chunk. Delta times add up to ticks, which divided by the division give beats;
 * note events go to MidiNote::record, tempo events set the file's bpm, and other handled events
 * are skipped by their fixed sizes. Each read goes through take, which reports truncation instead
 * of reading past end.
 */
#include "util/music/midi.h"

#include <cmath>
#include <cstring>

#include "util/error/error.h"

namespace {

constexpr uint8_t STATUS_SYSEX = 0xF0;
constexpr uint8_t STATUS_SYSEX_ESCAPE = 0xF7;
constexpr uint8_t STATUS_META = 0xFF;

constexpr uint8_t META_TEXT = 0x01;
constexpr uint8_t META_COPYRIGHT = 0x02;
constexpr uint8_t META_TRACK_NAME = 0x03;
constexpr uint8_t META_END_OF_TRACK = 0x2F;
constexpr uint8_t META_TEMPO = 0x51;
constexpr uint8_t META_TIME_SIGNATURE = 0x58;
constexpr uint8_t META_KEY_SIGNATURE = 0x59;

// The kinds of channel event, the high four bits of the status.
constexpr uint8_t EVENT_NOTE_OFF = 0x8;
constexpr uint8_t EVENT_NOTE_ON = 0x9;
constexpr uint8_t EVENT_KEY_PRESSURE = 0xA;
constexpr uint8_t EVENT_CONTROL_CHANGE = 0xB;
constexpr uint8_t EVENT_PROGRAM_CHANGE = 0xC;
constexpr uint8_t EVENT_CHANNEL_PRESSURE = 0xD;
constexpr uint8_t EVENT_PITCH_BEND = 0xE;

[[noreturn]] void report_truncated(const MidiCursor& cursor) {
    report_fatal_error("MIDI file " << cursor.file_name << " is truncated");
}

const uint8_t* take(MidiCursor& cursor, size_t count) {
    if (cursor.bytes == nullptr) report_fatal_error("NULL-buffer specified");
    // position > end is tested first so that end - position can't wrap as an unsigned subtraction;
    // count is compared with the bytes left rather than position + count with end, a sum that
    // could overflow.
    if (cursor.position > cursor.end || count > cursor.end - cursor.position) report_truncated(cursor);
    const uint8_t* bytes = cursor.bytes + cursor.position;
    cursor.position += count;
    return bytes;
}

uint8_t take_byte(MidiCursor& cursor) { return *take(cursor, 1); }

uint8_t peek_byte(MidiCursor& cursor) {
    const uint8_t byte = take_byte(cursor);
    // take_byte has just moved one byte on, so stepping back leaves the cursor where it was, with
    // the byte bounds-checked.
    --cursor.position;
    return byte;
}

// 60,000,000 microseconds per minute over microseconds per quarter note, to two decimals.
float tempo_bpm(uint32_t microseconds_per_beat) {
    const double bpm = 60000000.0 / microseconds_per_beat;
    // Example: 700000 microseconds gives 85.714..., times 100 plus 0.5 floors to 8571, so 85.71.
    return float(std::floor(bpm * 100.0 + 0.5) / 100.0);
}

// What one track chunk builds up while its events are read.
struct TrackState {
    MidiTrack track;
    std::optional<std::string> text;
    std::optional<std::string> copyright;
    // 0 until the first status byte; a data byte before any status leaves it 0, which read_event
    // reports as an unknown event.
    uint8_t running_status = 0;
    // The sum of the delta times read so far, so ticks count from the chunk's start.
    uint32_t ticks = 0;
    // Counts note-on and note-off events; read_track keeps the track only when this is not 0.
    uint32_t note_events = 0;
};

void read_meta_event(MidiCursor& cursor, TrackState& state, float& bpm) {
    const uint8_t type = take_byte(cursor);
    // Each case that returns consumes exactly `length` bytes, leaving the cursor on the next
    // event's delta time.
    const uint32_t length = read_vlq(cursor);
    switch (type) {
    case META_TEXT:
        // A second text event in the track, or one of length 0, makes read_meta_string return
        // false.
        if (!read_meta_string(state.text, cursor, length)) report_fatal_error("Retrieving text info failed!");
        break;
    case META_COPYRIGHT:
        if (!read_meta_string(state.copyright, cursor, length))
            report_fatal_error("Retrieving copyright info failed!");
        break;
    case META_TRACK_NAME:
        if (!read_meta_string(state.track.name, cursor, length))
            report_fatal_error("Retrieving track name failed!");
        break;
    case META_END_OF_TRACK:
        if (length != 0) report_fatal_error("Expected 0x00");
        break;
    case META_TEMPO: {
        if (length != 3) report_fatal_error("Expected 0x03");
        // Three big-endian bytes: microseconds per quarter note.
        const uint32_t microseconds_per_beat = read_be(cursor, 3);
        if (microseconds_per_beat == 0)
            report_fatal_error("MIDI file " << cursor.file_name
                                            << " has a tempo of 0 microseconds per quarter note");
        // Written straight into the file's bpm, so of all tracks the tempo event read last wins.
        bpm = tempo_bpm(microseconds_per_beat);
        break;
    }
    case META_TIME_SIGNATURE:
        if (length != 4) report_fatal_error("Expected 0x04");
        // The four bytes are skipped unread.
        take(cursor, 4);
        break;
    case META_KEY_SIGNATURE:
        if (length != 2) report_fatal_error("Expected 0x02");
        take(cursor, 2);
        break;
    case 0x00:  // sequence number
    case 0x04:  // instrument name
    case 0x05:  // lyric
    case 0x06:  // marker
    case 0x07:  // cue point
    case 0x20:  // channel prefix
    case 0x54:  // SMPTE offset
    case 0x7F:  // sequencer specific
        // These known types are not read here.
        report_fatal_location();
    default:
        report_fatal_error("  Unknown meta event, panicking!");
    }
}

void read_note_event(MidiCursor& cursor, TrackState& state, float time, bool note_off) {
    const uint8_t number = take_byte(cursor);
    const uint8_t velocity = take_byte(cursor);
    ++state.note_events;
    // A note-on with velocity 0 counts as a release; record then drops a press after a press or a
    // release after a release.
    state.track.note(number).record(time, !note_off && velocity != 0);
}

void read_channel_event(MidiCursor& cursor, TrackState& state, float time) {
    // The high four bits pick the event kind and the channel in the low four is ignored;
    // read_event lets only statuses 0x80 to 0xEF reach here.
    switch (state.running_status >> 4) {
    case EVENT_NOTE_OFF:
        read_note_event(cursor, state, time, true);
        break;
    case EVENT_NOTE_ON:
        read_note_event(cursor, state, time, false);
        break;
    case EVENT_KEY_PRESSURE:
    case EVENT_CONTROL_CHANGE:
    case EVENT_PITCH_BEND:
        // Two data bytes each, skipped unread.
        take(cursor, 2);
        break;
    case EVENT_CHANNEL_PRESSURE:
        // One data byte, skipped.
        take(cursor, 1);
        break;
    case EVENT_PROGRAM_CHANGE:
        report_fatal_location();
    }
}

void read_event(MidiCursor& cursor, TrackState& state, uint32_t division, float& bpm) {
    // With a division of 480, a total of 960 ticks gives time 2.0, two quarter notes after the
    // chunk's start.
    state.ticks += read_vlq(cursor);
    const float time = float(double(state.ticks) / division);

    // A status byte has its top bit set; without one the previous status runs on.
    const uint8_t next = peek_byte(cursor);
    // Without a status byte the peeked byte is data and stays for the event reader to take.
    if (next & 0x80) {
        state.running_status = next;
        // The peek left the cursor on the status byte; this moves past it without reading it
        // again.
        ++cursor.position;
    }
    const uint8_t status = state.running_status;
    if (status == STATUS_SYSEX || status == STATUS_SYSEX_ESCAPE)
        report_fatal_error("  Got SysEx event, not supported yet, panicking!");
    // An unknown event is named by the byte just looked at: the unknown status itself, or a data
    // byte that no status came before.
    if (status == STATUS_META)
        read_meta_event(cursor, state, bpm);
    else if (status < 0x80 || status > STATUS_SYSEX)
        report_fatal_error("Unknown event " << (next >> 4) << " from " << int(next)
                                            << ", corrupt MIDI file? Panicking!");
    else
        read_channel_event(cursor, state, time);
}

void read_track(MidiCursor& cursor, uint32_t division, MidiFile& file) {
    // A chunk tagged other than MTrk ends the run rather than being skipped.
    if (std::memcmp(take(cursor, 4), "MTrk", 4) != 0)
        report_fatal_error(" Could not find track chunk header, unrecognized file format!\n");
    const uint32_t length = read_be(cursor, 4);
    // The chunk must fit within what is left of the file.
    if (length > cursor.end - cursor.position) report_truncated(cursor);

    // An event that runs over the chunk's end would be read from the next chunk: the reads of
    // this track stop at its end.
    const size_t file_end = cursor.end;
    // Narrowed here and put back after the loop, so a later chunk is read against the file's end
    // again.
    cursor.end = cursor.position + length;
    TrackState state;
    // At least one event is read, even from a chunk of length 0, where take then reports
    // truncation because end equals position.
    do {
        read_event(cursor, state, division, file.bpm);
    } while (cursor.position < cursor.end);
    cursor.end = file_end;

    // A track of meta events only is dropped, though any tempo in it has already reached file.bpm.
    if (state.note_events != 0) file.tracks.push_back(std::move(state.track));
}

}  // namespace

uint32_t read_vlq(MidiCursor& cursor) {
    // Seven bits per byte, most significant first, while the top bit says more follow: 0x81 0x00
    // gives (1 << 7) | 0 = 128.
    if (cursor.bytes == nullptr) report_fatal_error("NULL-buffer specified");
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t byte = take_byte(cursor);
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) return value;
    }
    // Only reached when all four bytes had the top bit set, so every value fits in 28 bits.
    report_fatal_error("Found 4 bytes of delta time without a 0 MSB");
}

uint32_t read_be(MidiCursor& cursor, int count) {
    if (cursor.bytes == nullptr) report_fatal_error("NULL-buffer specified");
    if (count < 1 || count > 4) report_fatal_error("bytes must be in range 1..4!");
    const uint8_t* bytes = take(cursor, size_t(count));
    uint32_t value = 0;
    // Most significant byte first: 0x01 0x02 gives 0x0102 = 258.
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

std::string note_name(uint8_t number) {
    static const char* const NAMES[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The octave has no offset, so note 0 is C0 and note 127 is G10.
    return NAMES[number % 12] + std::to_string(number / 12);
}

bool read_meta_string(std::optional<std::string>& destination, MidiCursor& cursor, uint32_t length) {
    // Only the first text of each kind is kept; a later one fails instead of overwriting it.
    if (destination || length == 0) return false;
    const char* text = reinterpret_cast<const char*>(take(cursor, length));
    // strnlen stops at a zero byte or after `length` bytes, so the text never runs past the bytes
    // taken.
    destination = std::string(text, strnlen(text, length));
    return true;
}

MidiFile::MidiFile(const uint8_t* bytes, size_t size, const std::string& name) {
    parse(bytes, size, name);
    // Set only after parse returns; bad input ends in a fatal report inside parse instead.
    valid_ = true;
}

void MidiFile::parse(const uint8_t* bytes, size_t size, const std::string& name) {
    // "MThd" and the first byte of the header length, which is always 0.
    if (size < 5 || std::memcmp(bytes, "MThd", 4) != 0 || bytes[4] != 0)
        report_fatal_error("  Unknown header info, MIDI file format not recognized\n");
    // Position 8 is past the tag and the four-byte header length, which is not used: the three
    // header fields are read from there.
    MidiCursor cursor{bytes, size, 8, name};
    read_be(cursor, 2);  // the format: every format is read the same way
    const uint32_t track_count = read_be(cursor, 2);
    const uint32_t division = read_be(cursor, 2);  // ticks per quarter note
    if (division == 0)
        report_fatal_error("MIDI file " << name << " has a division of 0 ticks per quarter note");
    // Chunks are taken as tracks in file order, track_count of them, each appended by read_track
    // if it has notes.
    for (uint32_t i = 0; i < track_count; ++i) read_track(cursor, division, *this);
}
