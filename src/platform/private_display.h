#pragma once
// A private X server for programs that draw without a display: Xvfb at a chosen screen size, with
// GLX on Mesa's software renderer, stopped when the process ends.

#include <string>

namespace platform {

// Starts Xvfb with a screen of at least `width` x `height` (24-bit), sets DISPLAY to it for this
// process and its children, and stops it at exit (and when this process dies). Returns "" on
// success, otherwise why the server could not be started.
std::string start_private_display(int width, int height);

}  // namespace platform
