#include "image_encoders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

std::string tga_header(uint8_t image_type, uint16_t width, uint16_t height, uint8_t bits_per_pixel) {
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
            file += char(0x80 | (run - 1));
            file += pixels[i];
            i += run;
            continue;
        }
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

bool convert_picture(const Picture& picture, const std::string& options, const std::string& path) {
    const std::string source = path + ".source.ppm";
    {
        std::ofstream ppm(source, std::ios::binary);
        ppm << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        for (size_t i = 0; i < picture.rows.size(); i += size_t(picture.channels))
            ppm.write(reinterpret_cast<const char*>(&picture.rows[i]), 3);
    }
    const std::string command = "convert '" + source + "' " + options + "'" + path + "'";
    const bool converted = std::system(command.c_str()) == 0;
    std::remove(source.c_str());
    return converted;
}

std::string jpeg_file(const Picture& picture, bool grey, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution colour, so that a one-pixel red corner stays red.
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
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

std::vector<uint8_t> libjpeg_rgb_rows(const std::string& jpeg, uint32_t& width, uint32_t& height) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    std::vector<uint8_t> rows(size_t(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rows[size_t(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rows;
}

uint32_t le16(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes.at(at))) | uint32_t(uint8_t(bytes.at(at + 1))) << 8;
}

uint32_t le32(const std::string& bytes, size_t at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }
