#pragma once
// Independent tools for the decoder tests: BMP through ImageMagick's convert, and reference JPEG
// decoding straight from libjpeg. TGA and JPEG files are written by the test-support writers.
#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

// Writes the picture as `path` with convert, which gets `options` before the output name
// (for example "-type TrueColor BMP3:"); false when convert fails.
bool convert_picture(const Picture& picture, const std::string& options, const std::string& path);

// What libjpeg itself decodes from `jpeg`, top row first, in RGB.
std::vector<uint8_t> libjpeg_rgb_rows(const std::string& jpeg, uint32_t& width, uint32_t& height);

// Little-endian field readers for checking what the encoders wrote.
uint32_t le16(const std::string& bytes, size_t at);
uint32_t le32(const std::string& bytes, size_t at);
