#pragma once
// JPEG encoding of one AVI frame for the "MJPG" handler.
#include <cstdint>
#include <vector>

namespace platform::avi {

// Encodes a frame of 24-bit rows from bottom to top, blue, green, red (width x 3 bytes a row)
// into `jpeg` as a baseline JPEG at `quality` (1-100). False when the library refuses it.
bool encode_jpeg(const uint8_t* bgr, int width, int height, int quality, std::vector<uint8_t>& jpeg);

}  // namespace platform::avi
