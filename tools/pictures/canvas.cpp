/*
 * Owns one Cairo image surface and its context for a picture, and writes the picture out as PNG or
 * JPEG. The constructor creates both and checks the context's status, and the destructor releases
 * them. Each writer creates the target's parent folders before writing.
 */
#include "canvas.h"

#include <filesystem>
#include <stdexcept>

#include "jpeg_writer.h"

namespace pictures {
namespace {

constexpr int JPEG_QUALITY = 95;

void make_parent_folders(const std::string& path) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
}

}  // namespace

Canvas::Canvas(int width, int height, bool transparent)
    : width_(width),
      height_(height),
      // Opaque pictures have no alpha channel, so their PNG is plain RGB.
      surface_(
          cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {
    // A failed surface leaves the new context in an error status too, so this one check covers
    // both creations. Both are released here because the destructor does not run when a
    // constructor throws.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " canvas");
    }
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::write_png(const std::string& path) const {
    make_parent_folders(path);
    // Flushing makes pending drawing reach the pixel data before it is encoded.
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

void Canvas::write_jpeg(const std::string& path, int quality) const {
    make_parent_folders(path);
    pictures::write_jpeg(surface_, path, quality);
}

void Canvas::write(const std::string& path) const {
    const std::string ending = ".jpg";
    // The comparison is case sensitive, so names ending in ".JPG" or ".jpeg" are written as PNG.
    if (path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
        write_jpeg(path, JPEG_QUALITY);
    else
        write_png(path);
}

}  // namespace pictures
