#pragma once
// The OpenGL window: context attributes, mode switch, caption and extension loading.

// The show draws on an X display only; without one, video initialisation must fail rather than
// fall back to a text-console driver.
void choose_video_driver();

// Requests the GL context that display_settings describe (colour, double buffer, multisampling,
// swap control).
void request_gl_context();

// Adds the window flags to display_settings.video_flags; a capture run is always windowed.
void choose_window_flags();

// Sets the video mode with the desktop's colour depth and captions the window; fatal on failure.
void open_window(int bits_per_pixel);

// The cursor is hidden over a fullscreen show and shown over a window.
void show_cursor_only_when_windowed();

// Loads the GL entry points; fatal on failure.
void init_glew();

// A plain GL window for tools, tests and benchmarks (SDL video initialised): windowed, without
// multisampling unless asked, no vsync, with the GL entry points loaded. Sets display_settings to
// match.
void open_plain_window(int width, int height, int antialias_samples = 0);
