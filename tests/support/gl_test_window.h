#pragma once
// One GL window for the whole test program. It is never closed: closing it would unload the GL
// driver, whose own allocations would then show up as leaks of an unknown module.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/video.h"

inline void open_test_window(int width, int height) {
    setenv("SDL_AUDIODRIVER", "none-for-tests", 1);  // silent output: no sound from tests
    if (SDL_GetVideoSurface() != nullptr) return;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    open_plain_window(width, height);
}
