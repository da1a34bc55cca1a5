#pragma once
// Independent encoders for the decoder tests: TGA written byte by byte here, BMP through
// ImageMagick's convert, JPEG through libjpeg's compressor. Reference JPEG decoding comes
// straight from libjpeg too.
#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

// The 12-byte template and the 6-byte image header of a TGA file.
std::string tga_header(uint8_t image_type, uint16_t width, uint16_t height, uint8_t bits_per_pixel);
// A type 2 (plain) or type 10 (run-length) file of the picture, bottom row first, BGR(A).
std::string tga_file(const Picture& picture, bool run_length);
// One TGA pixel (blue, green, red, alpha) of the picture at (x, y).
std::string tga_pixel(const Picture& picture, uint32_t x, uint32_t y);

// Writes the picture as `path` with convert, which gets `options` before the output name
// (for example "-type TrueColor BMP3:"); false when convert fails.
bool convert_picture(const Picture& picture, const std::string& options, const std::string& path);

// A baseline JPEG of the picture without chroma subsampling, in colour or (grey = true) as a one-channel image of its red
// samples.
std::string jpeg_file(const Picture& picture, bool grey, int quality);

// What libjpeg itself decodes from `jpeg`, top row first, in RGB.
std::vector<uint8_t> libjpeg_rgb_rows(const std::string& jpeg, uint32_t& width, uint32_t& height);

// Little-endian field readers for checking what the encoders wrote.
uint32_t le16(const std::string& bytes, size_t at);
uint32_t le32(const std::string& bytes, size_t at);
