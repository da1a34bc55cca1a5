#pragma once
// What the show draws to as "the window": the window's own framebuffer, or an off-screen stand-in
// of a fixed size, multisampled as the window would be. A capture on the person's display draws
// into the stand-in, so that no window manager, covering window or screen size can touch its
// frames. GL calls: on the thread of the window's context.
#include <GL/glew.h>

// From now on the stand-in, `width` x `height` with `samples` samples a pixel (0: one), its depth
// and stencil bits those of the window, is the window. Reports a fatal error when the driver
// cannot make it.
void use_offscreen_window_target(int width, int height, int samples);
bool has_offscreen_window_target();

// Binds the window's framebuffer (or its stand-in) for drawing and reading.
void bind_window_framebuffer();

// Binds the window's finished picture for glReadPixels: the back buffer, or the stand-in with its
// samples resolved. bind_window_framebuffer() afterwards draws to the window again.
void bind_window_picture_for_reading();
