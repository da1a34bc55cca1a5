/*
 * Parses a RIFF WAVE byte buffer into mono float samples. After checking the RIFF and WAVE tags it
 * walks the chunks from byte 12, reads the channel count and rate from "fmt ", and on the first
 * "data" chunk averages each frame's 16-bit channels and returns. The format chunk must come
 * before the data chunk, and any other chunk is skipped by its size.
 */
#include "wav_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

uint32_t read_le(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    // The highest byte is read first and shifted down, so bytes 0x10 0x27 give 0x2710, which is
    // 10000. The caller keeps at + count within the bytes.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + size_t(i)];
    return value;
}

bool tag_at(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

PcmAudio parse_wav(const std::vector<uint8_t>& bytes) {
    if (!tag_at(bytes, 0, "RIFF") || !tag_at(bytes, 8, "WAVE"))
        throw std::runtime_error("speech output is not a WAV file");
    int channels = 0;
    PcmAudio audio{0, {}};
    size_t chunk = 12;
    while (chunk + 8 <= bytes.size()) {
        const uint32_t size = read_le(bytes, chunk + 4, 4);
        const size_t body = chunk + 8;
        if (tag_at(bytes, chunk, "fmt ")) {
            if (body + 16 > bytes.size()) break;
            // Format code 1 is integer PCM, and the bits-per-sample field sits 14 bytes into the
            // body.
            if (read_le(bytes, body, 2) != 1 || read_le(bytes, body + 14, 2) != 16)
                throw std::runtime_error("speech output is not 16-bit PCM");
            channels = int(read_le(bytes, body + 2, 2));
            audio.sample_rate = int(read_le(bytes, body + 4, 4));
        } else if (tag_at(bytes, chunk, "data")) {
            if (channels <= 0 || audio.sample_rate <= 0)
                throw std::runtime_error("speech output has data before its format");
            // The data runs to its stated end or to the end of the bytes, whichever comes first,
            // so an oversized placeholder size still reads what is there.
            const size_t end = size_t(std::min<uint64_t>(uint64_t(body) + size, bytes.size()));
            const size_t frame_bytes = 2 * size_t(channels);
            // A trailing partial frame is dropped.
            for (size_t at = body; at + frame_bytes <= end; at += frame_bytes) {
                float sum = 0.0f;
                for (int channel = 0; channel < channels; ++channel)
                    sum += float(int16_t(read_le(bytes, at + 2 * size_t(channel), 2))) / 32768.0f;
                audio.samples.push_back(sum / float(channels));
            }
            return audio;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one more byte.
        chunk = body + size + (size & 1);
    }
    throw std::runtime_error("speech output has no sound data");
}
