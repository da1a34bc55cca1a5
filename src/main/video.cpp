/*
 * Opens the SDL OpenGL window from display_settings in steps that must run in order: GL
 * attributes, window flags, the mode switch, then GLEW once a context exists. Opening the window
 * also installs two hooks around message boxes: one records and releases fullscreen, input grab
 * and cursor state, the other puts back what was recorded. The record is one file-level struct
 * shared by the two hooks.
 */
#include "main/video.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <cstdlib>

#include "main/display_settings.h"
#include "platform/message_box.h"
#include "util/error/error.h"

namespace {

// A box cannot be seen or answered under a fullscreen window that holds the input: the window
// leaves fullscreen, lets the input go and shows the cursor, and takes all of it back afterwards.
struct SteppedAside {
    bool fullscreen = false;
    bool grabbed = false;
    bool cursor_shown = true;
};
// Filled by step_aside_for_message_box and read back by come_back_after_message_box.
SteppedAside stepped_aside;

void step_aside_for_message_box() {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen) return;
    // Everything is recorded before anything changes, so the come-back restores the window's own
    // settings.
    stepped_aside.fullscreen = (screen->flags & SDL_FULLSCREEN) != 0;
    stepped_aside.grabbed = SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON;
    stepped_aside.cursor_shown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    SDL_ShowCursor(SDL_ENABLE);
    if (stepped_aside.fullscreen) SDL_WM_ToggleFullScreen(screen);
}

void come_back_after_message_box() {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen) return;
    // Toggles only when the window is not already fullscreen, because the toggle flips the mode
    // either way.
    if (stepped_aside.fullscreen && !(screen->flags & SDL_FULLSCREEN)) SDL_WM_ToggleFullScreen(screen);
    if (stepped_aside.grabbed) SDL_WM_GrabInput(SDL_GRAB_ON);
    SDL_ShowCursor(stepped_aside.cursor_shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

// Overwrite flag 0: a driver already named in the environment is kept.
void choose_video_driver() { setenv("SDL_VIDEODRIVER", "x11", 0); }

void request_gl_context() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Multisample buffers are requested only for a positive sample count; 0 leaves antialiasing
    // off.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, display_settings.antialias_samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, display_settings.antialias_samples);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, display_settings.vsync);
}

void choose_window_flags() {
    // ORed in, so a fullscreen flag chosen earlier survives unless this is a capture run.
    display_settings.video_flags |= SDL_OPENGL | SDL_RESIZABLE;
    if (display_settings.capture_video) display_settings.video_flags &= ~Uint32(SDL_FULLSCREEN);
}

void open_window(int bits_per_pixel) {
    setenv("SDL_VIDEO_CENTERED", "1", 1);
    if (!SDL_SetVideoMode(display_settings.width, display_settings.height, bits_per_pixel,
                          display_settings.video_flags))
        report_fatal_error("Video mode set failed: " << SDL_GetError());
    // Installed only once the video surface exists; each hook also returns early when there is
    // none.
    platform::set_message_box_window_hooks(step_aside_for_message_box, come_back_after_message_box);
    SDL_WM_SetCaption("Tarvolin Moth System", nullptr);
}

void show_cursor_only_when_windowed() {
    SDL_ShowCursor((display_settings.video_flags & SDL_FULLSCREEN) ? SDL_DISABLE : SDL_ENABLE);
}

void init_glew() {
    const GLenum result = glewInit();
    if (result != GLEW_OK) report_fatal_error("GLEW Error: " << glewGetErrorString(result));
}

void open_plain_window(int width, int height, int antialias_samples) {
    // Starts from default settings with no flags, so the window is windowed, and it takes the
    // desktop's colour depth.
    display_settings = DisplaySettings{};
    display_settings.width = width;
    display_settings.height = height;
    display_settings.video_flags = 0;
    display_settings.antialias_samples = antialias_samples;
    display_settings.vsync = 0;
    request_gl_context();
    choose_window_flags();
    open_window(SDL_GetVideoInfo()->vfmt->BitsPerPixel);
    init_glew();
}
