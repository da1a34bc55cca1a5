#pragma once
// The loading screen: the logo over the whole picture with a thin progress bar near the bottom,
// redrawn as the datafile hands out assets, responsive to a request to quit, faded out when the
// show starts.

void init_loading_screen(int width, int height, float aspect);
void load_logo();
// brightness 0..1; `force` draws even within 40 ms of the last draw.
void draw_loading_screen(float brightness, bool force);
void finish_loading_screen();
// The exit status of a run that Ctrl+C or kill ends while it loads: by default 1, as Escape's.
void set_loading_interrupt_status(int status);

// Back to the state of a fresh process (tests).
void reset_loading_screen_for_tests();
