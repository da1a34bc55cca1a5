#pragma once
// A small window on the test's X server and the show's own music: what a Demo needs to run.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "box_recorder.h"
#include "gl_test_window.h"
#include "main/display_settings.h"
#include "scenes/scenes.h"
#include "util/data/data.h"
#include "util/music/music.h"

class DemoFixture : public testing::Test {
protected:
    static constexpr int WIDTH = 320, HEIGHT = 180;

    static void SetUpTestSuite() { open_test_window(WIDTH, HEIGHT); }

    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        reset_datafile_for_tests();  // loose files from the build's data folder
        quit_posted = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    void TearDown() override { reset_datafile_for_tests(); }

    // Holds the music at `beat` (the show is started and paused first).
    static void hold_at_beat(Demo& demo, float beat) {
        Music& music = *demo.music;
        if (!music.paused) music.toggle_pause();
        music.seek_seconds((beat - music.beat_offset) * 60.0 / music.bpm);
    }

    static int pending_quit_events() {
        SDL_PumpEvents();
        SDL_Event events[8];
        return SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_QUIT));
    }

    BoxRecorder answer_ok;
};
