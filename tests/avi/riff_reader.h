#pragma once
// A small RIFF reader for the tests: the chunk tree of an AVI file, read independently of the
// writer, with every size checked against the bytes it stands in.
#include <cstdint>
#include <string>
#include <vector>

struct RiffChunk {
    std::string id;             // "LIST" and "RIFF" chunks also have `type`
    std::string type;           // the list type ("hdrl", "movi", ...), empty for plain chunks
    uint64_t offset = 0;        // of the chunk's data (after the id and size, and after a list's type)
    uint32_t size = 0;          // as stored (a list's size counts its type)
    std::vector<uint8_t> data;  // a plain chunk's bytes
    std::vector<RiffChunk> children;

    // The first child with this id (or this list type), or null.
    const RiffChunk* find(const std::string& id_or_type) const;
    uint32_t u32(size_t at) const;
    uint16_t u16(size_t at) const;
};

// Parses `bytes` as one RIFF chunk; false (with `error` set) when a size passes its parent's end.
bool read_riff(const std::vector<uint8_t>& bytes, RiffChunk& root, std::string& error);
