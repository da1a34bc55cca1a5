// Any byte string as a PNG file: the decoder either refuses it or delivers a whole picture, and
// never reads or writes outside its buffers.
#include <cstddef>
#include <cstdint>

#include "util/texture/png_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RawPngDecoder decoder;
    const int result = decoder.decode_bytes(data, size);
    if (result != 1 && result != -1) __builtin_trap();
    if (result == 1 && decoder.pixels() != nullptr) {
        // A delivered picture is whole: touch its last byte and flip it.
        const size_t bytes = size_t(decoder.header.width) * decoder.header.height * 4;
        volatile uint8_t last = decoder.pixels()[bytes - 1];
        (void)last;
        decoder.flip_vertically();
    }
    return 0;
}
