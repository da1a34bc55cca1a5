#pragma once
// What the event loop drives: the show. Input hooks default to doing nothing.
#include <SDL/SDL.h>

class EventLoopClient {
public:
    virtual ~EventLoopClient() = default;
    virtual void set_mouse_lock(bool /*locked*/) {}
    virtual void key_down(int /*key*/, int /*x*/, int /*y*/) {}
    virtual void key_up(int /*key*/, int /*x*/, int /*y*/) {}
    virtual void mouse_motion(const SDL_MouseMotionEvent& /*event*/) {}
    virtual void mouse_button(const SDL_MouseButtonEvent& /*event*/) {}
    // Space: holds the music and the picture, or lets them go on.
    virtual void toggle_pause() {}
    // Left and Right: `seconds` back or forward; Home: to the start.
    virtual void seek_by(double /*seconds*/) {}
    virtual void seek_to(double /*seconds*/) {}
    virtual void reshape(int width, int height) = 0;
    virtual void render_frame() = 0;
};
