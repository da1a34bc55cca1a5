// watch_window_maps: prints "ready" once it listens, then the id (decimal) of every top-level
// window that is mapped on the screen, a line each, until it is killed. A window that appears
// for a moment between two looks of a poller is still seen.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "watch_window_maps: no display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        std::printf("%lu\n", static_cast<unsigned long>(event.xmap.window));
        std::fflush(stdout);
    }
}
