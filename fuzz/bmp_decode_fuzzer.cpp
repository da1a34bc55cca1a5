// Any byte string as a BMP file: the reader gives one of its result codes, and a decoded RGBA
// block only for a bitmap it read whole.
#include <cstdlib>

#include "decoder_harness_input.h"
#include "util/texture/bmp_loader.h"
#include "util/texture/decoded_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    serve_as_file(data, size);
    Image image(3);
    const int result = image.read_bmp("fuzz.bmp");
    if (result < BMP_OK || result > BMP_TRUNCATED) __builtin_trap();
    if (result == BMP_OK ? image.pixels.size() != size_t(image.width) * image.height * 3
                         : !image.pixels.empty())
        __builtin_trap();

    DecodedImage picture;
    if (load_bmp(picture, "fuzz.bmp")) {
        if (result != BMP_OK || picture.imageData == nullptr || picture.bpp != 32) __builtin_trap();
        if (picture.width != image.width || picture.height != image.height) __builtin_trap();
        volatile unsigned char alpha = picture.imageData[size_t(picture.width) * picture.height * 4 - 1];
        if (alpha != 255) __builtin_trap();
    } else if (picture.imageData != nullptr) {
        __builtin_trap();
    }
    std::free(picture.imageData);
    return 0;
}
