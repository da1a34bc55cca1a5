#pragma once
// The process's one GTK session, opened on first use.

namespace platform {

// True when GTK could be initialised on a display.
bool gtk_session_available();

// Runs GTK's pending work, so that windows closed a moment ago are gone from the screen.
void gtk_session_flush();

}  // namespace platform
