#pragma once
// Writing AVI files (RIFF "AVI "): one video stream and, if asked for, one 16-bit PCM sound
// stream, their chunks in one "movi" list and an "idx1" index after it. The headers stand before
// the data but are only known at the end (frame counts, the sound stream may come late), so a
// fixed space is kept for them at the start and `finish` writes them there.
//
// Units: sizes in bytes, video in frames, sound in sample frames (one 16-bit value per channel).
// Failures are `Result` values: nothing throws, exits or prints. Not thread-safe: one caller at a
// time. Frames are given as 24-bit rows from bottom to top, each pixel blue, green, red, rows
// packed without padding (width x 3 bytes each).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wave_format.h"

namespace platform::avi {

// A four-character code as the file stores it: the first character in the lowest byte.
constexpr uint32_t fourcc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
           uint32_t(uint8_t(d)) << 24;
}
// Video handlers: rows stored as given (0 means the same), or each frame a JPEG image.
constexpr uint32_t HANDLER_UNCOMPRESSED = fourcc('D', 'I', 'B', ' ');
constexpr uint32_t HANDLER_MJPEG = fourcc('M', 'J', 'P', 'G');

// No file grows past this (2 GiB less one byte): readers that take RIFF sizes as signed stop there.
constexpr uint64_t MAX_FILE_BYTES = 0x7FFFFFFF;
// Largest frame width or height accepted.
constexpr int MAX_DIMENSION = 16384;

// Where a file's bytes go. Headers are written last, at offset 0, so a sink writes at offsets.
class Sink {
public:
    virtual ~Sink() = default;
    // Writes `size` bytes at `offset`, growing the output as needed; false when they are lost.
    virtual bool write_at(uint64_t offset, const void* data, size_t size) = 0;
    // Ends the output (flushes and closes a file); false when bytes were lost.
    virtual bool finish() = 0;
    // Why the first failed call failed, in the system's words ("No space left on device"); empty
    // when nothing failed or the sink cannot tell.
    virtual std::string failure() const { return {}; }
};

// A sink writing the file at `path`, created or emptied; null when it cannot be created, with the
// reason in `why` when given.
std::unique_ptr<Sink> create_file_sink(const std::string& path, std::string* why = nullptr);

// A sink keeping the bytes in memory, for tests and callers that store the file themselves.
class MemorySink : public Sink {
public:
    bool write_at(uint64_t offset, const void* data, size_t size) override;
    bool finish() override { return true; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The sound format (18 bytes in the file). Only 16-bit PCM is written.
using WaveFormat = platform::WaveFormat;

enum class Result {
    Ok,
    BadArgument,     // a value outside what the call takes (size, rate, format, null data)
    UnknownHandler,  // a video handler this layer cannot write
    WrongState,      // the call comes in the wrong order (a second format, a write after finish)
    TooLarge,        // the write would take the file past MAX_FILE_BYTES; nothing was written
    WriteFailed,     // the sink lost bytes; the file is unusable
    EncodeFailed,    // the JPEG library refused the frame
};
const char* describe(Result result);

struct VideoSettings {
    float frame_rate = 30.0f;  // frames per second, stored as rate / 10000
    uint32_t handler = 0;      // 0, HANDLER_UNCOMPRESSED or HANDLER_MJPEG
    int quality = 100;         // 0-100 (JPEG quality, 1 at least); the header stores it x 100
};

class AviFile {
public:
    // Starts a file on `sink` with its video stream. BadArgument for a missing sink or a frame
    // rate that is not positive and finite, UnknownHandler for another handler, WriteFailed when
    // the sink refuses the first bytes.
    static Result create(std::unique_ptr<Sink> sink, const VideoSettings& video,
                         std::unique_ptr<AviFile>& file);
    // Finishes the file if `finish` was not called (its result is then lost).
    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    // The frame size, once, before the first frame: each in 1-MAX_DIMENSION.
    Result set_video_format(int width, int height);
    // Adds the sound stream, once: PCM, 16 bits, 1-8 channels, 1-384000 Hz, block alignment of
    // 2 x channels. May come after frames have been written.
    Result add_audio_stream(const WaveFormat& format);

    // Appends one frame of width x height x 3 bytes; `bytes_written` is the size of its chunk's
    // data (rows padded to 4 bytes uncompressed, the JPEG image compressed), 0 on failure.
    Result write_video_frame(const uint8_t* bgr, size_t& bytes_written);
    // Appends `sample_frames` (at least 1) of interleaved 16-bit values; `bytes_written` as above.
    Result write_audio(const int16_t* values, uint32_t sample_frames, size_t& bytes_written);

    // Writes the index and the headers and ends the sink; later calls fail with WrongState.
    Result finish();

    uint32_t video_frames() const { return video_frames_; }
    uint32_t audio_samples() const { return audio_samples_; }
    bool has_video_format() const { return width_ > 0; }
    bool has_audio_stream() const { return has_audio_; }
    uint64_t size() const { return end_; }
    // Why the sink failed, if it can tell (see Sink::failure).
    std::string sink_failure() const { return sink_ ? sink_->failure() : std::string(); }

private:
    struct IndexEntry {
        uint32_t id, flags, offset, size;
    };
    AviFile(std::unique_ptr<Sink> sink, const VideoSettings& video);
    Result append_chunk(uint32_t id, const uint8_t* data, size_t size);
    std::vector<uint8_t> headers() const;

    std::unique_ptr<Sink> sink_;
    VideoSettings video_;
    int width_ = 0, height_ = 0;
    bool has_audio_ = false;
    WaveFormat wave_;
    uint32_t video_frames_ = 0, audio_samples_ = 0;
    uint32_t largest_video_chunk_ = 0, largest_audio_chunk_ = 0;
    std::vector<IndexEntry> index_;
    std::vector<uint8_t> frame_;  // the chunk being built, kept to spare an allocation per frame
    uint64_t end_ = 0;
    bool failed_ = false, finished_ = false;
};

}  // namespace platform::avi
