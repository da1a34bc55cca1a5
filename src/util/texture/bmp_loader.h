#pragma once
// BMP decoder: uncompressed 24-bit bitmaps only, read into an Image (Image::read_bmp, with the
// BmpResult codes) and handed to the texture as RGBA. load_bmp is in decoded_image.h.
#include "util/texture/image.h"
