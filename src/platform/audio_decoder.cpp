/*
 * Picks a decoder by the file's leading bytes and supplies the in-memory cursor that library
 * callbacks read through. Ogg is checked first, then RIFF with WAVE at byte 8, then an ID3 tag or
 * a bare MPEG frame header. Anything else is refused with a message in `error`.
 */
#include "platform/audio_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::audio {
namespace {

bool starts_with(const uint8_t* data, size_t size, const char* magic, size_t offset = 0) {
    const size_t length = std::strlen(magic);
    // The size check comes first, so memcmp never reads past the buffer.
    return size >= offset + length && std::memcmp(data + offset, magic, length) == 0;
}

// An MPEG audio frame header: 11 sync bits, a defined layer, bitrate and sample rate.
bool is_mpeg_frame_header(const uint8_t* data, size_t size) {
    // Needs four bytes: the first all ones, and the top three bits of the second set.
    if (size < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0) return false;
    const int version = (data[1] >> 3) & 3;
    const int layer = (data[1] >> 1) & 3;
    const int bitrate_index = data[2] >> 4;
    const int rate_index = (data[2] >> 2) & 3;
    // Rejects the reserved version, layer, bitrate and sample-rate codes, so other bytes that
    // happen to start with the sync bits are less likely to pass.
    return version != 1 && layer != 0 && bitrate_index != 15 && rate_index != 3;
}

}  // namespace

std::unique_ptr<Decoder> open_decoder(const void* data, size_t size, std::string& error) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size == 0) {
        error = "no sound data";
        return nullptr;
    }
    if (starts_with(bytes, size, "OggS")) return open_vorbis_decoder(bytes, size, error);
    if (starts_with(bytes, size, "RIFF") && starts_with(bytes, size, "WAVE", 8))
        return open_wav_decoder(bytes, size, error);
    if (starts_with(bytes, size, "ID3") || is_mpeg_frame_header(bytes, size))
        return open_mp3_decoder(bytes, size, error);
    error = "not a sound file in a known format (MP3, Ogg Vorbis, WAV)";
    return nullptr;
}

size_t MemoryCursor::read(void* out, size_t bytes) {
    // A position past the end, which seek allows, reads nothing.
    if (position_ >= size_) return 0;
    const size_t count = std::min(bytes, size_ - position_);
    std::memcpy(out, data_ + position_, count);
    position_ += count;
    return count;
}

int64_t MemoryCursor::seek(int64_t offset, int whence) {
    int64_t base = 0;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = int64_t(position_);
        break;
    case SEEK_END:
        base = int64_t(size_);
        break;
    default:
        return -1;
    }
    // Offsets come from file contents; keep the sum inside the representable range.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
    position_ = size_t(base + offset);
    return int64_t(position_);
}

}  // namespace platform::audio
