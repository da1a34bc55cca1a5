#pragma once
// Pictures kept for people to look at: RGBA pixels as read back from GL written as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

// Writes `width` x `height` RGBA pixels, rows bottom first as glReadPixels gives them, as an RGB
// PNG (top row first, alpha dropped: a window's alpha means nothing to the eye). Throws
// std::runtime_error when the file cannot be written.
void write_rgb_png_from_gl(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
