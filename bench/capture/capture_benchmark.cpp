// Frames per second of the show's capture mode, with Motion JPEG, uncompressed frames and H.264 in
// MP4, and what the steps of a captured frame cost beside its time: reading it back, encoding it
// and writing it (the last two on the capture's writer thread, beside the drawing). The real Demo
// captures the first frames of the show into a temporary folder (removed afterwards).
// Run from the build folder, on a screen that holds the larger window (tools/ of the sources):
//   TMS_XVFB_SCREEN=1280x720x24 tools/with-xvfb bench/capture/capture_benchmark [--frames N]
#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_options.h"
#include "main/display_settings.h"
#include "platform/avi_file.h"
#include "platform/avi_jpeg.h"
#include "scenes/capture_readback.h"
#include "scenes/capture_slice.h"
#include "scenes/scenes.h"
#include "show_run.h"
#include "temp_folder.h"
#include "util/avi/mp4_writer.h"
#include "util/music/music.h"

namespace avi = platform::avi;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_FRAMES = 150;
constexpr double GOAL_FPS_MJPEG_640X360 = 10;
constexpr int MP4_CRF = 18;  // the runner's default

const char* const METHOD =
    "# frame:     a capture of N frames from the show's start: each Demo::render_frame in capture mode\n"
    "#            (drawing, read-back, hand-over to the writer thread, log lines, music seek) then\n"
    "#            glFinish, and at the end the wait until every frame is written (h264: and the file\n"
    "#            finished, which encodes the frames the encoder held back); per frame.\n"
    "#            loop = the frame loop's own time per frame, the end's wait left out\n"
    "# steps, each in a second capture of the same frames whose frames are all written before the\n"
    "# next is drawn, so that nothing runs beside the measured step:\n"
    "# read-back: the Demo's read-back once more after each frame (into a pixel buffer, then fetched\n"
    "#            and copied out), the drawing done (the Demo's own also waits for it)\n"
    "# encode:    encode_jpeg alone on that frame, at the Demo's quality; for h264 the writes of a\n"
    "#            second MP4 file that takes the same frames and sound: H.264 and AAC encoding and\n"
    "#            the file's writes together (libavformat writes as it muxes), the frames the\n"
    "#            encoder holds back to look ahead, flushed at the end, included\n"
    "# write:     the file writes of a second AVI file that takes the same frames and sound through the\n"
    "#            same file layer (its index and headers, written after the last frame, left out)\n"
    "# shares are of the frame time; encode and write run on the writer thread, beside the frame loop\n";

BenchOptions options;
FILE* out = stdout;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Codec {
    const char* name;
    uint32_t handler;  // what the compressor chooser answers
    bool mp4;          // an MP4 file (H.264 and AAC) in place of the AVI writer
};
const Codec CODECS[] = {{"mjpeg", avi::HANDLER_MJPEG, false}, {"raw", 0, false}, {"h264", 0, true}};

// An MP4 file in the current folder, as the runner's --codec h264 opens it; a failure is printed.
std::unique_ptr<Mp4Writer> open_mp4(const std::string& path, int width, int height, int frames_per_second,
                                    const platform::WaveFormat& sound) {
    auto writer = std::make_unique<Mp4Writer>([](const std::string& file, const std::string& reason) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), reason.c_str());
    });
    if (!writer->open(path, width, height, frames_per_second, MP4_CRF, sound)) return nullptr;
    return writer;
}

// A file sink that adds up the time spent in its writes: the file I/O of an AVI file alone.
class TimingSink : public avi::Sink {
public:
    explicit TimingSink(std::unique_ptr<avi::Sink> file) : file_(std::move(file)) {}
    bool write_at(uint64_t offset, const void* data, size_t size) override {
        const Clock::time_point start = Clock::now();
        const bool ok = file_->write_at(offset, data, size);
        seconds += seconds_since(start);
        return ok;
    }
    bool finish() override { return file_->finish(); }

    double seconds = 0;

private:
    std::unique_ptr<avi::Sink> file_;
};

// The Demo's MP4 file with its finish timed: the encoder holds back some 40 frames to look ahead and
// encodes them there.
class FinishTimingSink : public CaptureSink {
public:
    FinishTimingSink(std::unique_ptr<CaptureSink> sink, double& seconds)
        : sink_(std::move(sink)), seconds_(seconds) {}
    bool write_video_frame(const uint8_t* pixels) override { return sink_->write_video_frame(pixels); }
    bool write_audio(const int16_t* values, int32_t sample_frames) override {
        return sink_->write_audio(values, sample_frames);
    }
    bool finish() override {
        const Clock::time_point start = Clock::now();
        const bool ok = sink_->finish();
        seconds_ += seconds_since(start);
        return ok;
    }
    void abandon() override { sink_->abandon(); }

private:
    std::unique_ptr<CaptureSink> sink_;
    double& seconds_;
};

struct CaptureFigures {
    int frames = 0;
    double loop_seconds = 0;   // each Demo::render_frame with its capture steps, then glFinish
    double drain_seconds = 0;  // after the last frame, until every frame is written (h264: and finished)
    int step_frames = 0;
    double read_back_seconds = 0;
    double encode_seconds = 0;
    double write_seconds = 0;
    uint64_t jpeg_bytes = 0;
};

// A capture of the show from its start with `codec` into the current folder; `quality` becomes the
// Demo's. An MP4 file's finish adds to `finish_seconds`.
std::unique_ptr<Demo> start_capture(FrameSize size, const Codec& codec, int& quality,
                                    double& finish_seconds) {
    quit_posted = false;
    capture_compressor_chooser = [&quality, handler = codec.handler](const AviWriter::Compressor& proposed) {
        quality = proposed.quality;
        return std::optional<AviWriter::Compressor>(AviWriter::Compressor{handler, proposed.quality});
    };
    capture_file_opener = nullptr;
    if (codec.mp4) {
        capture_file_opener = [&finish_seconds](int width, int height, int frames_per_second,
                                                const platform::WaveFormat& sound) {
            std::unique_ptr<CaptureSink> file =
                open_mp4("capture.mp4", width, height, frames_per_second, sound);
            if (file) file = std::make_unique<FinishTimingSink>(std::move(file), finish_seconds);
            return CaptureFile{std::move(file), "capture.mp4", "MP4"};
        };
    }
    auto demo = std::make_unique<Demo>(size.width, size.height, display_settings.aspect(), true);
    demo->reshape(size.width, size.height);
    demo->start();
    return demo;
}

// The capture as the runner makes it: frames drawn while the writer thread writes earlier ones.
void time_capture(FrameSize size, const Codec& codec, CaptureFigures& figures) {
    TempFolder folder("tms-capture-bench");
    CurrentFolder current(folder.path());
    int quality = 0;
    double finish_seconds = 0;
    std::unique_ptr<Demo> demo = start_capture(size, codec, quality, finish_seconds);
    for (int i = 0; i < options.frames && !quit_posted; ++i) {
        const Clock::time_point start = Clock::now();
        demo->render_frame();
        glFinish();
        figures.loop_seconds += seconds_since(start);
        ++figures.frames;
    }
    // The index and headers, written as the Demo closes its AVI file, are left out; an MP4's finish,
    // which encodes the frames held back, counts.
    const Clock::time_point start = Clock::now();
    demo->finish_capture_writes();
    figures.drain_seconds = seconds_since(start);
    demo.reset();
    figures.drain_seconds += finish_seconds;
}

// The write timing's file: the Demo's handler and quality, to take the same frames and sound.
std::unique_ptr<avi::AviFile> open_timed_file(const std::string& path, FrameSize size, uint32_t handler,
                                              int quality, const avi::WaveFormat& wave, TimingSink*& timing) {
    std::unique_ptr<avi::Sink> file = avi::create_file_sink(path);
    if (!file) return nullptr;
    auto sink = std::make_unique<TimingSink>(std::move(file));
    timing = sink.get();
    avi::VideoSettings video;
    video.handler = handler;
    video.quality = quality;
    std::unique_ptr<avi::AviFile> avi_file;
    if (avi::AviFile::create(std::move(sink), video, avi_file) != avi::Result::Ok ||
        avi_file->set_video_format(size.width, size.height) != avi::Result::Ok ||
        avi_file->add_audio_stream(wave) != avi::Result::Ok)
        return nullptr;
    return avi_file;
}

// The steps of the same frames one at a time, each frame written before the next is drawn.
bool time_steps(FrameSize size, const Codec& codec, CaptureFigures& figures) {
    TempFolder folder("tms-capture-bench");
    CurrentFolder current(folder.path());
    int quality = 0;
    double finish_seconds = 0;
    const std::unique_ptr<Demo> demo = start_capture(size, codec, quality, finish_seconds);
    TimingSink* timing = nullptr;
    std::unique_ptr<avi::AviFile> timed_file;
    std::unique_ptr<Mp4Writer> timed_mp4;
    if (codec.mp4) {
        timed_mp4 = open_mp4(folder.path("write-timing.mp4"), size.width, size.height,
                             demo->frames_per_second, demo->music->wave_format);
        if (!timed_mp4) return false;
    } else {
        timed_file = open_timed_file(folder.path("write-timing.avi"), size, codec.handler, quality,
                                     demo->music->wave_format, timing);
        if (!timed_file) {
            std::fprintf(stderr, "cannot write %s\n", folder.path("write-timing.avi").c_str());
            return false;
        }
        timing->seconds = 0;  // the space kept for the headers, written once as the file opens
    }

    // A ring of one: each read is fetched at once, so the whole transfer is timed.
    CaptureReadback read_back(size.width, size.height, 1);
    std::vector<uint8_t> frame(size_t(size.width) * size_t(size.height) * 3);
    const auto copy_out = [&frame](int, const uint8_t* pixels) {
        std::memcpy(frame.data(), pixels, frame.size());
    };
    std::vector<uint8_t> jpeg;
    for (int i = 0; i < figures.frames && !quit_posted; ++i) {
        demo->render_frame();
        glFinish();
        demo->finish_capture_writes();

        Clock::time_point start = Clock::now();
        read_back.read(i, copy_out);
        figures.read_back_seconds += seconds_since(start);

        if (codec.handler == avi::HANDLER_MJPEG) {
            start = Clock::now();
            if (!avi::encode_jpeg(frame.data(), size.width, size.height, quality, jpeg)) return false;
            figures.encode_seconds += seconds_since(start);
            figures.jpeg_bytes += jpeg.size();
        }

        const SoundSlice slice =
            sound_slice(demo->audio_values_per_frame, demo->frame_number - 1, demo->music->num_samples);
        const int16_t* sound = demo->music->u16_buffer.get() + slice.offset;
        const int32_t sample_frames = int32_t(slice.count / demo->music->wave_format.channels);
        if (timed_mp4) {
            start = Clock::now();
            if (!timed_mp4->write_video_frame(frame.data())) return false;
            if (sample_frames > 0 && !timed_mp4->write_audio(sound, sample_frames)) return false;
            figures.encode_seconds += seconds_since(start);
        } else {
            size_t written = 0;
            if (timed_file->write_video_frame(frame.data(), written) != avi::Result::Ok) return false;
            if (sample_frames > 0 &&
                timed_file->write_audio(sound, uint32_t(sample_frames), written) != avi::Result::Ok)
                return false;
        }
        ++figures.step_frames;
    }
    if (timed_mp4) {
        const Clock::time_point start = Clock::now();
        const bool finished = timed_mp4->finish();
        figures.encode_seconds += seconds_since(start);
        return finished;
    }
    figures.write_seconds = timing->seconds;
    return timed_file->finish() == avi::Result::Ok;
}

void print_figures(FrameSize size, const Codec& codec, const CaptureFigures& figures) {
    const double frame = (figures.loop_seconds + figures.drain_seconds) / figures.frames;
    const double fps = 1.0 / frame;
    const auto share = [&](double seconds) { return 100.0 * seconds / figures.step_frames / frame; };
    const bool has_goal = codec.handler == avi::HANDLER_MJPEG && size.width == 640 && size.height == 360;
    char size_text[32];
    std::snprintf(size_text, sizeof size_text, "%dx%d", size.width, size.height);
    std::fprintf(out,
                 "%-10s %-6s %7.1f frames/s %8.2f ms/frame (loop %6.2f)  read-back %4.1f%%  encode %4.1f%%  "
                 "write %4.1f%%",
                 size_text, codec.name, fps, 1000.0 * frame, 1000.0 * figures.loop_seconds / figures.frames,
                 share(figures.read_back_seconds), share(figures.encode_seconds),
                 share(figures.write_seconds));
    if (figures.jpeg_bytes > 0)
        std::fprintf(out, "  (JPEG %.0f KB a frame)",
                     double(figures.jpeg_bytes) / figures.step_frames / 1024.0);
    if (has_goal)
        std::fprintf(out, "  goal >= %.0f frames/s: %s", GOAL_FPS_MJPEG_640X360,
                     goal_verdict(fps, GOAL_FPS_MJPEG_640X360));
    std::fprintf(out, "\n");
    if (figures.frames < options.frames)
        std::fprintf(out, "# the track ended after %d frames\n", figures.frames);
}

int run_size(FrameSize size) {
    open_show(size, options.samples);
    out = quiet_show_output();
    std::fprintf(out, "# capture at %dx%d, %d samples, %s: %d frames of the show from its start\n",
                 size.width, size.height, options.samples, gl_renderer().c_str(), options.frames);
    for (const Codec& codec : CODECS) {
        CaptureFigures figures;
        time_capture(size, codec, figures);
        if (figures.frames == 0 || !time_steps(size, codec, figures)) {
            std::fprintf(stderr, "capture at %dx%d with %s failed\n", size.width, size.height, codec.name);
            return 1;
        }
        print_figures(size, codec, figures);
    }
    capture_compressor_chooser = nullptr;
    capture_file_opener = nullptr;
    close_show();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parse_bench_command_line("capture_benchmark", argc, argv, DEFAULT_FRAMES, options)) return 2;
    std::fputs(METHOD, stdout);
    return run_each_size(options.sizes, run_size);
}
