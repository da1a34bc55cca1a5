#pragma once
// Ctrl+C and `kill`: SIGINT and SIGTERM become a request to end the program. Every loop that waits
// for the person (dialogs, boxes, the loading screen, the show's event loop) answers it as its own
// way out: Quit, Cancel or close, Escape. A request, once made, stays.

namespace platform {

// Catches SIGINT and SIGTERM from now on, except a signal that the process was started with
// ignored (a background job keeps ignoring Ctrl+C). Call once, before SDL is initialised, so that
// SDL leaves the signals to us.
void install_interrupt_handlers();

// True once SIGINT or SIGTERM has arrived since the handlers were installed.
bool interrupt_requested();
// How many have arrived: a step that must end at once when asked again (a finish under way)
// compares it with the count it began with.
int interrupt_count();

// A descriptor that becomes readable when the request is made and stays readable; -1 before the
// handlers are installed. For loops that sleep on descriptors.
int interrupt_descriptor();

// Forgets a request (tests).
void reset_interrupt_for_tests();

}  // namespace platform
