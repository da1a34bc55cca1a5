// RIFF WAVE files with 8-bit (unsigned) or 16-bit (signed, little-endian) PCM samples. Chunk
// sizes come from the file, so every one is checked against the bytes that are there; a data
// chunk longer than the file is cut to the whole frames present.
#include <algorithm>
#include <cstring>

#include "platform/audio_decoder.h"

namespace platform::audio {
namespace {

// Assembles the four bytes least significant first, so it reads the same on any host byte order.
uint32_t read_u32_le(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t read_u16_le(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Only plain PCM is taken; chunks with more than eight channels or rates above this bound are
// rejected before any frame is counted.
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr size_t FMT_CHUNK_MIN_SIZE = 16;
constexpr int MAX_CHANNELS = 8;
constexpr uint32_t MAX_FREQUENCY = 768000;

// The samples pointer is stored, not copied, so the caller's bytes must outlive the decoder.
class WavDecoder : public Decoder {
public:
    WavDecoder(const uint8_t* samples, uint64_t frames, SourceFormat format)
        : samples_(samples), frames_(frames), format_(format) {}

    SourceFormat format() const override { return format_; }
    uint64_t length_frames() const override { return frames_; }
    size_t read(float* out, size_t frames) override;
    // Seeking to exactly frames_ is allowed; the next read then returns 0.
    bool seek(uint64_t frame) override {
        if (frame > frames_) return false;
        position_ = frame;
        return true;
    }

private:
    const uint8_t* samples_;
    uint64_t frames_;
    SourceFormat format_;
    uint64_t position_ = 0;
};

// Returns at most the frames left, writing channels interleaved as stored.
size_t WavDecoder::read(float* out, size_t frames) {
    const size_t count = size_t(std::min<uint64_t>(frames, frames_ - position_));
    const size_t sample_bytes = format_.eight_bit ? 1 : 2;
    const size_t values = count * size_t(format_.channels);
    // Byte offset of the current frame: at frame 10 of 16-bit stereo, 10 x 2 x 2 = 40 bytes in.
    const uint8_t* in = samples_ + position_ * uint64_t(format_.channels) * sample_bytes;
    for (size_t i = 0; i < values; ++i) {
        // 8-bit samples are unsigned around 128, so byte 0 gives -1.0 and 255 gives 0.9921875;
        // 16-bit -32768 gives -1.0.
        out[i] = format_.eight_bit ? float(int(in[i]) - 128) / 128.0f
                                   : float(int16_t(read_u16_le(in + 2 * i))) / 32768.0f;
    }
    position_ += count;
    return count;
}

}  // namespace

std::unique_ptr<Decoder> open_wav_decoder(const uint8_t* data, size_t size, std::string& error) {
    const uint8_t* fmt = nullptr;
    const uint8_t* samples = nullptr;
    uint64_t sample_bytes = 0;
    // Chunks follow the 12-byte RIFF header, each padded to an even size.
    for (uint64_t offset = 12; offset + 8 <= size;) {
        const uint8_t* chunk = data + offset;
        const uint64_t body = offset + 8;
        const uint64_t declared = read_u32_le(chunk + 4);
        // A declared size running past the file is cut to the bytes actually there.
        const uint64_t present = std::min<uint64_t>(declared, size - body);
        // A later fmt chunk replaces an earlier one, while only the first data chunk counts.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && present >= FMT_CHUNK_MIN_SIZE) fmt = data + body;
        if (std::memcmp(chunk, "data", 4) == 0 && samples == nullptr) {
            samples = data + body;
            sample_bytes = present;
        }
        // Odd sizes skip a pad byte: declared 5 puts the next chunk 6 bytes after the body.
        offset = body + declared + (declared & 1);
    }
    if (fmt == nullptr || samples == nullptr) {
        error = "WAV: no format or no data chunk";
        return nullptr;
    }
    // These reads stay inside the chunk because it was only accepted with at least 16 bytes
    // present.
    const uint16_t tag = read_u16_le(fmt);
    const int channels = read_u16_le(fmt + 2);
    const uint32_t frequency = read_u32_le(fmt + 4);
    const int bits = read_u16_le(fmt + 14);
    if (tag != WAVE_FORMAT_PCM || channels < 1 || channels > MAX_CHANNELS || frequency < 1 ||
        frequency > MAX_FREQUENCY || (bits != 8 && bits != 16)) {
        error = "WAV: not 8- or 16-bit PCM with 1 to 8 channels";
        return nullptr;
    }
    // Trailing partial frames are dropped: 1001 bytes of 16-bit stereo give 250 frames.
    const uint64_t frames = sample_bytes / (uint64_t(channels) * uint64_t(bits / 8));
    if (frames == 0) {
        error = "WAV: no samples";
        return nullptr;
    }
    return std::make_unique<WavDecoder>(samples, frames, SourceFormat{int(frequency), channels, bits == 8});
}

}  // namespace platform::audio
