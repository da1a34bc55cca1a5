#pragma once
// The single-threaded loop: drain the event queue, then ask for one frame, until a quit request.
#include <SDL/SDL.h>

// What the loop drives: the show. Input hooks default to doing nothing.
class EventLoopClient {
public:
    virtual ~EventLoopClient() = default;
    virtual void set_mouse_lock(bool /*locked*/) {}
    virtual void key_down(int /*key*/, int /*x*/, int /*y*/) {}
    virtual void key_up(int /*key*/, int /*x*/, int /*y*/) {}
    virtual void mouse_motion(const SDL_MouseMotionEvent& /*event*/) {}
    virtual void mouse_button(const SDL_MouseButtonEvent& /*event*/) {}
    virtual void reshape(int width, int height) = 0;
    virtual void render_frame() = 0;
};

// Set when the loop warps the pointer; the motion event the warp causes is dropped.
extern bool skip_next_motion;

// Returns once Escape, a quit event or an interrupt request has been seen (after finishing that batch of events and
// rendering one more frame).
void run_event_loop(EventLoopClient& demo);

// Drops every pending event.
void discard_pending_events();
