/*
 * Runs the show's event loop. run_event_loop drains SDL's queue through handle_event, which maps
 * keys and mouse input onto the client, and then renders one frame per pass until LoopState.quit
 * is set. While the pointer is locked, every motion warps the mouse back to the mode's centre and
 * sets skip_next_motion so that the warp's own motion event is ignored.
 */
#include "main/event_loop.h"

#include "main/display_settings.h"
#include "platform/interrupt.h"

bool skip_next_motion = false;

namespace {

constexpr double SEEK_STEP_SECONDS = 5.0;

struct LoopState {
    bool quit = false;
    bool mouse_locked = false;
};

// Escape, F12, Space, the arrows and Home are handled here and never reach key_down, while every
// key release is passed on; Left, for example, seeks by -5 seconds.
void handle_event(const SDL_Event& event, EventLoopClient& demo, LoopState& state) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            state.quit = true;
        } else if (event.key.keysym.sym == SDLK_F12) {
            // The lock state lives only in LoopState, so each run of the loop starts unlocked.
            state.mouse_locked = !state.mouse_locked;
            demo.set_mouse_lock(state.mouse_locked);
        } else if (event.key.keysym.sym == SDLK_SPACE) {
            demo.toggle_pause();
        } else if (event.key.keysym.sym == SDLK_LEFT || event.key.keysym.sym == SDLK_RIGHT) {
            demo.seek_by(event.key.keysym.sym == SDLK_LEFT ? -SEEK_STEP_SECONDS : SEEK_STEP_SECONDS);
        } else if (event.key.keysym.sym == SDLK_HOME) {
            demo.seek_to(0.0);
        } else {
            demo.key_down(event.key.keysym.sym, 0, 0);
        }
        break;
    case SDL_KEYUP:
        demo.key_up(event.key.keysym.sym, 0, 0);
        break;
    case SDL_MOUSEMOTION:
        // The single motion event caused by a warp is swallowed, so the client never sees the jump
        // back to the centre as the viewer's movement.
        if (skip_next_motion) {
            skip_next_motion = false;
            break;
        }
        demo.mouse_motion(event.motion);
        if (state.mouse_locked) {
            // The centre of the chosen mode, whatever size the window has now.
            SDL_WarpMouse(Uint16(display_settings.width / 2), Uint16(display_settings.height / 2));
            skip_next_motion = true;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        demo.mouse_button(event.button);
        break;
    case SDL_QUIT:
        state.quit = true;
        break;
    case SDL_VIDEORESIZE:
        demo.reshape(event.resize.w, event.resize.h);
        break;
    default:
        break;
    }
}

}  // namespace

void run_event_loop(EventLoopClient& demo) {
    LoopState state;
    // Tells the client the pointer is unlocked, matching LoopState's initial state.
    demo.set_mouse_lock(false);
    while (!state.quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle_event(event, demo, state);
        if (platform::interrupt_requested()) state.quit = true;  // Ctrl+C or kill: as a quit event
        demo.render_frame();
    }
}

void discard_pending_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}
