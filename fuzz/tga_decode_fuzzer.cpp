// Any byte string as a TGA file: the decoder either hands over a pixel block of exactly the size
// its header gives or fails with no block, never touching memory outside the block.
#include <cstdlib>

#include "decoder_harness_input.h"
#include "util/texture/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    serve_as_file(data, size);
    Texture texture;
    if (load_tga(texture, "fuzz.tga")) {
        if (texture.imageData == nullptr || texture.width == 0 || texture.height == 0) __builtin_trap();
        if (texture.bpp != 24 && texture.bpp != 32) __builtin_trap();
        if (texture.format != (texture.bpp == 24 ? GL_RGB : GL_RGBA)) __builtin_trap();
        // Reading the last byte shows the block is as large as promised.
        const size_t bytes = size_t(texture.width) * texture.height * (texture.bpp / 8);
        volatile unsigned char last = texture.imageData[bytes - 1];
        (void)last;
    } else if (texture.imageData != nullptr) {
        __builtin_trap();
    }
    std::free(texture.imageData);
    return 0;
}
