#pragma once
// Container bodies to measure on, generated deterministically.
#include <cstddef>
#include <cstdint>
#include <vector>

// Shader-source-like text: keywords, identifiers, numbers, indentation and comments.
std::vector<uint8_t> text_body(size_t size);

// Already-compressed data (sound, JPEG): uniformly random bytes.
std::vector<uint8_t> random_body(size_t size);

// A container's mix: blocks of text, random bytes, vertex floats and image rows.
std::vector<uint8_t> mixed_body(size_t size);
