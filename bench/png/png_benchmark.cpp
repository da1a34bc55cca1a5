// Our PNG decoder beside libpng on the same files, and our inflate beside zlib's on the same
// IDAT streams. The pictures are 2048 x 2048, written by libpng at its default settings:
// photo-like (gradients with noise) and flat-colour ones, in RGBA, RGB and palette form.
// Both decoders deliver RGBA rows bottom row first, as a texture wants them.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fastest_ms.h"
#include "png_memory.h"
#include "util/texture/inflate.h"
#include "util/texture/png_loader.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t SIZE = 2048;
constexpr int RUNS = 7;

struct Picture {
    std::string name;
    int colour_type;
    bool flat;
};

uint32_t noise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

Bytes write_picture(const Picture& picture) {
    // Bytes per pixel: 4 for RGBA, 3 for RGB, and 1 palette index otherwise.
    const int channels = picture.colour_type == PNG_COLOR_TYPE_RGBA  ? 4
                         : picture.colour_type == PNG_COLOR_TYPE_RGB ? 3
                                                                     : 1;
    std::vector<Bytes> rows(SIZE, Bytes(SIZE * channels));
    uint32_t state = 1;
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x)
            for (int c = 0; c < channels; ++c) {
                uint32_t value;
                // Flat values change only every 256 columns and every 192 rows: at x=300, y=0, c=0
                // the value is 53.
                if (picture.flat)  // blocks of flat colour, as in drawn art and masks
                    value = ((x / 256) * 53 + (y / 192) * 97 + c * 71) & 255;
                else  // smooth light with sensor noise
                    value = (x * (c + 1) / 16 + y / (c + 3) + ((x * y) >> 14) + (noise(state) & 7)) & 255;
                rows[y][x * channels + c] =
                    uint8_t(picture.colour_type == PNG_COLOR_TYPE_PALETTE ? value % 200 : value);
            }
    // libpng reports its errors through throw_png_error.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, throw_png_error, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes file;
    write_png_to_memory(png, file);
    png_set_IHDR(png, info, SIZE, SIZE, 8, picture.colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The palette is built for every picture, but it is attached only to the palette type.
    for (int i = 0; i < 200; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    if (picture.colour_type == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// libpng to RGBA, rows placed bottom first through the row pointers.
void decode_with_libpng(const Bytes& file, Bytes& rgba) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, throw_png_error, nullptr);
    png_infop info = png_create_info_struct(png);
    PngMemoryReader reader{&file, 0};
    read_png_from_memory(png, reader);
    png_read_info(png, info);
    // With these transforms, palette entries, grey, lower bit depths and 16-bit samples all come
    // out as 8-bit RGBA, four bytes per pixel; png_read_update_info applies them before rows are
    // read.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    rgba.resize(size_t(width) * height * 4);
    std::vector<png_bytep> pointers(height);
    // File row y goes to buffer row height-1-y, so file row 0 becomes row 2047 when height is
    // 2048.
    for (uint32_t y = 0; y < height; ++y) pointers[y] = rgba.data() + size_t(height - 1 - y) * width * 4;
    png_read_image(png, pointers.data());
    png_destroy_read_struct(&png, &info, nullptr);
}

// Copies inflated bytes into a buffer of fixed size; size_ is left public so the caller can read
// how many bytes arrived.
class CopySink : public InflateSink {
public:
    explicit CopySink(Bytes& out) : out_(out) {}
    bool take(const uint8_t* bytes, size_t count) override {
        // size_ never exceeds out_.size(), so this difference cannot wrap; a chunk that would
        // overrun the buffer is refused with false.
        if (count > out_.size() - size_) return false;
        std::memcpy(out_.data() + size_, bytes, count);
        size_ += count;
        return true;
    }
    size_t size_ = 0;

private:
    Bytes& out_;
};

size_t zlib_inflate_into(const Bytes& stream, Bytes& out) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    inflate(&z, Z_FINISH);
    const size_t produced = z.total_out;
    inflateEnd(&z);
    return produced;
}

}  // namespace

int main() {
    const Picture pictures[] = {{"photo RGBA", PNG_COLOR_TYPE_RGBA, false},
                                {"flat RGBA", PNG_COLOR_TYPE_RGBA, true},
                                {"photo RGB", PNG_COLOR_TYPE_RGB, false},
                                {"flat palette", PNG_COLOR_TYPE_PALETTE, true}};
    std::printf("%u x %u pictures, fastest of %d runs\n\n", SIZE, SIZE, RUNS);
    std::printf("%-14s %10s | %10s %10s %7s | %11s %11s %7s\n", "picture", "file KiB", "ours ms", "libpng ms",
                "ratio", "inflate ms", "zlib ms", "ratio");
    bool all_equal = true;
    double worst = 0;
    for (const Picture& picture : pictures) {
        const Bytes file = write_picture(picture);
        Bytes reference;
        const double libpng_ms = fastest_ms(RUNS, [&] { decode_with_libpng(file, reference); });
        Bytes ours;
        const double ours_ms = fastest_ms(RUNS, [&] {
            RawPngDecoder decoder;
            // This code treats a return value of 1 as a successful decode.
            if (decoder.decode_bytes(file.data(), file.size()) != 1)
                throw std::runtime_error("decode failed");
            decoder.flip_vertically();
            ours.assign(decoder.pixels(), decoder.pixels() + size_t(SIZE) * SIZE * 4);
        });
        all_equal = all_equal && ours == reference;

        const Bytes stream = image_data_of(file);
        // Each row inflates to its pixel bytes plus one filter byte; RGBA is the largest case, at
        // 2048 × 8193 bytes, so this buffer holds every picture's stream.
        Bytes inflated(size_t(SIZE) * (SIZE * 4 + 1));
        size_t zlib_size = 0, our_size = 0;
        const double zlib_ms = fastest_ms(RUNS, [&] { zlib_size = zlib_inflate_into(stream, inflated); });
        const double inflate_ms = fastest_ms(RUNS, [&] {
            CopySink sink(inflated);
            if (inflate_zlib(stream.data(), stream.size(), sink) != InflateStatus::finished)
                throw std::runtime_error("inflate failed");
            our_size = sink.size_;
        });
        all_equal = all_equal && zlib_size == our_size;
        // Only the decode ratio counts toward the goal; the inflate ratio is printed for
        // information.
        worst = std::max(worst, ours_ms / libpng_ms);
        std::printf("%-14s %10zu | %10.2f %10.2f %6.2fx | %11.2f %11.2f %6.2fx\n", picture.name.c_str(),
                    file.size() / 1024, ours_ms, libpng_ms, ours_ms / libpng_ms, inflate_ms, zlib_ms,
                    inflate_ms / zlib_ms);
    }
    std::printf(
        "\npixels identical to libpng's: %s; slowest decode beside libpng: %.2fx (goal: at most 1.5x)\n",
        all_equal ? "yes" : "NO", worst);
    // The exit status is 1 if any picture's pixels or inflated length differed.
    return all_equal ? 0 : 1;
}
