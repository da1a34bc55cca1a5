#pragma once
// The viewer's display choices: written by the launcher dialog, read by start-up.
#include <SDL/SDL.h>

#include <cstdint>

struct DisplaySettings {
    int32_t width = -1;  // -1: no mode chosen yet
    int32_t height = -1;
    uint32_t video_flags = SDL_FULLSCREEN;
    int32_t antialias_samples = 4;
    int32_t vsync = 1;
    int32_t aspect_numerator = 16;
    int32_t aspect_denominator = 9;
    const char* datafile_name = "data.trv";
    bool capture_video = false;

    // The picture aspect handed to the renderer: 16:9 gives 1.7777778f.
    float aspect() const { return float((long double)aspect_numerator / aspect_denominator); }
};

extern DisplaySettings display_settings;
