#pragma once
// MP4 files to share: one H.264 video stream (yuv420p, BT.709, a constant frame rate) and one AAC
// sound stream (44.1 kHz stereo, 192 kb/s), written through FFmpeg's libraries, with the index
// ("moov") before the media data so that a player can start while the file still arrives.
//
// Frames come as a capture reads them back: 24-bit rows from bottom to top, each pixel blue, green,
// red, packed without padding. Sound comes as interleaved 16-bit values of the format given to
// `open` (1 or 2 channels, any rate); it is converted to the AAC encoder's format and cut into the
// encoder's frames of 1024 samples, the rest encoded by `finish`.
//
// Every operation returns an empty text on success, otherwise the reason in the libraries' words,
// and prints nothing (FFmpeg's own log is taken over for the process: its errors go into these
// reasons, the rest is dropped). The first failure ends the file: it is closed and removed, since
// the index is written last (and then moved to the front), so a file that was not finished cannot
// be played; later calls give the same reason. A file still open when the object goes is removed
// too. Not thread-safe: one caller at a time, which may be another thread each time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/wave_format.h"

namespace platform {

class VideoFileMp4 {
public:
    // x264's constant rate factors: 0 is lossless, 51 the smallest file; 18 looks like the source.
    static constexpr int MIN_CRF = 0, MAX_CRF = 51;

    VideoFileMp4();
    ~VideoFileMp4();
    VideoFileMp4(const VideoFileMp4&) = delete;
    VideoFileMp4& operator=(const VideoFileMp4&) = delete;

    // Sets up both encoders, then creates the file at `path` and writes its header. Fails for
    // settings the encoders refuse (H.264 in yuv420p needs an even width and height), an unusable
    // sound format, or a file that cannot be created.
    std::string open(const std::string& path, int width, int height, int frames_per_second, int crf,
                     const WaveFormat& sound);
    // Appends the next frame; its time is its number over the frame rate, counted from 0.
    std::string write_video_frame(const uint8_t* pixels);
    // Appends `sample_frames` (at least 1) after the sound written before.
    std::string write_audio(const int16_t* values, int32_t sample_frames);
    // Encodes what the encoders hold back, writes the index and closes the file. The H.264 encoder
    // holds back some 40 frames to look ahead: `give_up`, asked before each of them, ends the
    // finish early as a failure ("interrupted while finishing"), the file removed.
    std::string finish(const std::function<bool()>& give_up = {});
    // Closes an open file without finishing it, and removes it.
    void abandon();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace platform
