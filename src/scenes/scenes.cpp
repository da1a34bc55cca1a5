#include "scenes/scenes.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdlib>

#include "platform/clock.h"
#include "util/data/loading_screen.h"
#include "util/fbo/fbo.h"
#include "util/music/music.h"
#include "util/shaderprogram/shaderlibrary.h"
#include "util/text/text.h"
#include "util/timer/timer.h"

bool quit_posted = false;

namespace {

// The shared render objects are made once and live until the process ends, with the GL context
// they belong to; a later Demo in the same process (tests) shares them.
Text* shared_text = nullptr;
ShaderLibrary* shared_shader_library = nullptr;
FBO* shared_fbo = nullptr;
constexpr int SHARED_FBO_SIZE = 512;
constexpr int SHARED_FBO_TYPE = 1;  // one colour texture
const char* const TEXT_FONT = "data/common/fonts/courier_new.ttf";
constexpr int TEXT_SIZE = 48;

const char* const MUSIC_FILE = "data/common/music/ss12.xml";
constexpr float MUSIC_BPM = 145.0f;
constexpr float MUSIC_BEAT_OFFSET = 0.0294f;

}  // namespace

Demo::Demo(int width_, int height_, float aspect_, bool capture_video_,
           const std::vector<TimelineEntry>& timeline)
    : width(width_),
      height(height_),
      aspect(aspect_),
      capture_video(capture_video_),
      capture_width(width_),
      capture_height(height_) {
    timer_init();
    if (shared_text == nullptr) shared_text = new Text(TEXT_FONT, TEXT_SIZE);
    text = shared_text;
    if (shared_shader_library == nullptr) shared_shader_library = new ShaderLibrary;
    shader_library = shared_shader_library;
    if (shared_fbo == nullptr) shared_fbo = new FBO(SHARED_FBO_SIZE, SHARED_FBO_SIZE, SHARED_FBO_TYPE);
    fbo = shared_fbo;
    music = std::make_unique<Music>(MUSIC_FILE, MUSIC_BPM, MUSIC_BEAT_OFFSET, capture_video);
    for (const TimelineEntry& entry : timeline) {
        Scene* scene = entry.create();
        scenes.push_back(scene);
        scene->set_time_range(entry.start_beat, entry.end_beat);
        scene->set_music(music.get());
        scene->set_shader_library(shader_library);
        scene->set_fbo(fbo);
        scene->set_aspect(aspect);
        scene->init();
        scene->reshape(width, height);
    }
}

Demo::~Demo() {
    for (Scene* scene : scenes) {
        scene->deinit();
        delete scene;
    }
    music.reset();
}

void Demo::reshape(int width_, int height_) {
    width = width_;
    height = height_;
    fbo->resize(width, height);
    text->Reshape(width, height);
}

void Demo::start() {
    // Layouts that scenes drew at random in init are the same on every run; the show's are not.
    std::srand(platform::tick_count());
    finish_loading_screen();
    volume = 1.0f;
    music->set_volume(volume);
    music->start();
    while (music->get_beat() < 0.0f) {
    }
    if (capture_video) {
        music->set_position_bytes(0);
        music->toggle_pause();
    }
}

void Demo::render_frame() {
    timer_tick();
    music->update_tempo_stats();
    if (!music->is_playing() && !quit_posted) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        quit_posted = true;
    }
    if (quit_posted) return;

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    const float t = music->get_beat();
    for (Scene* scene : scenes) {
        if (!scene->is_active(t)) continue;
        scene->apply_default_gl_state();
        scene->reshape(width, height);
        scene->render();
    }
    SDL_GL_SwapBuffers();
    ++frame_number;
}
