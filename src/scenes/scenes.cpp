#include "scenes/scenes.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/interrupt.h"
#include "scenes/capture_readback.h"
#include "scenes/capture_slice.h"
#include "util/ascii/asciiengine.h"
#include "util/avi/capture_pipeline.h"
#include "util/data/loading_screen.h"
#include "util/data/log_line.h"
#include "util/error/error.h"
#include "util/fbo/fbo.h"
#include "util/fbo/window_target.h"
#include "util/math/random.h"
#include "util/music/music.h"
#include "util/shaderprogram/shaderlibrary.h"
#include "util/text/text.h"
#include "util/timer/pass_timing.h"
#include "util/timer/timer.h"

bool quit_posted = false;
AviWriter::CompressorChooser capture_compressor_chooser;
CaptureFileOpener capture_file_opener;
CaptureFrameReporter capture_frame_reporter;
ConstructionObserver construction_observer;

namespace {

// The shared render objects are made once and live until the process ends, with the GL context
// they belong to; a later Demo in the same process (tests) shares them.
Text* shared_text = nullptr;
ShaderLibrary* shared_shader_library = nullptr;
FBO* shared_fbo = nullptr;
AsciiEngine* shared_ascii_engine = nullptr;
constexpr int SHARED_FBO_SIZE = 512;
constexpr int SHARED_FBO_TYPE = 1;  // one colour texture
const char* const TEXT_FONT = "data/common/fonts/courier_new.ttf";
constexpr int TEXT_SIZE = 48;

const char* const MUSIC_FILE = "data/common/music/ss12.xml";
constexpr float MUSIC_BPM = 145.0f;
constexpr float MUSIC_BEAT_OFFSET = 0.0294f;

const char* const CAPTURE_NAME = "Tarvolin Moth System";
constexpr Uint32 HELD_PICTURE_WAIT_MS = 10;
constexpr int CAPTURE_FRAMES_PER_SECOND = 30;
constexpr int32_t CAPTURE_QUALITY = 100;
// Frames read back before the oldest is fetched, and frames waiting for (or in) the writer thread.
// A GPU moves a frame into its pixel buffer while the next is drawn; llvmpipe has copied it by the
// time the read returns, so there the ring neither gains nor costs beyond one copy of the frame.
constexpr int CAPTURE_READ_RING = 2;
constexpr int CAPTURE_QUEUE_DEPTH = 3;

void post_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    quit_posted = true;
}

}  // namespace

Demo::Demo(int width_, int height_, float aspect_, bool capture_video_,
           const std::vector<TimelineEntry>& timeline_)
    : width(width_),
      height(height_),
      aspect(aspect_),
      capture_video(capture_video_),
      capture_width(width_),
      capture_height(height_),
      timeline(timeline_) {
    timer_init();
    if (shared_text == nullptr) shared_text = new Text(TEXT_FONT, TEXT_SIZE);
    text = shared_text;
    if (shared_shader_library == nullptr) shared_shader_library = new ShaderLibrary;
    shader_library = shared_shader_library;
    if (shared_fbo == nullptr) shared_fbo = new FBO(SHARED_FBO_SIZE, SHARED_FBO_SIZE, SHARED_FBO_TYPE);
    fbo = shared_fbo;
    if (shared_ascii_engine == nullptr) shared_ascii_engine = new AsciiEngine;
    ascii_engine = shared_ascii_engine;
    music = std::make_unique<Music>(MUSIC_FILE, MUSIC_BPM, MUSIC_BEAT_OFFSET, capture_video);
    if (capture_video) prepare_capture();
    if (construction_observer) construction_observer("music and shared objects");
    random_before_scenes = show_random();
    build_scenes();
}

Demo::~Demo() {
    // A capture's file is finished before the scenes go: their GL objects may still be read back.
    if (capture_video && !capture_finished && !finish_capture() && !capture_file.sink)
        report_fatal_error("Failed to finish video file " << CAPTURE_NAME << ".avi");
    destroy_scenes();
    music.reset();
}

void Demo::build_scenes() {
    for (const TimelineEntry& entry : timeline) {
        Scene* scene = entry.create();
        scenes.push_back(scene);
        scene->set_time_range(entry.start_beat, entry.end_beat);
        scene->set_music(music.get());
        scene->set_shader_library(shader_library);
        scene->set_fbo(fbo);
        scene->set_ascii_engine(ascii_engine);
        scene->set_aspect(aspect);
        scene->init();
        scene->reshape(width, height);
        if (construction_observer) construction_observer(scene_class_name(*scene));
    }
}

void Demo::destroy_scenes() {
    for (Scene* scene : scenes) {
        scene->deinit();
        delete scene;
    }
    scenes.clear();
}

void Demo::reshape(int width_, int height_) {
    // A capture's frames keep their size, whatever happens to the window.
    width = capture_video ? capture_width : width_;
    height = capture_video ? capture_height : height_;
    fbo->resize(width, height);
    ascii_engine->set_viewport(width, height, aspect);
    text->Reshape(width, height);
}

void Demo::set_capture_range(int first_frame, int end_frame) {
    frame_number = first_frame;
    capture_end_frame = end_frame;
}

void Demo::start(double from_seconds) {
    // Layouts that scenes drew at random in init are the same on every run; the show's are not.
    run_seed = random_seed ? *random_seed : platform::tick_count();
    show_random().seed(run_seed);
    finish_loading_screen();
    volume = 1.0f;
    // A live show that starts later is silent until it lands there.
    const bool starts_later = !capture_video && from_seconds > 0.0;
    music->set_volume(starts_later ? 0.0f : volume);
    music->start();
    while (music->get_beat() < 0.0f) {
    }
    if (starts_later) {
        seek_to(from_seconds);
        music->set_volume(volume);
    }
    if (capture_video) {
        music->set_position_bytes(0);
        if (frame_number > 0) seek_to_frame(frame_number);
        music->toggle_pause();
        if (!replay_frames_before(frame_number)) {
            // Ctrl+C or kill: nothing is drawn, and the file is left without a frame.
            post_quit();
            return;
        }
        // Pausing holds the position being heard, which the stream has moved past the one just set
        // by however long that took: set it again, so that the first frame shows its own moment
        // and two captures agree.
        seek_to_frame(frame_number);
    }
}

// In single precision, as a capture has always moved on from frame to frame: the frames of a whole
// capture keep their moments, and a range's first frame takes the same one.
void Demo::seek_to_frame(int number) {
    music->seek_seconds(float(double(number) / CAPTURE_FRAMES_PER_SECOND));
}

// A range shows what a whole capture shows at its frames: every frame before it is stepped as
// that capture draws it (the music's tempo history, positions, the fire's state, the screens'
// pictures, the random numbers drawn), with nothing drawn to the window. Stops early, returning
// false, once an interrupt is requested.
bool Demo::replay_frames_before(int first_frame) {
    if (first_frame <= 0) return true;
    write_log_line("Replaying " + std::to_string(first_frame) + " frames before the first\n");
    const float started = timer_now();
    seek_to_frame(first_frame);
    const float first_beat = music->get_beat();
    for (int number = 0; number < first_frame; ++number) {
        if (platform::interrupt_requested()) return false;
        seek_to_frame(number);
        music->update_tempo_stats();
        const float t = music->get_beat();
        for (Scene* scene : scenes) {
            if (!scene->is_active(t)) continue;
            if (scene->end_beat <= first_beat && !scene->steps_shared_state()) continue;
            scene->apply_default_gl_state();
            scene->reshape(width, height);
            scene->step();
        }
    }
    glFinish();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", timer_now() - started);
    write_log_line("Replayed " + std::to_string(first_frame) + " frames before the first in " + seconds +
                   " s\n");
    return true;
}

void Demo::render_frame() {
    if (paused() && !redraw_while_paused) {
        // The picture holds: the loop only waits for the viewer.
        SDL_Delay(HELD_PICTURE_WAIT_MS);
        return;
    }
    redraw_while_paused = false;
    timer_tick();
    music->update_tempo_stats();
    if (!music->is_playing() && !quit_posted) post_quit();
    if (quit_posted) return;

    {
        pass_timing::Scope timed("clear");
        bind_window_framebuffer();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    }
    // The beat read once for the frame chooses its scenes; each scene reads the music's live
    // position itself (which a capture holds still for the frame).
    const float t = music->get_beat();
    // Scenes before one that clears the window draw nothing anybody sees: they only step.
    size_t first_seen = 0;
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i]->is_active(t) && scenes[i]->clears_window(t)) first_seen = i;
    for (size_t i = 0; i < scenes.size(); ++i) {
        Scene* scene = scenes[i];
        if (!scene->is_active(t)) continue;
        pass_timing::Scope timed(pass_timing::enabled() ? scene_class_name(*scene) : std::string());
        scene->apply_default_gl_state();
        scene->reshape(width, height);
        if (i < first_seen)
            scene->step();
        else
            scene->render();
    }
    if (capture_video) capture_frame();
    {
        pass_timing::Scope timed("swap");
        SDL_GL_SwapBuffers();
    }
    ++frame_number;
    if (capture_video) advance_capture();
}

void Demo::toggle_pause() {
    if (capture_video) return;  // a capture holds the music itself and moves it frame by frame
    viewer_paused = !viewer_paused;
    if (music->paused != viewer_paused) music->toggle_pause();
}

bool Demo::paused() const { return viewer_paused; }

void Demo::seek_by(double seconds) { seek_to(music->get_seconds() + seconds); }

void Demo::seek_to(double seconds) {
    if (capture_video || quit_posted) return;
    // The last frame whose moment still has sound: landing on the end would end the show.
    const double track_seconds =
        double(music->num_samples) / music->wave_format.channels / music->wave_format.samples_per_second;
    const int last_frame = std::max(0, int(track_seconds * CAPTURE_FRAMES_PER_SECOND) - 1);
    const int frame = std::clamp(int(std::lround(seconds * CAPTURE_FRAMES_PER_SECOND)), 0, last_frame);

    write_log_line("Seeking to frame " + std::to_string(frame) + "\n");
    const bool was_paused = music->paused;
    if (!was_paused) music->toggle_pause();  // the replay moves the position frame by frame
    destroy_scenes();
    show_random() = random_before_scenes;
    build_scenes();
    music->rewind_carried_state();
    show_random().seed(run_seed);
    if (!replay_frames_before(frame)) {
        post_quit();
        return;
    }
    seek_to_frame(frame);
    frame_number = frame;
    redraw_while_paused = true;
    if (!was_paused) music->toggle_pause();
}

void Demo::prepare_capture() {
    frames_per_second = CAPTURE_FRAMES_PER_SECOND;
    const WaveFormat& wave = music->wave_format;
    audio_values_per_frame =
        ::audio_values_per_frame(wave.channels, wave.samples_per_second, uint32_t(frames_per_second));
    CaptureSink& sink = capture_file_opener ? open_capture_file() : open_avi_writer();
    pixel_buffer = std::make_unique<CaptureReadback>(capture_width, capture_height, CAPTURE_READ_RING);
    capture_pipeline = std::make_unique<CapturePipeline>(
        sink, size_t(capture_width) * size_t(capture_height) * 3, CAPTURE_QUEUE_DEPTH);
    const std::string name = capture_file.sink ? capture_file.name : std::string(CAPTURE_NAME) + ".avi";
    write_log_line("Dumping to video file " + name + "\n");
}

CaptureSink& Demo::open_avi_writer() {
    const std::string name = std::string(CAPTURE_NAME) + ".avi";
    avi_writer.set_compressor_chooser(capture_compressor_chooser);
    if (!avi_writer.open(name, float(frames_per_second), AviWriter::ASK_VIEWER, CAPTURE_QUALITY))
        report_fatal_error("Failed to open video file " << name);
    avi_writer.set_video_size(capture_width, capture_height);
    avi_writer.set_audio_format(music->wave_format);
    return avi_writer;
}

CaptureSink& Demo::open_capture_file() {
    capture_file = capture_file_opener(capture_width, capture_height, frames_per_second, music->wave_format);
    if (!capture_file.sink) std::exit(EXIT_FAILURE);  // the opener has said why
    return *capture_file.sink;
}

bool Demo::finish_capture() {
    if (!capture_video || capture_finished) return capture_succeeded;
    finish_capture_writes();
    capture_finished = true;
    // The writer thread ends before the file does.
    const bool written = capture_pipeline && !capture_pipeline->failed();
    capture_pipeline.reset();
    pixel_buffer.reset();
    CaptureSink& sink = capture_file.sink ? *capture_file.sink : static_cast<CaptureSink&>(avi_writer);
    if (written && frames_written == 0) {
        // Ended before its first frame (Ctrl+C during the replay, a range past the end): a video
        // without a frame is no video.
        sink.abandon();
        capture_succeeded = true;
        return capture_succeeded;
    }
    // A file whose writes failed was removed by its writer; one that cannot be finished is too.
    capture_succeeded = written && sink.finish();
    if (capture_succeeded)
        write_log_line("Finished " + (capture_file.sink ? capture_file.kind : std::string("AVI")) +
                       " writing\n");
    return capture_succeeded;
}

void Demo::capture_frame() {
    pixel_buffer->read(frame_number,
                       [this](int number, const uint8_t* pixels) { hand_over_frame(number, pixels); });
    report_written_frames();
}

// Frame `number` and its sound go to the writer thread, which writes them as write_video_frame and
// write_audio in frame order.
void Demo::hand_over_frame(int number, const uint8_t* pixels) {
    CapturePipeline::Frame frame;
    frame.number = number;
    frame.pixels = capture_pipeline->take_buffer();
    std::memcpy(frame.pixels.data(), pixels, frame.pixels.size());
    const SoundSlice slice = sound_slice(audio_values_per_frame, number, music->num_samples);
    // A frame past the end of the track (the one before the end is seen) gets no sound write.
    frame.sample_frames = int32_t(slice.count / music->wave_format.channels);
    if (frame.sample_frames > 0) frame.sound = music->u16_buffer.get() + slice.offset;
    capture_pipeline->submit(std::move(frame));
}

// On the frame loop's thread: the log line (or the reporter) of each frame written since the last
// call, and the fatal report of a failed write.
void Demo::report_written_frames() {
    for (int number : capture_pipeline->take_written()) {
        ++frames_written;
        const SoundSlice slice = sound_slice(audio_values_per_frame, number, music->num_samples);
        if (capture_frame_reporter)
            capture_frame_reporter(number, slice.count);
        else
            write_log_line("Dumped frame " + std::to_string(number) + " and wrote " +
                           std::to_string(slice.count) + " samples of audio\n");
    }
    const bool success = !capture_pipeline->failed();
    if (!success) {
        capture_pipeline.reset();  // its thread ends before the run does
        capture_finished = true;   // the writer has removed the file: nothing is left to finish
    }
    // The opener's sink has said why; a failure of the AVI writer gets the fatal report.
    if (!success && capture_file.sink) std::exit(EXIT_FAILURE);
    fatal_assert(success);
}

void Demo::finish_capture_writes() {
    if (!capture_pipeline) return;  // not capturing, or a failure was reported
    pixel_buffer->finish([this](int number, const uint8_t* pixels) { hand_over_frame(number, pixels); });
    capture_pipeline->drain();
    report_written_frames();
}

void Demo::advance_capture() {
    if (capture_end_frame >= 0 && frame_number >= capture_end_frame && !quit_posted) {
        end_capture();
        return;
    }
    const uint32_t before = uint32_t(music->get_position_bytes());
    seek_to_frame(frame_number);
    const uint32_t after = uint32_t(music->get_position_bytes());
    if (after == before && !quit_posted) end_capture();
}

// The range or the track is over: the frames on their way are written and the loop is told to quit.
void Demo::end_capture() {
    if (capture_ended) capture_ended();
    finish_capture_writes();
    post_quit();
    write_log_line("  Finished dumping, quit event posted\n");
}
