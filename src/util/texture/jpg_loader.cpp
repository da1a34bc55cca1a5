#include "util/texture/jpg_loader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "util/data/data.h"
#include "util/error/error.h"
#include "util/texture/decoded_image.h"

namespace {

struct JpegErrorManager {
    jpeg_error_mgr library;  // first, so that libjpeg's pointer to it leads back here
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

JpegErrorManager& manager_of(j_common_ptr info) { return *reinterpret_cast<JpegErrorManager*>(info->err); }

// Instead of exit(): leave the library back to the setjmp in Image::read_jpeg.
[[noreturn]] void escape_from_library(j_common_ptr info) {
    JpegErrorManager& manager = manager_of(info);
    (*info->err->format_message)(info, manager.message);
    std::longjmp(manager.escape, 1);
}

// Warnings (damaged but decodable data) are kept quietly; the last one explains a failure.
void keep_message(j_common_ptr info) { (*info->err->format_message)(info, manager_of(info).message); }

}  // namespace

bool Image::read_jpeg(FILE* file, std::string* reason) {
    allocate(0, 0);
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    // Zeroed, so that destroying it is safe whenever the library escapes.
    std::memset(&info, 0, sizeof info);
    errors.message[0] = '\0';
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = escape_from_library;
    errors.library.output_message = keep_message;

    // Only trivially destructible objects live between here and the library calls below, so
    // that the jump back skips no destructor.
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_decompress(&info);
        allocate(0, 0);
        if (reason != nullptr) *reason = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    if (uint64_t(info.image_width) * info.image_height > max_pixels) {
        std::snprintf(errors.message, sizeof errors.message, "Image of %ux%u pixels is too large",
                      info.image_width, info.image_height);
        std::longjmp(errors.escape, 1);
    }
    jpeg_start_decompress(&info);
    if (info.output_components != channels) {
        std::snprintf(errors.message, sizeof errors.message, "%d components where %d were asked for",
                      info.output_components, channels);
        std::longjmp(errors.escape, 1);
    }
    allocate(info.output_width, info.output_height);
    const size_t row_bytes = size_t(width) * size_t(channels);
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(row_bytes), 1);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        if (jpeg_read_scanlines(&info, line, 1) != 1) {
            std::snprintf(errors.message, sizeof errors.message, "Scan line %u could not be read", y);
            std::longjmp(errors.escape, 1);
        }
        std::memcpy(row(y), line[0], row_bytes);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool Image::read_jpeg(const std::string& name) {
    FILE* file = open_file(name, "rb");
    if (file == nullptr) return false;
    std::string reason;
    const bool decoded = read_jpeg(file, &reason);
    std::fclose(file);
    if (!decoded) std::fprintf(stderr, "%s: %s\n", name.c_str(), reason.c_str());
    return decoded;
}

bool load_jpg(DecodedImage& picture, const std::string& name) {
    Image image(3);
    image.read_jpeg(name);  // a failed decode leaves the image empty, refused below
    picture.width = image.width;
    picture.height = image.height;
    picture.bpp = image.channels == 3 ? 32 : 0;
    if (picture.width == 0 || picture.height == 0 || (picture.bpp != 24 && picture.bpp != 32)) {
        error_report::notice(__FILE__, __LINE__, "Invalid texture information");
        return false;
    }
    picture.format = GL_RGBA;
    picture.imageData = image.to_rgba();
    return picture.imageData != nullptr;
}
