#include "gl_test_window.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/video.h"

// Opens one SDL video window through the shared video code, returning early if a window is already
// open.
void open_test_window(int width, int height) {
    setenv("SDL_AUDIODRIVER", "none-for-tests", 1);
    if (SDL_GetVideoSurface() != nullptr) return;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    open_plain_window(width, height);
}
