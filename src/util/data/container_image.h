#pragma once
// A whole container file held in memory: splitting it into entries, and building one. Pure
// functions with no side effects, so tools and fuzz harnesses use them without the datafile's
// process state or its fatal reports.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/data/data_entry.h"

// Splits a container image into its entries, in container order, each with `used` false.
// Returns false with the message that names the damage (the text of the datafile's fatal
// report) when the image is not a sound container; `entries` is then unspecified.
bool parse_container_image(const uint8_t* image, size_t length, std::vector<DataEntry>& entries,
                           std::string& error);

// The same for a decoded body (its run of chunks): the entries appended in order; false with the
// message that names the damage, the entries before the damaged chunk kept.
bool split_container_body(const uint8_t* body, size_t size, std::vector<DataEntry>& entries,
                          std::string& error);

// Appends one chunk to an uncompressed container body.
void append_chunk(std::vector<uint8_t>& body, const std::string& name, const uint8_t* data, uint32_t size);

// The container image for an uncompressed body: file header and the compressed stream. The body
// is at most HuffmanCodec::MAX_INPUT_SIZE bytes.
std::vector<uint8_t> compress_container_body(const std::vector<uint8_t>& body);
