#pragma once
// The process's one GTK session, opened on first use.
#include <functional>

namespace platform {

// True when GTK could be initialised on a display.
bool gtk_session_available();

// Runs GTK's pending work, so that windows closed a moment ago are gone from the screen.
void gtk_session_flush();

// While it lives, GTK's main loop calls `answer` once when an interrupt (Ctrl+C, kill) is
// requested, at its next iteration if one already was.
class GtkInterruptWatch {
public:
    explicit GtkInterruptWatch(std::function<void()> answer);
    ~GtkInterruptWatch();
    GtkInterruptWatch(const GtkInterruptWatch&) = delete;
    GtkInterruptWatch& operator=(const GtkInterruptWatch&) = delete;

private:
    friend struct GtkInterruptSource;
    void fire();
    std::function<void()> answer_;
    unsigned source_ = 0;
};

}  // namespace platform
