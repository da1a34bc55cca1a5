#pragma once
// Sound output and decoding: MP3, Ogg Vorbis and PCM WAV streams read from memory, played through
// SDL's audio device or, where no device opens, through a silent output that keeps time with the
// clock. Positions count bytes of a stream's 16-bit output (2 bytes per sample, channels
// interleaved) in the stream's own sample rate.
//
// Every call may come from any thread; the calls on one decode-only stream are serialised.
// Failures are return values: no call exits or throws, and the layer prints nothing (SDL's sound
// drivers may, while looking for a device).
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::audio {

// Major 2, minor 4 in the high 16 bits; a revision in the low 16.
constexpr uint32_t VERSION = 0x02040000;
uint32_t version();

enum class OutputChoice {
    DeviceOrSilent,  // the sound device; the silent output when none opens
    Silent,          // the silent output even where a device exists, so tests run alike everywhere
};

// Opens the output at `frequency` Hz, 16-bit stereo. False when an output is already open, the
// frequency is outside 8000-192000, or (never in practice) the silent output cannot start.
bool open_output(int frequency, OutputChoice choice = OutputChoice::DeviceOrSilent);
// Stops the output and frees every stream still open. Harmless when nothing is open.
void close_output();
bool output_is_silent();

// Handle of a stream; NO_STREAM is never a valid one and handles are not reused.
using Stream = uint32_t;
constexpr Stream NO_STREAM = 0;

enum class StreamKind {
    Play,        // plays through the output; needs an open output
    DecodeOnly,  // read with decode_float / decode_s16; never plays
};

// A stream of the sound file in `data`, whose format is recognised from its bytes. The bytes are
// read in place, so they must stay valid until the stream is freed. NO_STREAM when the bytes are
// not a sound file this layer decodes, or a Play stream is asked for without an open output.
Stream create_stream(const void* data, size_t size, StreamKind kind, bool loop);
// Frees the stream; an unknown handle is ignored.
void free_stream(Stream stream);

struct StreamInfo {
    int frequency;  // samples per second
    int channels;
    bool eight_bit;  // the source holds 8-bit samples (a PCM WAV file)
};
bool get_info(Stream stream, StreamInfo& info);

// Returned for a byte count or position that cannot be given (an unknown handle).
constexpr uint64_t NO_BYTES = ~uint64_t(0);

// Length of the whole stream as 16-bit output.
uint64_t length_bytes(Stream stream);

// Decode-only streams: decode from the current position on, whole frames only, and return the
// bytes written, less than asked at the end of the stream (0 on a Play stream).
size_t decode_float(Stream stream, float* out, size_t bytes);  // 4 bytes a sample, -1 to 1
size_t decode_s16(Stream stream, int16_t* out, size_t bytes);  // 2 bytes a sample

// Moves to `bytes` (rounded down to a whole frame). False beyond the end; the end itself is
// allowed. The position reads back the frame start at once; a playing stream moves on from there.
bool set_position_bytes(Stream stream, uint64_t bytes);
// For a Play stream: what the listener hears now. For a decode-only stream: the next byte that
// decoding returns.
uint64_t position_bytes(Stream stream);

// Conversions at the stream's rate and channel count; seconds_to_bytes rounds down to a whole
// frame and takes a negative time as 0. On an unknown handle: a negative time, NO_BYTES.
double bytes_to_seconds(Stream stream, uint64_t bytes);
uint64_t seconds_to_bytes(Stream stream, double seconds);

// Starts a stopped stream (from the start if it had played to its end) or resumes a paused one
// where it was; a playing stream goes on. False for a decode-only stream.
bool play(Stream stream);
// Holds a playing stream at the position being heard. False when the stream is not playing.
bool pause(Stream stream);
// 0 to 1 (values outside are clamped); applies to sound not yet handed to the device.
bool set_volume(Stream stream, float volume);
// A looping stream starts over at its end instead of stopping.
bool set_loop(Stream stream, bool loop);

enum class Activity { Stopped, Playing, Paused };
// A stream whose end has been heard with its loop flag cleared is Stopped; so is an unknown
// handle and every decode-only stream.
Activity activity(Stream stream);

// What went wrong in the last failed call on any thread, or why open_output chose the silent
// output; for a log line.
std::string last_error();

}  // namespace platform::audio
