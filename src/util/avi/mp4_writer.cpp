/*
 * Forwards each call to the MP4 file, whose answer is a reason text that is empty on success, and
 * turns that answer into a bool through check.
 */
#include "util/avi/mp4_writer.h"

#include <utility>

Mp4Writer::Mp4Writer(Reporter reporter_) : reporter(std::move(reporter_)) {}

bool Mp4Writer::open(const std::string& path_, int width, int height, int frames_per_second, int crf,
                     const platform::WaveFormat& sound) {
    path = path_;
    return check(file.open(path, width, height, frames_per_second, crf, sound));
}

bool Mp4Writer::write_video_frame(const uint8_t* pixels) { return check(file.write_video_frame(pixels)); }

bool Mp4Writer::write_audio(const int16_t* values, int32_t sample_frames) {
    return check(file.write_audio(values, sample_frames));
}

// The give-up callback set earlier is passed on, so the finish can stop while it encodes the
// frames the encoder held back.
bool Mp4Writer::finish() { return check(file.finish(give_up)); }

bool Mp4Writer::check(const std::string& reason) {
    if (reason.empty()) return true;
    // failed_ keeps any later failure from reaching the reporter again; such a failure still
    // returns false.
    if (!failed_ && reporter) reporter(path, reason);
    failed_ = true;
    return false;
}
