#pragma once
// Layout of the datafile container: a fixed file header, then one compressed stream whose
// decoded body is a run of chunks, one per entry:
//   "TRVDFC\0", name length (u32 le), data size (u32 le), name (no terminator), data.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr char CONTAINER_HEADER_TEXT[] = "Tarvolin Data File";  // with its zero byte: 19 bytes
constexpr size_t CONTAINER_HEADER_TEXT_SIZE = sizeof CONTAINER_HEADER_TEXT;
constexpr uint8_t CONTAINER_VERSION_MAJOR = 0;
constexpr uint8_t CONTAINER_VERSION_MINOR = 2;
constexpr size_t CONTAINER_HEADER_SIZE = CONTAINER_HEADER_TEXT_SIZE + 2;  // text, major, minor

constexpr char CHUNK_MAGIC[] = "TRVDFC";  // with its zero byte: 7 bytes
constexpr size_t CHUNK_MAGIC_SIZE = sizeof CHUNK_MAGIC;
constexpr size_t CHUNK_NAME_LENGTH_OFFSET = CHUNK_MAGIC_SIZE;
constexpr size_t CHUNK_SIZE_OFFSET = CHUNK_NAME_LENGTH_OFFSET + 4;
constexpr size_t CHUNK_HEADER_SIZE = CHUNK_SIZE_OFFSET + 4;

using ContainerHeader = std::array<uint8_t, CONTAINER_HEADER_SIZE>;
using ChunkHeader = std::array<uint8_t, CHUNK_HEADER_SIZE>;

ContainerHeader container_header();
ChunkHeader chunk_header(uint32_t name_length, uint32_t data_size);
