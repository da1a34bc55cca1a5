#include "util/texture/png_loader.h"

#include <string>

#include "util/error/error.h"
#include "util/texture/texture.h"

bool load_png(Texture& texture, const std::string& name) {
    texture.imageData = nullptr;
    RawPngDecoder decoder;
    if (decoder.decode_file(name) == -1) {
        if (decoder.too_large)
            error_report::notice(__FILE__, __LINE__,
                                 "Image of " + std::to_string(decoder.header.width) + "x" +
                                     std::to_string(decoder.header.height) + " pixels is too large");
        return false;
    }
    decoder.flip_vertically();

    // Only 8-bit samples make a texture; other depths decode but are refused here, as is a
    // layout the decoder did not take on.
    const uint32_t bpp = 4u * decoder.header.bit_depth;
    if (decoder.pixels() == nullptr || decoder.header.width == 0 || decoder.header.height == 0 ||
        (bpp != 24 && bpp != 32)) {
        error_report::notice(__FILE__, __LINE__, "Invalid texture information");
        return false;
    }
    texture.width = decoder.header.width;
    texture.height = decoder.header.height;
    texture.bpp = bpp;
    texture.format = GL_RGBA;
    texture.imageData = decoder.release_pixels();
    return true;
}
