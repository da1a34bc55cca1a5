// The layer's entry points: the output, the table of streams and the conversions between bytes
// and frames. Play streams live in the mixer, under its lock; decode-only streams in a table of
// their own, each with its own lock, so that decoding a whole track never holds up playback.
#include "platform/audio.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/audio_decode_stream.h"
#include "platform/audio_mixer.h"
#include "platform/audio_output.h"

namespace platform::audio {
namespace {

constexpr int MIN_FREQUENCY = 8000;
constexpr int MAX_FREQUENCY = 192000;
// Positions and lengths count 16-bit samples whatever the source format, so a frame is channels
// times 2 bytes.
constexpr size_t S16_BYTES = sizeof(int16_t);

// Process-wide state behind every entry point; each part has its own mutex, so recording an error,
// taking a handle or a table lookup never waits on opening the output.
struct Layer {
    std::mutex control;  // opening and closing the output
    Mixer mixer;
    std::unique_ptr<Output> output;  // guarded by `control`
    std::mutex decode_table;
    std::map<Stream, std::shared_ptr<DecodeStream>> decode_streams;
    std::mutex error_lock;
    std::string error;
    std::mutex handle_lock;
    // Starts at 1, so NO_STREAM (0) is never handed out.
    Stream next_handle = 1;

    // A process that never closed its output still stops the output's thread before exiting.
    ~Layer() {
        // The mixer lets go of the output before the output is destroyed, because attach gave it
        // the raw pointer.
        mixer.detach();
        output.reset();
    }
};

// Function-local static: built on first use and destroyed at exit, which runs the destructor
// above.
Layer& layer() {
    static Layer instance;
    return instance;
}

void record_error(const std::string& why) {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.error_lock);
    l.error = why;
}

// Records `why` and passes `result` through, so a failing path is one return; inside `a ||
// fail(...)` it records only when `a` is false.
template <class Result>
Result fail(const std::string& why, Result result) {
    record_error(why);
    return result;
}

Stream new_handle() {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.handle_lock);
    return l.next_handle++;
}

std::shared_ptr<DecodeStream> find_decode_stream(Stream stream) {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.decode_table);
    const auto found = l.decode_streams.find(stream);
    // The shared_ptr keeps the stream alive after the table lock is released, even if free_stream
    // erases it meanwhile.
    return found == l.decode_streams.end() ? nullptr : found->second;
}

struct Shape {
    SourceFormat format;
    uint64_t length_frames;
    uint64_t bytes_per_frame() const { return uint64_t(format.channels) * S16_BYTES; }
};

// The mixer is asked first, then the decode-only table; a handle in neither records "unknown
// stream".
std::optional<Shape> shape_of(Stream stream) {
    std::optional<Shape> shape;
    layer().mixer.with_stream(stream, [&](PlayStream& play_stream, uint64_t) {
        shape = Shape{play_stream.format(), play_stream.length_frames()};
    });
    if (shape) return shape;
    if (const auto decode_stream = find_decode_stream(stream))
        return Shape{decode_stream->format(), decode_stream->length_frames()};
    return fail("unknown stream", std::nullopt);
}

// Runs `action` on the play stream `stream`, reporting a handle that names none.
template <class Action>
bool with_play_stream(Stream stream, Action&& action) {
    if (layer().mixer.with_stream(stream, std::forward<Action>(action))) return true;
    // The message depends on whether the handle names a decode-only stream.
    return fail(find_decode_stream(stream) ? "a decode-only stream does not play" : "unknown stream", false);
}

}  // namespace

uint32_t version() { return VERSION; }

bool open_output(int frequency, OutputChoice choice) {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.control);
    if (l.output) return fail("an output is already open", false);
    if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY)
        return fail("frequency outside 8000-192000 Hz", false);
    std::string why_silent = "silent output chosen";
    std::unique_ptr<Output> output;
    // The device is tried only for DeviceOrSilent; a null result there, or the Silent choice,
    // falls through to the silent output.
    if (choice == OutputChoice::DeviceOrSilent) output = open_device_output(frequency, l.mixer, why_silent);
    if (!output) {
        try {
            output = open_silent_output(frequency, l.mixer);
        } catch (const std::system_error& e) {
            return fail(std::string("cannot start the silent output: ") + e.what(), false);
        }
        record_error(why_silent);  // not a failure, but worth a log line
    }
    l.mixer.attach(output.get(), frequency);
    l.output = std::move(output);
    return true;
}

void close_output() {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.control);
    // Detaches before the output is destroyed, as in ~Layer; the table lock is taken while
    // `control` is still held, so no output can open between the two steps.
    l.mixer.detach();
    l.output.reset();
    std::lock_guard<std::mutex> table_lock(l.decode_table);
    l.decode_streams.clear();
}

bool output_is_silent() {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.control);
    return l.output != nullptr && l.output->silent();
}

Stream create_stream(const void* data, size_t size, StreamKind kind, bool loop) {
    std::string error;
    std::unique_ptr<Decoder> decoder = open_decoder(data, size, error);
    if (!decoder) return fail(error, NO_STREAM);
    // The handle is taken before the stream is stored and is spent even if the mixer refuses the
    // stream, so handles stay unique.
    const Stream handle = new_handle();
    Layer& l = layer();
    if (kind == StreamKind::Play) {
        if (!l.mixer.add(handle, std::make_unique<PlayStream>(std::move(decoder), loop)))
            return fail("no output is open", NO_STREAM);
    } else {
        std::lock_guard<std::mutex> lock(l.decode_table);
        l.decode_streams[handle] = std::make_shared<DecodeStream>(std::move(decoder));
    }
    return handle;
}

void free_stream(Stream stream) {
    Layer& l = layer();
    // A handle the mixer holds is removed there; otherwise it is erased from the decode table,
    // where an unknown handle does nothing.
    if (l.mixer.remove(stream)) return;
    std::lock_guard<std::mutex> lock(l.decode_table);
    l.decode_streams.erase(stream);
}

bool get_info(Stream stream, StreamInfo& info) {
    const auto shape = shape_of(stream);
    if (!shape) return false;
    info = StreamInfo{shape->format.frequency, shape->format.channels, shape->format.eight_bit};
    return true;
}

uint64_t length_bytes(Stream stream) {
    const auto shape = shape_of(stream);
    // Example: 1000 frames of stereo are 1000 × 2 × 2 = 4000 bytes.
    return shape ? shape->length_frames * shape->bytes_per_frame() : NO_BYTES;
}

size_t decode_float(Stream stream, float* out, size_t bytes) {
    const auto decode_stream = find_decode_stream(stream);
    if (!decode_stream || out == nullptr) return fail("not a decode-only stream, or no buffer", size_t(0));
    // Frames here are sized by float samples, not the 16-bit samples used for positions. Example:
    // 10 bytes of stereo is 10 / 8 = 1 frame, so at most 8 bytes come back.
    const size_t frame_bytes = size_t(decode_stream->format().channels) * sizeof(float);
    return decode_stream->decode_float(out, bytes / frame_bytes) * frame_bytes;
}

size_t decode_s16(Stream stream, int16_t* out, size_t bytes) {
    const auto decode_stream = find_decode_stream(stream);
    if (!decode_stream || out == nullptr) return fail("not a decode-only stream, or no buffer", size_t(0));
    const size_t frame_bytes = size_t(decode_stream->format().channels) * S16_BYTES;
    // Example: 10 bytes of stereo is 10 / 4 = 2 frames, so at most 8 bytes are written.
    return decode_stream->decode_s16(out, bytes / frame_bytes) * frame_bytes;
}

bool set_position_bytes(Stream stream, uint64_t bytes) {
    const auto shape = shape_of(stream);
    if (!shape) return false;
    // Rounds down to a frame: 4003 bytes of stereo is frame 1000. A frame equal to the length, the
    // end itself, passes the check.
    const uint64_t frame = bytes / shape->bytes_per_frame();
    if (frame > shape->length_frames) return fail("position beyond the end", false);
    bool moved = false;
    // A play stream seeks under the mixer with the count heard so far; the decode table is tried
    // only when the mixer does not hold the handle.
    const bool is_play_stream = layer().mixer.with_stream(
        stream, [&](PlayStream& play_stream, uint64_t heard) { moved = play_stream.seek(frame, heard); });
    if (!is_play_stream) {
        const auto decode_stream = find_decode_stream(stream);
        moved = decode_stream && decode_stream->seek(frame);
    }
    // Records a failure only when no seek succeeded; an unknown handle has already failed in
    // shape_of.
    return moved || fail("the decoder cannot seek there", false);
}

uint64_t position_bytes(Stream stream) {
    const auto shape = shape_of(stream);
    if (!shape) return NO_BYTES;
    uint64_t frames = 0;
    const bool is_play_stream = layer().mixer.with_stream(
        stream,
        [&](PlayStream& play_stream, uint64_t heard) { frames = play_stream.position_frames(heard); });
    if (!is_play_stream) {
        const auto decode_stream = find_decode_stream(stream);
        if (!decode_stream) return NO_BYTES;
        frames = decode_stream->position_frames();
    }
    return frames * shape->bytes_per_frame();
}

double bytes_to_seconds(Stream stream, uint64_t bytes) {
    const auto shape = shape_of(stream);
    if (!shape) return -1.0;
    // Example: 176400 bytes of 44100 Hz stereo is 176400 / (4 × 44100) = 1.0 s.
    return double(bytes) / double(shape->bytes_per_frame() * uint64_t(shape->format.frequency));
}

uint64_t seconds_to_bytes(Stream stream, double seconds) {
    const auto shape = shape_of(stream);
    if (!shape) return NO_BYTES;
    // `!(seconds > 0)` catches zero, negatives and NaN, where `seconds <= 0` would let NaN
    // through.
    if (!(seconds > 0)) return 0;  // also NaN
    // A millionth of a frame of margin: a time that is a whole frame in decimal (a frame count
    // over the rate) but inexact in binary must not round down to the frame before.
    const double frames = std::floor(seconds * double(shape->format.frequency) + 1e-6);
    // Caps the frame count at 2^52 so the cast to uint64_t stays in range for huge times or
    // infinity; a double holds every whole number up to there. Example: 1.5 s at 44100 Hz stereo
    // is floor(66150 + 1e-6) = 66150 frames, 264600 bytes.
    constexpr double MAX_FRAMES = double(uint64_t(1) << 52);
    return uint64_t(std::min(frames, MAX_FRAMES)) * shape->bytes_per_frame();
}

bool play(Stream stream) {
    bool started = false;
    const bool found = with_play_stream(
        stream, [&](PlayStream& play_stream, uint64_t heard) { started = play_stream.play(heard); });
    // When `found` is false, with_play_stream has already recorded why; a refused start is
    // recorded here.
    return found && (started || fail("the stream cannot start", false));
}

bool pause(Stream stream) {
    bool paused = false;
    const bool found = with_play_stream(
        stream, [&](PlayStream& play_stream, uint64_t heard) { paused = play_stream.pause(heard); });
    return found && (paused || fail("the stream is not playing", false));
}

bool set_volume(Stream stream, float volume) {
    if (std::isnan(volume)) return fail("volume is not a number", false);
    // NaN is rejected first because this clamp would quietly turn it into 0.
    const float clamped = std::min(1.0f, std::max(0.0f, volume));
    return with_play_stream(stream,
                            [&](PlayStream& play_stream, uint64_t) { play_stream.set_volume(clamped); });
}

bool set_loop(Stream stream, bool loop) {
    return with_play_stream(stream, [&](PlayStream& play_stream, uint64_t) { play_stream.set_loop(loop); });
}

Activity activity(Stream stream) {
    // Stays Stopped when the mixer does not hold the handle, which covers unknown and decode-only
    // handles.
    Activity state = Activity::Stopped;
    layer().mixer.with_stream(
        stream, [&](PlayStream& play_stream, uint64_t heard) { state = play_stream.activity(heard); });
    return state;
}

std::string last_error() {
    Layer& l = layer();
    std::lock_guard<std::mutex> lock(l.error_lock);
    return l.error;
}

}  // namespace platform::audio
