#pragma once
// The show: the music and its clock, the shared render objects and the timeline of scenes, drawn
// once per frame in list order, each with a clean GL state.
#include <memory>
#include <vector>

#include "scenes/event_loop_client.h"
#include "scenes/scene.h"

class Music;
class ShaderLibrary;
class FBO;
class Text;

// Set once the show has asked the event loop to quit.
extern bool quit_posted;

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
    void start();
    void render_frame() override;

    // The timeline of the show, in drawing order.
    static const std::vector<TimelineEntry>& show_timeline();

    std::vector<Scene*> scenes;
    int width, height;
    float aspect;
    std::unique_ptr<Music> music;
    Text* text;                     // shared text renderer; lives until the process ends
    ShaderLibrary* shader_library;  // lives until the process ends
    FBO* fbo;                       // shared render target, window-sized; lives until the process ends
    float volume = 0.0f;
    int frame_number = 0;
    bool capture_video;
    int capture_width, capture_height;
};
