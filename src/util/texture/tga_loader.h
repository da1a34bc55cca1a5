#pragma once
// TGA decoder: true-colour images of 24 or 32 bits, uncompressed (type 2) or run-length encoded
// (type 10), rows in file order (bottom-up, as OpenGL wants them). load_tga is in decoded_image.h.
#include <cstdio>

#include "util/texture/decoded_image.h"

// Decodes the stream into the picture's imageData, bpp, width, height and format. On failure it
// shows the notice and returns false with imageData untouched. The stream stays open.
bool read_tga(FILE* file, DecodedImage& picture);
