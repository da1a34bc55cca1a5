#pragma once
// Image files written from a Picture for the decoder tests and the fuzz seeds: TGA and BMP byte by
// byte here, JPEG through libjpeg's compressor. Files are returned as bytes.
#include <cstdint>
#include <string>

#include "picture.h"

// The 12-byte template and the 6-byte image header of a TGA file.
std::string tga_header(uint8_t image_type, uint16_t width, uint16_t height, uint8_t bits_per_pixel);
// A type 2 (plain) or type 10 (run-length) file of the picture, bottom row first, BGR(A).
std::string tga_file(const Picture& picture, bool run_length);
// One TGA pixel (blue, green, red, alpha) of the picture at (x, y).
std::string tga_pixel(const Picture& picture, uint32_t x, uint32_t y);

// A 24-bit uncompressed bitmap (BITMAPINFOHEADER) of the picture's colours, bottom row first, BGR,
// rows padded to four bytes.
std::string bmp_file(const Picture& picture);

// How libjpeg samples the colour of a JPEG: at full resolution, so that a one-pixel red corner
// stays red, or as its defaults have it (2 x 2).
enum class ChromaSampling { full, libjpeg_default };

// A JPEG of the picture in colour, or (grey = true) as a one-channel image of its red samples;
// baseline unless `progressive`.
std::string jpeg_file(const Picture& picture, bool grey, int quality,
                      ChromaSampling chroma = ChromaSampling::full, bool progressive = false);
