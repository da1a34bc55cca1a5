/*
 * Encodes one bottom-up BGR frame as a JPEG in memory with libjpeg. encode_jpeg clamps the quality
 * and owns the row buffer and the output pointer. compress sets up the library with an error
 * handler that jumps back with longjmp instead of exiting, and feeds each row as top-down RGB.
 * jpeg_mem_dest has the library allocate the output, which encode_jpeg copies into the vector and
 * frees.
 */
#include "platform/avi_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace platform::avi {
namespace {

struct Errors {
    jpeg_error_mgr library;
    std::jmp_buf escape;
};

// Instead of exit(): back to the setjmp in compress().
[[noreturn]] void leave(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->escape, 1); }
// Drops warnings and messages so that the library prints nothing.
void stay_quiet(j_common_ptr) {}

// Kept free of objects with destructors: longjmp skips them.
bool compress(jpeg_compress_struct& info, Errors& errors, const uint8_t* bgr, int width, int height,
              int quality, uint8_t* row, unsigned char*& out, unsigned long& out_size) {
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = leave;
    errors.library.output_message = stay_quiet;
    // A nonzero return means leave() jumped back after a library error, and the object is
    // destroyed to release its memory.
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // out and out_size are references to encode_jpeg's locals, so the output can be freed there
    // even after a jump.
    jpeg_mem_dest(&info, &out, &out_size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantization tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * 3;
    // JPEG rows run from the top: take the frame's rows from its last, swapping blue and red.
    while (info.next_scanline < info.image_height) {
        // Scanline 0 is taken from the frame's last row.
        const uint8_t* source = bgr + stride * (size_t(height) - 1 - info.next_scanline);
        for (size_t x = 0; x < stride; x += 3) {
            row[x] = source[x + 2];
            row[x + 1] = source[x + 1];
            row[x + 2] = source[x];
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool encode_jpeg(const uint8_t* bgr, int width, int height, int quality, std::vector<uint8_t>& jpeg) {
    if (!bgr || width < 1 || height < 1) return false;
    std::vector<uint8_t> row(size_t(width) * 3);
    jpeg_compress_struct info{};
    Errors errors{};
    unsigned char* out = nullptr;
    unsigned long out_size = 0;
    const bool ok = compress(info, errors, bgr, width, height,
                             quality < 1     ? 1
                             : quality > 100 ? 100
                                             : quality,
                             row.data(), out, out_size);
    if (ok && out) jpeg.assign(out, out + out_size);
    // Runs on every path; out may still be null when compression stopped before any output.
    std::free(out);
    // A zero-size image also counts as failure.
    return ok && out_size > 0;
}

}  // namespace platform::avi
