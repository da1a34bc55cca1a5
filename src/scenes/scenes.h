#pragma once
// The show: the music and its clock, the shared render objects and the timeline of scenes, drawn
// once per frame in list order, each with a clean GL state.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenes/event_loop_client.h"
#include "scenes/scene.h"
#include "util/avi/avi_writer.h"
#include "util/math/random_generator.h"

class CapturePipeline;
class CaptureReadback;
class Music;
class ShaderLibrary;
class FBO;
class Text;
class AsciiEngine;

// Set once the show has asked the event loop to quit.
extern bool quit_posted;

// The compressor chooser that a capture's writer asks (it proposes none: AviWriter::ASK_VIEWER).
// Unset, opening the video file fails as a cancelled choice would, and the run ends with the
// fatal report "Failed to open video file ...".
extern AviWriter::CompressorChooser capture_compressor_chooser;

// A capture file in place of the AVI writer: `sink` takes the frames and their sound and is
// finished as the capture ends; the log names the file "Dumping to video file <name>" and ends
// with "Finished <kind> writing".
struct CaptureFile {
    std::unique_ptr<CaptureSink> sink;
    std::string name;
    std::string kind;
};
// Opens the capture's file for frames of width x height at frames_per_second with sound in
// `sound`'s format; unset, the AVI writer captures. The opener and its sink tell of their own
// failures: a file that cannot be opened (no sink) or written ends the run with status 1 and no
// report of the Demo's; one that cannot be finished is not logged as finished.
using CaptureFileOpener = std::function<CaptureFile(int width, int height, int frames_per_second,
                                                    const platform::WaveFormat& sound)>;
extern CaptureFileOpener capture_file_opener;

// Told of every frame a capture has written, with the 16-bit sound values that went with it, in
// frame order on the frame loop's thread (a frame or a few after it was drawn; every frame before
// the capture ends). Unset, each frame is logged on stdout ("Dumped frame ..."); a runner may draw
// progress instead.
using CaptureFrameReporter = std::function<void(int frame_number, uint32_t audio_values)>;
extern CaptureFrameReporter capture_frame_reporter;

// Told of each step of a Demo's construction as it ends: "music and shared objects", then each
// scene's class name once its init and first reshape are done. The start-up benchmark reads the
// memory each step takes.
using ConstructionObserver = std::function<void(const std::string& step)>;
extern ConstructionObserver construction_observer;

// One row of the timeline: how to make the scene, and its range of beats.
struct TimelineEntry {
    Scene* (*create)();
    float start_beat;
    float end_beat;
};

class Demo : public EventLoopClient {
public:
    // Builds the music, the shared objects and every scene of `timeline` (all assets load here).
    Demo(int width, int height, float aspect, bool capture_video,
         const std::vector<TimelineEntry>& timeline = show_timeline());
    ~Demo() override;
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    void reshape(int width, int height) override;
    // Capture mode, before `start`: capture frames [first_frame, end_frame) of the show only (an
    // end_frame of -1 runs to the end of the track). Frame n shows the music at n / 30 s and
    // carries the track from there.
    void set_capture_range(int first_frame, int end_frame);
    // Before `start`: seed the show's generator with `seed` instead of the clock, so that runs repeat.
    void set_random_seed(uint32_t seed) { random_seed = seed; }
    // Starts the music and the clock; a live show lands on `from_seconds` first (as seek_to).
    void start(double from_seconds = 0.0);
    void render_frame() override;

    // The live show. Pausing holds the music where it is heard and the picture: no frame is drawn
    // until it goes on, or until a seek lands.
    void toggle_pause() override;
    bool paused() const;
    // Lands on the frame moment nearest `seconds` (kept inside the track) with what a capture from
    // the start, with this run's seed, has there: the scenes start over as built and every earlier
    // frame is stepped without drawing. The music goes on from there unless paused. Stops early,
    // and asks the loop to quit, on an interrupt.
    void seek_to(double seconds) override;
    void seek_by(double seconds) override;
    // Capture mode: writes every frame drawn so far and tells of it; the end of a capture range or
    // of the track and the destructor do so too. A failed write ends the run with a fatal report
    // (or, for the opener's file, status 1 after the opener's own report).
    void finish_capture_writes();
    // Capture mode, after the last frame: writes what is left and finishes the file ("Finished
    // <kind> writing"); a file without a frame is removed instead. False when the file could not
    // be written or finished whole: it is then removed, and the opener's sink has said why. The
    // destructor finishes a file not finished here, and reports a fatal error when the AVI
    // writer's cannot be.
    bool finish_capture();
    // Frames written to the capture's file so far.
    int frames_written = 0;
    // Called once the capture reaches the end of its range or of the track, before the frames
    // still on their way are written and the file is finished.
    std::function<void()> capture_ended;

    // The timeline of the show, in drawing order.
    static const std::vector<TimelineEntry>& show_timeline();

    std::vector<Scene*> scenes;
    int width, height;
    float aspect;
    std::unique_ptr<Music> music;
    Text* text;                     // shared text renderer; lives until the process ends
    ShaderLibrary* shader_library;  // lives until the process ends
    FBO* fbo;                       // shared render target, window-sized; lives until the process ends
    AsciiEngine* ascii_engine;      // shared text-mode screen; lives until the process ends
    float volume = 0.0f;
    int frame_number = 0;
    bool capture_video;
    int capture_width, capture_height;
    // Capture mode only: the video file; each frame read back before its swap into the ring of
    // pixel buffers, then handed with its sound to the thread that writes the file.
    AviWriter avi_writer;
    CaptureFile capture_file;  // the file in its place, when capture_file_opener is set
    int frames_per_second = 0;
    uint32_t audio_values_per_frame = 0;
    std::unique_ptr<CaptureReadback> pixel_buffer;
    std::unique_ptr<CapturePipeline> capture_pipeline;
    int capture_end_frame = -1;

private:
    std::optional<uint32_t> random_seed;  // unset: the clock seeds the show's generator
    uint32_t run_seed = 0;                // what start seeded it with
    std::vector<TimelineEntry> timeline;
    RandomGenerator random_before_scenes;  // the generator as the scenes' init found it
    bool viewer_paused = false;
    bool redraw_while_paused = false;  // a seek landed: its frame is drawn even when paused

    bool capture_finished = false, capture_succeeded = false;

    void build_scenes();
    void destroy_scenes();
    void prepare_capture();
    void seek_to_frame(int number);
    bool replay_frames_before(int first_frame);
    CaptureSink& open_avi_writer();
    CaptureSink& open_capture_file();
    void capture_frame();
    void hand_over_frame(int number, const uint8_t* pixels);
    void report_written_frames();
    void advance_capture();
    void end_capture();
};
