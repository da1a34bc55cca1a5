#pragma once
// A picture as the image decoders hand it over: pixels on the C heap, bottom row first, with their
// size and GL format. A Texture is one (it uploads the pixels and releases them); the decoders
// need nothing else of it, so they run without a GL context.
#include <GL/glew.h>

#include <cstdint>
#include <string>

struct DecodedImage {
    unsigned char* imageData = nullptr;
    uint32_t bpp = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    GLenum format = 0;
};

// The decoders: on success they fill imageData, bpp, width, height and format and return true; on
// failure they show a notice and return false with imageData null.
bool load_tga(DecodedImage& picture, const std::string& name);
bool load_png(DecodedImage& picture, const std::string& name);
bool load_jpg(DecodedImage& picture, const std::string& name);
bool load_bmp(DecodedImage& picture, const std::string& name);
