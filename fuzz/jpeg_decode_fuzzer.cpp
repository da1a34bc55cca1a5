// Any byte string as a JPEG file, through libjpeg with the decoder's own error manager: every
// library error ends as a failed decode (libjpeg's own handler would end the process), and a
// decoded image holds exactly its pixels.
#include <cstdlib>
#include <string>

#include "util/texture/jpg_loader.h"

// Large enough for every code path, small enough to keep each run quick.
constexpr uint64_t FUZZ_MAX_PIXELS = 1u << 18;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // a memory stream can't be empty
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) return 0;
    Image image(3);
    image.max_pixels = FUZZ_MAX_PIXELS;
    std::string reason;
    const bool decoded = image.read_jpeg(stream, &reason);
    std::fclose(stream);
    if (!decoded) {
        if (!image.pixels.empty() || image.width != 0 || reason.empty()) __builtin_trap();
        return 0;
    }
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != size_t(image.width) * image.height * 3)
        __builtin_trap();
    unsigned char* rgba = image.to_rgba();
    if (rgba == nullptr || rgba[size_t(image.width) * image.height * 4 - 1] != 255) __builtin_trap();
    std::free(rgba);
    return 0;
}
