// Any byte string as a BMP file: the reader gives one of its result codes, and a texture's RGBA
// block only for a bitmap it read whole.
#include <cstdlib>

#include "decoder_harness_input.h"
#include "util/texture/bmp_loader.h"
#include "util/texture/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    serve_as_file(data, size);
    Image image(3);
    const int result = image.read_bmp("fuzz.bmp");
    if (result < BMP_OK || result > BMP_TRUNCATED) __builtin_trap();
    if (result == BMP_OK ? image.pixels.size() != size_t(image.width) * image.height * 3
                         : !image.pixels.empty())
        __builtin_trap();

    Texture texture;
    if (load_bmp(texture, "fuzz.bmp")) {
        if (result != BMP_OK || texture.imageData == nullptr || texture.bpp != 32) __builtin_trap();
        if (texture.width != image.width || texture.height != image.height) __builtin_trap();
        volatile unsigned char alpha = texture.imageData[size_t(texture.width) * texture.height * 4 - 1];
        if (alpha != 255) __builtin_trap();
    } else if (texture.imageData != nullptr) {
        __builtin_trap();
    }
    std::free(texture.imageData);
    return 0;
}
