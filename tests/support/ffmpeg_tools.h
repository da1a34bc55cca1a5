#pragma once
// ffprobe and ffmpeg as independent readers of the files the writer makes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Runs `command` through the shell; its standard output, or throws std::runtime_error when it
// cannot start or ends with a non-zero status.
std::vector<uint8_t> run_command(const std::string& command);
// The stream entries of ffprobe for `path` (frames counted), as "<stream index>.<key>" → value,
// and "format.duration".
std::map<std::string, std::string> probe(const std::string& path);
// Frame `index` of the video stream, decoded to 24-bit blue-green-red rows from top to bottom.
std::vector<uint8_t> decode_frame(const std::string& path, int index);
// The whole sound stream as interleaved signed 16-bit values.
std::vector<int16_t> decode_sound(const std::string& path);
