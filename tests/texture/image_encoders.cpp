/*
 * Test-side encoders and readers that do not use the code under test. convert_picture writes a
 * Picture as a temporary binary PPM beside the target and has ImageMagick's convert turn it into
 * the requested format. libjpeg_rgb_rows decodes a JPEG held in memory with libjpeg into tightly
 * packed RGB rows, and le16 and le32 read little-endian header fields back from a byte string.
 */
#include "image_encoders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

bool convert_picture(const Picture& picture, const std::string& options, const std::string& path) {
    const std::string source = path + ".source.ppm";
    {
        std::ofstream ppm(source, std::ios::binary);
        ppm << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        // Steps by the picture's channel count but writes only the first three bytes of each
        // pixel, since P6 holds RGB only; any fourth channel is dropped.
        for (size_t i = 0; i < picture.rows.size(); i += size_t(picture.channels))
            ppm.write(reinterpret_cast<const char*>(&picture.rows[i]), 3);
    }
    // The options are joined straight onto the quoted path, so they must end in a format prefix or
    // a space: "-type TrueColor BMP3:" gives BMP3:'out.bmp'.
    const std::string command = "convert '" + source + "' " + options + "'" + path + "'";
    const bool converted = std::system(command.c_str()) == 0;
    // The temporary PPM is removed whether or not convert succeeded.
    std::remove(source.c_str());
    return converted;
}

std::vector<uint8_t> libjpeg_rgb_rows(const std::string& jpeg, uint32_t& width, uint32_t& height) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // RGB output is asked for, so a grey JPEG also comes out three bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    std::vector<uint8_t> rows(size_t(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        // Each scanline is written into its own slot; output_scanline advances with every read.
        JSAMPROW row = &rows[size_t(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rows;
}

uint32_t le16(const std::string& bytes, size_t at) {
    // at() throws std::out_of_range when the field runs past the end of the bytes.
    return uint32_t(uint8_t(bytes.at(at))) | uint32_t(uint8_t(bytes.at(at + 1))) << 8;
}

// Two 16-bit halves: bytes 01 02 03 04 give 0x04030201.
uint32_t le32(const std::string& bytes, size_t at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }
