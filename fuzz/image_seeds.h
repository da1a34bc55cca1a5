#pragma once
// Starting inputs for the TGA, BMP and JPEG decoder harnesses: small images from the test
// fixtures' writers.
#include <cstdint>
#include <vector>

std::vector<std::vector<uint8_t>> tga_seed_files();
std::vector<std::vector<uint8_t>> bmp_seed_files();
std::vector<std::vector<uint8_t>> jpeg_seed_files();
