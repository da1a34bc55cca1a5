#pragma once
// The start-up sequence after the display choices are made, shared by the show and the capture
// runner: the window, the loading screen while every asset loads, then the show until it ends.
#include <memory>

#include "scenes/scenes.h"

// Opens the window that display_settings describe (GL context, mode, extensions checked).
void open_show_window(int desktop_bits_per_pixel);

// Reads the container under the loading screen and builds the Demo for the window.
std::unique_ptr<Demo> load_show();

// Starts the music (at `from_seconds` of it) and runs the frame loop until the show ends, Escape or
// a quit request.
void play_show(Demo& demo, double from_seconds = 0.0);
