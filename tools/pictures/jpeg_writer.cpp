/*
 * Converts a Cairo image surface into a JPEG file through libjpeg. It reads the surface's pixels
 * in place, repacks each row from 32-bit words into 8-bit RGB triples, and feeds the rows one
 * scanline at a time. libjpeg's errors become exceptions through throw_jpeg_error. JpegFile's
 * destructor closes the file, and the compressor is destroyed on both the normal and the exception
 * path.
 */
#include "jpeg_writer.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace pictures {
namespace {

// libjpeg reports errors by calling error_exit; it must not return, so it throws instead of the
// library's exit().
[[noreturn]] void throw_jpeg_error(j_common_ptr info) {
    // libjpeg guarantees that a formatted message fits in JMSG_LENGTH_MAX characters.
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(message);
}

struct JpegFile {
    explicit JpegFile(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}
    ~JpegFile() {
        if (file != nullptr) std::fclose(file);
    }
    FILE* file;
};

}  // namespace

void write_jpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    // Flushing first makes sure any pending drawing has reached the pixel data read below.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    JpegFile out(path);
    if (out.file == nullptr) throw std::runtime_error("cannot write " + path);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = throw_jpeg_error;
    // This is created before the try block, so that each exception caught below has a compressor
    // to destroy.
    jpeg_create_compress(&info);
    try {
        jpeg_stdio_dest(&info, out.file);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        // jpeg_set_defaults gives the first component 2x2 sampling. Setting every factor to 1
        // afterwards gives all components the same resolution; setting them before the defaults
        // would be undone.
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(size_t(width) * 3);
        while (info.next_scanline < info.image_height) {
            // Cairo's RGB24 keeps each pixel in a native-endian 32-bit word, red in bits 16-23.
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + info.next_scanline * stride);
            for (int x = 0; x < width; ++x) {
                // For the pixel 0x00ff8040 this gives red 0xff, green 0x80 and blue 0x40. The top
                // byte is dropped.
                row[size_t(x) * 3] = JSAMPLE((pixels[x] >> 16) & 0xff);
                row[size_t(x) * 3 + 1] = JSAMPLE((pixels[x] >> 8) & 0xff);
                row[size_t(x) * 3 + 2] = JSAMPLE(pixels[x] & 0xff);
            }
            JSAMPROW rows[1] = {row.data()};
            // Each written row advances next_scanline, which is what ends the loop.
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
    } catch (...) {
        jpeg_destroy_compress(&info);
        throw;
    }
    jpeg_destroy_compress(&info);
}

}  // namespace pictures
