/*
 * Decodes a JPEG file to an RGB Picture with libjpeg. libjpeg's fatal errors are turned into
 * exceptions, so the decoder and the file are released before the error is rethrown.
 */
#include "jpeg_reader.h"

#include <cstdio>
#include <stdexcept>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

// Replaces libjpeg's default error exit, which would end the process. It formats the library's
// message and throws it, so it never returns into libjpeg.
[[noreturn]] void throw_jpeg_error(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(message);
}

}  // namespace

Picture read_jpeg_file(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) throw std::runtime_error("cannot open " + path);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = throw_jpeg_error;
    jpeg_create_decompress(&info);
    Picture picture;
    try {
        jpeg_stdio_src(&info, in);
        jpeg_read_header(&info, TRUE);
        // Requested after the header and before decompression starts, so grey files also come out
        // as three channels.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        picture.width = info.output_width;
        picture.height = info.output_height;
        picture.channels = 3;
        picture.rows.resize(size_t(picture.width) * picture.height * 3);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = &picture.rows[size_t(info.output_scanline) * picture.width * 3];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        std::fclose(in);
        throw;
    }
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return picture;
}
