/*
 * Brings the show up in three stages that callers run in order: open_show_window builds the GL
 * window, load_show reads the data container behind a loading screen and builds the Demo, and
 * play_show starts the Demo and hands control to the event loop until it returns. Every stage
 * reads the global display_settings, so those must be filled in before the first call.
 */
#include "main/start_up.h"

#include <GL/glew.h>

#include <string>

#include "main/container_location.h"
#include "main/display_settings.h"
#include "main/event_loop.h"
#include "main/extensions.h"
#include "main/video.h"
#include "platform/gl_driver.h"
#include "util/data/data.h"
#include "util/data/loading_screen.h"
#include "util/data/log_line.h"

namespace {

// The log's first line: which renderer draws, so that a slow run's log tells a slow machine from a
// machine without graphics acceleration.
void log_gl_renderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    write_log_line(std::string("GL renderer: ") + (renderer ? renderer : "unknown") + "\n");
}

}  // namespace

// Context attributes and window flags must be set before the window opens, and GLEW, the renderer
// log and the extension check all need the GL context that open_window creates.
void open_show_window(int desktop_bits_per_pixel) {
    request_gl_context();
    choose_window_flags();
    open_window(desktop_bits_per_pixel);
    init_glew();
    platform::keep_gl_driver_loaded();
    log_gl_renderer();
    check_extensions();
    show_cursor_only_when_windowed();
    // Drops what the window opening queued, so the event loop sees only events that come after the
    // window is up.
    discard_pending_events();
}

std::unique_ptr<Demo> load_show() {
    set_datafile_mode(DATAFILE_MODE_READ);
    // The loading screen and its progress hook are in place before the container is read, so
    // progress can be drawn while it loads.
    init_loading_screen(display_settings.width, display_settings.height, display_settings.aspect());
    set_datafile_progress_hook([] { draw_loading_screen(1.0f, false); });
    read_located_container(locate_container(display_settings.datafile_name));
    load_logo();
    auto demo = std::make_unique<Demo>(display_settings.width, display_settings.height,
                                       display_settings.aspect(), display_settings.capture_video);
    write_datafile(display_settings.datafile_name);
    demo->reshape(display_settings.width, display_settings.height);
    return demo;
}

void play_show(Demo& demo, double from_seconds) {
    demo.start(from_seconds);
    run_event_loop(demo);
}
