#pragma once
// JPEG decoder through libjpeg, read into an Image (Image::read_jpeg) and handed to the texture
// as RGBA. load_jpg is in decoded_image.h.
//
// libjpeg's own error handler ends the process; ours turns every library error into a failed
// decode, so a damaged file ends in the usual notice and fatal report instead.
#include "util/texture/image.h"
