#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "main/display_settings.h"
#include "main/video.h"

namespace {

// The show's window is always a resizable GL window; a capture run never goes fullscreen, since
// its frames are read back from the window at the chosen size.
TEST(WindowFlags, CaptureForcesAWindow) {
    struct Case {
        Uint32 chosen;
        bool capture;
        Uint32 result;
    };
    const Case cases[] = {
        {SDL_FULLSCREEN, false, SDL_FULLSCREEN | SDL_OPENGL | SDL_RESIZABLE},
        {SDL_FULLSCREEN, true, SDL_OPENGL | SDL_RESIZABLE},
        {0, false, SDL_OPENGL | SDL_RESIZABLE},
        {0, true, SDL_OPENGL | SDL_RESIZABLE},
    };
    for (const Case& c : cases) {
        display_settings = DisplaySettings{};
        display_settings.video_flags = c.chosen;
        display_settings.capture_video = c.capture;
        choose_window_flags();
        EXPECT_EQ(display_settings.video_flags, c.result) << c.chosen << " capture " << c.capture;
    }
}

}  // namespace
