#pragma once
// TGA decoder: true-colour images of 24 or 32 bits, uncompressed (type 2) or run-length encoded
// (type 10), rows in file order (bottom-up, as OpenGL wants them). load_tga is in texture.h.
#include <cstdio>

class Texture;

// Decodes the stream into the texture's imageData, bpp, width, height and format. On failure it
// shows the notice and returns false with imageData untouched. The stream stays open.
bool read_tga(FILE* file, Texture& texture);
