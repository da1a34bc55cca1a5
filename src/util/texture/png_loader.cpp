#include "util/texture/png_loader.h"

#include <string>

#include "util/error/error.h"
#include "util/texture/decoded_image.h"

bool load_png(DecodedImage& picture, const std::string& name) {
    picture.imageData = nullptr;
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
    picture.width = decoder.header.width;
    picture.height = decoder.header.height;
    picture.bpp = bpp;
    picture.format = GL_RGBA;
    picture.imageData = decoder.release_pixels();
    return true;
}
