#pragma once
// For the image decoder harnesses: the input is the one file the datafile opens, and notices are
// answered at once, so the decoders run with none of the platform layer.
#include <cstddef>
#include <cstdint>

// Makes open_file hand out a stream over these bytes until the next call.
void serve_as_file(const uint8_t* data, size_t size);
