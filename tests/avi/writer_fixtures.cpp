/*
 * Capture sets the frame size and 44100 Hz stereo on the writer when it is built. write_frame then
 * feeds the writer frame(n) and sound_of(n, 1). Both are pure functions of n, so a test can
 * recompute them to compare with what it reads back. top_down reverses the row order of a picture.
 */
#include "writer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

platform::avi::WaveFormat stereo_44100() {
    platform::avi::WaveFormat format;
    format.channels = 2;
    format.samples_per_second = 44100;
    // A sample frame takes 4 bytes: two channels of 16 bits each.
    format.block_align = 4;
    format.average_bytes_per_second = 44100 * 4;
    return format;
}

std::vector<uint8_t> top_down(const std::vector<uint8_t>& bottom_up, int width) {
    const size_t stride = size_t(width) * 3;
    std::vector<uint8_t> out(bottom_up.size());
    // Any bytes after the last whole row are left zero in the output.
    const size_t rows = bottom_up.size() / stride;
    for (size_t y = 0; y < rows; ++y) {
        std::copy_n(&bottom_up[(rows - 1 - y) * stride], stride, &out[y * stride]);
    }
    return out;
}

Capture::Capture(AviWriter& writer_, int width_, int height_)
    : writer(writer_), width(width_), height(height_) {
    writer.set_video_size(width, height);
    writer.set_audio_format(stereo_44100());
}

std::vector<uint8_t> Capture::frame(int n) const {
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    // Adding n * 57 shifts the whole pattern for each frame number, so consecutive frames differ.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13 + i / 7 + n * 57);
    return pixels;
}

std::vector<int16_t> Capture::sound_of(int first, int count) const {
    std::vector<int16_t> values;
    for (int n = first; n < first + count; ++n) {
        // Each video frame gets SAMPLE_FRAMES * 2 values, one per channel, and n * 1000 offsets
        // each frame's slice from its neighbours.
        for (int i = 0; i < SAMPLE_FRAMES * 2; ++i) values.push_back(int16_t(n * 1000 + i * 3 - 4000));
    }
    return values;
}

void Capture::write_frame(int n) {
    const std::vector<uint8_t> pixels = frame(n);
    const std::vector<int16_t> sound = sound_of(n, 1);
    ASSERT_TRUE(writer.write_video_frame(pixels.data())) << n;
    ASSERT_TRUE(writer.write_audio(sound.data(), SAMPLE_FRAMES)) << n;
}
