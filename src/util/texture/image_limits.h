#pragma once
// The largest picture any image decoder reads. Larger images are refused from their header,
// before anything is allocated: a few header bytes must not be able to ask for gigabytes, and no
// driver of the show's kind takes such a texture anyway.
#include <cstdint>

constexpr uint64_t IMAGE_MAX_PIXELS = 8192ull * 8192ull;
