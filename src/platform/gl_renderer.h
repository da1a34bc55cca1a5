#pragma once
// The name of the GL renderer the display offers, known before any window of ours exists.
#include <string>

namespace platform {

// GL_RENDERER of a throw-away context on the display (a 1x1 off-screen buffer, never shown), made
// and torn down within the call; "" when there is no display, no GLX or no context to be had. The
// context current on the calling thread, if any, is current again afterwards.
std::string gl_renderer_name();

}  // namespace platform
