/*
 * Serialises a Picture into TGA, BMP and JPEG bytes. TGA and BMP are assembled by hand,
 * little-endian through append_le, with rows stored from bottom to top. JPEG goes through libjpeg
 * writing into memory, and that buffer is copied out as a string.
 */
#include "image_writers.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

// Writes the lowest byte first; for example, 54 in four bytes gives 0x36 0 0 0.
void append_le(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(uint8_t(value >> (8 * i)));
}

}  // namespace

std::string tga_header(uint8_t image_type, uint16_t width, uint16_t height, uint8_t bits_per_pixel) {
    // The bytes left zero mean no image id, no colour map and a descriptor byte of 0, which in TGA
    // puts the first stored row at the bottom.
    std::string header(18, '\0');
    header[2] = char(image_type);
    header[12] = char(width & 0xFF), header[13] = char(width >> 8);
    header[14] = char(height & 0xFF), header[15] = char(height >> 8);
    header[16] = char(bits_per_pixel);
    return header;
}

std::string tga_pixel(const Picture& picture, uint32_t x, uint32_t y) {
    const uint8_t* p = picture.pixel(x, y);
    std::string bytes = {char(p[2]), char(p[1]), char(p[0])};
    if (picture.channels == 4) bytes += char(p[3]);
    return bytes;
}

std::string tga_file(const Picture& picture, bool run_length) {
    std::string file = tga_header(run_length ? 10 : 2, uint16_t(picture.width), uint16_t(picture.height),
                                  uint8_t(picture.channels * 8));
    std::vector<std::string> pixels;
    // Counting y down with y-- > 0 visits height-1 to 0 without the unsigned counter wrapping.
    for (uint32_t y = picture.height; y-- > 0;)
        for (uint32_t x = 0; x < picture.width; ++x) pixels.push_back(tga_pixel(picture, x, y));
    if (!run_length) {
        for (const std::string& pixel : pixels) file += pixel;
        return file;
    }
    // Runs of equal pixels become run packets, everything else raw packets; both at most 128 long,
    // and free to cross row ends.
    for (size_t i = 0; i < pixels.size();) {
        size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1) {
            // The high bit marks a run packet and the low seven bits hold the length less one, so
            // 128 is the longest.
            file += char(0x80 | (run - 1));
            file += pixels[i];
            i += run;
            continue;
        }
        // A raw packet stops before two equal pixels so that they can open the next run. Pixels A
        // A A B C C become a run of three A, a raw packet of B alone and a run of two C, with
        // headers 0x82, 0x00 and 0x81.
        size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 &&
               (i + raw + 1 >= pixels.size() || pixels[i + raw + 1] != pixels[i + raw]))
            ++raw;
        file += char(raw - 1);
        for (size_t k = 0; k < raw; ++k) file += pixels[i + k];
        i += raw;
    }
    return file;
}

std::string bmp_file(const Picture& picture) {
    // Rows are padded up to a multiple of four bytes: width 5 needs 15 bytes and gets 16.
    const uint32_t row_size = (picture.width * 3 + 3) / 4 * 4;
    const uint32_t pixel_bytes = row_size * picture.height;
    std::string file = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header.
    append_le(file, 54 + pixel_bytes, 4);  // file size
    append_le(file, 0, 4);                 // reserved
    append_le(file, 54, 4);                // offset of the pixels
    append_le(file, 40, 4);                // BITMAPINFOHEADER
    append_le(file, picture.width, 4);
    append_le(file, picture.height, 4);  // positive: bottom row first
    append_le(file, 1, 2);               // planes
    append_le(file, 24, 2);              // bits per pixel
    append_le(file, 0, 4);               // no compression
    append_le(file, pixel_bytes, 4);
    append_le(file, 2835, 4);  // 72 dpi, both ways
    append_le(file, 2835, 4);
    append_le(file, 0, 4);  // colours used
    append_le(file, 0, 4);  // colours important
    for (uint32_t y = picture.height; y-- > 0;) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, y);
            // Only the first three channels are used, swapped to blue, green, red; any alpha is
            // dropped.
            file += {char(p[2]), char(p[1]), char(p[0])};
        }
        file.append(row_size - picture.width * 3, '\0');
    }
    return file;
}

std::string jpeg_file(const Picture& picture, bool grey, int quality, ChromaSampling chroma,
                      bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows `buffer`; it is freed with std::free after the bytes are copied.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults resets quality and sampling, so those changes must follow it, and every
    // setting must precede jpeg_start_compress.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // With the luma factors also at 1, every component is sampled alike and colour keeps full
    // resolution.
    if (chroma == ChromaSampling::full) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> line(size_t(picture.width) * 3);
    while (info.next_scanline < info.image_height) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.pixel(x, info.next_scanline);
            if (grey)
                line[x] = p[0];
            else
                line[x * 3] = p[0], line[x * 3 + 1] = p[1], line[x * 3 + 2] = p[2];
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}
