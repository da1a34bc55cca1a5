#pragma once
// Where a capture's frames and their sound go, one frame after the other: the AVI writer is one,
// the MP4 writer another.
#include <cstdint>
#include <functional>
#include <string>

// Told of a capture file's first failure: the file's path and the reason, in the system's words
// where it has them ("cannot write the file: No space left on device"). Called on the thread of
// the failing call.
using CaptureFailureReporter = std::function<void(const std::string& path, const std::string& reason)>;

class CaptureSink {
public:
    virtual ~CaptureSink() = default;
    // Appends one frame of the capture's size: 24-bit rows from bottom to top, blue, green, red,
    // packed without padding. False when it is lost.
    virtual bool write_video_frame(const uint8_t* pixels) = 0;
    // Appends the frame's sound: `sample_frames` (at least 1) of interleaved 16-bit values.
    virtual bool write_audio(const int16_t* values, int32_t sample_frames) = 0;
    // Ends the file after the last frame. False when it could not be finished (it is then removed).
    virtual bool finish() = 0;
    // Ends the file without finishing it, and removes it: nothing worth keeping was written.
    virtual void abandon() = 0;
};
