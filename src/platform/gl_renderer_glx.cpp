// The renderer's name through GLX on a connection of its own, closed before returning.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "platform/gl_driver.h"
#include "platform/gl_renderer.h"

namespace platform {
namespace {

// A request the server refuses (no pbuffers for this configuration) would end the process under
// Xlib's own handler; while probing it only marks the probe as failed.
bool request_refused = false;
int note_refusal(Display*, XErrorEvent*) {
    request_refused = true;
    return 0;
}

// The context that was current when the probe began, made current again when it ends.
struct CurrentContext {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable draw = glXGetCurrentDrawable();
    GLXDrawable read = glXGetCurrentReadDrawable();
    GLXContext context = glXGetCurrentContext();

    void restore(Display* probed) const {
        if (display)
            glXMakeContextCurrent(display, draw, read, context);
        else
            glXMakeContextCurrent(probed, None, None, nullptr);
    }
};

GLXFBConfig off_screen_config(Display* display) {
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    // The configurations themselves belong to the connection; only the list is ours.
    const GLXFBConfig config = configs && count > 0 ? configs[0] : nullptr;
    if (configs) XFree(configs);
    return config;
}

std::string renderer_on(Display* display) {
    const GLXFBConfig config = off_screen_config(display);
    if (!config) return {};
    const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    request_refused = false;
    XErrorHandler previous_handler = XSetErrorHandler(note_refusal);
    const CurrentContext current;
    const GLXPbuffer buffer = glXCreatePbuffer(display, config, size);
    const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    XSync(display, False);
    std::string name;
    if (!request_refused && buffer && context && glXMakeContextCurrent(display, buffer, buffer, context)) {
        if (const GLubyte* renderer = glGetString(GL_RENDERER))
            name = reinterpret_cast<const char*>(renderer);
        // Closing the connection below would unload the driver, leaving what it keeps for its
        // life to a leak report.
        keep_gl_driver_loaded();
        current.restore(display);
    }
    if (context) glXDestroyContext(display, context);
    if (buffer) glXDestroyPbuffer(display, buffer);
    XSync(display, False);
    XSetErrorHandler(previous_handler);
    return name;
}

}  // namespace

std::string gl_renderer_name() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    int error_base = 0, event_base = 0;
    const std::string name = glXQueryExtension(display, &error_base, &event_base) ? renderer_on(display) : "";
    XCloseDisplay(display);
    return name;
}

}  // namespace platform
