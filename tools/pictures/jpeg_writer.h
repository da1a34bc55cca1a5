#pragma once

#include <cairo.h>

#include <string>

namespace pictures {

// Writes an RGB24 image surface as a baseline JPEG with full-resolution colour (no chroma
// subsampling, so that thin coloured details keep their colour); throws std::runtime_error on
// failure.
void write_jpeg(cairo_surface_t* surface, const std::string& path, int quality);

}  // namespace pictures
