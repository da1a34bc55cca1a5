#pragma once
// JPEG files read with libjpeg on the test side, apart from the show's decoder, for checks of the
// pictures the generator writes.
#include <string>

#include "picture.h"

// The RGB picture in the file, top row first; throws std::runtime_error when it cannot be read.
Picture read_jpeg_file(const std::string& path);
