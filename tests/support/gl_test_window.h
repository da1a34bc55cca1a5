#pragma once
// One GL window for the whole test program. It is never closed: closing it would unload the GL
// driver, whose own allocations would then show up as leaks of an unknown module.

// Opens the window unless one is open, with the sound output silent (no sound from tests); a
// failure to start SDL's video fails the test.
void open_test_window(int width, int height);
