/*
 * read_riff parses the whole buffer with read_chunks, which recurses into each RIFF or LIST chunk
 * to build a tree. It then requires exactly one top chunk, a RIFF of type "AVI ". Plain chunks get
 * a copy of their bytes and lists get their children. Every size must fit inside its parent, and
 * the children must use up the parent's bytes exactly.
 */
#include "riff_reader.h"

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool read_chunks(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::vector<RiffChunk>& out,
                 std::string& error) {
    size_t at = begin;
    while (at + 8 <= end) {
        RiffChunk chunk;
        chunk.id.assign(reinterpret_cast<const char*>(&bytes[at]), 4);
        chunk.size = le32(bytes, at + 4);
        const size_t data = at + 8;
        // This is written as end - data rather than data + size, so a huge stored size cannot wrap
        // around; data never passes end here.
        if (chunk.size > end - data) {
            error = chunk.id + " chunk at " + std::to_string(at) + " passes its parent's end";
            return false;
        }
        if (chunk.id == "LIST" || chunk.id == "RIFF") {
            if (chunk.size < 4) {
                error = "list without a type at " + std::to_string(at);
                return false;
            }
            chunk.type.assign(reinterpret_cast<const char*>(&bytes[data]), 4);
            chunk.offset = data + 4;
            if (!read_chunks(bytes, data + 4, data + chunk.size, chunk.children, error)) return false;
        } else {
            chunk.offset = data;
            chunk.data.assign(bytes.begin() + long(data), bytes.begin() + long(data + chunk.size));
        }
        // An odd size is followed by one pad byte, so a size of 5 whose data starts at 100 puts
        // the next chunk at 106.
        at = data + chunk.size + (chunk.size % 2);
        out.push_back(std::move(chunk));
    }
    // This fails on a tail too short for a header, or on a pad byte that steps past the parent's
    // end.
    if (at != end) {
        error = "bytes left over before " + std::to_string(end);
        return false;
    }
    return true;
}

}  // namespace

const RiffChunk* RiffChunk::find(const std::string& id_or_type) const {
    for (const RiffChunk& child : children) {
        if (child.id == id_or_type || child.type == id_or_type) return &child;
    }
    return nullptr;
}

// A read past the data gives a fixed marker value instead of touching bytes outside the chunk.
uint32_t RiffChunk::u32(size_t at) const { return at + 4 <= data.size() ? le32(data, at) : 0xDEADBEEF; }
uint16_t RiffChunk::u16(size_t at) const {
    return at + 2 <= data.size() ? uint16_t(data[at] | data[at + 1] << 8) : 0xBEEF;
}

bool read_riff(const std::vector<uint8_t>& bytes, RiffChunk& root, std::string& error) {
    std::vector<RiffChunk> top;
    if (!read_chunks(bytes, 0, bytes.size(), top, error)) return false;
    if (top.size() != 1 || top[0].id != "RIFF" || top[0].type != "AVI ") {
        error = "not one RIFF AVI chunk";
        return false;
    }
    root = std::move(top[0]);
    return true;
}
