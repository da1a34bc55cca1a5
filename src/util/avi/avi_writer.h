#pragma once
// The capture's video writer: frames of 24-bit rows from bottom to top (blue, green, red, as
// OpenGL reads back GL_BGR) and interleaved 16-bit sound, appended to "<base>.01.avi". Once a
// file holds `split_bytes` of frames and sound, the next frame starts "<base>.02.avi" at frame 0
// and sample 0, and so on, so that no file reaches 2 GiB.
//
// Every operation returns false on failure and prints nothing (a reporter, if set, is told why);
// a failure while writing closes the file and removes it, as does a file still unfinished when the
// process ends: every file left is finished and playable (earlier files of the same capture
// stay). Every operation takes the writer's lock, so calls may come from more than one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/avi_file.h"
#include "platform/file_in_progress.h"
#include "util/avi/capture_sink.h"

class AviWriter : public CaptureSink {
public:
    // `codec_handler` value that asks the viewer for a compressor (through the chooser below).
    static constexpr uint32_t ASK_VIEWER = 0xFFFFFFFF;
    // Bytes of frames and sound after which the next frame goes to a new file.
    static constexpr int64_t SPLIT_BYTES = 0x70800000;

    struct Compressor {
        uint32_t handler;  // a four-character code, 0 for uncompressed
        int32_t quality;   // 0-100
    };
    // Asks the viewer for a compressor, proposing `proposed`; no value when the viewer cancels.
    using CompressorChooser = std::function<std::optional<Compressor>(const Compressor& proposed)>;

    // `split_bytes` other than SPLIT_BYTES is for tests, which cannot write gigabytes.
    explicit AviWriter(int64_t split_bytes = SPLIT_BYTES);
    ~AviWriter() override;
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // The chooser that `open` with ASK_VIEWER calls; without one, ASK_VIEWER fails as a cancel.
    void set_compressor_chooser(CompressorChooser chooser);
    // Told of the first failure of the capture, with the file's name as `open` formed it.
    void set_failure_reporter(CaptureFailureReporter reporter);
    // Before `open`: the first file takes the name given to `open` as it is ("clip.avi"); the
    // later ones are numbered from 02 ("clip.02.avi"). By default every file is numbered from 01.
    void set_first_file_unnumbered(bool unnumbered);

    // Closes any open file, then opens the first file of `name` without its extension (the
    // text after a last "." that follows the last "/" or "\"). `frame_rate` in frames per
    // second; `codec_handler` 0 or "DIB " (uncompressed), "MJPG", or ASK_VIEWER; `quality`
    // 0-100. Fails when the viewer cancels, the compressor is unknown or the file cannot be
    // created.
    bool open(const std::string& name, float frame_rate, uint32_t codec_handler, int32_t quality);
    // The frame size; ignored once the first frame of the capture has fixed it.
    void set_video_size(int32_t width, int32_t height);
    // The sound format that the first sound write of each file uses.
    void set_audio_format(const platform::avi::WaveFormat& format);
    // Appends one frame of width x height x 3 bytes. Fails with no file open, no frame size, or
    // when the frame (or the split before it) cannot be written.
    bool write_video_frame(const uint8_t* pixels) override;
    // Appends `sample_frames` (at least 1) of interleaved values in the stored format.
    bool write_audio(const int16_t* values, int32_t sample_frames) override;
    // Finishes the current file; false when its last bytes could not be written (the file is then
    // removed). True when no file is open.
    bool close();
    // The same as close.
    bool finish() override { return close(); }
    // Closes the current file and removes it.
    void abandon() override;

    bool is_open() const;
    int32_t segment_index() const;
    // The name of the current (or last) file.
    std::string file_name() const;
    int32_t video_frames() const;
    int32_t audio_samples() const;

private:
    bool open_segment();
    bool set_video_format();
    bool create_audio_stream();
    std::string close_file();
    std::string segment_file_name() const;
    // Tells the reporter of the first failure; returns false.
    bool fail(const std::string& reason);
    // "what: " and why the file's sink failed, or `result` where it cannot tell.
    std::string sink_reason(const char* what, platform::avi::Result result) const;

    const int64_t split_bytes;
    CompressorChooser compressor_chooser;
    CaptureFailureReporter failure_reporter;
    bool reported = false;
    bool first_file_unnumbered = false;
    platform::FileInProgress file_in_progress;

    int32_t frame_width = 0, frame_height = 0;
    int32_t video_frames_ = 0;
    int32_t audio_samples_ = 0;
    int32_t audio_block_align = 0;
    float frame_rate = 0.0f;
    mutable std::mutex lock;
    // The file's video stream compresses as it writes, so one object stands for the file and its
    // video and compressed streams; the sound stream is `has_audio_stream` of it.
    std::unique_ptr<platform::avi::AviFile> file;
    platform::avi::WaveFormat wave_format;
    std::string given_name;  // as `open` had it
    std::string base_name;
    int32_t segment_index_ = 0;
    uint32_t codec_handler = 0;
    int32_t codec_quality = 0;
    int64_t segment_bytes = 0;
    bool is_open_ = false;
    bool video_format_set = false;
};
