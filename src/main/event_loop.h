#pragma once
// The single-threaded loop: drain the event queue, then ask for one frame, until a quit request.
#include "scenes/event_loop_client.h"

// Set when the loop warps the pointer; the motion event the warp causes is dropped.
extern bool skip_next_motion;

// Returns once Escape, a quit event or an interrupt request has been seen (after finishing that
// batch of events and rendering one more frame).
void run_event_loop(EventLoopClient& demo);

// Drops every pending event.
void discard_pending_events();
