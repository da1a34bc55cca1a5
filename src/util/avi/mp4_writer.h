#pragma once
// The capture's MP4 file (H.264 and AAC, platform/video_file_mp4.h) as a capture sink. The first
// failure, of opening, a write or the finish, is told to the reporter with the file's path and
// the reason; the file is then gone and every later call fails. The reporter is called on the
// thread of the failing call.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/video_file_mp4.h"
#include "util/avi/capture_sink.h"

class Mp4Writer : public CaptureSink {
public:
    using Reporter = std::function<void(const std::string& path, const std::string& reason)>;

    explicit Mp4Writer(Reporter reporter);

    // Sound in `sound`'s format; crf from platform::VideoFileMp4::MIN_CRF to MAX_CRF.
    bool open(const std::string& path, int width, int height, int frames_per_second, int crf,
              const platform::WaveFormat& sound);
    bool write_video_frame(const uint8_t* pixels) override;
    bool write_audio(const int16_t* values, int32_t sample_frames) override;
    bool finish() override;
    void abandon() override { file.abandon(); }
    // Asked while the finish encodes the frames the encoder held back: true gives the file up.
    void set_give_up(std::function<bool()> give_up_) { give_up = std::move(give_up_); }

private:
    // True for success; otherwise tells of the first failure.
    bool check(const std::string& reason);

    Reporter reporter;
    std::function<bool()> give_up;
    platform::VideoFileMp4 file;
    std::string path;
    bool failed_ = false;
};
