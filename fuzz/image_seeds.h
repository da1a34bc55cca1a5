#pragma once
// Starting inputs for the TGA, BMP and JPEG decoder harnesses: small images written here byte by
// byte (TGA, BMP) or by libjpeg's compressor.
#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> tga_seed_files();
std::vector<std::vector<uint8_t>> bmp_seed_files();
std::vector<std::vector<uint8_t>> jpeg_seed_files();
