#pragma once

#include <cairo.h>

#include <string>

namespace pictures {

// An RGB drawing surface (or RGBA, for a picture with transparency around it) with its Cairo
// context; owns both.
class Canvas {
public:
    Canvas(int width, int height, bool transparent = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* context() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes the picture as PNG, creating missing folders; throws std::runtime_error on failure.
    void write_png(const std::string& path) const;
    // The same as a JPEG of the given quality.
    void write_jpeg(const std::string& path, int quality) const;
    // As JPEG (quality 95) when the name ends in ".jpg", else as PNG.
    void write(const std::string& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace pictures
