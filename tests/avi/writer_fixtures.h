#pragma once
// What the writer tests feed the writer: numbered frames and their sound, as a capture would.
#include <cstdint>
#include <vector>

#include "util/avi/avi_writer.h"

platform::avi::WaveFormat stereo_44100();
// A frame of bottom-up rows turned into top-down rows, as ffmpeg hands them out.
std::vector<uint8_t> top_down(const std::vector<uint8_t>& bottom_up, int width);

// Sets the frame size and 44100 Hz stereo on `writer`; write_frame then writes frame n and its
// 1470 sample frames of sound, each frame and slice different from the others.
class Capture {
public:
    static constexpr int SAMPLE_FRAMES = 1470;
    Capture(AviWriter& writer, int width, int height);
    void write_frame(int n);
    std::vector<uint8_t> frame(int n) const;
    // The sound values of frames first to first + count - 1.
    std::vector<int16_t> sound_of(int first, int count) const;

private:
    AviWriter& writer;
    int width, height;
};
