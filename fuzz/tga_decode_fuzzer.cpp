// Any byte string as a TGA file: the decoder either hands over a pixel block of exactly the size
// its header gives or fails with no block, never touching memory outside the block.
#include <cstdlib>

#include "decoder_harness_input.h"
#include "util/texture/decoded_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    serve_as_file(data, size);
    DecodedImage picture;
    if (load_tga(picture, "fuzz.tga")) {
        if (picture.imageData == nullptr || picture.width == 0 || picture.height == 0) __builtin_trap();
        if (picture.bpp != 24 && picture.bpp != 32) __builtin_trap();
        if (picture.format != (picture.bpp == 24 ? GL_RGB : GL_RGBA)) __builtin_trap();
        // Reading the last byte shows the block is as large as promised.
        const size_t bytes = size_t(picture.width) * picture.height * (picture.bpp / 8);
        volatile unsigned char last = picture.imageData[bytes - 1];
        (void)last;
    } else if (picture.imageData != nullptr) {
        __builtin_trap();
    }
    std::free(picture.imageData);
    return 0;
}
